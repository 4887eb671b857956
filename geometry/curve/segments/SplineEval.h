#pragma once
// A segment prepared for evaluating many parameters: its knot vector as
// KnotSpans (every span's reciprocals formed once) and its control points
// in one dense run. CalcPnt and CalcVel answer what the segment's own do,
// bit for bit; the segment itself stays as it is.
//
// Spline kinds are copied: the evaluator does not see later edits of the
// segment (build it again). Other kinds are evaluated through the segment,
// which must then outlive the evaluator. Read only after building: threads
// may share it.

#include <type_traits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/KnotSpans.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SplineSums.h"

template <class T>
class SplineEval {
public:
    using V3 = Vec3<T>;

    SplineEval() = default;
    explicit SplineEval(const BaseSeg<T>& seg) { Build(seg); }
    void Build(const BaseSeg<T>& seg);

    [[gnu::flatten]] void CalcPnt(V3& P, T t) const {
        if (other) {
            other->CalcPnt(P, t);
            return;
        }
        if (rational)
            WithDegree([&](auto D) { Pnt<decltype(D)::value>(P, t, pw.data); }, [&] { P = V3(); });
        else
            WithDegree([&](auto D) { Pnt<decltype(D)::value>(P, t, pos.data); }, [&] { P = V3(); });
    }

    [[gnu::flatten]] void CalcVel(BRay3<T>& r, T t) const {
        if (other) {
            other->CalcVel(r, t);
            return;
        }
        const auto none = [&] { r.o = r.d = V3(); };
        if (rational)
            WithDegree([&](auto D) { Vel<decltype(D)::value>(r, t, pw.data); }, none);
        else
            WithDegree([&](auto D) { Vel<decltype(D)::value>(r, t, pos.data); }, none);
    }

private:
    // f with the degree 0 .. 3 as a constant, else none (not evaluable:
    // zeros, as the segment answers).
    template <class F, class G>
    void WithDegree(F&& f, G&& none) const {
        switch (spans.Degree()) {
            case 0:
                f(std::integral_constant<int, 0>{});
                break;
            case 1:
                f(std::integral_constant<int, 1>{});
                break;
            case 2:
                f(std::integral_constant<int, 2>{});
                break;
            case 3:
                f(std::integral_constant<int, 3>{});
                break;
            default:
                none();
                break;
        }
    }

    template <int P, class H>
    void Pnt(V3& out, T t, const H* c) const {
        const int k = spans.FindSpan(t);
        T N[P + 1];
        spans.template Basis<P>(N, k, t);
        spline_sums::Pnt<P>(out, At(c + (k - P)), N);
    }
    template <int P, class H>
    void Vel(BRay3<T>& r, T t, const H* c) const {
        const int k = spans.FindSpan(t);
        T N[P + 1], dN[P + 1];
        spans.template BasisDer1<P>(N, dN, k, t);
        spline_sums::Vel<P>(r.o, r.d, At(c + (k - P)), N, dN);
    }
    template <class H>
    static auto At(const H* c) {
        return [c](int j) -> const H& { return c[j]; };
    }

    const BaseSeg<T>* other = nullptr;  // a kind evaluated through itself
    KnotSpans<T> spans;
    DynamicArray<V3> pos;      // plain kind
    DynamicArray<Vec4<T>> pw;  // rational kind
    bool rational = false;
};

extern template class SplineEval<double>;
extern template class SplineEval<float>;
