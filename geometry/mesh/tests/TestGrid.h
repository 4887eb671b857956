#pragma once
// A four-cornered surface of straight edges for the model operation tests,
// of a kind chosen per element: 6 or 7 stands for a grid surface, 3 for a
// quad. Corners on shared table points, edge e from corner e to e + 1.

#include "geometry/mesh/Surface.h"
#include "geometry/mesh/tests/TestFace.h"

class TestGrid : public TestFaceT<Surface<double>> {
public:
    using TestFaceT::TestFaceT;
    int type = e_ElemType_NurbsSurface;

    TestGrid(Points<double>& table, std::initializer_list<int> idx, int kind)
        : TestFaceT(table, idx), type(kind) {}

    TestGrid* Clone(Points<double>& table) const override {
        auto* f = new TestGrid(*this);
        f->points = &table;
        return f;
    }
    Elem* CloneDelEdg(Points<double>&, const DynamicArray<bool>&, MergePnts<double>*) const override {
        return nullptr;
    }
    Container<Elem>* CloneDivDirtyPnt(Points<double>&, NewPntCnt&, Container<Container<BaseSeg<double>>>&,
                                      const DynamicArray<ShaEtpI>&, const DynamicArray<int>&) const override {
        return nullptr;
    }
    void RefreshNoPnt(Points<double>&) override {}
    void FlipNorm() override {}
    bool CalcSurfNorm(Vec3<double>& n) const override {
        n = Vec3<double>(0, 0, 1);
        return true;
    }
    bool CalcSurfRayI(BRay3<double>& r) const override {
        r = BRay3<double>(cor[0].pos, Vec3<double>(1, 0, 0));
        return true;
    }
    bool IsPntInSurface(const Polygon2D<double>&, const Vec2<double>&, double) const override {
        return false;
    }

    int Type() const override { return type; }
    uint32_t Flag() const override { return ElemFlagOfType(type); }
};
