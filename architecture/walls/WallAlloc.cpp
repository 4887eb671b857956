// The wall band: chain, offsets by side, closed outline, faces, height and
// the two named sides.

#include <cmath>

#include "architecture/walls/Wall.h"
#include "architecture/walls/ChainMerge.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"

namespace {

using V3 = Vec3<double>;

bool IsFinite(const V3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every segment of set's curves gets id.
void SetCursId(Curs& set, int id) {
    set.SetId(id);
}

// The outline of a side: the centre and its offset, or the two half offsets.
// s is the chain's turning sense (1 anticlockwise, else -1).
bool MakeOutline(Curs& outline, Curs& centre, int side, double width, double s, e_PAxis axis, double tol) {
    Curs a, b;
    switch (side) {
        case 0:
        case 1: {
            const double d = side == 0 ? -s * width : s * width;
            centre.OffsetCurs(a, d, 1.0, e_OffsetMode_Side, false, axis, tol);
            // The centre's ids are set after the offset: grouping renumbers them.
            SetCursId(centre, side == 0 ? Wall::kIdSecond : Wall::kIdFirst);
            SetCursId(a, side == 0 ? Wall::kIdFirst : Wall::kIdSecond);
            outline.AddCurs(*outline.PntStore, centre);
            outline.AddCurs(*outline.PntStore, a);
            return a.CurCount() > 0;
        }
        case 2:
            centre.OffsetCurs(a, -0.5 * s * width, 1.0, e_OffsetMode_Side, false, axis, tol);
            centre.OffsetCurs(b, 0.5 * s * width, 1.0, e_OffsetMode_Side, false, axis, tol);
            SetCursId(a, Wall::kIdFirst);
            SetCursId(b, Wall::kIdSecond);
            outline.AddCurs(*outline.PntStore, a);
            outline.AddCurs(*outline.PntStore, b);
            return a.CurCount() > 0 && b.CurCount() > 0;
        default:
            return false;
    }
}

// The first point of a curve's first segment and the last of its last.
bool CurEnds(const Cur& c, V3& start, V3& end) {
    const BaseSeg<double>* f = c.SegCount() > 0 ? c.SegAt(0) : nullptr;
    const BaseSeg<double>* l = c.SegCount() > 0 ? c.SegAt(c.SegCount() - 1) : nullptr;
    if (!f || !l)
        return false;
    f->CalcStartPos(start);
    l->CalcEndPos(end);
    return true;
}

}  // namespace

Wall::~Wall() = default;

e_PAxis Wall::PlaneAxis(const V3& k) {
    const double x = std::abs(k.x), y = std::abs(k.y), z = std::abs(k.z);
    if (x > y)
        return x > z ? e_PAxis_Right : e_PAxis_Front;
    return y > z ? e_PAxis_Top : e_PAxis_Front;
}

bool Wall::AllocWallUV(const V3Arr& pts, const V3Arr& ends, int side, double width, double height,
                       int sketchColor, const char* surf1, const char* surf2, const CSys<double>& cs,
                       double tol, const char* uvName, st_UV_OPTIONS* uv) {
    m_refusal.SetString("");
    if (!GeomM() || !GeomSet() || pts.Count() < 2 || side < 0 || side > 2 || !std::isfinite(width) ||
        !std::isfinite(height) || !std::isfinite(tol) || !(std::abs(width) > 1e-10))
        return false;
    auto sound = [&] {
        const Polys& p = Geom()->polys;
        return p.pols.Count() > 0 && (m_is2d || p.IsPolVolumeByEdges());
    };
    if (AllocBand(pts, ends, side, width, height, sketchColor, surf1, surf2, cs, tol, uvName, uv) && sound())
        return true;
    // A jog or a turn shorter than the wall is wide makes offsets that cross
    // or open: the chain with such pieces merged, when that builds whole.
    ResetGeom();
    V3Arr merged(pts);
    if (chain_merge::MergeTinyPieces(merged, cs.K, std::abs(width), tol) &&
        AllocBand(merged, ends, side, width, height, sketchColor, surf1, surf2, cs, tol, uvName, uv) &&
        sound())
        return true;
    ResetGeom();
    m_refusal.SetString("The wall's chain turns back within the wall's width: nothing is built.");
    return false;
}

bool Wall::AllocBand(const V3Arr& pts, const V3Arr& ends, int side, double width, double height,
                     int sketchColor, const char* surf1, const char* surf2, const CSys<double>& cs,
                     double tol, const char* uvName, st_UV_OPTIONS* uv) {
    GObjGeom* g = GeomM();
    Elements* es = GeomSet();
    if (!g || !es || pts.Count() < 2 || side < 0 || side > 2)
        return false;
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(tol) || !(std::abs(width) > 1e-10))
        return false;
    for (int i = 0; i < pts.Count(); ++i)
        if (!IsFinite(pts[i]))
            return false;
    if (!IsFinite(cs.K) || !(cs.K.Length() > 1e-10))
        return false;
    const bool flat = !(std::abs(height) >= kFlatHeight);
    const e_PAxis axis = PlaneAxis(cs.K);
    const double s = cs.CalcAcwWorld(pts) == 1 ? 1.0 : -1.0;

