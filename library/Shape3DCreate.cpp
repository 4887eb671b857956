// A new 3-D shape from scene polygons: which polygons, their box in the
// tool frame by library kind, the normalising frame, then the polygons,
// instances, intervals and reference points taken into the unit box.

#include <algorithm>
#include <cmath>

#include "geometry/mesh/pol/Pol.h"
#include "library/Shape3D.h"
#include "library/Shape3dSettings.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

// Merges a range into the axis's list, which stays ascending and without overlaps: adding (0.5, 2)
// to (0, 1), (4, 5) gives (0, 2), (4, 5). The ends may come in either order; a bad axis or a value
// that is not finite changes nothing.
void Shape3dSettings::AddInterval(int axis, double a, double b) {
    if (axis < 0 || axis > 2 || !std::isfinite(a) || !std::isfinite(b))
        return;
    Range<double> r(std::min(a, b), std::max(a, b));
    DynamicArray<Range<double>>& list = intervals[axis];
    DynamicArray<Range<double>> out;
    bool placed = false;
    for (int i = 0; i < list.Count(); ++i) {
        const Range<double>& q = list[i];
        // Both comparisons are strict, so ranges that only touch are merged too: (0, 1) and (1, 2)
        // become (0, 2).
        if (q.high < r.low) {
            out.Add(q, list.Count() + 1);
        } else if (q.low > r.high) {
            // As the list ascends, r can no longer grow once a range lies wholly above it, so it
            // is written just before the first such range.
            if (!placed)
                out.Add(r, list.Count() + 1);
            placed = true;
            out.Add(q, list.Count() + 1);
        } else {
            r = Range<double>(std::min(r.low, q.low), std::max(r.high, q.high));
        }
    }
    // Reached with r still unwritten when no range lies above it, as with an empty list.
    if (!placed)
        out.Add(r, list.Count() + 1);
    list = out;
}

namespace {

constexpr double kTinyDim = 1e-10;

// The axes of n are already divided by the size, so the dot products give fractions: 1 along an
// axis of size 4 gives 1 * 1/4 = 0.25.
Vec3<double> NormalisedPnt(const CSys<double>& n, const Vec3<double>& w) {
    const Vec3<double> d = w - n.O;
    return Vec3<double>(d.Dot(n.I), d.Dot(n.J), d.Dot(n.K));
}

// The faces in groups joined through shared points, each in face order,
// the groups in order of their first face (the table of faces by point is
// not needed).
void FaceGroups(const Polys& src, const DynamicArray<int>& faces, Container<DynamicArray<int>>& out) {
    // A union-find over the point indices: each point starts as its own root, and a face then
    // links its first point to its others, which joins faces that share a point.
    DynamicArray<int> parent;
    parent.ReAlloc(src.pnts.Count());
    for (int i = 0; i < parent.Count(); ++i)
        parent[i] = i;
    const auto find = [&](int a) {
        // Points a at its grandparent on the way up, which shortens the chain for later searches.
        while (parent[a] != a)
            a = parent[a] = parent[parent[a]];
        return a;
    };
    for (int f = 0; f < faces.Count(); ++f) {
        const Pol& p = *src.pols[faces[f]];
        for (int k = 1; k < p.Count(); ++k) {
            const int a = p.At(0), b = p.At(k);
            if (a >= 0 && a < parent.Count() && b >= 0 && b < parent.Count())
                parent[find(a)] = find(b);
        }
    }
    // Maps a root point to its group number, -1 for none yet. The groups are collected in a second
    // pass because roots still change while faces are being joined.
    DynamicArray<int> groupOf;
    groupOf.ReAlloc(src.pnts.Count());
    for (int i = 0; i < groupOf.Count(); ++i)
        groupOf[i] = -1;
    for (int f = 0; f < faces.Count(); ++f) {
        const Pol& p = *src.pols[faces[f]];
        if (p.Count() == 0 || p.At(0) < 0 || p.At(0) >= parent.Count())
            continue;
        // g is a reference into the table, so setting it records the new group for later faces
        // with the same root.
        int& g = groupOf[find(p.At(0))];
        if (g < 0) {
            g = out.Count();
            out.Add(new DynamicArray<int>, 4);
        }
        out[g]->Add(faces[f], 4);
    }
}

void TellNoPolygons() {
    if (SysIO* sys = SysM())
        sys->MessageError("No polygons in scene!", "");
}

}  // namespace

