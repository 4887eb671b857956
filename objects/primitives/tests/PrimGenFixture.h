#pragma once
// A generator object over a core scene with its UV options, as the
// cylinder, arc-section and NURBS generator tests build it, and the check
// that a UV map covers every corner.

#include <gtest/gtest.h>

#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/OptLeg.h"

namespace primtest {

struct PrimGen {
    gobjtest::CoreScene s;
    _PrimObj o{s};
    st_UV_OPTIONS uv;
    Polys& M() { return o.GeomM()->polys; }
};

// Every corner of every face of m holds a UV in map; fatal where a face's
// list is missing or of another length (call through
// ASSERT_NO_FATAL_FAILURE).
inline void ExpectEveryCornerMapped(const Polys& m, const Polys::Map& map) {
    for (int f = 0; f < m.pols.Count(); ++f) {
        const DynamicArray<int>* l = map.List(f);
        ASSERT_NE(l, nullptr) << "face " << f;
        ASSERT_EQ(l->Count(), m.pols[f]->Count()) << "face " << f;
        for (int k = 0; k < l->Count(); ++k)
            EXPECT_GE((*l)[k], 0) << "face " << f << " corner " << k;
    }
}

}  // namespace primtest
