// Cuts of the grid offset record from the offset edges: the iso curves
// leaving an offset edge are cut at its values, the boundary curves' cuts
// are handed to the offset edges, and the cuts the edges settled are spread
// back over the clamped directions.

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/base/DivideSegCuts.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"

namespace {

// The offset edge of entry e, or null.
template <class T>
OEdge<T>* GOSurOEdge(const GOSur<T>& r, int e) {
    const FwdEdgI* f = r.EntryAt(e);
    if (f == nullptr || r.shaEdgs == nullptr || f->index < 0 || f->index >= r.shaEdgs->Count())
        return nullptr;
    return dynamic_cast<OEdge<T>*>((*r.shaEdgs)[f->index]);
}

template <class T>
void GOSurFitLists(ObjectArray<ObjectArray<Cut<T, Vec3<T>>>>& lists, int n) {
    if (lists.Count() != n)
        lists.Alloc(n);
}

template <class L>
void GOSurSortByT(L& lists) {
    for (int i = 0; i < lists.Count(); ++i)
        std::stable_sort(lists[i].begin(), lists[i].end());
}

}  // namespace

template <class T>
void GOSur<T>::AllocIsoCutsFromOffset(GrpNewPntCnt& cnt, T tol) {
    isoCutsU.Alloc(isoSegU.Count());
    isoCutsV.Alloc(isoSegV.Count());
    const int E = std::min(this->shaEdgI.Count(), 4);
    for (int e = 0; e < E; ++e) {
        const OEdge<T>* oe = GOSurOEdge(*this, e);
        if (oe == nullptr || oe->offsets == nullptr)
            continue;
        const bool rev = this->shaEdgI[e].reversed == 1;
        const Interval sl = rev ? oe->negOffsets : oe->posOffsets;
        const int c = sl.count;
        if (sl.start < 0 || c <= 0 || sl.start + c > oe->offsets->Count())
            continue;
        // Edges 0 and 2 are left by the v isos, 1 and 3 by the u isos; the
        // far edges take them from the end so that k runs along the edge.
        Container<Seg>& isos = (e & 1) ? isoSegU : isoSegV;
        ObjectArray<CutList>& lists = (e & 1) ? isoCutsU : isoCutsV;
        const int m = isos.Count();
        const int orient = (e == 0 || e == 3) ? 0 : 1;
        for (int k = 0; k < c; ++k) {
            const T value = (*oe->offsets)[sl.start + (rev != (e < 2) ? k : c - 1 - k)];
            const int i = e < 2 ? k : m - 1 - k;
            // A value that is not a number places no cut (the direction's
            // lists then differ and make no cut segments).
            if (i < 0 || i >= m || isos[i] == nullptr || !std::isfinite(value))
                continue;
            const Seg& s = *isos[i];
            const T len = s.CalcLength();
            T d = std::abs(value);
            if (!(d <= len))
                d = std::isfinite(len) ? len : T(0);
            if (!(d > tol))
                d = T(0);
            CutT cut;
            cut.t = s.CalcLengthT(orient == 0 ? d : len - d);
            s.CalcPnt(cut.pnt, cut.t);
            cut.orient = orient;
            cut.dist = d;
            // Each cut point stands in a group of its own until the edges
            // merge the ones that meet.
            cut.shaPnt = ShaPnt{3, cnt.TakeGrp()};
            lists[i].Add(cut, 4);
        }
    }
    for (int i = 0; i < isoCutsU.Count(); ++i)
        if (isoSegU[i])
            CutT::SortLimitOffsetCuts(isoCutsU[i], *isoSegU[i], tol);
    for (int i = 0; i < isoCutsV.Count(); ++i)
        if (isoSegV[i])
            CutT::SortLimitOffsetCuts(isoCutsV[i], *isoSegV[i], tol);
}

template <class T>
void GOSur<T>::AddSharedCuts(NewPntCnt& cnt, T tol) {
    // The boundary iso curves lie on the edges: (list, iso, edge, flag
    // negated).
    struct Side {
        ObjectArray<CutList>* lists;
        Container<Seg>* isos;
        bool last;
        int edge;
        bool negate;
    };
    const Side sides[4] = {{&isoCutsU, &isoSegU, false, 0, false},
                           {&isoCutsU, &isoSegU, true, 2, true},
                           {&isoCutsV, &isoSegV, false, 3, true},
                           {&isoCutsV, &isoSegV, true, 1, false}};
    for (const Side& sd : sides) {
        const int n = sd.lists->Count();
        if (n == 0 || n != sd.isos->Count())
            continue;
        OEdge<T>* oe = GOSurOEdge(*this, sd.edge);
        const int i = sd.last ? n - 1 : 0;
        Seg* iso = (*sd.isos)[i];
        if (oe == nullptr || iso == nullptr)
            continue;
        const int flag = this->shaEdgI[sd.edge].reversed == 1 ? 1 : 0;
        const int dir = sd.negate ? 1 - flag : flag;
        CutList& l = (*sd.lists)[i];
        for (int k = 0; k < l.Count(); ++k)
            oe->AddCuts_GOSUR(cnt, l[k], *iso, dir, tol);
    }
}

