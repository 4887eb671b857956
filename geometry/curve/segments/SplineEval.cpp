/*
 * Fills an evaluator from a segment: spline kinds are copied when evaluable, and other kinds are
 * kept by pointer.
 */
#include "geometry/curve/segments/SplineEval.h"

template <class T>
void SplineEval<T>::Build(const BaseSeg<T>& seg) {
    // A pointer left by an earlier Build would win over the newly copied points.
    other = nullptr;
    pos.ReAlloc(0);
    pw.ReAlloc(0);
    rational = false;
    const e_SegType kind = seg.SegType();
    if (kind != e_SegType_BSpline && kind != e_SegType_Nurbs) {
        other = &seg;
        spans.Build(BKnot<T>());
        return;
    }
    // What the segment's IsEvaluable asks; an unevaluable one answers zero.
    const BKnot<T>& U = seg.Knot();
    const int p = U.p, m = U.Count();
    if (!(p >= 0 && p <= 3 && m >= 2 * p + 2 && seg.Count() >= m - p - 1)) {
        spans.Build(BKnot<T>());
        return;
    }
    spans.Build(U);
    // 8 knots at degree 3 use 4 control points; any surplus is not copied.
    const int n = m - p - 1;
    rational = kind == e_SegType_Nurbs;
    if (rational) {
        pw.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            seg.CalcPw(pw[i], i);
    } else {
        pos.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            seg.CalcCp(pos[i], i);
    }
}

// Build is defined only here, so another T needs its own instantiation.
template class SplineEval<double>;
template class SplineEval<float>;
