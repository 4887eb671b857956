// Cut placement of the grid offset record: cut pairs on the first and last
// iso curve of a direction, spread over the curves between, and the
// division of the iso curves at their cuts.

#include <algorithm>
#include <memory>

#include "geometry/offset/surfaces/GOSur.h"

namespace {

// Parameter t of a side read from its end when dir is 1.
template <class T>
T SideT(const BaseSeg<T>& s, T t, e_FwdRev dir) {
    // Mirrors t within the segment's own range: on a range of 2 to 10, t = 3 becomes 10 - (3 - 2)
    // = 9.
    return int(dir) == 1 ? s.EndT() - (t - s.StartT()) : t;
}

// Cuts are appended in pair order, which a side read from its end turns into falling parameters.
// The stable sort keeps cuts that compare equal in the order they were added.
template <class L>
void SortCutLists(L& lists) {
    for (int i = 0; i < lists.Count(); ++i)
        std::stable_sort(lists[i].begin(), lists[i].end());
}

}  // namespace

template <class T>
void GOSur<T>::CalcIsoSegCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                              const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                              e_FwdRev dirB) {
    const int n = a.Count(), m = isos.Count();
    if (n < 1 || b.Count() != n || m < 1 || cuts.Count() != m)
        return;
    // Checked before anything is added, so a null curve leaves all lists as they were instead of
    // some a cut longer than others. AllocCutSegSide makes no cut segments from lists of unequal
    // length.
    for (int k = 0; k < m; ++k)
        if (isos[k] == nullptr)
            return;
    const Seg& first = *isos[0];
    const Seg& last = *isos[m - 1];
    for (int i = 0; i < n; ++i) {
        const CutT& ca = a[i];
        bool known = false;
        // A pair whose point already stands on the first curve is skipped whole, partner and
        // in-between cuts included, so no list gets it twice. Index -1 means no point yet and
        // never counts as known.
        if (ca.shaPnt.index != -1)
            for (const CutT& c : cuts[0])
                known |= c.shaPnt.index == ca.shaPnt.index && c.shaPnt.kind == ca.shaPnt.kind;
        if (known)
            continue;
        // Sides running the same way pair by equal index. Otherwise b is read backwards, so with
        // three cuts a[0] meets b[2]; at quarter steps on 0 to 1, b's 0.75 is then mirrored to
        // 0.25, facing a's 0.25.
        const CutT& cb = int(dirA) == int(dirB) ? b[i] : b[n - 1 - i];
        const T ta = SideT(first, ca.t, dirA), tb = SideT(last, cb.t, dirB);
        CutT c;
        c.t = ta;
        c.pnt = ca.pnt;
        c.shaPnt = ca.shaPnt;
        cuts[0].Add(c, 4);
        c.t = tb;
        c.pnt = cb.pnt;
        c.shaPnt = cb.shaPnt;
        cuts[m - 1].Add(c, 4);
        if (m < 3)
            continue;
        // The step divides by m, not m - 1: the spread stops short of tb.
        const T step = (tb - ta) / T(m);
        // Only the inner curves, since the first and last already took ca and cb with their own
        // points. When ta equals tb the step is 0 and the same parameter is asked of each curve.
        for (int k = 1; k < m - 1; ++k) {
            CutT mid;
            mid.t = isos[k]->CalcValidT(ta + T(k) * step);
            // Evaluated at the parameter CalcValidT returned, not at the one asked for, so that
            // point and parameter of the cut agree.
            isos[k]->CalcPnt(mid.pnt, mid.t);
            mid.shaPnt = ShaPnt{3, cnt.Take()};
            cuts[k].Add(mid, 4);
        }
    }
}

template <class T>
void GOSur<T>::CalcIsoSegUCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& isos,
                               const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                               e_FwdRev dirB) {
    CalcIsoSegCuts(cnt, cuts, isos, a, b, dirA, dirB);
}

template <class T>
void GOSur<T>::CalcIsoSegVCuts(NewPntCnt& cnt, ObjectArray<CutList>& cuts, const Container<Seg>& /*isos*/,
                               const DynamicArray<CutT>& a, const DynamicArray<CutT>& b, e_FwdRev dirA,
                               e_FwdRev dirB) {
    // Passes the member list, so cuts must hold one list per curve of isoSegV or nothing is
    // placed.
    CalcIsoSegCuts(cnt, cuts, isoSegV, a, b, dirA, dirB);
}