template <class T>
bool GOSur<T>::AllocISoCutsFromOEdg(NewPntCnt& cnt) {
    GOSurFitLists(isoCutsU, isoSegU.Count());
    GOSurFitLists(isoCutsV, isoSegV.Count());
    const GridSurface<T>& s = Src();
    const auto flag = [&](int e) { return this->shaEdgI[e].reversed == 1 ? 1 : 0; };
    const auto cutsOf = [](const OEdge<T>& oe) {
        DynamicArray<CutT> a;
        a.ReAllocMem(oe.cuts.Count());
        for (int i = 0; i < oe.cuts.Count(); ++i)
            a.Add(oe.cuts[i], oe.cuts.Count());
        return a;
    };
    // A direction closed has an inner seam for an edge and no cut pair.
    const OEdge<T>* e0 = GOSurOEdge(*this, 0);
    const OEdge<T>* e2 = GOSurOEdge(*this, 2);
    if (IsKnotClampedBoth(s.knotV) && e0 && e2 && e0->cuts.Count() == e2->cuts.Count())
        CalcIsoSegUCuts(cnt, isoCutsU, isoSegU, cutsOf(*e0), cutsOf(*e2), e_FwdRev(flag(0)),
                        e_FwdRev(1 - flag(2)));
    const OEdge<T>* e3 = GOSurOEdge(*this, 3);
    const OEdge<T>* e1 = GOSurOEdge(*this, 1);
    if (IsKnotClampedBoth(s.knotU) && e3 && e1 && e3->cuts.Count() == e1->cuts.Count())
        CalcIsoSegVCuts(cnt, isoCutsV, isoSegV, cutsOf(*e3), cutsOf(*e1), e_FwdRev(1 - flag(3)),
                        e_FwdRev(flag(1)));
    GOSurSortByT(isoCutsU);
    GOSurSortByT(isoCutsV);
    return true;
}

template <class T>
bool GOSur<T>::CarryOneSidedCuts(NewPntCnt& cnt, T tol) {
    const GridSurface<T>& s = Src();
    bool carried = false;
    // Opposite edges and the iso curves they lie on: edges 0 and 2 on the
    // first and last u iso curves, edges 3 and 1 on the first and last v iso
    // curves. A cut line between them runs across the other direction.
    struct Pair {
        int a, b;
        Container<Seg>* bounds;
        bool clamped;
    };
    const Pair pairs[2] = {{0, 2, &isoSegU, IsKnotClampedBoth(s.knotV)},
                           {3, 1, &isoSegV, IsKnotClampedBoth(s.knotU)}};
    for (const Pair& pr : pairs) {
        Container<Seg>& along = *pr.bounds;
        const int na = along.Count();
        if (!pr.clamped || na < 2 || along[0] == nullptr || along[na - 1] == nullptr)
            continue;
        OEdge<T>* ea = GOSurOEdge(*this, pr.a);
        OEdge<T>* eb = GOSurOEdge(*this, pr.b);
        if (ea == nullptr || eb == nullptr || ea == eb || ea->base.IsNull() || eb->base.IsNull())
            continue;
        const bool fromA = ea->cuts.Count() > 0 && eb->cuts.Count() == 0;
        const bool fromB = eb->cuts.Count() > 0 && ea->cuts.Count() == 0;
        if (!fromA && !fromB)
            continue;
        OEdge<T>& src = fromA ? *ea : *eb;
        OEdge<T>& dst = fromA ? *eb : *ea;
        const Seg& isoSrc = *along[fromA ? 0 : na - 1];
        const Seg& isoDst = *along[fromA ? na - 1 : 0];
        const Seg& baseDst = *dst.base;
        const T lenSrc = isoSrc.CalcLength();
        const T near = std::max(tol, T(1e-6) * (lenSrc + isoDst.CalcLength()));
        // Every cut must stand on the edge inside its ends, else nothing is
        // carried: a cut at a corner needs no line across.
        ObjectArray<CutT> made;
        bool ok = std::isfinite(lenSrc) && lenSrc > tol;
        for (int i = 0; ok && i < src.cuts.Count(); ++i) {
            const CutT& c = src.cuts[i];
            CutT onIso, onDst;
            ok = isoSrc.IteratePnt(onIso, c.pnt, std::numeric_limits<T>::max(), T(1e-12)) &&
                 onIso.pnt.Dist(c.pnt) <= near;
            if (!ok)
                break;
            const T l = isoSrc.CalcLength(onIso.t);
            ok = l > tol && lenSrc - l > tol;
            if (!ok)
                break;
            // The same iso parameter on the far side: the cut line is an
            // iso curve of the surface.
            Vec3<T> q;
            isoDst.CalcPnt(q, isoDst.CalcValidT(onIso.t));
            ok = baseDst.IteratePnt(onDst, q, std::numeric_limits<T>::max(), T(1e-12)) &&
                 onDst.pnt.Dist(q) <= near;
            if (!ok)
                break;
            CutT n;
            n.t = onDst.t;
            baseDst.CalcPnt(n.pnt, n.t);
            n.orient = 0;
            n.dist = T(0);
            made.Add(n, 4);
        }
        if (!ok || made.Count() == 0)
            continue;
        for (int i = 0; i < made.Count(); ++i) {
            made[i].shaPnt = ShaPnt{3, cnt.Take()};
            dst.cuts.Add(made[i], 4);
        }
        std::stable_sort(dst.cuts.begin(), dst.cuts.end());
        dst.outSegs.Reset();
        DivideSegCutsFnc(dst.outSegs, baseDst, dst.cuts, e_SegDivMode_All, T(1e-10));
        carried = true;
    }
    return carried;
}

template void GOSur<double>::AllocIsoCutsFromOffset(GrpNewPntCnt&, double);
template void GOSur<double>::AddSharedCuts(NewPntCnt&, double);
template bool GOSur<double>::AllocISoCutsFromOEdg(NewPntCnt&);
template bool GOSur<double>::CarryOneSidedCuts(NewPntCnt&, double);
