// The round segments across a rounded edge, one list per pair of rails.

#include <cmath>
#include <limits>

#include "geometry/curve/Element.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "options/drawing/OffsetOpt.h"

namespace {

constexpr int kREdgRoundFlat = 0;
constexpr int kREdgRoundGrid = 1;

// Flat kinds, grid kinds, or -1 for a kind that gives no round.
int REdgRoundKind(int type) {
    if (type >= e_ElemType_Triangle && type <= e_ElemType_FlatSurface)
        return kREdgRoundFlat;
    if (type == e_ElemType_BezierSurface || type == e_ElemType_NurbsSurface)
        return kREdgRoundGrid;
    return -1;
}

}  // namespace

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
    if (SR == nullptr || SL == nullptr || rSeg == nullptr || lSeg == nullptr)
        return Interval(first, 0);
    const EdgTopo er{right.etp.elem, right.etp.loop, right.etp.edge};
    const EdgTopo el{left.etp.elem, left.etp.loop, left.etp.edge};
    if (!SR->IsEtpValid(er) || !SL->IsEtpValid(el))
        return Interval(first, 0);
    const int n = SR->EdgPntTpCount(er);
    const int m = SR->EdgPntCount(er);
    if (n <= 0 || n != SL->EdgPntTpCount(el) || m != SL->EdgPntCount(el))
        return Interval(first, 0);
    const int kR = REdgRoundKind(SR->Type()), kL = REdgRoundKind(SL->Type());
    auto* gR = kR == kREdgRoundGrid ? dynamic_cast<GridSurface<T>*>(SR) : nullptr;
    auto* gL = kL == kREdgRoundGrid ? dynamic_cast<GridSurface<T>*>(SL) : nullptr;
    if (kR < 0 || kL < 0 || (kR == kREdgRoundGrid && gR == nullptr) ||
        (kL == kREdgRoundGrid && gL == nullptr))
        return Interval(first, 0);
    // A flat side next to a grid side takes its rail as its edge, so that
    // both keep the rail's points.
    if (kR != kL) {
        const bool rFlat = kR == kREdgRoundFlat;
        if (auto* f = dynamic_cast<FlatSurface<T>*>(rFlat ? SR : SL)) {
            BaseSeg<T>* copy = (rFlat ? rSeg : lSeg)->Clone();
            if (!f->ReplaceEdg(copy, rFlat ? right.etp : left.etp))
                delete copy;
        }
    }
    const bool rSame = right.etp.orient == SR->Orient();
    const bool lSame = left.etp.orient == SL->Orient();
    for (int h = 0; h < n; ++h) {
        PntTopo pr, pl;
        SR->CalcPT(pr, er.elem, er.loop, er.edge, (rSame ? h : m - 1 - h) % n);
        SL->CalcPT(pl, el.elem, el.loop, el.edge, (lSame ? h : m - 1 - h) % n);
        Container<BaseSeg<T>>& scratch = OSur<T>::SegBuffM_Reset();
        RCorn<T> corn(scratch);
        if (kR == kREdgRoundFlat && kL == kREdgRoundFlat) {
            if (h < rSeg->Count() && rSeg->PC(h).pnt >= 0) {
                SR->PM(pr).pnt = rSeg->PC(h).pnt;
                SR->PM(pr).state = rSeg->PC(h).state;
            }
            if (h < lSeg->Count() && lSeg->PC(h).pnt >= 0) {
                SL->PM(pl).pnt = lSeg->PC(h).pnt;
                SL->PM(pl).state = lSeg->PC(h).state;
            }
            // The rail ends are measured against each other; an inner point
            // of a rail of more points takes the corner where both faces'
            // outward rays meet there, so that each round stands at its own
            // iso point.
            Vec3<double> a, b, c;
            if (h == 0 || h == n - 1) {
                EdgRail::CalcCorn(a, b, c, right, left, edge, h == 0 ? 0 : 1);
            } else {
                BRay3<T> rr, rl, mid;
                if (!SR->CalcEdgIsoPerpOut(rr, pr) || !SL->CalcEdgIsoPerpOut(rl, pl))
                    continue;
                mid.ProjectRayToRay(rr, rl);
                a = rr.o;
                b = mid.o;
                c = rl.o;
            }
            // An end the projections left unset gives no round.
            if (!EdgRail::IsSet(a) || !EdgRail::IsSet(b) || !EdgRail::IsSet(c) || a.Dist(b) <= 0 ||
                b.Dist(c) <= 0)
                continue;
            corn.AllocSeg(new LineSegment<T>(a, b), new LineSegment<T>(b, c));
        } else {
            // The right side's iso leaves the rail, the left side's ends on
            // it; a flat side gives the line along its outward ray instead,
            // so that the round is tangent to both sides at the rails.
            BaseSeg<T>* in = gR ? gR->CalcIsoSeg(pr.edge, pr.pnt, e_FwdRev(0)) : nullptr;
            BaseSeg<T>* outSeg = gL ? gL->CalcIsoSeg(pl.edge, pl.pnt, e_FwdRev(1)) : nullptr;
            BRay3<T> ray;
            if (!gR && outSeg && SR->CalcEdgIsoPerpOut(ray, pr)) {
                Vec3<T> q;
                outSeg->CalcCp(q, outSeg->Count() - 1);
                in = new LineSegment<T>(ray.o, ray.o + ray.d * ray.o.Dist(q));
            } else if (!gL && in && SL->CalcEdgIsoPerpOut(ray, pl)) {
                Vec3<T> q;
                in->CalcCp(q, 0);
                outSeg = new LineSegment<T>(ray.o + ray.d * ray.o.Dist(q), ray.o);
            }
            const bool usable = in && outSeg && REdg<T>::IsFiniteSeg(*in) && REdg<T>::IsFiniteSeg(*outSeg);
            corn.AllocSeg(in, outSeg);
            if (!usable)
                continue;
        }
        corn.AllocCuts();
        if (!corn.IsValid())
            continue;
        BaseSeg<T>* s = corn.CalcRoundSeg(opt, e_SegType_BSpline);
        if (s && !REdg<T>::IsFiniteSeg(*s)) {
            delete s;
            s = nullptr;
        }
        if (s)
            out.Add(s, n);
    }
    return Interval(first, out.Count() - first);
}

