#pragma once
// What the roof tests share: a roof generator over an element set that reads
// nothing, the roof options, and checks of the bodies it makes.

#include <gtest/gtest.h>

#include <cmath>

#include "architecture/roofs/Roof.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "servers/table/CellClasses.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/OptLeg.h"
#include "options/building/RoofOpt.h"

namespace rooftest {

using V = Vec3<double>;
using Chain = VectorArray<V, double>;

constexpr double kQuarterPi = 0.7853981633974483;

// The roof options' enumerations are known by their class keys.
class RoofTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

struct RoofGen {
    meshtest::NoElems es;
    Roof roof{es};
    RoofOpt opt;
    st_UV_OPTIONS uv;
    Polys& P() { return roof.GeomM()->polys; }

    // Type, side slope and (when custom) the end slopes.
    void Shape(int type, double side, int custom = 0, double front = kQuarterPi, double back = kQuarterPi) {
        opt.SetType(type);
        opt.SetSlope(RoofOpt::kSideSlope, side);
        opt.At<IntCell>(RoofOpt::kCustFrontBack)->m_val = custom;
        opt.SetSlope(RoofOpt::kFrontSlope, front);
        opt.SetSlope(RoofOpt::kBackSlope, back);
    }
};

inline Chain Pts(std::initializer_list<V> l) {
    Chain c;
    for (const V& v : l)
        c.Add(v, 8);
    return c;
}

// Signed volume by the right-hand rule: positive when the faces face out.
inline double Volume(const Polys& p) {
    return primtest::SignedVolume(p);
}

inline int CountCorners(const Polys& p, int corners) {
    int n = 0;
    for (const Pol* f : p.pols)
        n += f && f->Count() == corners ? 1 : 0;
    return n;
}

inline bool AllFinite(const Polys& p) {
    for (int i = 0; i < p.pnts.Count(); ++i) {
        const V& q = p.pnts.Pos(i);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            return false;
    }
    return true;
}

// Volume of a roof over an l by w rectangle whose ridge (at height h) stops
// d short of each end: a wedge.
inline double WedgeVolume(double l, double w, double h, double d) {
    return w * h * (3 * l - 2 * d) / 6;
}

}  // namespace rooftest
