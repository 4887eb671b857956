// The output of the offset records, in fixed phases: every cut is placed
// and shared before any edge is divided, grid surfaces are split before
// their rows are refined across neighbours, and flat surfaces are built
// last from the edge pieces the earlier phases settled.

#include "geometry/base/DivideSegCuts.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/ShaEdg.h"

template <class T>
void OSur<T>::CreateSurfOutFromOSurOEdg(GrpNewPntCnt& cnt, Points<T>& table, Container<Element<T>>& out,
                                        Container<Element<T>>& elems, Container<SrcShaElem<T>>& records,
                                        Container<ShaEdg<T>>& oedges, e_OSegExtend extend, bool strips,
                                        T angle, T tol) {
    const int slots = records.Count();
    auto flat = [&](int i) -> FOSur<T>* {
        return records[i] && records[i]->IsFlatSur() ? dynamic_cast<FOSur<T>*>(records[i]) : nullptr;
    };
    auto grid = [&](int i) -> GOSur<T>* {
        return records[i] && records[i]->IsGridSur() ? dynamic_cast<GOSur<T>*>(records[i]) : nullptr;
    };
    auto edge = [&](int i) { return dynamic_cast<OEdge<T>*>(oedges[i]); };

    // 1: cuts placed and shared.
    for (int i = 0; i < slots; ++i) {
        if (FOSur<T>* f = flat(i)) {
            f->AllocOLoops(cnt, elems, oedges, extend, angle, tol);
            f->AllocOLoopsSegOut(cnt);
            f->AddSharedCuts(cnt, tol);
        } else if (GOSur<T>* g = grid(i)) {
            g->AllocIsoCutsFromOffset(cnt, tol);
            g->AddSharedCuts(cnt, tol);
        }
    }
    // 2: edges divided at their cuts.
    for (int i = 0; i < oedges.Count(); ++i)
        if (OEdge<T>* e = edge(i))
            e->UnifyGSurCuts(tol);
    for (int i = 0; i < oedges.Count(); ++i) {
        OEdge<T>* e = edge(i);
        if (e == nullptr || e->cuts.Count() == 0 || e->base.IsNull())
            continue;
        e->outSegs.Reset();
        DivideSegCutsFnc(e->outSegs, *e->base, e->cuts, e_SegDivMode_All, T(1e-10));
    }
    // A cut meeting one side of a grid surface only runs across it along the
    // iso curve, on through the grid neighbours beyond.
    for (int pass = 0; pass < slots; ++pass) {
        bool more = false;
        for (int i = 0; i < slots; ++i)
            if (GOSur<T>* g = grid(i))
                more |= g->CarryOneSidedCuts(cnt, tol);
        if (!more)
            break;
    }
    // 3: grid surfaces split.
    for (int i = 0; i < slots; ++i)
        if (GOSur<T>* g = grid(i)) {
            if (!g->AllocISoCutsFromOEdg(cnt))
                continue;
            g->DivideIsoCuts();
            g->AllocCutSeg();
            if (g->AllocDivCutSeg(cnt, tol))
                g->AllocSurOut(cnt, table, out, slots);
        }
    // 4: rows along the edges brought to common knots and welded.
    OEdge<T>::RefineSurfOutRows(cnt, out, oedges, records, tol);
    // 5: flat surfaces built; grid pieces welded inside.
    for (int i = 0; i < slots; ++i) {
        if (FOSur<T>* f = flat(i)) {
            f->AllocBaseEdgSegOut(oedges);
            f->AllocSurOut(table, out, strips, slots);
        } else if (GOSur<T>* g = grid(i)) {
            g->WeldSurOutInnerEdg(cnt, out);
        }
    }
}

template void OSur<double>::CreateSurfOutFromOSurOEdg(
    GrpNewPntCnt&, Points<double>&, Container<Element<double>>&, Container<Element<double>>&,
    Container<SrcShaElem<double>>&, Container<ShaEdg<double>>&, e_OSegExtend, bool, double, double);