template <class T>
void REdg<T>::AllocEdgRoundsRefFSurEdg(Container<Element<T>>& out, const RoundOpt& opt) {
    Interval ri, li;
    const Seg* E = this->base.Get();
    if (E == nullptr || !CalcPatchRailsIntr(ri, li))
        return;
    if (ri.start + ri.count > railsRight.Count() || li.start + li.count > railsLeft.Count())
        return;
    roundSegs.Reset();
    for (int j = 0; j < ri.count; ++j)
        roundSegs.Add(new Container<Seg>(), ri.count);
    for (int j = 0; j < ri.count; ++j) {
        const EdgRail& R = railsRight[ri.start + j];
        const EdgRail& L = railsLeft[li.start + j];
        if (R.segI < 0 || R.segI >= railSegs.Count() || L.segI < 0 || L.segI >= railSegs.Count() ||
            railSegs[R.segI] == nullptr || railSegs[L.segI] == nullptr)
            return;
        if (railSegs[R.segI]->TpCount() == railSegs[L.segI]->TpCount())
            OSur<T>::CalcREdgRoundSegRefFSurEdg(*roundSegs[j], out, railSegs, R, L, *E, opt);
    }
}

// The surface offset class is instantiated here, in the first of the files
// holding its members by name; the later ones (surfaces/) instantiate their
// members one by one, so one unity batch may hold them all.
template class OSur<double>;
template void REdg<double>::AllocEdgRoundsRefFSurEdg(Container<Element<double>>&, const RoundOpt&);
