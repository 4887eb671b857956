// Sketch curves: construction, copies and their colour and element index
// rules, the cut list's export and the end pick.

#include "geometry/loops/Cur.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <typeinfo>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/loops/Curs.h"

namespace CurTest {

namespace {

using V3 = Vec3<double>;

// Lines through stored points 0..n-1 of a table, closed back to the first
// when asked.
std::unique_ptr<Cur> Poly(Points<double>& table, std::initializer_list<V3> pos, bool closedCur,
                          int colour = 3) {
    const int first = table.Count();
    for (const V3& p : pos)
        table.AddPoint(p, 8);
    const int n = int(pos.size());
    auto c = std::make_unique<Cur>(table, colour, 7);
    for (int i = 0; i + 1 < n; ++i)
        c->AddLineSeg(first + i, first + i + 1, 8);
    if (closedCur)
        c->AddLineSeg(first + n - 1, first, 8);
    return c;
}

TEST(Cur, SketchColourCountsOnlyTheHostsThirteen) {
    Points<double> table;
    const struct {
        int col;
        bool lw;
    } cases[] = {{-1, false}, {0, true}, {12, true}, {13, false}, {1000, false}, {-2, false}};
    for (const auto& k : cases) {
        Cur c(table, k.col, -1);
        EXPECT_EQ(c.IsSketchColorLw(), k.lw) << k.col;
        EXPECT_EQ(c.SketchColorLeg(), k.col);
    }
}

TEST(Cur, ConstructionSetsColourIndexAndClosedFlag) {
    Points<double> table;
    Cur empty(table, 4, 9);
    EXPECT_EQ(empty.SegCount(), 0);
    EXPECT_EQ(empty.closed, 0);
    EXPECT_EQ(empty.sketch, -1);
    EXPECT_EQ(empty.sketchCol, 4);
    EXPECT_EQ(empty.hostElem, 9);
    EXPECT_TRUE(empty.cutCur.IsNull());

    const int a = table.AddPoint(V3(0, 0, 0), 4), b = table.AddPoint(V3(1, 0, 0), 4);
    Cur line(table, new LineSegment<double>(table, a, b), 2);
    EXPECT_EQ(line.SegCount(), 1);
    EXPECT_EQ(line.closed, 0);
    EXPECT_EQ(line.hostElem, -1);
    EXPECT_EQ(line.sketchCol, 2);
    // A segment whose last point is its first closes the curve.
    const int c = table.AddPoint(V3(1, 1, 0), 4);
    Cur locked(table, curvetest::Cubic(table, {a, b, c, a}), 2);
    EXPECT_EQ(locked.closed, 1);
    Cur none(table, static_cast<BaseSeg<double>*>(nullptr), 1);
    EXPECT_EQ(none.SegCount(), 0);
}

TEST(Cur, ClonesTakeTheElementColourAndTheirOwnIndexRule) {
    Points<double> table, other;
    auto c = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true, 5);
    c->IniCutCur();
    // The element colour is unset: clones take it, not the curve's own.
    std::unique_ptr<Cur> k(c->Clone(other));
    EXPECT_EQ(k->sketchCol, -1);
    EXPECT_EQ(k->hostElem, -1);
    EXPECT_EQ(k->SegCount(), 3);
    EXPECT_EQ(k->closed, 1);
    EXPECT_EQ(k->points, &other);
    EXPECT_TRUE(k->cutCur.IsNull());
    EXPECT_TRUE(k->IsEqual(*c));

    c->sketch = 8;
    std::unique_ptr<Cur> k2(c->Clone(table));
    EXPECT_EQ(k2->sketchCol, 8);
    std::unique_ptr<Cur> e(c->CloneEmpty(other));
    EXPECT_EQ(e->SegCount(), 0);
    EXPECT_EQ(e->closed, 0);
    EXPECT_EQ(e->sketchCol, 8);
    EXPECT_EQ(e->hostElem, 7);
    // A curve grown from the empty copy keeps the colour through its clones.
    e->AddLineSeg(0, 1, 2);
    std::unique_ptr<Cur> ek(e->Clone(table));
    EXPECT_EQ(ek->sketchCol, 8);

