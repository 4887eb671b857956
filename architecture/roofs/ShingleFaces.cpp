// The faces of a shingle cover: each sloped face's frame, outline and edge
// flags, the slab that clips its grid, and the grid of shingles.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "architecture/roofs/ShingleRoof.h"
#include "foundation/PlaneGeom.h"

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

// A single-precision 1e-5: below it two edge directions count as parallel.
constexpr double kParallel = 9.999999747378752e-6;
// IsValley compares this with pi minus the angle between two normals, so faces whose normals
// differ by 0.001 rad or less count as one plane and make no valley.
constexpr double kValleyAngle = std::numbers::pi - 0.001;

// The area normal of the loop (Newell), unit; zero for none.
V3 LoopNormal(const Points<double>& pnts, const DynamicArray<int>& loop) {
    // Sums one term per edge, so concave and slightly bent loops work too. The unit square (0,0),
    // (1,0), (1,1), (0,1) adds 2 to z, from its third edge, and so gives +z: the loop runs
    // anticlockwise seen from the tip of its normal.
    V3 n;
    const int m = loop.Count();
    for (int i = 0; i < m; ++i) {
        const V3& a = pnts.Pos(loop[i]);
        const V3& b = pnts.Pos(loop[(i + 1) % m]);
        n += V3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n.Normalized();
}

// Half the sum of the cross products of successive points: positive for an anticlockwise loop,
// negative for a clockwise one. Callers use the sign to settle the direction and the size to
// reject slivers.
double SignedArea(const VectorArray<V2, double>& p) {
    double s = 0;
    for (int i = 0; i < p.Count(); ++i)
        s += p[i].Cross(p[(i + 1) % p.Count()]);
    return s / 2;
}

// Offsets each edge of the closed loop by its own vector and joins the moved
// lines; a vertex between parallel edges stays.
void OffsetLoop(VectorArray<V2, double>& out, const VectorArray<V2, double>& loop,
                const VectorArray<V2, double>& shift) {
    const int n = loop.Count();
    out.Reset();
    for (int v = 0; v < n; ++v) {
        // Edge e runs from vertex e to e + 1, so vertex v joins edge v - 1 (coming in) and edge v
        // (going out), and shift is indexed the same way.
        const int e1 = (v + n - 1) % n, e2 = v;
        const V2 p0 = loop[e1], p1 = loop[v], p2 = loop[(v + 1) % n];
        V2 d1 = p1 - p0, d2 = p2 - p1;
        d1 = d1.Length() < 1e-10 ? V2() : d1 / d1.Length();
        d2 = d2.Length() < 1e-10 ? V2() : d2 / d2.Length();
        // The cross product of unit directions is the sine of the turn. An edge shorter than 1e-10
        // has a zero direction and lands here too. Parallel lines have no single crossing, so the
        // vertex moves with its outgoing edge.
        if (std::fabs(d1.Cross(d2)) < kParallel) {
            out.Add(p1 + shift[e2], n);
            continue;
        }
        const V2 a = p0 + shift[e1], b = p1 + shift[e1], c = p1 + shift[e2], d = p2 + shift[e2];
        double s = 0, t = 0;
        plane_detail::SegParams(s, t, a, b, c, d);
        // The parameter s may lie outside 0 to 1, as the lines meet beyond the old ends when the
        // loop grows. At corner (0,0) of a unit square with the left edge moved by (-1,0) and the
        // bottom one by (0,-2), s is 3 and the corner becomes (-1,-2).
        const V2 q = a + (b - a) * s;
        out.Add(std::isfinite(q.x) && std::isfinite(q.y) ? q : p1, n);
    }
}

}  // namespace

