// Definitions of the BaseSeg members declared in BaseSegDraw.inc.
#pragma once

#include <cmath>

#include "geometry/base/CsToWorld.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "view/Vpt.h"

namespace segdraw_detail {

// Pixels between dots: at least one, so that a zero or negative spacing
// still gives a finite dot count.
inline int DotSpacing(int spacing) {
    return spacing < 1 ? 1 : spacing;
}

}  // namespace segdraw_detail

// Two control points are drawn as one straight line; more are sampled by CalcNewtonDivPos and
// joined as a polyline. Fewer than two draw nothing, not even the label. Points are computed in
// the segment's own coordinates and taken through cs before they reach the viewport.
template <class T>
void BaseSeg<T>::Draw(Vpt<T>& vpt, e_Col col, const char* label, const CSys<T>* cs) const {
    const int n = Count();
    if (n < 2)
        return;
    if (n == 2) {
        V3 a, b;
        CalcCp(a, 0);
        CalcCp(b, n - 1);
        a = PntToWorldCs(a, cs);
        b = PntToWorldCs(b, cs);
        vpt.DRAW_LINE(a, b, col);
        if (label) {
            // The chord's ray runs from the last point towards the first.
            V3 d = a - b;
            const T len = d.Length();
            // Coincident ends have no direction: d becomes the zero vector instead of a division
            // by zero.
            d = len > T(0) ? d / len : V3();
            V3 at;
            vpt.CalcEdgSidePos(at, BRay3<T>((a + b) * T(0.5), d), 20);
            vpt.DRAW_TEXT(at, label, col);
        }
        return;
    }
    {
        // pos refers into the buffer that sl holds, so it must not be used past this block.
        auto sl = PosBuff_GetScopeSL();
        DynamicArray<V3>& pos = sl->buff;
        pos.Reset();
        CalcNewtonDivPos(pos, vpt.NurbsDiv(), false);
        if (cs)
            for (V3& p : pos)
                p = PntToWorldCs(p, cs);
        for (int i = 1; i < pos.Count(); ++i)
            vpt.DRAW_LINE(pos[i - 1], pos[i], col);
    }
    if (label) {
        BRay3<T> r;
        CalcTan(r, MidT());
        RayToWorldCs(r, cs);
        V3 at;
        vpt.CalcEdgSidePos(at, r, 20);
        vpt.DRAW_TEXT(at, label, col);
    }
}

// A two-point segment spaces its dots evenly by count; a longer one is walked span by span, with
// dots at both span ends and DrawDotsMid filling in between. A null range draws the whole segment.
template <class T>
void BaseSeg<T>::DrawDots(Vpt<T>& vpt, int spacing, e_DashDot /*dash*/, e_Col col, const Range<T>* range,
                          const CSys<T>* cs) const {
    const int n = Count();
    if (n < 2)
        return;
    // The spacing comes in pixels but is compared with world lengths below, so it is converted
    // here.
    const T step = vpt.ScrPixSizeUnits() * T(segdraw_detail::DotSpacing(spacing));
    const e_BrushSize brush = e_BrushSize(0);
    if (n == 2) {
        V3 p0, p1;
        if (range) {
            CalcPnt(p0, range->low);
            CalcPnt(p1, range->high);
        } else {
            CalcCp(p0, 0);
            CalcCp(p1, n - 1);
        }
        p0 = PntToWorldCs(p0, cs);
        p1 = PntToWorldCs(p1, cs);
        // Never fewer than two dots; a step of zero or an endless length
        // gives the most dots rather than an unbounded count.
        const T q = (p1 - p0).Length() / step;
        int cnt = 2;
        // The size test precedes the cast because converting a value too large for int is
        // undefined. A q of 7.9 gives 7 dots and 2.5 keeps 2; 0 / 0 fails both tests and keeps 2
        // as well.
        if (q >= T(kDotsLineMax))
            cnt = kDotsLineMax;
        else if (q >= T(3))
            cnt = int(q);
        const V3 d = p1 - p0;
        for (int i = 0; i < cnt; ++i)
            vpt.DRAW_PNT(p0 + d * (T(i) / T(cnt)), brush, col);
        return;
    }
    const BKnot<T>& k = Knot();
    const int p = k.p;
    if (p < 0)
        return;
    // Only spans inside the parameter range are walked: a cubic with 10 knots has i from 0 to 2,
    // covering k[3] to k[6].
    for (int i = 0; i <= k.Count() - 2 * p - 2; ++i) {
        T t0 = k[p + i], t1 = k[p + i + 1];
        if (range) {
            const bool endIn =
                (t0 >= range->low && t0 <= range->high) || (t1 >= range->low && t1 <= range->high);
            // A range inside one span has neither span end in it and is
            // still drawn.
            const bool rangeIn = range->low >= t0 && range->high <= t1;
            if (!endIn && !rangeIn)
                continue;
            // The span is trimmed to the range. Span [0, 0.5] with range [0.5, 1] shrinks to the
            // single parameter 0.5, where DrawDotsMid adds nothing.
            if (range->low > t0)
                t0 = range->low;
            if (range->high < t1)
                t1 = range->high;
        }
        V3 p0, p1;
        CalcPnt(p0, t0);
        CalcPnt(p1, t1);
        p0 = PntToWorldCs(p0, cs);
        p1 = PntToWorldCs(p1, cs);
        vpt.DRAW_PNT(p0, brush, col);
        vpt.DRAW_PNT(p1, brush, col);
        DrawDotsMid(vpt, step, t0, t1, p0, p1, brush, col, cs);
    }
}

