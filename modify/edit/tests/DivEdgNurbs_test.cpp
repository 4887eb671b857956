// The divide: "Count" 4 cuts a curve segment into four pieces of equal arc
// length, "Distance" 1 cuts 3.4 into three and leaves 1.4 whole, distance
// 0 divides nothing, a tiny distance is held to the piece limit, two quads
// sharing an edge keep sharing its new points, and the labels of a divided
// edge.

#include "modify/edit/DivEdgNurbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"
#include "tools/framework/RecordVpt.h"

namespace DivEdgNurbsTest {

namespace {

using namespace edittest;
constexpr double kTol = double(float(1e-5));

void SetOpt(DivEdgOpt& o, int mode, int count, double dist) {
    static_cast<EnumICell*>(o.GetTagTM(DivEdgOpt::kMode)->GetM())->m_val = mode;
    static_cast<IntCell*>(o.GetTagTM(DivEdgOpt::kCount)->GetM())->m_val = count;
    static_cast<DblCell*>(o.GetTagTM(DivEdgOpt::kDistance)->GetM())->m_val = dist;
}

class DivEdgNurbsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
};

}  // namespace

TEST_F(DivEdgNurbsTest, CountAndDistanceCutLines) {
    const struct {
        int mode, count;
        double dist, len;
        int pieces;
    } rows[] = {
        {0, 4, 0, 2.0, 4}, {1, 4, 1.0, 3.4, 3}, {1, 4, 1.0, 1.4, 1}, {1, 4, 0.0, 3.0, 1}, {0, 0, 0, 2.0, 1}};
    for (const auto& r : rows) {
        Nurbs<double> m;
        AddPnt(m, V(0, 0, 0));
        AddPnt(m, V(r.len, 0, 0));
        AddCur(m, {0, 1});
        m.AllocPntTopo();
        DivEdgOpt opt;
        SetOpt(opt, r.mode, r.count, r.dist);
        DivEdgNurbs<double> op(m, opt, kTol);
        ASSERT_EQ(op.elems.Count(), 1);
        const auto* c = static_cast<const BaseCurve<double>*>(op.elems[0]);
        EXPECT_EQ(c->SegCount(), r.pieces) << r.mode << " " << r.len;
        for (int s = 0; s < c->SegCount(); ++s)
            EXPECT_NEAR(c->SegAt(s)->CalcLength(), r.len / r.pieces, 1e-9);
        EXPECT_EQ(op.outEtp.Count(), r.pieces > 1 ? r.pieces : 0);
    }
}

TEST_F(DivEdgNurbsTest, TinyDistanceIsHeldToThePieceLimit) {
    Nurbs<double> m;
    AddPnt(m, V(0, 0, 0));
    AddPnt(m, V(1, 0, 0));
    AddCur(m, {0, 1});
    m.AllocPntTopo();
    DivEdgOpt opt;
    SetOpt(opt, 1, 4, 1e-300);
    DivEdgNurbs<double> op(m, opt, kTol);
    EXPECT_EQ(op.countsCut, 1);
    ASSERT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(static_cast<const BaseCurve<double>*>(op.elems[0])->SegCount(),
              DivEdgNurbs<double>::kMaxPieces);
}

// Two quads sharing an edge, each edge in three: the shared edge's two new
// points are the same points on both.
TEST_F(DivEdgNurbsTest, SharedEdgesKeepSharingTheirNewPoints) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddQuad(m, 1, 4, 5, 2);
    m.AllocPntTopo();
    DivEdgOpt opt;
    SetOpt(opt, 0, 3, 0);
    DivEdgNurbs<double> op(m, opt, kTol);
    ASSERT_GE(op.elems.Count(), 2);
    // Each quad becomes 3 x 3 quads on 4 x 4 points; the four along the
    // shared edge are one set.
    EXPECT_EQ(op.elems.Count(), 18);
    EXPECT_EQ(op.pnts.Count(), 2 * 16 - 4);
}

// A grid surface whose opposite edges are 3 and 5 long: at distance 1 both
// take 5; a kind the kernel does not divide is written back, not lost.
TEST_F(DivEdgNurbsTest, OppositeGridEdgesTakeTheLargerCount) {
    Nurbs<double> m;
    std::vector<int> idx;
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            const double w = 1.5 + 0.5 * v;  // half width: 1.5, 2, 2.5
            idx.push_back(AddPnt(m, V((u - 1) * w, v, 0)));
        }
    nurbsmodeltest::AddElem(m, nurbsmodeltest::Grid3(m.pnts, idx), -1);
    m.AllocPntTopo();
    const Element<double>& g = *m.elems[0];
    const double l0 = g.CalcEdgLength(EdgTopo{0, 0, 0}), l2 = g.CalcEdgLength(EdgTopo{0, 0, 2});
    ASSERT_EQ(std::set<int>({int(l0 + 0.5), int(l2 + 0.5)}), (std::set<int>{3, 5}));
    DivEdgOpt opt;
    SetOpt(opt, 1, 4, 1.0);
    DivEdgNurbs<double> op(m, opt, kTol);
    const DynamicArray<unsigned>& c = *op.counts[0];
    EXPECT_EQ(c[0], 5u);
    EXPECT_EQ(c[2], 5u);
    EXPECT_EQ(c[1], c[3]);
    EXPECT_EQ(op.elems.Count(), 1);
    EXPECT_EQ(op.delSrcElems.Count(), 1);
}

TEST_F(DivEdgNurbsTest, LabelShowsCountAndPieceLength) {
    Nurbs<double> m;
    AddPnt(m, V(0, 0, 0));
    AddPnt(m, V(2, 0, 0));
    AddCur(m, {0, 1});
    m.AllocPntTopo();
    DivEdgOpt opt;
    SetOpt(opt, 0, 4, 0);
    static_cast<IntCell*>(opt.GetTagTM(DivEdgOpt::kShowDist)->GetM())->m_val = 1;
    DivEdgNurbs<double> op(m, opt, kTol);
    RecordVpt vpt;
    op.Draw(vpt, nullptr);
    const std::vector<std::string> texts = vpt.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].rfind("4 x ", 0), 0u) << texts[0];
    EXPECT_EQ(texts[0], std::string("4 x ") + vpt.CalcDimStr(0.5));
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 8u) << "each piece's two ends";
}

}  // namespace DivEdgNurbsTest