// Appends to out without clearing it, so a caller that reuses the array resets it first.
void ShingleBuild::EdgeFaces(DynamicArray<int>& out, int a, int b) const {
    DynamicArray<SIEP> rec;
    vol.polTopo.TwoPntIncidPolys(a, b, rec, false);
    for (int i = 0; i < rec.Count(); ++i) {
        const int f = rec[i].elem;
        // Polygons that were not selected as roof faces are passed over. An edge between a slope
        // and a wall therefore yields one face, which MakePolygon reads as a free edge.
        if (f < 0 || f >= faceNumber.Count() || faceNumber[f] < 0)
            continue;
        bool seen = false;
        for (int j = 0; j < out.Count() && !seen; ++j)
            seen = out[j] == f;
        if (!seen)
            out.Add(f, 2);
    }
}

V3 ShingleBuild::FaceNormal(int face) const {
    const Pol* f = face >= 0 && face < vol.pols.Count() ? vol.pols[face] : nullptr;
    return f ? LoopNormal(vol.pnts, f->corners) : V3();
}

bool ShingleBuild::IsValley(int face, int other) const {
    const Pol* f = vol.pols[face];
    const Pol* q = vol.pols[other];
    const V3 n = FaceNormal(face), m = FaceNormal(other);
    if (!f || !q || n.IsZero() || m.IsZero())
        return false;
    // The faces bend by less than pi - 0.001 across the edge, and upwards.
    if (!(std::numbers::pi - n.Angle(m) < kValleyAngle))
        return false;
    // Any point of the face's plane would serve as the reference. Across a ridge or hip the other
    // face falls below that plane, rise stays 0 and the test fails; in a valley its far corners
    // stand above it.
    const V3 o = vol.pnts.Pos(f->corners[0]);
    double rise = 0;
    for (int c = 0; c < q->Count(); ++c)
        rise = std::max(rise, (vol.pnts.Pos(q->corners[c]) - o).Dot(n));
    return rise > tol;
}

bool RoofPolygon::HasEdge(const DynamicArray<int>& side, int a, int b) const {
    const int n = outer.Count();
    // The entries of side are positions in outer, not point indices. Both directions match, since
    // two faces sharing an edge may run along it in opposite ways.
    for (int i = 0; i < side.Count(); ++i) {
        const int e = side[i];
        const int p = outer[e], q = outer[(e + 1) % n];
        if ((p == a && q == b) || (p == b && q == a))
            return true;
    }
    return false;
}

bool RoofPolygon::IsSideFree(const DynamicArray<int>& side) const {
    // One free edge is enough to make the whole side free; a side without edges is not free.
    for (int i = 0; i < side.Count(); ++i)
        if (flags[side[i]] & kFree)
            return true;
    return false;
}