template <class T>
bool GOSur<T>::AllocISoCutsFromDivEdg(NewPntCnt& cnt, const DynamicArray<unsigned>& counts) {
    // Sized before the count check, because CalcIsoSegCuts places nothing unless there is one list
    // per iso curve.
    isoCutsU.Alloc(isoSegU.Count());
    isoCutsV.Alloc(isoSegV.Count());
    // One count per edge of the surface, else nothing is divided.
    if (counts.Count() != 4)
        return false;
    const GridSurface<T>& s = Src();
    // Fresh edge curves: the surface's edge cache may predate an edit that
    // kept the edge count.
    std::unique_ptr<Seg> edg[4];
    for (int e = 0; e < 4; ++e)
        edg[e].reset(s.CalcGridEdg(e_AcwEdg4(e)));
    // Every division cut gets a new point number here, so the known test in CalcIsoSegCuts does
    // not drop it as a duplicate.
    const auto divide = [&](DynamicArray<CutT>& out, int e, unsigned n) {
        edg[e]->CalcSegLengthSubDivCut(out, int(n));
        for (int i = 0; i < out.Count(); ++i)
            out[i].shaPnt = ShaPnt{3, cnt.Take()};
    };
    if (IsKnotClampedBoth(s.knotV) && edg[0] && edg[2]) {
        // Both edges are divided by the larger count, as CalcIsoSegCuts needs equally many cuts on
        // each side: counts 3 and 5 divide both by 5.
        const unsigned n = std::max(counts[0], counts[2]);
        // One piece needs no cut, and the upper bound keeps the cast to int in divide from
        // overflowing.
        if (n > 1 && n < (1u << 20)) {
            DynamicArray<CutT> a, b;
            divide(a, 0, n);
            divide(b, 2, n);
            // Edge 2 runs against the u iso curves, so its cuts are read from the end.
            CalcIsoSegUCuts(cnt, isoCutsU, isoSegU, a, b, e_FwdRev(0), e_FwdRev(1));
        }
    }
    if (IsKnotClampedBoth(s.knotU) && edg[1] && edg[3]) {
        const unsigned n = std::max(counts[1], counts[3]);
        if (n > 1 && n < (1u << 20)) {
            DynamicArray<CutT> a, b;
            // Edge 3 comes first because the first v iso curve lies on it. It runs against those
            // curves, hence direction 1 on the a side here, where the u side has it on b.
            divide(a, 3, n);
            divide(b, 1, n);
            CalcIsoSegVCuts(cnt, isoCutsV, isoSegV, a, b, e_FwdRev(1), e_FwdRev(0));
        }
    }
    SortCutLists(isoCutsU);
    SortCutLists(isoCutsV);
    return true;
}

template <class T>
void GOSur<T>::DivideIsoCuts() {
    // Run this after the cuts are placed and sorted; the pieces are not updated when the cut lists
    // change later.
    Seg::DivideGSurIsoCuts(divIsoU, isoSegU, isoCutsU);
    Seg::DivideGSurIsoCuts(divIsoV, isoSegV, isoCutsV);
}

// The bodies are visible only in this source file, so each member defined here needs its own
// instantiation for other files to link to it.
template void GOSur<double>::CalcIsoSegCuts(NewPntCnt&, ObjectArray<CutList>&, const Container<Seg>&,
                                            const DynamicArray<CutT>&, const DynamicArray<CutT>&, e_FwdRev,
                                            e_FwdRev);
template void GOSur<double>::CalcIsoSegUCuts(NewPntCnt&, ObjectArray<CutList>&, const Container<Seg>&,
                                             const DynamicArray<CutT>&, const DynamicArray<CutT>&, e_FwdRev,
                                             e_FwdRev);
template void GOSur<double>::CalcIsoSegVCuts(NewPntCnt&, ObjectArray<CutList>&, const Container<Seg>&,
                                             const DynamicArray<CutT>&, const DynamicArray<CutT>&, e_FwdRev,
                                             e_FwdRev);
template bool GOSur<double>::AllocISoCutsFromDivEdg(NewPntCnt&, const DynamicArray<unsigned>&);
template void GOSur<double>::DivideIsoCuts();