    // Copy replaces segments and colour, keeps the element index, drops cuts.
    Cur d(table, 1, 11);
    d.AddLineSeg(0, 1, 2);
    d.IniCutCur();
    d.Copy(*c);
    EXPECT_EQ(d.SegCount(), 3);
    EXPECT_EQ(d.sketchCol, 8);
    EXPECT_EQ(d.hostElem, 11);
    EXPECT_EQ(d.closed, 1);
    EXPECT_TRUE(d.cutCur.IsNull());
}

TEST(Cur, ExportCutPointsNumbersSharedPointsOnce) {
    Points<double> table;
    // Two crossing lines: one crossing, recorded on both curves and sharing
    // one point.
    auto a = Poly(table, {V3(0, 0, 0), V3(2, 2, 0)}, false);
    auto b = Poly(table, {V3(0, 2, 0), V3(2, 0, 0)}, false);
    Container<Index> shared;
    Cur::CutCurveBB(shared, *a, *b, e_PAxis_Front, 1e-9);
    ASSERT_FALSE(a->cutCur.IsNull());
    VectorArray<V3, double> pos;
    EXPECT_EQ(a->ExportCutPoints(pos, 0, nullptr), 1);
    EXPECT_NEAR(pos[0].x, 1, 1e-9);
    EXPECT_NEAR(pos[0].y, 1, 1e-9);

    pos.Reset();
    Container<CurPick<double>> picks;
    EXPECT_EQ(a->ExportCutPoints(pos, 4, &picks), 1);
    EXPECT_EQ(b->ExportCutPoints(pos, 5, &picks), 2);
    ASSERT_EQ(picks.Count(), 2);
    EXPECT_EQ(picks[0]->elem, 4);
    EXPECT_EQ(picks[0]->edge, 0);
    EXPECT_EQ(picks[0]->pnt, 0);
    EXPECT_EQ(picks[1]->elem, 5);
    EXPECT_EQ(picks[1]->pnt, 0);
    EXPECT_EQ(picks[0]->t, std::numeric_limits<double>::max());

    Cur none(table, 1, -1);
    EXPECT_EQ(none.ExportCutPoints(pos, 0, &picks), 2);
}

TEST(Cur, CutListFollowsAChangedChain) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)}, false);
    c->IniCutCur();
    const Cur::CutList* first = c->cutCur.Get();
    c->IniCutCur();
    EXPECT_EQ(c->cutCur.Get(), first);
    c->cutCur->AddFootCutThresh(SegCutLeg<double>(V3(1, 0, 0), 0.5), 0, 1e-10);
    // A segment added later: the list is made again and reaches it.
    auto more = Poly(table, {V3(2, 2, 0), V3(0, 2, 0)}, false);
    c->AddExCurSeg(*more);
    c->IniCutCur();
    ASSERT_EQ(c->cutCur->records.Count(), 3);
    EXPECT_EQ(c->cutCur->records[0], nullptr);
    Points<double> dst;
    Remap<double> remap(dst, table, e_RemapMode_Leg);
    Container<Cur> dest;
    c->SubDivide(remap, dest, 2);
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_EQ(dest[0]->SegCount(), 6);
    EXPECT_NEAR(dest[0]->CalcLength(), 6, 1e-9);
    // Segments moved out: stale records are neither exported nor kept.
    c->IniCutCur();
    c->cutCur->AddFootCutThresh(SegCutLeg<double>(V3(2, 1, 0), 0.5), 1, 1e-10);
    DynamicArray<int> idx;
    DynamicArray<Interval> runs;
    runs.Add(Interval(1, 1), 1);
    c->ExcludeSegments(table, dest, idx, runs);
    VectorArray<V3, double> pos;
    EXPECT_EQ(c->ExportCutPoints(pos, 0, nullptr), 0);
    c->IniCutCur();
    EXPECT_EQ(c->cutCur->records[1], nullptr);
}