bool ShingleBuild::MakePolygon(RoofPolygon& rp, int face) {
    rp.face = face;
    const Pol* f = vol.pols[face];
    Container<DynamicArray<int>> loops;
    f->SeparateIh(loops, false, false);
    // A failure here leaves outer empty, so the face later adds no edge legs either. Past this
    // point the outline is the first loop alone.
    if (loops.Count() == 0 || loops[0]->Count() < 3)
        return false;
    rp.outer = *loops[0];
    const V3 up = Up();
    const V3 n = LoopNormal(vol.pnts, rp.outer);
    if (n.IsZero() || !rp.cs.AllocK(vol.pnts.Pos(rp.outer[0]), n, up))
        return false;
    rp.slope = n.Angle(up);
    // Run again after a reversal, so that outer and outer2d stay in step: edge e must name the
    // same two points in both.
    const auto local = [&]() {
        rp.outer2d.Reset();
        for (int i = 0; i < rp.outer.Count(); ++i) {
            V3 l;
            rp.cs.CalcPntWorldToIjk(l, vol.pnts.Pos(rp.outer[i]));
            rp.outer2d.Add(V2(l.x, l.y), rp.outer.Count());
        }
    };
    local();
    if (SignedArea(rp.outer2d) < 0) {
        ReverseArray(rp.outer.data, rp.outer.Count());
        local();
    }

    // Edge flags against the outline's box in the face plane.
    double x0 = rp.outer2d[0].x, x1 = x0, y0 = rp.outer2d[0].y, y1 = y0;
    // The box decides the side flags below: an edge belongs to a side when both its ends lie on
    // that side of the box within tol.
    for (int i = 0; i < rp.outer2d.Count(); ++i) {
        x0 = std::min(x0, rp.outer2d[i].x);
        x1 = std::max(x1, rp.outer2d[i].x);
        y0 = std::min(y0, rp.outer2d[i].y);
        y1 = std::max(y1, rp.outer2d[i].y);
    }
    const int m = rp.outer.Count();
    rp.flags.ReAlloc(m);
    DynamicArray<int> faces;
    // For the outline (0,0), (10,0), (7,4), (3,4), edge 0 is bottom and edge 2 is top, while the
    // two slanted edges get no side flag and enter no side list.
    for (int e = 0; e < m; ++e) {
        const int a = rp.outer[e], b = rp.outer[(e + 1) % m];
        const V2 pa = rp.outer2d[e], pb = rp.outer2d[(e + 1) % m];
        uint32_t fl = 0;
        faces.Reset();
        EdgeFaces(faces, a, b);
        // One roof face on the edge means it is free. A valley needs exactly two faces and an edge
        // that is not level in the face plane; a level edge between two slopes gets neither flag.
        if (faces.Count() == 1) {
            fl |= RoofPolygon::kFree;
        } else if (faces.Count() == 2 && std::fabs(pa.y - pb.y) > tol) {
            if (IsValley(face, faces[0] == face ? faces[1] : faces[0]))
                fl |= RoofPolygon::kValley;
        }
        if (std::fabs(pa.x - x0) < tol && std::fabs(pb.x - x0) < tol)
            fl |= RoofPolygon::kLeft;
        if (std::fabs(pa.x - x1) < tol && std::fabs(pb.x - x1) < tol)
            fl |= RoofPolygon::kRight;
        if (std::fabs(pa.y - y0) < tol && std::fabs(pb.y - y0) < tol)
            fl |= RoofPolygon::kBottom;
        if (std::fabs(pa.y - y1) < tol && std::fabs(pb.y - y1) < tol)
            fl |= RoofPolygon::kTop;
        rp.flags[e] = fl;
        if (fl & RoofPolygon::kBottom)
            rp.bottom.Add(e, m);
        if (fl & RoofPolygon::kRight)
            rp.right.Add(e, m);
        if (fl & RoofPolygon::kTop)
            rp.top.Add(e, m);
        if (fl & RoofPolygon::kLeft)
            rp.left.Add(e, m);
    }
    return true;
}

