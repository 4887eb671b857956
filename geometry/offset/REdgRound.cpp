// The round segments across a rounded edge, one list per pair of rails.

#include <cmath>
#include <limits>

#include "geometry/curve/LineSegment.h"
#include "geometry/mesh/Element.h"
#include "geometry/offset/OSur.h"
#include "geometry/offset/REdg.h"
#include "options/OffsetOpt.h"

namespace {

// A range test: it holds only while the enumerators from triangle to flat surface stay contiguous,
// with no grid type placed between them.
bool REdgRoundIsFlat(int type) {
    return type >= e_ElemType_Triangle && type <= e_ElemType_FlatSurface;
}

// A corner point that is set and finite.
bool REdgRoundUsable(const Vec3<double>& p) {
    // The unset mark is the largest double in x, which isfinite would accept, so it needs its own
    // test.
    return p.x != std::numeric_limits<double>::max() && std::isfinite(p.x) && std::isfinite(p.y) &&
           std::isfinite(p.z);
}

}  // namespace

// Appends to out the rounds of one rail pair and returns where they lie. Points without a round
// are skipped, so position k in the interval need not belong to edge point k. A refused pair
// returns an empty interval starting at the old end of out.
template <class T>
Interval OSur<T>::CalcREdgRoundSegRefFSurEdg(Container<BaseSeg<T>>& out, Container<Element<T>>& outElems,
                                             const Container<BaseSeg<T>>& rails, const EdgRail& right,
                                             const EdgRail& left, const BaseSeg<T>& edge,
                                             const RoundOpt& opt) {
    const int first = out.Count();
    const auto elemAt = [&outElems](int i) { return i >= 0 && i < outElems.Count() ? outElems[i] : nullptr; };
    Element<T>* SR = elemAt(right.etp.elem);
    Element<T>* SL = elemAt(left.etp.elem);
    const BaseSeg<T>* rSeg = right.segI >= 0 && right.segI < rails.Count() ? rails[right.segI] : nullptr;
    const BaseSeg<T>* lSeg = left.segI >= 0 && left.segI < rails.Count() ? rails[left.segI] : nullptr;
    // The refusals from here to the loop come before any point reference is written or any round
    // added.
    if (SR == nullptr || SL == nullptr || rSeg == nullptr || lSeg == nullptr)
        return Interval(first, 0);
    const EdgTopo er{right.etp.elem, right.etp.loop, right.etp.edge};
    const EdgTopo el{left.etp.elem, left.etp.loop, left.etp.edge};
    if (!SR->IsEtpValid(er) || !SL->IsEtpValid(el))
        return Interval(first, 0);
    const int n = SR->EdgPntTpCount(er);
    const int m = SR->EdgPntCount(er);
    // One h walks both sides below, so they must agree in both counts.
    if (n <= 0 || n != SL->EdgPntTpCount(el) || m != SL->EdgPntCount(el))
        return Interval(first, 0);
    // Grid sides take their iso curves, which this build does not round yet.
    if (!REdgRoundIsFlat(SR->Type()) || !REdgRoundIsFlat(SL->Type()))
        return Interval(first, 0);
    const bool rSame = right.etp.orient == SR->Orient();
    const bool lSame = left.etp.orient == SL->Orient();
    for (int h = 0; h < n; ++h) {
        PntTopo pr, pl;
        // A side of opposite orientation is walked backwards, and the remainder keeps the index
        // below n. With m = 5 and n = 4, h = 0, 1, 2, 3 gives 0, 3, 2, 1; with m = n = 4 it gives
        // 3, 2, 1, 0.
        SR->CalcPT(pr, er.elem, er.loop, er.edge, (rSame ? h : m - 1 - h) % n);
        SL->CalcPT(pl, el.elem, el.loop, el.edge, (lSame ? h : m - 1 - h) % n);
        // The element's point takes over the rail's reference, so both name the same point. This
        // happens before the corner is tested, so it holds even where no round follows; a negative
        // rail index leaves the element's point alone.
        if (h < rSeg->Count() && rSeg->PC(h).pnt >= 0) {
            SR->PM(pr).pnt = rSeg->PC(h).pnt;
            SR->PM(pr).state = rSeg->PC(h).state;
        }
        if (h < lSeg->Count() && lSeg->PC(h).pnt >= 0) {
            SL->PM(pl).pnt = lSeg->PC(h).pnt;
            SL->PM(pl).state = lSeg->PC(h).state;
        }
        Vec3<double> a, b, c;
        EdgRail::CalcCorn(a, b, c, right, left, edge, h % 2);
        // An end the projections left unset gives no round.
        if (!REdgRoundUsable(a) || !REdgRoundUsable(b) || !REdgRoundUsable(c) || a.Dist(b) <= 0 ||
            b.Dist(c) <= 0)
            continue;
        Container<BaseSeg<T>>& scratch = OSur<T>::SegBuffM_Reset();
        RCorn<T> corn(scratch);
        // The two legs meet at b, which is why neither may have zero length.
        corn.AllocSeg(new LineSegment<T>(a, b), new LineSegment<T>(b, c));
        corn.AllocCuts();
        if (!corn.IsValid())
            continue;
        if (BaseSeg<T>* s = corn.CalcRoundSeg(opt, e_SegType_BSpline))
            out.Add(s, n);
    }
    return Interval(first, out.Count() - first);
}

// Pairs right rail j with left rail j and fills list j.
template <class T>
void REdg<T>::AllocEdgRoundsRefFSurEdg(Container<Element<T>>& out, const RoundOpt& opt) {
    Interval ri, li;
    const Seg* E = this->base.Get();
    if (E == nullptr || !CalcPatchRailsIntr(ri, li))
        return;
    if (ri.start + ri.count > railsRight.Count() || li.start + li.count > railsLeft.Count())
        return;
    // Reset only after the checks, so an early return above keeps the previous lists.
    roundSegs.Reset();
    // All lists exist before any is filled, so one stays empty, not missing, when its pair is
    // skipped or the loop below returns early.
    for (int j = 0; j < ri.count; ++j)
        roundSegs.Add(new Container<Seg>(), ri.count);
    for (int j = 0; j < ri.count; ++j) {
        const EdgRail& R = railsRight[ri.start + j];
        const EdgRail& L = railsLeft[li.start + j];
        if (R.segI < 0 || R.segI >= railSegs.Count() || L.segI < 0 || L.segI >= railSegs.Count() ||
            railSegs[R.segI] == nullptr || railSegs[L.segI] == nullptr)
            return;
        // Unequal counts skip only this pair, whereas an unusable rail above ends the whole run.
        if (railSegs[R.segI]->TpCount() == railSegs[L.segI]->TpCount())
            OSur<T>::CalcREdgRoundSegRefFSurEdg(*roundSegs[j], out, railSegs, R, L, *E, opt);
    }
}

// The template bodies live in this source file, so other sources can link only to the double
// versions instantiated here.
template Interval OSur<double>::CalcREdgRoundSegRefFSurEdg(Container<BaseSeg<double>>&,
                                                           Container<Element<double>>&,
                                                           const Container<BaseSeg<double>>&, const EdgRail&,
                                                           const EdgRail&, const BaseSeg<double>&,
                                                           const RoundOpt&);
template void REdg<double>::AllocEdgRoundsRefFSurEdg(Container<Element<double>>&, const RoundOpt&);