    // The centre: one polyline, its coincident points welded (a last point
    // on the first closes it).
    Curs centre;
    const int ci = centre.AddPolyLine(pts, false, sketchColor, 16);
    Cur* c = centre.CurAt(ci);
    if (!c)
        return false;
    c->MergeCurPnts(tol);
    c->RefreshClosed();

    Curs outline;
    if (!MakeOutline(outline, centre, side, width, s, axis, tol))
        return false;
    outline.ReduceLines(0.001);

    if (centre.CurCount() == 1 || outline.CurCount() == 2) {
        Cur* a = outline.CurAt(0);
        Cur* b = outline.CurAt(1);
        if (ends.Count() == 2 && a && b && !a->closed && !b->closed && IsFinite(ends[0]) &&
            IsFinite(ends[1])) {
            V3 start, end;
            if (CurEnds(*c, start, end)) {
                const BRay3<double> r0(start, ends[0]), r1(end, ends[1]);
                for (Cur* o : {a, b}) {
                    o->ExtendCurve(*outline.PntStore, r0, true, false, axis);
                    o->ExtendCurve(*outline.PntStore, r1, false, true, axis);
                }
            }
        }
        outline.Connect2Curs(0, 1, sketchColor, axis);
        outline.Join(tol);
    }

    // Faces, with the ids of the outline segments at each of their corners.
    const bool named = surf1 || surf2;
    Polys faces(*es);
    DynamicArray<int> flags;
    if (outline.CurCount() == 2) {
        CGroups groups(outline, axis, tol);
        if (named) {
            // The regions' loops are the faces' outer boundaries, the
            // groups' outlines their holes: outside first when the chain
            // runs anticlockwise.
            const int region = s > 0 ? kIdFirst : kIdSecond;
            const int hole = s > 0 ? kIdSecond : kIdFirst;
            for (int k = 0; k < groups.groups.Count(); ++k)
                if (CurGroup* grp = groups.groups[k]) {
                    grp->inlines.SetId(region);
                    grp->outline.SetId(hole);
                }
        }
        GObj::CONVERT_Groups_Polys(faces, groups, 1.0, true, cs.K, tol, &flags);
    } else if (outline.CurCount() == 1) {
        GObj::CONVERT_PolyLines_Polys(faces, outline, tol, &flags);
    }
    if (faces.pols.Count() == 0)
        return false;

    m_is2d = flat;
    const int first = g->polys.pols.Count();
    const int base = g->polys.pnts.Count();
    if (!flat) {
        if (uv && uv->Active)
            faces.uvMaps.AddEmptyMap(uvName && uvName[0] ? uvName : "1", 0);
        if (!ExtrudeUV(&faces, cs.K * height, 0, tol, uv))
            return false;
    } else {
        // A flat band faces up, as an extruded wall's top does.
        g->polys.AddPolysNurbsUV(faces, true, true, false);
        for (int i = first; i < g->polys.pols.Count(); ++i)
            if (g->polys.pols[i])
                g->polys.AlignPolygonUV(i, cs.K);
    }

    // The long sides take the names: a face whose corners carry only the
    // first id (or only the second) is one of them; tops, bottoms and ends
    // keep the current surface.
    if (!named)
        return true;
    const int m1 = surf1 ? es->AddMatRGBunique(surf1, V3(kFirstRgb[0], kFirstRgb[1], kFirstRgb[2]), 2) : -1;
    const int m2 =
        surf2 ? es->AddMatRGBunique(surf2, V3(kSecondRgb[0], kSecondRgb[1], kSecondRgb[2]), 2) : -1;
    for (int i = first; i < g->polys.pols.Count(); ++i) {
        Pol* p = g->polys.pols[i];
        if (!p)
            continue;
        int acc = 0;
        for (int k = 0; k < p->Count(); ++k) {
            const int at = p->At(k) - base;
            if (at >= 0 && at < flags.Count())
                acc |= flags[at];
        }
        if (acc == kIdFirst && surf1)
            p->mat = m1;
        else if (acc == kIdSecond && surf2)
            p->mat = m2;
    }
    return true;
}
