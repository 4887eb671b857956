// Small builders and checks shared by the segment tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"

template <class T>
class BSplineSegment;
template <class T>
class NurbsSegment;
template <class T>
class LineSegment;

namespace segtest {

inline BKnot<double> MakeKnot(int p, const std::vector<double>& v) {
    BKnot<double> k;
    k.p = p;
    for (double x : v)
        k.Add(x, 8);
    return k;
}

inline void ExpectNear(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Control point i and the point at t of a segment.
inline Vec3<double> Cp(const BaseSeg<double>& s, int i) {
    Vec3<double> p;
    s.CalcCp(p, i);
    return p;
}
inline Vec3<double> At(const BaseSeg<double>& s, double t) {
    Vec3<double> p;
    s.CalcPnt(p, t);
    return p;
}

// The listed values as an array.
template <class T>
DynamicArray<T> ArrOf(std::initializer_list<T> l) {
    DynamicArray<T> a;
    for (const T& v : l)
        a.Add(v, 8);
    return a;
}

// The listed positions as an array.
inline DynamicArray<Vec3<double>> MakePts(const std::vector<Vec3<double>>& v) {
    DynamicArray<Vec3<double>> a;
    for (const Vec3<double>& p : v)
        a.Add(p, 8);
    return a;
}

// A segment of kind S on pts and k; control point i names store point
// first + i (none when first < 0), with weights w when given.
template <class S>
S* MakeSeg(const std::vector<Vec3<double>>& pts, const BKnot<double>& k, const std::vector<double>& w = {},
           int first = 10) {
    auto* s = new S;
    s->AllocP(int(pts.size()));
    for (int i = 0; i < int(pts.size()); ++i) {
        s->PM(i).AllocCpPnt(pts[i], first < 0 ? -1 : first + i);
        if (!w.empty())
            s->ChangeWeight(i, w[i]);
    }
    s->knot = k;
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

// The positions of a periodic cubic through six: the first three repeated
// at the end, on the uniform knots (i - 3) / 6, i = 0 .. 12.
inline std::vector<Vec3<double>> ClosedCubicPts(const std::vector<Vec3<double>>& six) {
    std::vector<Vec3<double>> pts = six;
    for (int j = 0; j < 3; ++j)
        pts.push_back(six[size_t(j)]);
    return pts;
}
inline BKnot<double> ClosedCubicKnot() {
    std::vector<double> u;
    for (int i = 0; i < 13; ++i)
        u.push_back((i - 3) / 6.0);
    return MakeKnot(3, u);
}

// The names the segment tests share: the kinds and their builders, for
// `using namespace segtest::names`.
namespace names {
using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using BSeg = BSplineSegment<double>;
using NSeg = NurbsSegment<double>;
using LSeg = LineSegment<double>;
using Knot = BKnot<double>;
using SegP = std::unique_ptr<Seg>;
using segtest::MakeKnot;
using segtest::MakeSeg;
}  // namespace names

}  // namespace segtest
