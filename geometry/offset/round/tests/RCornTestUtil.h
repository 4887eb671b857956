// Round options, corners over their own segments and round measures shared
// by the corner rounding tests.
#pragma once

#include <cmath>
#include <memory>

#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "foundation/Container.h"
#include "geometry/offset/round/RCorn.h"
#include "servers/table/CellClasses.h"

namespace rctest {

using namespace offtest;
using Corn = RCorn<double>;
using CutT = Corn::CutT;

// Round options of the mode, blend scale and limit.
inline std::unique_ptr<RoundOpt> Opt(int mode, double scale = 0.7, int limit = 1) {
    // The option cells are typed through the class registry.
    RegisterCellClasses();
    auto o = std::make_unique<RoundOpt>();
    o->At<EnumICell>(RoundOpt::kMode)->m_val = mode;
    o->At<DblCell>(RoundOpt::kBlendScale)->m_val = scale;
    o->At<EnumICell>(RoundOpt::kLimits)->m_val = limit;
    return o;
}

// One corner between two segments it hands to its own container.
struct OneCorner {
    Container<Seg> segs;
    Corn c{segs};
    OneCorner(Seg* in, Seg* out) { c.AllocSeg(in, out); }
};

inline Seg* Line(const V3& a, const V3& b) {
    return new LineSegment<double>(a, b);
}

// A straight cubic B-spline from a to b: a curved kind on a line.
inline Seg* StraightSpline(const V3& a, const V3& b) {
    return MakeSpline({a, a + (b - a) * 0.3, a + (b - a) * 0.7, b});
}

inline V3 At(const Seg& s, double t) {
    V3 p;
    s.CalcPnt(p, t);
    return p;
}

inline V3 Cp(const Seg& s, int i) {
    V3 p;
    s.CalcCp(p, i);
    return p;
}

inline V3 Tan(const Seg& s, double t) {
    V3 d;
    s.CalcTan(d, t);
    return d;
}

// The angle between two directions, in radians.
inline double Angle(const V3& a, const V3& b) {
    return std::acos(V3::AngleCos(a.Normalized(), b.Normalized()));
}

}  // namespace rctest
