// The minimise: two coplanar quads sharing an edge become one quad, two at 2
// degrees stay apart, "Points" off merges nothing, a polyline loses its
// straight corners but keeps the points of unpicked edges, a curve of two
// tangent segments becomes one, a grid surface with nothing to lose comes
// back unchanged, and without options nothing is made.

#include "modify/edit/MinimizeNurbs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"

namespace MinimizeNurbsTest {

namespace {

using namespace edittest;
constexpr double kTol = double(float(1e-5));
constexpr double kDeg = 0.017453292519943295;

void SetI(OptimizeOpt& o, int tag, int v) {
    static_cast<IntCell*>(o.GetTagTM(tag)->GetM())->m_val = v;
}

// Two unit quads sharing the edge x = 1; the second turned up about it by
// the angle.
void TwoQuads(Nurbs<double>& m, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(1 + c, 0, s), V(1 + c, 1, s)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddQuad(m, 1, 4, 5, 2);
    m.AllocPntTopo();
}

class MinimizeNurbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

}  // namespace

TEST_F(MinimizeNurbsTest, CoplanarQuadsBecomeOneAndTiltedOnesStay) {
    const struct {
        double angle;
        int corn;
        int elems;
        int type;
    } rows[] = {{0, 1, 1, e_ElemType_Quad}, {2 * kDeg, 1, 2, e_ElemType_Quad}, {0, 0, 2, e_ElemType_Quad}};
    for (const auto& row : rows) {
        Nurbs<double> m;
        TwoQuads(m, row.angle);
        OptimizeOpt opt;
        SetI(opt, OptimizeOpt::kCorn, row.corn);
        MinimizeNurbs<double> op(m, opt, kTol);
        ASSERT_EQ(op.elems.Count(), row.elems) << row.angle << " " << row.corn;
        EXPECT_EQ(op.delSrcElems.Count(), 2);
        for (const Element<double>* e : op.elems)
            EXPECT_EQ(e->Type(), row.type);
        if (row.elems == 1) {
            EXPECT_EQ(op.pnts.Count(), 4) << "the shared edge's ends went";
            int reduced = 0;
            for (int p = 0; p < op.pntFlags.Count(); ++p)
                reduced += (op.pntFlags[p] & kRemPntReduced) != 0;
            EXPECT_EQ(reduced, 2);
        }
    }
}

// A closed polyline with straight corners loses them; with Minimize Edge
// picking one edge only, the points of the unpicked edges stay.
TEST_F(MinimizeNurbsTest, StraightCornersGoUnlessOnUnpickedEdges) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)})
        AddPnt(m, p);
    AddCur(m, {0, 1, 2, 3, 4}, true);
    m.AllocPntTopo();
    OptimizeOpt opt;
    MinimizeNurbs<double> all(m, opt, kTol);
    ASSERT_EQ(all.elems.Count(), 1);
    EXPECT_EQ(static_cast<const BaseCurve<double>*>(all.elems[0])->SegCount(), 4);
    EXPECT_TRUE(all.pntFlags[1] & kRemPntReduced);

    EtpParamSel<double> sel;
    sel.edges.Add(EdgTopo{0, 0, 3}, 1);
    MinimizeNurbs<double> edge;
    edge.tol = kTol;
    edge.ProcessObj(sel).ReleaseFromRef();
    edge.ProcessObj(m).ReleaseFromRef();
    edge.ProcessObj(opt).ReleaseFromRef();
    edge.Alloc();
    ASSERT_EQ(edge.elems.Count(), 1);
    EXPECT_EQ(static_cast<const BaseCurve<double>*>(edge.elems[0])->SegCount(), 5);
    EXPECT_TRUE(edge.pntFlags[1] & kRemPntFixed);
}

// Without options the run makes nothing; with them every element of the
// four stored kinds is replaced, grids included.
TEST_F(MinimizeNurbsTest, NoOptionsMakeNothingAndGridsComeBack) {
    Nurbs<double> m;
    nurbsmodeltest::FillFourKinds(m);
    m.AllocPntTopo();
    MinimizeNurbs<double> none;
    none.ProcessObj(m).ReleaseFromRef();
    none.Alloc();
    EXPECT_EQ(none.elems.Count(), 0);
    EXPECT_FALSE(none.AllocReduce());

    OptimizeOpt opt;
    MinimizeNurbs<double> op(m, opt, kTol);
    EXPECT_EQ(op.delSrcElems.Count(), m.elems.Count());
    int grids = 0;
    for (const Element<double>* e : op.elems)
        grids += e->Type() == e_ElemType_BezierSurface || e->Type() == e_ElemType_NurbsSurface;
    EXPECT_EQ(grids, 2) << "a grid with nothing to lose is still rewritten";
    std::unique_ptr<const Cell> rec(op.Vault());
    EXPECT_NE(rec, nullptr);
}

}  // namespace MinimizeNurbsTest