// Needs the flags and outline from MakePolygon and runs once per face: it moves the frame's origin
// while outer2d keeps the old one, so a second run would move the origin again.
void ShingleBuild::CreateRoofVolume(RoofPolygon& rp) {
    const int n = rp.outer.Count();
    VectorArray<V2, double> shift;
    // One vector per edge, as OffsetLoop expects. Edges shared with another roof face, free top
    // edges and free slanted edges keep a zero vector and stay in place, unless they are valleys.
    for (int e = 0; e < n; ++e) {
        const uint32_t fl = rp.flags[e];
        V2 s;
        if (fl & RoofPolygon::kFree) {
            if (fl & RoofPolygon::kLeft)
                s = V2(-V(ShinglesPreset::kOverhangX), 0);
            else if (fl & RoofPolygon::kRight)
                s = V2(V(ShinglesPreset::kOverhangX), 0);
            else if (fl & RoofPolygon::kBottom)
                s = V2(0, -V(ShinglesPreset::kOverhangY));
        } else if (fl & RoofPolygon::kValley) {
            // Into the face: the loop runs anticlockwise.
            V2 d = rp.outer2d[(e + 1) % n] - rp.outer2d[e];
            // Turning the direction left gives the inward normal: a right-hand edge running (0,2)
            // yields (-1,0) times the inner offset.
            if (d.Length() > 1e-10)
                s = V2(-d.y, d.x) / d.Length() * V(ShinglesPreset::kInnerOffset);
        }
        shift.Add(s, n);
    }
    VectorArray<V2, double> cover;
    OffsetLoop(cover, rp.outer2d, shift);
    // Points within the tolerance merged; a cover without area gets no grid.
    VectorArray<V2, double> merged;
    for (int i = 0; i < cover.Count(); ++i)
        if (merged.Count() == 0 || merged.Last().DistSq(cover[i]) > tol * tol)
            merged.Add(cover[i], cover.Count());
    // The pass above compares neighbours in order but not the last point with the first; this
    // closes the ring.
    while (merged.Count() > 1 && merged.Last().DistSq(merged[0]) <= tol * tol)
        merged.ReAlloc(merged.Count() - 1);
    // Zero extents are the sign for "no grid": they stay when the outline collapses below, and the
    // grid method returns on them.
    rp.coverW = rp.coverH = 0;
    if (merged.Count() < 3 || std::fabs(SignedArea(merged)) <= tol * tol)
        return;
    // The outward normals of the slab sides and the winding of its faces below both rely on an
    // anticlockwise outline, which the offsets may have turned over.
    if (SignedArea(merged) < 0)
        ReverseArray(merged.data, merged.Count());
    double x0 = merged[0].x, x1 = x0, y0 = merged[0].y, y1 = y0;
    for (int i = 0; i < merged.Count(); ++i) {
        x0 = std::min(x0, merged[i].x);
        x1 = std::max(x1, merged[i].x);
        y0 = std::min(y0, merged[i].y);
        y1 = std::max(y1, merged[i].y);
    }
    rp.coverW = x1 - x0;
    rp.coverH = y1 - y0;
    // The origin moves to the lower left corner of the cover's box, so that columns and rows count
    // from (0,0). From here on cover and outer2d have different origins.
    rp.cs.O = rp.cs.O + rp.cs.I * x0 + rp.cs.J * y0;
    for (int i = 0; i < merged.Count(); ++i)
        merged[i] = merged[i] - V2(x0, y0);
    rp.cover = merged;

    const Shape3D* S = shapes.At(Shape3D::kShingle);
    // The volume stays empty without a shingle shape, and the grid method stops on that.
    if (!S)
        return;
    const Shape3D* L = shapes.At(Shape3D::kLeft);
    // The slab reaches 2t to both sides of the face plane. With a shingle and a left piece each
    // 0.02 thick, t is 0.04 and the slab runs from -0.08 to 0.08.
    const double t = S->dim.z + (L ? L->dim.z : 0.0);
    // The slab grows by ten tolerances, so that pieces ending on the cover
    // outline do not lie in its faces.
    VectorArray<V2, double> grown, out10;
    for (int i = 0; i < merged.Count(); ++i) {
        const V2 d = merged[(i + 1) % merged.Count()] - merged[i];
        // The outward normal, opposite to the valley offset above: a bottom edge running (1,0)
        // moves along (0,-1).
        grown.Add(d.Length() > 1e-10 ? V2(d.y, -d.x) / d.Length() * (10 * tol) : V2(), merged.Count());
    }
    OffsetLoop(out10, merged, grown);
    Polys slab(*out.elements);
    const int k = out10.Count();
    // Points 0 to k - 1 form the lower ring and k to 2k - 1 the upper one, so i and k + i are the
    // ends of one upright edge. The index lists below depend on this.
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < k; ++i) {
            V3 w;
            rp.cs.CalcPntIjkToWorld(w, out10[i].x, out10[i].y, z ? 2 * t : -2 * t);
            slab.pnts.AddPoint(w, 2 * k);
        }
    DynamicArray<int> idx;
    // The lower lid runs backwards so that it faces down, away from the slab; the upper lid keeps
    // the outline's order.
    for (int i = k - 1; i >= 0; --i)
        idx.Add(i, k);
    slab.AddPol(idx, k + 2);
    idx.Reset();
    for (int i = 0; i < k; ++i)
        idx.Add(k + i, k);
    slab.AddPol(idx, k + 2);
    for (int i = 0; i < k; ++i) {
        const int j = (i + 1) % k;
        const int q[4] = {i, j, k + j, k + i};
        slab.AddPol(q, 4, k + 2);
    }
    // The cut faces take the shingle's last surface.
    const Pol* last = S->polys.pols.Count() > 0 ? S->polys.pols.Last() : nullptr;
    if (last && last->mat >= 0 && last->mat < S->materials.Count() && out.elements) {
        const int m = out.elements->AddMatUniq(*S->materials[last->mat], 16);
        slab.SetMaterial(m);
    }
    // Lids and sides were all wound outwards, so one flip turns them together. A new face must
    // follow the same winding before this call.
    slab.FlipPolysUV();
    rp.volume.AddObject(slab, false, 8);
}

