// The two crossing cubics of the curve cut benchmarks: single-span cubics in
// the XY plane that cross each other three times, as segments of this system
// and, when the comparison library is found, as its B-spline curves.
#pragma once

#include <vector>

#include "foundation/Vec.h"
#include "geometry/curve/segments/BSplineSegment.h"

#if STAVORA_HAVE_OCCT
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#endif

namespace crossingcubics {

inline const std::vector<Vec3<double>> kA = {Vec3<double>(0, 0, 0), Vec3<double>(1, 3, 0),
                                             Vec3<double>(3, -2, 0), Vec3<double>(4, 1, 0)};
inline const std::vector<Vec3<double>> kB = {Vec3<double>(0, 1, 0), Vec3<double>(1.5, -2, 0),
                                             Vec3<double>(2.5, 3, 0), Vec3<double>(4, 0, 0)};

// The clamped single-span cubic on four control points lifted by dz; owned
// by the caller.
inline BSplineSegment<double>* MakeSeg(const std::vector<Vec3<double>>& cp, double dz = 0) {
    auto* s = new BSplineSegment<double>;
    s->AllocP(4);
    for (int i = 0; i < 4; ++i)
        s->PM(i).AllocCp(cp[i] + Vec3<double>(0, 0, dz));
    s->knot.ReAlloc(0);
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        s->knot.Add(k, 8);
    s->knot.p = 3;
    s->RefreshBox();
    return s;
}

#if STAVORA_HAVE_OCCT
// The comparison library's curves of one clamped cubic span over [0, 1]: the
// poles, then the knots 0 and 1 with multiplicity 4.
template <class C, class Poles, class P>
Handle(C) ToOcctCubic(const std::vector<Vec3<double>>& cp, P pole) {
    Poles poles(1, 4);
    for (int i = 0; i < 4; ++i)
        poles.SetValue(i + 1, pole(cp[i]));
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new C(poles, knots, mults, 3);
}

// The plane curve (x and y) and the space curve.
inline Handle(Geom2d_BSplineCurve) ToOcct2d(const std::vector<Vec3<double>>& cp) {
    return ToOcctCubic<Geom2d_BSplineCurve, TColgp_Array1OfPnt2d>(
        cp, [](const Vec3<double>& p) { return gp_Pnt2d(p.x, p.y); });
}
inline Handle(Geom_BSplineCurve) ToOcct3d(const std::vector<Vec3<double>>& cp) {
    return ToOcctCubic<Geom_BSplineCurve, TColgp_Array1OfPnt>(
        cp, [](const Vec3<double>& p) { return gp_Pnt(p.x, p.y, p.z); });
}
#endif

}  // namespace crossingcubics
