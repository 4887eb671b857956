// The mirror copy: points, elements, curves and surfaces reflected across
// the upright plane of the drawn line, then the point maps.

#include <cmath>
#include <memory>

#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "modify/clone/Clone.h"
#include "objects/gobj/GObjGeom.h"
#include "view/Ucs.h"

namespace {

bool IsFiniteVec(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A table of the mirrored copies of src's points: a point read from element
// set point s names the copy already written for s (mirrored[s]), any other
// is a new point at its mirror.
void MirrorTable(Points<double>& out, const Points<double>& src, const Points<double>& mirrored,
                 const Vec3<double>& pivot, const Vec3<double>& n, double q) {
    for (int i = 0; i < src.Count(); ++i) {
        Pnt<double>& p = out[i];
        const int s = src[i].srcIndex;
        if (src[i].state == e_PntState_Host && s >= 0 && s < mirrored.Count() &&
            mirrored[s].state == e_PntState_Written) {
            p.pos = mirrored[s].pos;
            p.state = e_PntState_Written;
            p.srcIndex = mirrored[s].srcIndex;
        } else {
            p.pos = Clone::MirrorPnt(src[i].pos, pivot, n, q);
            p.state = e_PntState_New;
            p.srcIndex = -1;
        }
    }
}

}  // namespace

Vec3<double> Clone::MirrorPnt(const Vec3<double>& p, const Vec3<double>& pivot, const Vec3<double>& n,
                              double q) {
    const double w = (pivot - p).Dot(n) / q;
    const Vec3<double> foot = p + n * w;
    return foot * 2.0 - p;
}

int Clone::Mirror(const Vec3<double>& pivot, const Vec3<double>& dirPnt, const BUcs& ucs) {
    Elements* set = GeomSet();
    const Vec3<double> n = (dirPnt - pivot).Cross(ucs.RCSysC().K);
    const double q = n.Dot(n);
    // A line along K (or of no length) spans no plane: nothing is written,
    // where a zero normal would put every point at its negative.
    if (!set || !IsFiniteVec(pivot) || !(q > 0) || !std::isfinite(q))
        return -1;
    int refused = 0;

    // 1. Points, each written once as a new point.
    const int np = set->PntCount();
    Points<double> mirrored;
    mirrored.ReAllocMem(np);
    Elements::HostPnts newPnts;
    newPnts.ReAlloc(np);
    for (int k = 0; k < np; ++k) {
        mirrored.AddPoint(MirrorPnt(set->points[k], pivot, n, q), np);
        newPnts[k] = set->WritePnt(mirrored, k);
        if (!newPnts[k])
            ++refused;
    }

    // The curves and surfaces read are written as copies of their own: a
    // copied curve polygon would lose what its tags store.
    const int ne = set->ElemCount();
    DynamicArray<bool> asItem;
    asItem.ReAlloc(ne);
    for (int e = 0; e < ne; ++e)
        asItem[e] = set->IsNurbsSurface(e);
    const GObjGeom* g = Geom();
    std::unique_ptr<Curs> curs;
    DynamicArray<int> curList;
    if (g && g->curs.CurCount() > 0) {
        curs = std::make_unique<Curs>(g->curs);
        MirrorTable(*curs->PntStore, *g->curs.PntStore, mirrored, pivot, n, q);
        curs->RefreshP();
        for (int c = 0; c < curs->CurCount(); ++c) {
            const Cur* cur = curs->CurAt(c);
            const int e = cur ? cur->hostElem : -1;
            if (e >= 0 && e < ne && set->IsNurbsCurve2(e)) {
                asItem[e] = true;
                curList.Add(c, 16);
            }
        }
    }

    // 2. Elements over the new points.
    Elements::HostPols newPols;
    newPols.ReAlloc(ne);
    Elements::HostPnts corners;
    for (int e = 0; e < ne; ++e) {
        newPols[e] = nullptr;
        if (asItem[e])
            continue;
        const RunSpan<const int> src = set->elements[e];
        corners.ReAlloc(0);
        bool whole = true;
        for (const int k : src) {
            whole = whole && k >= 0 && k < np && newPnts[k];
            if (whole)
                corners.Add(newPnts[k], src.Count());
        }
        if (whole && (set->IsFace(e) || set->IsPatch(e))) {
            const int c = corners.Count();
            for (int k = 0; k < (c - 1) / 2; ++k) {
                st_GCoreVertex* t = corners[k + 1];
                corners[k + 1] = corners[c - 1 - k];
                corners[c - 1 - k] = t;
            }
        }
        newPols[e] = whole ? set->WriteElem(e, corners) : nullptr;
        if (!newPols[e])
            ++refused;
    }
    if (curs && curList.Count() > 0)
        refused += set->WriteCurs(curs->CurList, *curs->PntStore, &curList);

    // 3. Surfaces: flipped copies on the mirrored points.
    if (g && g->polys.surfs.Count() > 0) {
        const Points<double>& from = g->polys.pnts;
        Points<double> table;
        table.ReAllocMem(from.Count());
        for (int i = 0; i < from.Count(); ++i)
            table.AddPoint(from[i].pos, from.Count());
        MirrorTable(table, from, mirrored, pivot, n, q);
        Container<Surf> copies;
        for (int s = 0; s < g->polys.surfs.Count(); ++s)
            if (const Surf* src = g->polys.surfs[s]) {
                Surf* c = src->Clone(table);
                c->RefreshP_leg();
                c->FlipSurf();
                copies.Add(c, g->polys.surfs.Count());
            }
        refused += set->WriteSurfaces(copies, table);
    }

    // 4. The point maps of the sources onto their copies.
    set->WriteOldPntMaps(newPnts, newPols);
    return refused;
}
