// The join: crossing lines cut into four that stay four (four ends at the
// crossing), two curves sharing an end chained while a third end there
// keeps all three apart, closed curves never extended, a chain of wrongly
// pointing curves turned so its first keeps its direction, the kinds the
// options pick, no step without cut or weld, and Join Edge's output.

#include "modify/edit/JoinNurbs.h"

#include <gtest/gtest.h>

#include <memory>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "modify/edit/VaultObj.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"

namespace JoinNurbsTest {

namespace {

using namespace edittest;
constexpr double kTol = double(float(1e-5));

void SetInt(JoinOpt& o, int tag, int v) {
    static_cast<IntCell*>(o.GetTagTM(tag)->GetM())->m_val = v;
}

class JoinNurbsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

}  // namespace

// Two lines crossing at their middles: the cut makes four lines meeting at
// one new point; four ends meet there, so chaining keeps them four.
TEST_F(JoinNurbsTest, CrossingLinesBecomeFourThatStayFour) {
    Nurbs<double> m;
    const int a = AddPnt(m, V(-1, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(0, -1, 0)),
              d = AddPnt(m, V(0, 1, 0));
    AddCur(m, {a, b});
    AddCur(m, {c, d});
    m.AllocPntTopo();
    JoinOpt opt;
    JoinNurbs<double> op(m, opt);
    ASSERT_NE(op.intersect, nullptr);
    ASSERT_NE(op.join, nullptr);
    const Nurbs<double>& out = *op.OutNurbs();
    const auto curves = Curves(out);
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(out.pnts.Count(), 5);
    int atCentre = 0;
    for (const BaseCurve<double>* cur : curves) {
        EXPECT_EQ(cur->SegCount(), 1);
        atCentre += (First(*cur) - V(0, 0, 0)).Length() < 1e-9;
        atCentre += (Last(*cur) - V(0, 0, 0)).Length() < 1e-9;
    }
    EXPECT_EQ(atCentre, 4);
    EXPECT_EQ(op.delSrcElems.Count(), 2);
    EXPECT_EQ(op.SrcNurbs(), &m);
}

// Two open curves sharing an end become one; with a third ending there the
// three stay apart.
TEST_F(JoinNurbsTest, CurvesSharingAnEndChainUnlessThreeMeet) {
    for (int third = 0; third < 2; ++third) {
        Nurbs<double> m;
        const int a = AddPnt(m, V(0, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(2, 1, 0)),
                  d = AddPnt(m, V(1, 5, 0));
        AddCur(m, {a, b});
        AddCur(m, {b, c});
        if (third)
            AddCur(m, {d, b});
        m.AllocPntTopo();
        JoinOpt opt;
        JoinNurbs<double> op(m, opt);
        const auto curves = Curves(*op.OutNurbs());
        ASSERT_EQ(curves.size(), third ? 3u : 1u);
        if (!third) {
            EXPECT_EQ(curves[0]->SegCount(), 2);
            EXPECT_EQ(First(*curves[0]), V(0, 0, 0));
            EXPECT_EQ(Last(*curves[0]), V(2, 1, 0));
            EXPECT_FALSE(curves[0]->closed);
        }
    }
}

// A closed curve is copied as it is; a chain of two curves that both point
// against it is turned so that the first keeps its direction.
TEST_F(JoinNurbsTest, ClosedCurvesStayAndChainsKeepTheFirstsDirection) {
    Nurbs<double> m;
    const int a = AddPnt(m, V(0, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(1, 1, 0));
    AddCur(m, {a, b, c}, true);
    const int p = AddPnt(m, V(5, 0, 0)), q = AddPnt(m, V(6, 0, 0)), r = AddPnt(m, V(7, 0, 0));
    AddCur(m, {q, p});  // 6 -> 5
    AddCur(m, {r, q});  // 7 -> 6
    m.AllocPntTopo();
    JoinOpt opt;
    JoinNurbs<double> op(m, opt);
    const auto curves = Curves(*op.OutNurbs());
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_TRUE(curves[0]->closed);
    EXPECT_EQ(curves[0]->SegCount(), 3);
    // The first curve (6 -> 5) keeps its direction: the chain runs 7, 6, 5.
    EXPECT_EQ(First(*curves[1]), V(7, 0, 0));
    EXPECT_EQ(Last(*curves[1]), V(5, 0, 0));
}

// Without cut and weld no step runs and nothing is replaced; the options'
// kinds pick the edges.
TEST_F(JoinNurbsTest, NoStepWithoutCutOrWeldAndKindsByOptions) {
    Nurbs<double> m;
    const int a = AddPnt(m, V(0, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(1, 1, 0)),
              d = AddPnt(m, V(0, 1, 0));
    AddCur(m, {a, b});
    AddQuad(m, a, b, c, d);
    m.AllocPntTopo();
    JoinOpt opt;
    SetInt(opt, JoinOpt::kIntCur, 0);
    SetInt(opt, JoinOpt::kMergePnt, 0);
    JoinNurbs<double> none(m, opt);
    EXPECT_EQ(none.FirstStep(), nullptr);
    EXPECT_EQ(none.OutNurbs(), &none);
    EXPECT_EQ(none.delSrcElems.Count(), 0);
    EXPECT_EQ(none.Vault(), nullptr) << "a join of no step stores no case";

    const struct {
        int cur, sur;
        f_Elem mask;
        int replaced;
    } rows[] = {{1, 1, f_Elem(255), 2}, {1, 0, f_Elem(3), 1}, {0, 1, f_Elem(252), 1}, {0, 0, f_Elem(0), 0}};
    for (const auto& row : rows) {
        JoinOpt o;
        SetInt(o, JoinOpt::kJoinCur, row.cur);
        SetInt(o, JoinOpt::kJoinSur, row.sur);
        EXPECT_EQ(JoinNurbs<double>::KindMask(o), row.mask);
        JoinNurbs<double> op(m, o);
        EXPECT_EQ(op.delSrcElems.Count(), row.replaced) << row.cur << row.sur;
    }
}

// Join Edge: the picked edges only, and the output edges as its selection.
TEST_F(JoinNurbsTest, JoinEdgeHandsOutItsOutputEdges) {
    Nurbs<double> m;
    const int a = AddPnt(m, V(0, 0, 0)), b = AddPnt(m, V(1, 0, 0)), c = AddPnt(m, V(2, 1, 0)),
              d = AddPnt(m, V(9, 9, 0));
    AddCur(m, {a, b});
    AddCur(m, {b, c});
    AddCur(m, {c, d});
    m.AllocPntTopo();
    DynamicArray<EdgTopo> edges;
    edges.Add(EdgTopo{0, 0, 0}, 2);
    edges.Add(EdgTopo{1, 0, 0}, 2);
    JoinOpt opt;
    JoinNurbs<double> op(m, edges, opt);
    EXPECT_EQ(op.delSrcElems.Count(), 2);
    const auto* sel = dynamic_cast<const DArEtpCell*>(op.OutSelP());
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->Arr().Count(), 2);
    const auto curves = Curves(*op.OutNurbs());
    ASSERT_EQ(curves.size(), 1u) << "only the picked curves are in the result";
    EXPECT_EQ(curves[0]->SegCount(), 2);

    // The vault record replays to the same result.
    std::unique_ptr<const VaultObj> rec(dynamic_cast<const VaultObj*>(op.Vault()));
    ASSERT_NE(rec, nullptr);
    VaultObj v;
    v.Copy(*rec);
    v.sceneIn->AllocPntTopo();
    const VaultTestResult r = v.Test();
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.IsDifferent());
}

}  // namespace JoinNurbsTest