TEST(Cur, EndPickNamesTheLastSegmentsLastPoint) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, false);
    CurPick<double> pick;
    EXPECT_EQ(c->CalculateEndPick(pick, 3), 1.0);
    EXPECT_EQ(pick.elem, 3);
    EXPECT_EQ(pick.edge, 1);
    EXPECT_EQ(pick.pnt, 1);
    Cur empty(table, 1, -1);
    EXPECT_EQ(empty.CalculateEndPick(pick, 2), std::numeric_limits<double>::max());
    EXPECT_EQ(pick.edge, -1);
}

}  // namespace

// A copy made in blocks is the plain copy: lines, a closed polyline, a
// rational segment of weights other than 1 and a circle, segment by segment
// (kind, references, positions, flags, tags, boxes); only the lines sit in
// the blocks, and the blocks go with the last copy.
TEST(Cur, CopiesInBlocksAreThePlainCopies) {
    Curs src;
    src.AddLine(V3(0, 0, 0), V3(1e-7, 2, 0), 4, 1);
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1e6, 0, 0), V3(1e6, 1e6, 3), V3(0, 1e6, 0)})
        pts.Add(p, 4);
    src.AddPolyLine(pts, true, 2, 1);
    DynamicArray<double> w;
    for (double x : {1.0, 0.25, 3.0, 1.0})
        w.Add(x, 4);
    src.AddNCur2(pts, &w, 2, false, 5, 1);
    src.AddCircle(0.5, 6, 1);
    src.CurAt(0)->SegM()[0]->flags = 9;
    src.CurAt(0)->SegM()[0]->id = 17;
    const long long before = ObjBlock::LiveCount();
    {
        CurBlocks blocks;
        Points<double> plainPts, blockPts;
        for (int i = 0; i < src.CurCount(); ++i) {
            SCOPED_TRACE(i);
            const Cur* c = src.CurAt(i);
            if (!c)
                continue;
            std::unique_ptr<Cur> a(c->Clone(plainPts)), b(c->Clone(blockPts, &blocks));
            EXPECT_EQ(a->blockLink.block, nullptr);
            EXPECT_NE(b->blockLink.block, nullptr);
            EXPECT_EQ(b->sketch, a->sketch);
            EXPECT_EQ(b->closed, a->closed);
            EXPECT_EQ(b->elemIndex, a->elemIndex);
            ASSERT_EQ(b->SegCount(), a->SegCount());
            for (int j = 0; j < a->SegCount(); ++j) {
                const BaseSeg<double>&p = *a->SegAt(j), &q = *b->SegAt(j);
                EXPECT_EQ(typeid(q), typeid(p));
                EXPECT_EQ(q.blockLink.block != nullptr, typeid(p) == typeid(LineSegment<double>));
                EXPECT_EQ(q.flags, p.flags);
                EXPECT_EQ(q.id, p.id);
                EXPECT_EQ(q.closed, p.closed);
                EXPECT_EQ(q.box.set, p.box.set);
                EXPECT_EQ(q.box.min, p.box.min);
                EXPECT_EQ(q.box.max, p.box.max);
                ASSERT_EQ(q.Count(), p.Count());
                for (int k = 0; k < p.Count(); ++k) {
                    EXPECT_EQ(q.PC(k).pnt, p.PC(k).pnt);
                    EXPECT_EQ(q.PC(k).state, p.PC(k).state);
                    V3 u, v;
                    p.CalcCp(u, k);
                    q.CalcCp(v, k);
                    EXPECT_EQ(u, v);
                }
            }
        }
    }
    EXPECT_EQ(ObjBlock::LiveCount(), before);
}

}  // namespace CurTest