bool Shape3D::CreateFromScene(const char* rootPath, const GObj* obj, int* counter, int selection,
                              int variantIn, CSys<double>& out, const CSys<double>& c,
                              const Shape3dSettings& set, bool report) {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g || (g->polys.pols.Count() == 0 && g->polys.shpInsts.Count() == 0)) {
        if (report)
            TellNoPolygons();
        return false;
    }
    const Polys& src = g->polys;
    // 1. The polygons and the sub-type: volumes are the groups of faces
    // joined through shared points.
    DynamicArray<int> all;
    // Null polygons are left out here because FaceGroups dereferences the listed ones without a
    // test.
    for (int i = 0; i < src.pols.Count(); ++i)
        if (src.pols[i])
            all.Add(i, src.pols.Count());
    Container<DynamicArray<int>> vols;
    FaceGroups(src, all, vols);
    // The group is copied into a polygon set of its own, so that the edge test sees its faces
    // alone.
    const auto closed = [&](const DynamicArray<int>& list) {
        Polys v(m_ownElements);
        v.AddPolysUsedPntsUV(src, &list);
        return v.IsPolVolumeByEdges();
    };
    const DynamicArray<int>* chosen = &all;
    int sub = kSubOpen;
    if (selection == 2) {
        sub = kSubOpen;
    } else if (selection == 0 && counter && *counter >= 0 && vols.Count() > 0) {
        // The counter wraps over the groups: 5 with three groups takes group 2 and leaves the
        // counter at 6.
        chosen = vols[*counter % vols.Count()];
        sub = closed(*chosen) ? kSubVolume : kSubOpen;
        ++*counter;
    } else {
        // Also taken for selection 0 without a usable counter. A single open group makes the whole
        // shape open.
        sub = vols.Count() == 1 ? kSubVolume : kSubVolumes;
        for (int i = 0; i < vols.Count(); ++i)
            if (!closed(*vols[i]))
                sub = kSubOpen;
    }
    root.SetString(rootPath ? rootPath : "");
    subType = sub;
    variant = variantIn;

    Polys picked(m_ownElements);
    picked.AddPolysUsedPntsUV(src, chosen);
    for (int i = 0; i < src.shpInsts.Count(); ++i)
        if (src.shpInsts[i])
            picked.shpInsts.Add(src.shpInsts[i]->Clone(), src.shpInsts.Count());

    // 2. The box in C, by kind.
    Box3<double> b;
    picked.CalcBoxCS(b, c);
    // zo, the height of the origin, is kept apart from z0 because several kinds put the origin on
    // a base instead of the bottom of the box.
    double x0 = b.min.x, y0 = b.min.y, z0 = b.min.z, x1 = b.max.x, y1 = b.max.y, z1 = b.max.z, zo = z0;
    VectorArray<Vec3<double>, double> ring;
    Range<double> pattern(0.0, 1.0);
    switch (id.kind) {
        case 2:
        case 7:
        case 8:
        case 9:
            c.OutlineBOXbottom(ring, b);
            zo = set.baseSet ? set.base[0] : z0;
            break;
        case 3:
        case 4: {
            // Replaces the x and y limits only; the z limits stay those of the polygons.
            const auto boxOf = [&](const VectorArray<Vec3<double>, double>& pts) {
                Box3<double> r;
                for (int i = 0; i < pts.Count(); ++i) {
                    Vec3<double> l;
                    c.CalcPntWorldToIjk(l, pts[i]);
                    r += l;
                }
                x0 = r.min.x;
                y0 = r.min.y;
                x1 = r.max.x;
                y1 = r.max.y;
            };
            if (set.hole.Count() > 0) {
                for (int i = 0; i < set.hole.Count(); ++i)
                    ring.Add(set.hole[i], set.hole.Count() + 1);
                if (ring.Count() >= 3 && !(ring[ring.Count() - 1] == ring[0]))
                    ring.Add(ring[0], 1);
                boxOf(set.hole);
            } else {
                c.OutlineBOXtop(ring, b);
            }
            // Comes after the hole, so the tool rectangle decides x and y when both are given,
            // while the outline remains the hole's.
            if (set.toolRect.Count() > 0)
                boxOf(set.toolRect);
            if (set.baseSet) {
                z1 = set.base[0];
                if (variantIn == 1 && set.base[1] < set.base[0])
                    z0 = set.base[1];
            }
            // The origin lies at the top, so the body goes down from it: z from 0 to 0.2 becomes
            // -1 to 0 in the unit frame.
            zo = z1;
            break;
        }
        case 5:
        case 6:
            if (set.startEndSet) {
                x0 = set.startEnd[0];
                x1 = set.startEnd[1];
            }
            if (set.groundSet)
                y0 = set.ground;
            // Must follow the start and end above, as the pattern is a fraction of that width: 2
            // and 4 on x from 0 to 10 give 0.2 and 0.4. A zero width gives the full range (0, 1).
            if (set.patternSet) {
                const double w = std::fabs(x1 - x0);
                const double a = w > 0 ? (set.pattern[0] - x0) / w : 0;
                const double e = w > 0 ? (set.pattern[1] - x0) / w : 1;
                pattern =
                    Range<double>(std::clamp(std::min(a, e), 0.0, 1.0), std::clamp(std::max(a, e), 0.0, 1.0));
            }
            zo = set.baseSet ? set.base[0] : (z1 - z0) * 0.5 + z0;
            break;
        default:
            return false;
    }

    // 3. Origin, size and the normalising frame.
    Vec3<double> P;
    c.CalcPntIjkToWorld(P, x0, y0, zo);
    const Vec3<double> size(x1 - x0, y1 - y0, z1 - z0);
    CSys<double> n = c;
    n.O = P;
    // An axis with next to no extent keeps its length from c, which avoids dividing by almost zero
    // in a flat shape.
    if (size.x >= kTinyDim)
        n.I = c.I / size.x;
    if (size.y >= kTinyDim)
        n.J = c.J / size.y;
    if (size.z >= kTinyDim)
        n.K = c.K / size.z;

    // Everything is built aside and taken only whole.
    Polys made(*polys.elements);
    made.AddPolysNurbsUV(picked, true, false, false);
    // Maps that hold no UV pair go.
    for (int i = made.uvMaps.Count() - 1; i >= 0; --i)
        if (!made.uvMaps[i] || made.uvMaps[i]->uvs.Count() == 0)
            DeleteItemInCont(made.uvMaps.items, made.uvMaps.count, i);
    for (int j = 0; j < 3; ++j)
        srcPivots[j].Reset();
    const Vec3<double>* axes[3] = {&c.I, &c.J, &c.K};
    // The intervals are distances along c's axes from c.O, so both ends become world points first:
    // with the box from x = 2 and 4 wide, (3, 4) becomes (0.25, 0.5).
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < set.intervals[j].Count(); ++k) {
            const Range<double>& r = set.intervals[j][k];
            const Vec3<double> a = NormalisedPnt(n, c.O + *axes[j] * r.low),
                               e = NormalisedPnt(n, c.O + *axes[j] * r.high);
            srcPivots[j].Add(Range<double>(j == 0   ? a.x
                                           : j == 1 ? a.y
                                                    : a.z,
                                           j == 0   ? e.x
                                           : j == 1 ? e.y
                                                    : e.z),
                             set.intervals[j].Count());
        }
    refPoints.Reset();
    if (set.pivots.Count() > 0) {
        const double kk = c.K.Dot(c.K);
        // m is the first pivot's height above P. Shifting the pivots by the same amount puts the
        // first at z = 0 and keeps their height differences: 0.5 and 0.8 become 0 and 0.3 before
        // scaling.
        const double m = kk > 0 ? (set.pivots[0] - P).Dot(c.K) / kk : 0;
        for (int i = 0; i < set.pivots.Count(); ++i)
            refPoints.Add(NormalisedPnt(n, set.pivots[i] - c.K * m), set.pivots.Count());
    }
    made.TransfPolysXY(n);
    outline.Reset();
    for (int i = 0; i < ring.Count(); ++i) {
        Vec3<double> p = NormalisedPnt(n, ring[i]);
        p.z = 0;
        outline.Add(p, ring.Count());
    }
    for (int i = 0; i < picked.shpInsts.Count(); ++i) {
        ShpInst* s = picked.shpInsts[i]->Clone();
        for (int k = 0; k < s->points.Count(); ++k)
            s->points[k] = NormalisedPnt(n, s->points[k]);
        // The world frame is copied first, because the loop below still needs its origin and axes
        // after s->cs is overwritten.
        const CSys<double> w = s->cs;
        s->cs.O = NormalisedPnt(n, w.O);
        Vec3<double>* axis[3] = {&s->cs.I, &s->cs.J, &s->cs.K};
        double* scale[3] = {&s->size.x, &s->size.y, &s->size.z};
        const Vec3<double> wa[3] = {w.I, w.J, w.K};
        for (int k = 0; k < 3; ++k) {
            // Maps the tip of the sized axis and subtracts the mapped origin; the length is the
            // new size and the direction the new axis. An instance 2 wide along x in a shape 4
            // wide gets size 0.5. A zero length leaves a zero axis.
            const Vec3<double> d = NormalisedPnt(n, w.O + wa[k] * *scale[k]) - s->cs.O;
            const double l = d.Length();
            *scale[k] = l;
            *axis[k] = l > 0 ? d / l : Vec3<double>();
        }
        s->AllocBox();
        made.shpInsts.Add(s, picked.shpInsts.Count());
    }
    polys.Reset();
    polys.AddPolysNurbsUV(made, true, false, true);
    // The faces' materials index the scene set's: the shape keeps a copy.
    materials.Reset();
    // A null entry still gets a material, so that the indices held by the polygons keep their
    // meaning.
    if (const Elements* es = src.elements)
        for (int i = 0; i < es->materials.Count(); ++i)
            materials.Add(es->materials[i] ? es->materials[i]->Clone() : new BMaterial,
                          es->materials.Count());
    dim = size;
    patternRange = pattern;
    // The inverse of n for axes with real extent: out takes a unit point back to the world, 0.25
    // on a size of 4 landing 1 from P.
    out = c;
    out.O = P;
    out.ScaleLeg(size);
    // Runs after the polygons are in place, since it takes the box from them and drops intervals
    // and groups derived from the former geometry.
    RefreshGeometry();
    valid = true;
    subType = sub;
    variant = variantIn;
    return true;
}
