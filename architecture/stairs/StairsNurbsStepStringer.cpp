// A NURBS stairs step's slice of one open stringer: a notched beam between
// the sloped underside and the step top, over the stringer's interval across
// the flight. Each step hands its back corners on to the next one.

#include <initializer_list>
#include <memory>

#include "architecture/stairs/StairsNurbsStep.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"

namespace stairsstr_detail {

// The points at the interval's ends along a curve (each on a new point), as
// the stringer's interval on that curve's length says; false without one.
template <class T>
bool IntervalPnts(StairsStrPnt<T>& lo, StairsStrPnt<T>& hi, const NurbsCurve<T>* c, const StairsNurbsOpt& opt,
                  NewPntCnt& cnt, int i) {
    if (!c)
        return false;
    Range<double> r;
    if (!opt.CalcStringerRange(r, c->closed != 0, i, double(c->CalcLength())))
        return false;
    Vec3<T> a, b;
    if (!c->CalcLengthPnt(a, T(r.low)) || !c->CalcLengthPnt(b, T(r.high)))
        return false;
    lo = StairsStrPnt<T>(a, cnt.Take());
    hi = StairsStrPnt<T>(b, cnt.Take());
    lo.state = hi.state = e_PRefState_NewPnt;
    return true;
}

// A face of the corners in order, turned away from the slice's middle.
template <class T>
void AddFace(Container<Surface<T>>& out, Surface<T>* s, const Vec3<T>& mid) {
    Vec3<T> c;
    s->CalcCenter(c);
    s->AlignNorm(c - mid, true);
    out.Add(s, 16);
}

}  // namespace stairsstr_detail

template <class T>
void StairsStep<T>::CalcStringerSurf(Surfs& out, Points<T>& table, NewPntCnt& cnt, StairsStrCarry<T>& carry,
                                     bool last, int i) const {
    using namespace stairsstr_detail;
    using P = StairsStrPnt<T>;
    const Cur *ft = TopC(kFront), *fb = BotC(kFront), *bt = TopC(kBack), *bb = BotC(kBack);
    if (levels.step == 0) {
        carry.valid = fb && ft && fb->closed == ft->closed &&
                      IntervalPnts(carry.b0, carry.b1, fb, opt, cnt, i) &&
                      IntervalPnts(carry.t0, carry.t1, ft, opt, cnt, i);
    }
    P Bb0, Bb1, Bt0, Bt1, Ft0, Ft1;
    const bool back = bb && bt && bb->closed == bt->closed && IntervalPnts(Bb0, Bb1, bb, opt, cnt, i) &&
                      IntervalPnts(Bt0, Bt1, bt, opt, cnt, i);
    const bool notch = levels.step > 0 && IntervalPnts(Ft0, Ft1, ft, opt, cnt, i);
    if (carry.valid && back && (levels.step == 0 || notch)) {
        const P &Cb0 = carry.b0, &Cb1 = carry.b1, &Ct0 = carry.t0, &Ct1 = carry.t1;
        const bool thick = opt.DblAt(StairsNurbsOpt::kOpenStrThick) > 0;
        Vec3<T> mid;
        for (const P* p : std::initializer_list<const P*>{&Cb0, &Cb1, &Ct0, &Ct1, &Bb0, &Bb1, &Bt0, &Bt1})
            mid += p->pos;
        mid = mid * T(0.125);
        if (levels.step == 0) {
            AddFace(out, new Quad<T>(table, Cb0, Bb0, Bt0, Ct0), mid);
            if (thick) {
                AddFace(out, new Quad<T>(table, Ct0, Bt0, Bt1, Ct1), mid);
                AddFace(out, new Quad<T>(table, Ct1, Bt1, Bb1, Cb1), mid);
                AddFace(out, new Quad<T>(table, Cb1, Bb1, Bb0, Cb0), mid);
            }
            AddFace(out, new Quad<T>(table, Cb0, Ct0, Ct1, Cb1), mid);
        } else {
            // The side is notched where the step rises from the one before.
            AddFace(out, new PolygonIsland<T>(table, Cb0, Bb0, Bt0, Ft0, Ct0), mid);
            if (thick) {
                AddFace(out, new Quad<T>(table, Ft0, Bt0, Bt1, Ft1), mid);
                AddFace(out, new PolygonIsland<T>(table, Cb1, Ct1, Ft1, Bt1, Bb1), mid);
                AddFace(out, new Quad<T>(table, Cb1, Bb1, Bb0, Cb0), mid);
                AddFace(out, new Quad<T>(table, Ct0, Ft0, Ft1, Ct1), mid);
            }
        }
        if (last)
            AddFace(out, new Quad<T>(table, Bb1, Bt1, Bt0, Bb0), mid);
    }
    carry.valid = back;
    if (back) {
        carry.b0 = Bb0;
        carry.b1 = Bb1;
        carry.t0 = Bt0;
        carry.t1 = Bt1;
    }
}

template void StairsStep<double>::CalcStringerSurf(Surfs&, Points<double>&, NewPntCnt&,
                                                   StairsStrCarry<double>&, bool, int) const;