// Draws the middle dot of a piece longer than h and recurses into both halves; the dots at t0 and
// t1 are the caller's job. A straight, evenly run piece of length 10 with h = 3 splits into 5 and
// then 2.5, which adds three dots.
template <class T>
void BaseSeg<T>::DrawDotsMid(Vpt<T>& vpt, T h, T t0, T t1, const V3& p0, const V3& p1, e_BrushSize brush,
                             e_Col col, const CSys<T>* cs, int depth) const {
    // A zero, negative or undefined step would bisect until the parameters
    // run out: the step has a floor and the depth a cap.
    const T hMin = T(1e-10);
    // Written as a negated comparison so that a NaN step also takes the floor.
    if (!(h >= hMin))
        h = hMin;
    if (depth >= kDotsDepthMax || !((p0 - p1).Length() > h))
        return;
    const T tm = (t0 + t1) * T(0.5);
    V3 pm;
    CalcPnt(pm, tm);
    pm = PntToWorldCs(pm, cs);
    vpt.DRAW_PNT(pm, brush, col);
    DrawDotsMid(vpt, h, t0, tm, p0, pm, brush, col, cs, depth + 1);
    DrawDotsMid(vpt, h, tm, t1, pm, p1, brush, col, cs, depth + 1);
}

template <class T>
void BaseSeg<T>::DrawIso(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* cs) const {
    if (Count() < 3)
        return;
    const int first = closed ? 0 : 1;
    const int last = closed ? TpCount() : Count() - 2;
    for (int j = first; j <= last; ++j) {
        V3 p;
        CalcPnt(p, CalcNewtonIsoT(j));
        vpt.DRAW_PNT(PntToWorldCs(p, cs), brush, col);
    }
}

template <class T>
void BaseSeg<T>::DrawCp(Vpt<T>& vpt, e_BrushSize brush, e_Col col, const CSys<T>* /*cs*/) const {
    V3 prev;
    for (int j = 0; j < Count(); ++j) {
        V3 p;
        CalcCp(p, j);
        vpt.DRAW_PNT(p, brush, col);
        if (j > 0)
            vpt.DRAW_LINE(prev, p, col);
        prev = p;
    }
}

template <class T>
void BaseSeg<T>::DrawKnotT(Vpt<T>& vpt, T t, int size, e_Col col, const CSys<T>* cs) const {
    if (Count() < 3)
        return;
    V3 p;
    CalcPnt(p, t);
    vpt.DRAW_CROSS(PntToWorldCs(p, cs), unsigned(size), col, nullptr);
}

// The tangent is measured on screen, so the line reaches size pixels to each side of the point
// whatever the zoom.
template <class T>
void BaseSeg<T>::DrawTan(Vpt<T>& vpt, T t, int size, e_Col col, const CSys<T>* cs) const {
    BRay3<T> r;
    CalcTan(r, t);
    RayToWorldCs(r, cs);
    const Vec2<T> a = vpt.CalcPntWorldToPix(r.o);
    const Vec2<T> b = vpt.CalcPntWorldToPix(r.o + r.d);
    Vec2<T> u = b - a;
    const T len = u.Length();
    // A tangent seen end-on projects to almost a single pixel position; its direction is then zero
    // and the line collapses to a point.
    u = len > T(1e-10) ? u / len : Vec2<T>();
    vpt.DRAW_LINE_PIX(a - u * T(size), a + u * T(size), col);
}
