#pragma once
// A four-cornered surface of straight edges for the model operation tests,
// of a kind chosen per element: 6 or 7 stands for a grid surface, 3 for a
// quad. Corners on shared table points, edge e from corner e to e + 1.

#include "geometry/mesh/Surface.h"
#include "geometry/mesh/tests/TestFace.h"

class TestGrid : public TestFlatFaceT<Surface<double>> {
public:
    using TestFlatFaceT::TestFlatFaceT;
    int type = e_ElemType_NurbsSurface;

    TestGrid(Points<double>& table, std::initializer_list<int> idx, int kind)
        : TestFlatFaceT(table, idx), type(kind) {}

    TestGrid* Clone(Points<double>& table) const override {
        auto* f = new TestGrid(*this);
        f->points = &table;
        return f;
    }
    void FlipNorm() override {}

    int Type() const override { return type; }
    uint32_t Flag() const override { return ElemFlagOfType(type); }
};