namespace {

// Whether the rectangle [x0, x1] x [y0, y1] lies inside the closed loop by a
// margin: then clipping it changes nothing.
bool RectInside(const VectorArray<V2, double>& loop, double x0, double y0, double x1, double y1, double m) {
    // The corners are grown by the margin; c[0] holds the smallest and c[2] the largest
    // coordinates, which the point test below uses.
    const V2 c[4] = {V2(x0 - m, y0 - m), V2(x1 + m, y0 - m), V2(x1 + m, y1 + m), V2(x0 - m, y1 + m)};
    for (const V2& p : c)
        if (IsPntInPolygonFnc(p, loop, 0.0) != e_InOutEdge_In)
            return false;
    // Four corners inside are not enough for a concave outline: a notch may poke into the
    // rectangle or pass right through it. The first case shows as an outline point inside, the
    // second as crossing edges. A false answer merely costs a clipping.
    for (int i = 0; i < loop.Count(); ++i) {
        const V2& p = loop[i];
        if (p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y)
            return false;
        const V2& q = loop[(i + 1) % loop.Count()];
        for (int s = 0; s < 4; ++s)
            if (intersectClosedEdges(p, q, c[s], c[(s + 1) % 4]))
                return false;
    }
    return true;
}

// Keeps the faces of an intersection that lie on the piece's own faces: the
// slab's faces inside the piece go, so the clipped piece stays open where it
// was cut, as the slab faces were never the piece's.
void KeepPieceFaces(Polys& result, const Polys& piece, double tol) {
    struct Plane {
        CSys<double> cs;
        VectorArray<V2, double> loop;
    };
    // Holds a frame and a flat outline for each usable face of the piece, so that each result face
    // can be tested in plane coordinates.
    Container<Plane> planes;
    for (int f = 0; f < piece.pols.Count(); ++f) {
        const Pol* q = piece.pols[f];
        const V3 n = q ? LoopNormal(piece.pnts, q->corners) : V3();
        if (n.IsZero())
            continue;
        Plane* pl = new Plane;
        // The helper axis must not be parallel to the normal: a normal of (0,0,1) takes x, one of
        // (1,0,0) takes z.
        if (!pl->cs.AllocK(piece.pnts.Pos(q->corners[0]), n,
                           std::fabs(n.z) < 0.9 ? V3(0, 0, 1) : V3(1, 0, 0))) {
            // Not handed to planes yet, so it is freed here.
            delete pl;
            continue;
        }
        for (int c = 0; c < q->Count(); ++c) {
            V3 l;
            pl->cs.CalcPntWorldToIjk(l, piece.pnts.Pos(q->corners[c]));
            pl->loop.Add(V2(l.x, l.y), q->Count());
        }
        planes.Add(pl, piece.pols.Count());
    }
    DynamicArray<int> drop;
    for (int f = 0; f < result.pols.Count(); ++f) {
        const Pol* r = result.pols[f];
        if (!r)
            continue;
        V3 c;
        // The centre stands for the whole face: it must lie within 10 tolerances of a piece face's
        // plane and not outside that face's outline.
        r->CalculatePolCenter(c);
        bool on = false;
        for (int k = 0; k < planes.Count() && !on; ++k) {
            V3 l;
            planes[k]->cs.CalcPntWorldToIjk(l, c);
            on = std::fabs(l.z) <= 10 * tol &&
                 IsPntInPolygonFnc(V2(l.x, l.y), planes[k]->loop, 10 * tol) != e_InOutEdge_Out;
        }
        if (!on)
            drop.Add(f, 16);
    }
    if (drop.Count() > 0) {
        // The faces are emptied and closed up in one go after the scan, because removing them
        // during it would shift the indices already in drop.
        result.SetPolNull(drop);
        result.ShrinkPolNull();
    }
}

}  // namespace

