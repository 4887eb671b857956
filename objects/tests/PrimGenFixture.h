#pragma once
// A generator object over a core scene with its UV options, as the
// cylinder, arc-section and NURBS generator tests build it.

#include "objects/GObjGeom.h"
#include "objects/PrimObj.h"
#include "objects/tests/GObjCoreScene.h"
#include "options/OptLeg.h"

namespace primtest {

struct PrimGen {
    gobjtest::CoreScene s;
    _PrimObj o{s};
    st_UV_OPTIONS uv;
    Polys& M() { return o.GeomM()->polys; }
};

}  // namespace primtest
