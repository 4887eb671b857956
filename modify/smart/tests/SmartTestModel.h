#pragma once
// What the smart edge tests share: the registered cell classes and element
// kinds, polylines over new store points, and an operation fed its inputs.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"

namespace smarttest {

// The option sets make their tags' cells by class key.
class Registered : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

// A polyline curve of the model over new store points.
inline NurbsCurve<double>* AddLine(Nurbs<double>& m, const std::vector<Vec3<double>>& pts, bool closed) {
    DynamicArray<int> idx;
    for (const Vec3<double>& p : pts)
        idx.Add(m.pnts.AddPoint(p, 16), 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, closed);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 4);
    return c;
}

// The cells handed to op in order, then its run.
template <class Op, class... Cells>
void Feed(Op& op, double tol, const Cells&... cells) {
    op.tol = tol;
    (op.ProcessObj(cells).ReleaseFromRef(), ...);
    op.Alloc();
}

}  // namespace smarttest
