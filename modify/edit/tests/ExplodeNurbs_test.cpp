// The explode: a four-segment curve with segments 1 and 2 picked cut by each
// mode, a closed curve kept whole on its points, two quads sharing an edge
// given points of their own (and only along a picked edge with Explode
// Edge), every kind exploded with both switches off, and the counts shown
// at the cut points.

#include "modify/edit/ExplodeNurbs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "modify/edit/tests/EditTestModel.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/table/CellClasses.h"
#include "tools/framework/RecordVpt.h"

namespace ExplodeNurbsTest {

namespace {

using namespace edittest;
constexpr double kTol = double(float(1e-5));

void SetI(ExplodeOpt& o, int tag, int v) {
    Cell* c = o.GetTagTM(tag)->GetM();
    if (c->IsInherited(EnumICell::kCellKey))
        static_cast<EnumICell*>(c)->m_val = v;
    else
        static_cast<IntCell*>(c)->m_val = v;
}

// Each piece as (x of its first point, segment count).
std::vector<std::pair<double, int>> Pieces(const Nurbs<double>& m) {
    std::vector<std::pair<double, int>> v;
    for (const BaseCurve<double>* c : Curves(m))
        v.emplace_back(First(*c).x, c->SegCount());
    return v;
}

class ExplodeNurbsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

}  // namespace

TEST_F(ExplodeNurbsTest, FourSegmentsWithTwoPickedByEachMode) {
    using P = std::vector<std::pair<double, int>>;
    const struct {
        int mode;
        P pieces;
        int points;
    } rows[] = {{0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 8},
                {1, {{0, 1}, {1, 2}, {3, 1}}, 7},
                {2, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 8},
                {3, {{0, 4}}, 5}};
    for (const auto& row : rows) {
        Nurbs<double> m;
        for (int i = 0; i < 5; ++i)
            AddPnt(m, V(i, 0.1 * i * i, 0));
        AddCur(m, {0, 1, 2, 3, 4});
        m.AllocPntTopo();
        DynamicArray<EdgTopo> edges;
        edges.Add(EdgTopo{0, 0, 1}, 2);
        edges.Add(EdgTopo{0, 0, 2}, 2);
        ExplodeOpt opt;
        SetI(opt, ExplodeOpt::kExplCurTo, row.mode);
        ExplodeNurbs<double> op(m, edges, opt, kTol);
        EXPECT_EQ(Pieces(op), row.pieces) << row.mode;
        EXPECT_EQ(op.pnts.Count(), row.points) << row.mode;
        EXPECT_EQ(op.outEtp.Count(), 2) << row.mode;
        EXPECT_NE(op.OutSelP(), nullptr);
    }
}

// Explode with every segment picked: "Segments" breaks the curve at every
// joint, "Curves" keeps an open curve whole, and a closed curve stays one
// closed curve on its own points.
TEST_F(ExplodeNurbsTest, WholeCurvesByTheExplodeTool) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(5, 0, 0), V(6, 0, 0), V(7, 1, 0)})
        AddPnt(m, p);
    AddCur(m, {0, 1, 2}, true);
    AddCur(m, {3, 4, 5});
    m.AllocPntTopo();
    ExplodeOpt opt;
    SetI(opt, ExplodeOpt::kExplCurTo, 1);
    ExplodeNurbs<double> curves(m, opt, kTol);
    const auto cs = Curves(curves);
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_TRUE(cs[0]->closed);
    EXPECT_EQ(cs[0]->SegCount(), 3);
    EXPECT_EQ(cs[1]->SegCount(), 2);
    EXPECT_EQ(curves.pnts.Count(), 6);
    EXPECT_EQ(curves.newPnts.recs.Count(), 0) << "nothing to part: no new point";
    SetI(opt, ExplodeOpt::kExplCurTo, 0);
    ExplodeNurbs<double> segs(m, opt, kTol);
    EXPECT_EQ(Curves(segs).size(), 5u);
}

// Two quads sharing an edge: Explode gives each its own two points there;
// Explode Edge with only the shared edge of the first picked parts only
// that quad there, the second keeping its points.
TEST_F(ExplodeNurbsTest, QuadsSharingAnEdgeGetPointsOfTheirOwn) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddQuad(m, 1, 4, 5, 2);
    m.AllocPntTopo();
    ExplodeOpt opt;
    ExplodeNurbs<double> all(m, opt, kTol);
    ASSERT_EQ(all.elems.Count(), 2);
    EXPECT_EQ(all.pnts.Count(), 8);
    std::set<int> a, b;
    for (int k = 0; k < 4; ++k) {
        PntTopo pa = all.elems[0]->FirstTopo(), pb = all.elems[1]->FirstTopo();
        pa.edge = pb.edge = k;
        a.insert(all.elems[0]->PC(pa).pnt);
        b.insert(all.elems[1]->PC(pb).pnt);
    }
    for (int p : a)
        EXPECT_EQ(b.count(p), 0u) << "shared point " << p;

    DynamicArray<EdgTopo> edges;
    edges.Add(EdgTopo{0, 0, 1}, 1);
    ExplodeNurbs<double> one(m, edges, opt, kTol);
    ASSERT_EQ(one.elems.Count(), 1) << "only the quad with the picked edge";
    EXPECT_EQ(one.delSrcElems.Count(), 1);
    // Every corner is its own again; the two ends of the picked edge part
    // into two groups each, one for either quad.
    ASSERT_EQ(one.newPnts.recs.Count(), 4);
    std::vector<int> counts;
    for (int k = 0; k < 4; ++k)
        counts.push_back(one.newPnts.recs[k].count);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(one.pnts.Count(), 4);
    RecordVpt vpt;
    one.Draw(vpt, nullptr);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 2u) << "the parted ends are marked";
}

// With both switches off every kind is exploded; a cut point shows its two
// new points.
TEST_F(ExplodeNurbsTest, BothSwitchesOffExplodeEverythingAndCutsShowTwo) {
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(3, 0, 0), V(4, 0, 0), V(5, 1, 0)})
        AddPnt(m, p);
    AddQuad(m, 0, 1, 2, 3);
    AddCur(m, {4, 5, 6});
    m.AllocPntTopo();
    ExplodeOpt opt;
    SetI(opt, ExplodeOpt::kExplCur, 0);
    SetI(opt, ExplodeOpt::kExplSur, 0);
    EXPECT_EQ(ExplodeNurbs<double>::KindMask(opt), f_Elem(0));
    ExplodeNurbs<double> op(m, opt, kTol);
    EXPECT_EQ(op.delSrcElems.Count(), 2);
    ASSERT_EQ(Curves(op).size(), 2u);
    RecordVpt vpt;
    op.Draw(vpt, nullptr);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 1u);
    EXPECT_EQ(vpt.Texts(), std::vector<std::string>{"2"});
}

}  // namespace ExplodeNurbsTest
