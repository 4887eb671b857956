#pragma once
// A plain position-carrying reference for the point table and remap tests:
// the fields and calls the table uses of the point references.

#include <cstdint>

#include "foundation/Vec.h"
#include "geometry/base/Points.h"

namespace basetest {

struct Ref {
    int32_t state = -1;
    int32_t pnt = -1;
    Interval uv;
    Vec3<double> pos;

    Ref() = default;
    Ref(Vec3<double> p, int k = -1, int s = -1) : state(s), pnt(k), pos(p) {}
    Vec3<double> CalcCp() const { return pos; }
    int PntI() const { return pnt; }
    void ChangeCpNoPnt(const Vec3<double>& v) { pos = v; }
    void Copy(const Ref& o) {
        state = o.state;
        pnt = o.pnt;
        uv = o.uv;
        pos = o.pos;
    }
};

}  // namespace basetest