void ShingleBuild::CreateRegLeftRighShingles(RoofPolygon& rp) {
    // Comes first, as it sets the extents and moves the frame that everything below reads.
    CreateRoofVolume(rp);
    const Shape3D* S = shapes.At(Shape3D::kShingle);
    const double W = rp.coverW, H = rp.coverH;
    if (!S || W <= 0 || H <= 0 || rp.volume.Count() == 0)
        return;
    const Shape3D* L = shapes.At(Shape3D::kLeft);
    const Shape3D* R = shapes.At(Shape3D::kRight);
    const double ox = V(ShinglesPreset::kOverlayX), oy = V(ShinglesPreset::kOverlayY);
    const double drift = V(ShinglesPreset::kDriftX);
    const bool scaling = preset.IsScaling();
    const double wS = S->dim.x, hS = S->dim.y;
    const double wL = L ? L->dim.x : wS, wR = R ? R->dim.x : wS;
    // A free side without its own shape is laid out as a side with plain shingles.
    const bool leftFree = rp.IsSideFree(rp.left) && L;
    const bool rightFree = rp.IsSideFree(rp.right) && R;
    const double step = wS - ox;
    // A shingle no wider than its overlay makes no columns.
    if (!(step > 0))
        return;
    const int maxCols = ShingleRoof::kMaxPieces;

    // Column positions (left sides) and the horizontal scale.
    DynamicArray<double> cols;
    double sx = 1, oxUsed = ox;
    if (leftFree && rightFree && drift == 0) {
        // With n shingles between the ends, a row spans wL + wR + n * wS - (n + 1) * ox; this is
        // the smallest n that reaches W. For W 10, widths 2 and overlay 0.5 it is ceil(6.5 / 1.5)
        // = 5. A narrow face gets 0 and keeps its two end pieces.
        const double q = std::ceil((W - wL - wR + ox) / step);
        const int n = q < 0 ? 0 : q > maxCols ? maxCols : int(q);
        if (scaling) {
            // The surplus is taken up by width or by overlay. In the example scaling gives 13 / 14
            // with the overlay kept at 0.5; otherwise the overlay grows to 4 / 6, the columns
            // advance by 1.333 and the last one starts at 8 and ends at 10.
            const double den = n * wS + wL + wR;
            sx = den > 0 ? ((n + 1) * ox + W) / den : 1;
        } else {
            oxUsed = (n * wS + wL + wR - W) / (n + 1);
        }
        cols.Add(0, n + 2);
        double x = wL * sx - oxUsed;
        for (int i = 0; i < n; ++i, x += wS * sx - oxUsed)
            cols.Add(x, n + 2);
        cols.Add(x, n + 2);
    } else if (leftFree && drift == 0) {
        cols.Add(0, 16);
        for (double x = wL - ox; x < W && cols.Count() < maxCols; x += step)
            cols.Add(x, 16);
    } else if (rightFree && drift == 0) {
        for (double x = 0; (x < W || cols.Count() == 0) && cols.Count() < maxCols; x += step)
            cols.Add(x, 16);
        cols.Add(cols.Last() + step, 16);
        // The row is laid from 0 and then pushed so that its right piece ends at W. For W 5,
        // widths 2 and step 1.5 the columns 0 to 6 become -3 to 3; those left of the cover are
        // clipped away.
        const double shiftX = W - (cols.Last() + wR);
        for (int i = 0; i < cols.Count(); ++i)
            cols[i] += shiftX;
    } else {
        // Staggered rows move right by part of a step, so one more column starts a step left of
        // the cover to fill the gap.
        if (drift != 0)
            cols.Add(ox - wS, 16);
        for (double x = 0; x < W && cols.Count() < maxCols; x += step)
            cols.Add(x, 16);
    }

    // Rows from the eave; a shingle no taller than its overlay makes none.
    const double rowStep0 = hS - oy;
    if (!(rowStep0 > 0))
        return;
    // The smallest count with rows * hS - (rows - 1) * oy >= H. For H 5, height 1.5 and overlay
    // 0.5 it is ceil(4.5) = 5. A cover no higher than the overlay gets no rows.
    const double qr = std::ceil((H - oy) / rowStep0);
    const int rows = qr < 1 ? 0 : qr > maxCols ? maxCols : int(qr);
    if (rows == 0)
        return;
    // Makes the rows end at H. In the example scaling gives 7 / 7.5, and a free overlay becomes
    // 0.625, so the last row runs from 3.5 to 5. A fixed overlay leaves the last row to be clipped
    // at 5.5. One row has no overlay to adjust, and its divisor would be 0.
    double sy = 1, oyUsed = oy;
    if (scaling)
        sy = ((rows - 1) * oy + H) / (hS * rows);
    else if (!preset.IsOverlayYFix() && rows > 1)
        oyUsed = (H - rows * hS) / (1 - rows);

    const bool leftCol = rp.IsSideFree(rp.left), rightCol = rp.IsSideFree(rp.right);
    for (int r = 0; r < rows && !truncated; ++r) {
        const double y = r * (hS * sy - oyUsed);
        for (int c = 0; c < cols.Count() && !truncated; ++c) {
            int slot = Shape3D::kShingle;
            if (c == 0 && leftCol)
                slot = Shape3D::kLeft;
            else if (c == cols.Count() - 1 && rightCol)
                slot = Shape3D::kRight;
            const Shape3D* P = shapes.At(slot);
            // The piece also counts as a plain shingle then, as slot feeds the statistic.
            if (!P) {
                P = S;
                slot = Shape3D::kShingle;
            }
            const double w = P->dim.x * sx, h = P->dim.y * sy;
            double x = cols[c];
            if (drift != 0) {
                double ip = 0;
                // Whole steps drop out, since they would merely repeat the pattern: with drift
                // 0.5, row 1 moves half a step and row 2 none.
                const double frac = std::modf(drift * r, &ip);
                x += frac * (w - oxUsed);
            }
            // Asked before clipping, so grid places that end up empty use the limit too. Pieces
            // already in out stay there.
            if (!TakePiece())
                return;
            CSys<double> at = rp.cs;
            at.O = rp.cs.O + rp.cs.I * x + rp.cs.J * y;
            const Vec3<double> size(w, h, P->dim.z);
            // A piece well inside the cover needs no clipping.
            if (RectInside(rp.cover, x, y, x + w, y + h, 20 * tol)) {
                Place(out, *P, at, size);
                Count(slot, false);
                continue;
            }
            Polys piece(*out.elements);
            Place(piece, *P, at, size);
            // The booleans take solids whose faces run anticlockwise seen
            // from outside; placed pieces and the slab face the host's way.
            piece.FlipPolysUV();
            if (stat && stat->onClip)
                stat->onClip(piece, *rp.volume.objects[0]);
            Polys result(*out.elements);
            rp.volume.BooleanRT_UV(result, nullptr, piece, nullptr, e_RTBOOL_Int, tol);
            KeepPieceFaces(result, piece, tol);
            // Nothing left means that the piece lies outside the cover or that the boolean gave
            // nothing for a piece within it. The centre tells the two apart, and in the second
            // case the piece goes in whole.
            if (result.pols.Count() == 0) {
                const V3 centre = at.O + rp.cs.I * (0.5 * w) + rp.cs.J * (0.5 * h);
                if (rp.volume.CalcPointInside(0, centre, tol)) {
                    piece.FlipPolysUV();
                    out.AddPolysNurbsUV(piece, true, true, false);
                    Count(slot, false);
                }
                continue;
            }
            // Undoes the flip made before the boolean, so that clipped and whole pieces face the
            // same way in out.
            result.FlipPolysUV();
            out.AddPolysUsedPntsUV(result, nullptr);
            Count(slot, true);
        }
    }
}
