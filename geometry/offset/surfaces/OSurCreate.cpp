// The offset records of a selection: which surfaces get one, and of which
// kind.

#include "geometry/loops/Loops.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/OSur.h"

template <class T>
OSur<T>* OSur<T>::CreateOSur(const Element<T>* elem, Container<ShaEdg<T>>* edgs) {
    if (elem == nullptr)
        return nullptr;
    switch (elem->Type()) {
        case e_ElemType_Triangle:
        case e_ElemType_Quad:
        case e_ElemType_PolygonIsland:
        case e_ElemType_FlatSurface:
            if (const auto* s = dynamic_cast<const Surface<T>*>(elem))
                return new FOSur<T>(edgs, *s);
            return nullptr;
        case e_ElemType_BezierSurface:
        case e_ElemType_NurbsSurface:
            if (const auto* g = dynamic_cast<const GridSurface<T>*>(elem))
                return new GOSur<T>(edgs, *g);
            return nullptr;
        default:
            return nullptr;
    }
}

template <class T>
void OSur<T>::CreateOSurFromLoops(Container<SrcShaElem<T>>& records, Container<ShaEdg<T>>* edgs,
                                  DynamicArray<int>& touched, const Nurbs<T>& model, const Loops<T>& loops) {
    const Container<Element<T>>& elems = model.elems;
    const int n = elems.Count();
    touched.Reset();
    if (n != 0) {
        records.Reset();
        records.ReAllocMem(n);
        for (int i = 0; i < n; ++i)
            records.Add(nullptr, n);
    }
    // A record for element e when its slot is empty; e is listed even when
    // no record can be made, so a later meeting tries again.
    auto touch = [&](int e) {
        if (e < 0 || e >= records.Count() || e >= n || records[e] != nullptr)
            return;
        records.items[e] = CreateOSur(elems[e], edgs);
        touched.Add(e, 16);
    };
    for (int b = 0; b < loops.BranchCount(); ++b) {
        const SrcBranch<T>* br = loops.SrcBranchAt(b);
        if (br == nullptr)
            continue;
        Vec2<EdgTopo> sha;
        const int m = model.CalcEdgShaEtpsMax2(sha, br->edge);
        for (int k = 0; k < m && k < 2; ++k)
            touch(sha[k].elem);
    }
    // Whole rows of grid surfaces, across edges 0 and 2, then 3 and 1. The
    // list grows during the walk; a refused element is listed once per row
    // that meets it, so the walk ends.
    DynamicArray<int> row;
    for (int i = 0; i < touched.Count(); ++i) {
        const int e = touched[i];
        if (e < 0 || e >= records.Count() || !records[e] || !records[e]->IsGridSur())
            continue;
        for (int k : {0, 3}) {
            Surface<T>::CalcIncidGridSurfRow(row, elems, e, k);
            for (int j = 0; j < row.Count(); ++j)
                touch(row[j]);
        }
    }
    // One ring of direct neighbours.
    const int walked = touched.Count();
    for (int i = 0; i < walked; ++i) {
        const int e = touched[i];
        if (e < 0 || e >= records.Count() || !records[e])
            continue;
        const auto* s = dynamic_cast<const Surface<T>*>(elems[e]);
        if (s == nullptr)
            continue;
        for (int k = 0; k < s->CalcElemEdgCount(); ++k) {
            SurfEtp own = s->CalcElemEdgEtp(k);
            own.orient = s->Orient();
            SurfEtp other;
            if (s->CalcIncidSEtp(other, elems, own))
                touch(other.elem);
        }
    }
}

// The class is instantiated in OSurCornRound.cpp.
template OSur<double>* OSur<double>::CreateOSur(const Element<double>*, Container<ShaEdg<double>>*);
template void OSur<double>::CreateOSurFromLoops(Container<SrcShaElem<double>>&, Container<ShaEdg<double>>*,
                                                DynamicArray<int>&, const Nurbs<double>&,
                                                const Loops<double>&);
