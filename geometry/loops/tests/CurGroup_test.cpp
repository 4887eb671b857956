// Curve groups: gathering connected curves, the dispatch of single curves,
// the outline and inner loops of small fixtures (square, T, square with a
// diagonal, closed curves), the anticlockwise order at junctions (tangent
// ties broken by bends, ends without a direction last, folded ends in a
// fixed order), the outline's start, and on random arrangements of lines:
// closed loops, inner loops that tile the outline without overlapping.

#include "geometry/loops/CurGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/ObjBlock.h"

#include "geometry/loops/tests/CursTestUtil.h"

namespace CurGroupTest {

namespace {

using namespace curstest;
using GroupP = std::unique_ptr<CurGroup>;

constexpr double kDist = 1e-6;

// Every curve of src grouped the way the curve groups of a set are built.
std::vector<GroupP> GroupAll(Curs& src, e_PAxis axis, double dist = kDist) {
    DynamicArray<int> idx;
    for (int i = 0; i < src.CurCount(); ++i)
        idx.Add(i, 8);
    std::vector<GroupP> out;
    while (idx.Count() > 0) {
        const int before = idx.Count();
        out.emplace_back(new CurGroup());
        out.back()->Alloc(idx, src.CurList, axis, dist);
        EXPECT_LT(idx.Count(), before);
        EXPECT_TRUE(out.back()->allocated);
    }
    return out;
}

// Plane coordinates of axis a.
Vec2<double> Plane(const V3& p, int a) {
    return Vec2<double>(p[s_xpaxis[a]], p[s_ypaxis[a]]);
}

// Dense samples of a curve in the plane, closed polygon.
std::vector<Vec2<double>> Polygon(const Cur& c, int a) {
    std::vector<Vec2<double>> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        const int per = s->Count() == 2 ? 1 : 16;
        for (int i = 0; i < per; ++i) {
            V3 p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / per);
            out.push_back(Plane(p, a));
        }
    }
    return out;
}

double Area(const Cur& c, int a) {
    const auto p = Polygon(c, a);
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        s += u.x * v.y - u.y * v.x;
    }
    return s / 2;
}

// Winding number of the closed polygon of c about q.
int Winding(const Cur& c, int a, const Vec2<double>& q) {
    const auto p = Polygon(c, a);
    int w = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        const double side = (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y);
        if (u.y <= q.y && v.y > q.y && side > 0)
            ++w;
        else if (u.y > q.y && v.y <= q.y && side < 0)
            --w;
    }
    return w;
}

// A loop: closed, its last point the first one, its chain sound.
void ExpectClosedLoop(const Curs& s, int i, const char* what) {
    SCOPED_TRACE(what);
    const Cur* c = s.CurAt(i);
    ASSERT_NE(c, nullptr);
    ASSERT_GT(c->SegCount(), 0);
    EXPECT_TRUE(c->closed);
    EXPECT_EQ(c->LastP().pnt, c->Seg()[0]->Pnt(0));
    ExpectSoundChain(s, i);
}

int Segs(const Curs& s, int i) {
    return s.CurAt(i) ? s.CurAt(i)->SegCount() : -1;
}

// ---- gathering and dispatch

TEST(CurGroup, EmptyInputsLeaveAnEmptyAllocatedGroup) {
    Curs src;
    src.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 1);
    DynamicArray<int> none;
    CurGroup g;
    g.Alloc(none, src.CurList, e_PAxis_Front, kDist);
    EXPECT_TRUE(g.allocated);
    EXPECT_EQ(g.outline.CurCount() + g.inlines.CurCount() + g.openCurs.CurCount(), 0);

    Curs empty;
    DynamicArray<int> idx;
    idx.Add(0, 1);
    CurGroup h;
    h.Alloc(idx, empty.CurList, e_PAxis_Front, kDist);
    EXPECT_TRUE(h.allocated);
    EXPECT_EQ(h.outline.CurCount() + h.inlines.CurCount() + h.openCurs.CurCount(), 0);
}

TEST(CurGroup, RefusedSeedsAreDroppedFromTheIndexList) {
    Curs src;
    src.AddEmptyCur(1, -1, 1);                    // no segments
    src.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 1);  // 1
    src.AddLine(V3(5, 0, 0), V3(6, 0, 0), 1, 1);  // 2
    struct Case {
        const char* name;
        std::vector<int> idx;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"curve without segments", {0, 1, 2}, {2, 1}},
        {"index past the list", {7, 1, 2}, {2, 1}},
        {"negative index", {-1, 2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicArray<int> idx;
        for (int i : c.idx)
            idx.Add(i, 4);
        CurGroup g;
        g.Alloc(idx, src.CurList, e_PAxis_Front, kDist);
        EXPECT_TRUE(g.allocated);
        EXPECT_EQ(g.inputs.CurCount(), 0);
        ASSERT_EQ(idx.Count(), int(c.left.size()));
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(idx[int(i)], c.left[i]);
    }
}

TEST(CurGroup, GatheringTakesConnectedCurvesInScanOrder) {
    Curs src;
    src.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 1);    // 0 seed
    src.AddLine(V3(10, 0, 0), V3(11, 0, 0), 1, 1);  // 1 apart
    src.AddLine(V3(2, 0, 0), V3(3, 0, 0), 1, 1);    // 2 reached through 3
    src.AddLine(V3(1, 0, 0), V3(2, 0, 0), 1, 1);    // 3 touches the seed
    src.AddCircle(0.5, 2, 1);                       // 4 closed: never gathered
    DynamicArray<int> idx;
    for (int i = 0; i < 5; ++i)
        idx.Add(i, 8);
    CurGroup g;
    g.Alloc(idx, src.CurList, e_PAxis_Front, kDist);
    // Seed 0 leaves [4, 1, 2, 3]; 3 is taken ([4, 1, 2]), then 2 ([4, 1]).
    ASSERT_EQ(idx.Count(), 2);
    EXPECT_EQ(idx[0], 4);
    EXPECT_EQ(idx[1], 1);
    // The chain joins into one open polyline.
    ASSERT_EQ(g.openCurs.CurCount(), 1);
    EXPECT_EQ(Segs(g.openCurs, 0), 3);
    EXPECT_EQ(g.outline.CurCount(), 0);
    EXPECT_EQ(g.inlines.CurCount(), 0);
    EXPECT_NEAR(g.box.max.x, 3, 1e-12);
    EXPECT_NEAR(g.box.min.x, 0, 1e-12);
}

TEST(CurGroup, ClosedCurvesStayAlone) {
    Curs src;
    const int sq = src.AddPolyLine(Pts({V3(-5, -5, 0), V3(5, -5, 0), V3(5, 5, 0), V3(-5, 5, 0)}), true, 1, 1);
    const int ci = src.AddCircle(2, 3, 1);
    ASSERT_EQ(sq, 0);
    ASSERT_EQ(ci, 1);
    auto groups = GroupAll(src, e_PAxis_Front);
    ASSERT_EQ(groups.size(), 2u);
    // The square of four segments is exploded and walked.
    const CurGroup& a = *groups[0];
    ASSERT_EQ(a.outline.CurCount(), 1);
    ASSERT_EQ(a.inlines.CurCount(), 1);
    EXPECT_EQ(Segs(a.outline, 0), 4);
    EXPECT_EQ(Segs(a.inlines, 0), 4);
    ExpectClosedLoop(a.outline, 0, "square outline");
    ExpectClosedLoop(a.inlines, 0, "square inner");
    EXPECT_NEAR(Area(*a.outline.CurAt(0), 2), 100, 1e-9);
    EXPECT_NEAR(Area(*a.inlines.CurAt(0), 2), 100, 1e-9);
    // The circle of four arcs likewise.
    const CurGroup& b = *groups[1];
    ASSERT_EQ(b.outline.CurCount(), 1);
    ASSERT_EQ(b.inlines.CurCount(), 1);
    EXPECT_EQ(Segs(b.outline, 0), 4);
    EXPECT_NEAR(Area(*b.outline.CurAt(0), 2), std::numbers::pi * 4, 0.05);
    EXPECT_NEAR(Area(*b.inlines.CurAt(0), 2), std::numbers::pi * 4, 0.05);
}

TEST(CurGroup, OneClosedSegmentIsOutlineAndInnerLoop) {
    Curs src;
    const int c = src.AddGICur2(Pts({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}), 3, true, 5, 1);
    ASSERT_GE(c, 0);
    ASSERT_EQ(src.CurAt(c)->SegCount(), 1);
    ASSERT_TRUE(src.CurAt(c)->closed);
    auto groups = GroupAll(src, e_PAxis_Front);
    ASSERT_EQ(groups.size(), 1u);
    const CurGroup& g = *groups[0];
    ASSERT_EQ(g.outline.CurCount(), 1);
    ASSERT_EQ(g.inlines.CurCount(), 1);
    EXPECT_EQ(g.openCurs.CurCount(), 0);
    EXPECT_EQ(Segs(g.outline, 0), 1);
    EXPECT_EQ(Segs(g.inlines, 0), 1);
    EXPECT_TRUE(g.outline.CurAt(0)->closed);
    EXPECT_TRUE(g.inlines.CurAt(0)->closed);
    // Copies on tables of their own.
    EXPECT_NE(g.outline.PntStore, src.PntStore);
    EXPECT_NE(g.outline.PntStore, g.inlines.PntStore);
}

// ---- loops of small fixtures

struct LoopCase {
    const char* name;
    std::vector<std::pair<V3, V3>> lines;
    int outlineSegs;  // -1: no outline
    double outlineArea;
    std::vector<double> innerAreas;  // in any order
    int openCurves;
};

TEST(CurGroup, LoopsOfLineFixtures) {
    const V3 a(0, 0, 0), b(10, 0, 0), c(10, 10, 0), d(0, 10, 0);
    const std::vector<LoopCase> cases = {
        {"four lines of a square", {{a, b}, {b, c}, {c, d}, {d, a}}, 4, 100, {100}, 0},
        {"square drawn from its top right", {{c, d}, {d, a}, {a, b}, {b, c}}, 4, 100, {100}, 0},
        {"a T of three lines",
         {{V3(5, 0, 0), V3(0, 0, 0)}, {V3(-5, 0, 0), V3(0, 0, 0)}, {V3(0, 0, 0), V3(0, -5, 0)}},
         6,
         0,
         {},
         0},
        // The first end at the largest x leads clockwise; the outline is
        // still the square.
        {"square with a diagonal", {{c, b}, {b, a}, {a, d}, {d, c}, {a, c}}, 4, 100, {50, 50}, 0},
        {"square with the other diagonal", {{b, c}, {c, d}, {d, a}, {a, b}, {b, d}}, 4, 100, {50, 50}, 0},
        {"square with a tail outside",
         {{a, b}, {b, c}, {c, d}, {d, a}, {c, V3(15, 10, 0)}},
         6,
         100,
         {100},
         0},
        {"square with a spike inside", {{a, b}, {b, c}, {c, d}, {d, a}, {a, V3(3, 3, 0)}}, 4, 100, {100}, 0},
        {"two squares sharing a side",
         {{a, b},
          {b, c},
          {c, d},
          {d, a},
          {b, V3(20, 0, 0)},
          {V3(20, 0, 0), V3(20, 10, 0)},
          {V3(20, 10, 0), c}},
         6,
         200,
         {100, 100},
         0},
        {"an open polyline", {{a, b}, {b, c}, {c, d}}, -1, 0, {}, 1},
    };
    for (const LoopCase& k : cases) {
        SCOPED_TRACE(k.name);
        Curs src;
        for (const auto& l : k.lines) {
            const int i = src.AddLine(l.first, l.second, 1, 1);
            ASSERT_GE(i, 0);
            src.CurAt(i)->sketch = 4;
        }
        auto groups = GroupAll(src, e_PAxis_Front);
        ASSERT_EQ(groups.size(), 1u);
        const CurGroup& g = *groups[0];
        EXPECT_EQ(g.openCurs.CurCount(), k.openCurves);
        if (k.outlineSegs < 0) {
            EXPECT_EQ(g.outline.CurCount(), 0);
            EXPECT_EQ(g.inlines.CurCount(), 0);
            continue;
        }
        ASSERT_EQ(g.outline.CurCount(), 1);
        EXPECT_EQ(Segs(g.outline, 0), k.outlineSegs);
        ExpectClosedLoop(g.outline, 0, "outline");
        EXPECT_NEAR(Area(*g.outline.CurAt(0), 2), k.outlineArea, 1e-9);
        // The outline takes the element colour of the curve it starts on
        // (the T's curves come through joining untouched).
        if (k.innerAreas.empty()) {
            EXPECT_EQ(g.outline.CurAt(0)->sketchCol, 4);
        }
        std::vector<double> areas;
        for (int i = 0; i < g.inlines.CurCount(); ++i) {
            ExpectClosedLoop(g.inlines, i, "inner loop");
            areas.push_back(Area(*g.inlines.CurAt(i), 2));
        }
        std::vector<double> want = k.innerAreas;
        std::sort(areas.begin(), areas.end());
        std::sort(want.begin(), want.end());
        ASSERT_EQ(areas.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(areas[i], want[i], 1e-9);
    }
}

TEST(CurGroup, EveryAxisViewReadsItsOwnPlane) {
    // The square with a diagonal in each view plane, at a depth of 7.
    for (int ax = 0; ax < 6; ++ax) {
        SCOPED_TRACE(ax);
        auto P = [ax](double u, double v) {
            V3 p;
            p[s_xpaxis[ax]] = u;
            p[s_ypaxis[ax]] = v;
            p[s_zpaxis[ax]] = 7;
            return p;
        };
        Curs src;
        src.AddLine(P(10, 10), P(10, 0), 1, 1);
        src.AddLine(P(10, 0), P(0, 0), 1, 1);
        src.AddLine(P(0, 0), P(0, 10), 1, 1);
        src.AddLine(P(0, 10), P(10, 10), 1, 1);
        src.AddLine(P(0, 0), P(10, 10), 1, 1);
        auto groups = GroupAll(src, e_PAxis(ax));
        ASSERT_EQ(groups.size(), 1u);
        const CurGroup& g = *groups[0];
        ASSERT_EQ(g.outline.CurCount(), 1);
        EXPECT_NEAR(Area(*g.outline.CurAt(0), ax), 100, 1e-9);
        ASSERT_EQ(g.inlines.CurCount(), 2);
        EXPECT_NEAR(Area(*g.inlines.CurAt(0), ax), 50, 1e-9);
        EXPECT_NEAR(Area(*g.inlines.CurAt(1), ax), 50, 1e-9);
    }
}

TEST(CurGroup, CopyTakesTheResultsOnly) {
    Curs src;
    src.AddPolyLine(Pts({V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0), V3(0, 3, 0)}), true, 2, 1);
    auto groups = GroupAll(src, e_PAxis_Front);
    ASSERT_EQ(groups.size(), 1u);
    const CurGroup& g = *groups[0];
    CurGroup copy(g);
    EXPECT_TRUE(copy.allocated);
    EXPECT_EQ(copy.axis, e_PAxis_Front);
    ASSERT_EQ(copy.outline.CurCount(), 1);
    ASSERT_EQ(copy.inlines.CurCount(), 1);
    EXPECT_NEAR(Area(*copy.outline.CurAt(0), 2), 9, 1e-12);
    EXPECT_EQ(copy.inputs.CurCount(), 0);
    EXPECT_EQ(copy.ends.Count(), 0);
    EXPECT_NEAR(copy.box.max.x, 3, 1e-12);
    // A second Alloc starts afresh.
    DynamicArray<int> idx;
    idx.Add(0, 1);
    copy.Alloc(idx, src.CurList, e_PAxis_Front, kDist);
    EXPECT_EQ(copy.outline.CurCount(), 1);
    EXPECT_EQ(copy.inlines.CurCount(), 1);
    copy.Reset();
    EXPECT_FALSE(copy.allocated);
    EXPECT_EQ(copy.outline.CurCount() + copy.inlines.CurCount() + copy.inputs.CurCount(), 0);
}

TEST(CurGroup, CurvesWithPointsNotFiniteAreLeftOut) {
    for (int at = 0; at < 2; ++at) {
        SCOPED_TRACE(at);
        Curs src;
        auto addBad = [&src] {
            const int i = src.AddLine(V3(10, 10, 0), V3(20, 10, 0), 1, 1);
            src.PntStore->pnts[src.CurAt(i)->LastP().pnt].pos.x = std::nan("");
            src.RefreshP();
        };
        if (at == 0)
            addBad();
        src.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}), true, 1, 1);
        if (at == 1)
            addBad();
        auto groups = GroupAll(src, e_PAxis_Front);
        ASSERT_EQ(groups.size(), 2u);
        const CurGroup& sq = *groups[at == 0 ? 1 : 0];
        const CurGroup& bad = *groups[at == 0 ? 0 : 1];
        EXPECT_EQ(bad.inputs.CurCount() + bad.outline.CurCount() + bad.openCurs.CurCount(), 0);
        ASSERT_EQ(sq.outline.CurCount(), 1);
        ASSERT_EQ(sq.inlines.CurCount(), 1);
        EXPECT_EQ(Segs(sq.outline, 0), 4);
        EXPECT_NEAR(Area(*sq.outline.CurAt(0), 2), 100, 1e-9);
    }
}

TEST(CurGroup, AxisOutsideTheViewsReadsXY) {
    Curs src;
    src.AddLine(V3(10, 10, 1), V3(10, 0, 2), 1, 1);
    src.AddLine(V3(10, 0, 2), V3(0, 0, 3), 1, 1);
    src.AddLine(V3(0, 0, 3), V3(0, 10, 4), 1, 1);
    src.AddLine(V3(0, 10, 4), V3(10, 10, 1), 1, 1);
    for (int ax : {int(e_PAxis_Persp), int(e_PAxis_3D), int(e_PAxis_None)}) {
        SCOPED_TRACE(ax);
        auto groups = GroupAll(src, e_PAxis(ax));
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0]->outline.CurCount(), 1);
        EXPECT_NEAR(Area(*groups[0]->outline.CurAt(0), 2), 100, 1e-9);
    }
}

// ---- the steps on inputs set by hand

// A group whose inputs are the curves of src, read in the x-y plane.
void SetInputs(CurGroup& g, const Curs& src) {
    g.axis = e_PAxis_Front;
    for (int i = 0; i < src.CurCount(); ++i)
        g.inputs.AddCurEx(*g.inputs.PntStore, *src.CurAt(i), 1);
    g.cgcurSEGInitialize(kDist);
}

std::vector<std::pair<int, int>> MeetsOf(const CurGroup& g, int cur, int end) {
    std::vector<std::pair<int, int>> out;
    for (const st_CURPNT& e : g.Meets(cur, end))
        out.emplace_back(e.cur, e.end);
    return out;
}

using PairList = std::vector<std::pair<int, int>>;

TEST(CurGroup, EndRecordsHoldRaysBendsAndMeets) {
    Curs src;
    src.AddLine(V3(0, 0, 0), V3(4, 0, 0), 1, 1);                                          // 0
    src.AddNCur2(Pts({V3(4, 0, 0), V3(8, 0, 0), V3(8, 4, 0)}), nullptr, 2, false, 1, 1);  // 1
    src.AddPolyLine(Pts({V3(8, 4, 0), V3(0, 4, 0), V3(8, 4 + 1e-7, 0)}), false, 1, 1);    // 2 meets itself
    CurGroup g;
    SetInputs(g, src);
    ASSERT_EQ(g.ends.Count(), 3);
    const st_CGCUR& l = g.ends[0];
    EXPECT_NEAR(l.startRay.d.x, 1, 1e-12);
    EXPECT_NEAR(l.endRay.d.x, -1, 1e-12);
    EXPECT_EQ(l.startBend.Length(), 0);
    const st_CGCUR& q = g.ends[1];
    EXPECT_NEAR(q.startRay.d.x, 1, 1e-12);
    EXPECT_NEAR(q.endRay.d.y, -1, 1e-12);
    // The bend leans towards the inside of the turn.
    EXPECT_GT(q.startBend.y, 0);
    EXPECT_LT(q.endBend.x, 0);
    EXPECT_NEAR(q.startBend.Length(), 1, 1e-12);
    EXPECT_EQ(MeetsOf(g, 0, 1), (PairList{{1, 0}}));
    EXPECT_EQ(MeetsOf(g, 1, 0), (PairList{{0, 1}}));
    EXPECT_EQ(MeetsOf(g, 0, 0), PairList{});
    // The end of 1 meets both ends of 2, which meet each other.
    EXPECT_EQ(MeetsOf(g, 1, 1), (PairList{{2, 0}, {2, 1}}));
    // Pairs are matched before a curve's own ends, in index order.
    EXPECT_EQ(MeetsOf(g, 2, 0), (PairList{{1, 1}, {2, 1}}));
    EXPECT_EQ(MeetsOf(g, 2, 1), (PairList{{1, 1}, {2, 0}}));
}

TEST(CurGroup, JunctionsAreSortedAnticlockwise) {
    const V3 O(0, 0, 0);
    Curs src;
    src.AddLine(O, V3(-10, 0, 0), 1, 1);                                         // 0 west
    src.AddLine(O, V3(0, -10, 0), 1, 1);                                         // 1 south
    src.AddLine(O, V3(10, 0, 0), 1, 1);                                          // 2 east
    src.AddNCur2(Pts({O, V3(0, 5, 0), V3(-5, 5, 0)}), nullptr, 2, false, 1, 1);  // 3 north, bends west
    src.AddNCur2(Pts({O, V3(0, 5, 0), V3(5, 5, 0)}), nullptr, 2, false, 1, 1);   // 4 north, bends east
    src.AddLine(O, V3(0, 10, 0), 1, 1);                                          // 5 north, straight
    // 6 leaves a tenth of a degree east of north, bending east less than 4.
    src.AddNCur2(Pts({O, V3(0.01, 5, 0), V3(1, 10, 0)}), nullptr, 2, false, 1, 1);
    CurGroup g;
    SetInputs(g, src);
    g.sortSEGnormsACW();
    // From west: south, east, then the northbound ends, clockwise bend first.
    EXPECT_EQ(MeetsOf(g, 0, 0), (PairList{{1, 0}, {2, 0}, {4, 0}, {6, 0}, {5, 0}, {3, 0}}));
    // The list starts after the end itself and wraps; the tie cluster
    // reaches across the zero angle.
    EXPECT_EQ(MeetsOf(g, 5, 0), (PairList{{3, 0}, {0, 0}, {1, 0}, {2, 0}, {4, 0}, {6, 0}}));
    EXPECT_EQ(MeetsOf(g, 2, 0), (PairList{{4, 0}, {6, 0}, {5, 0}, {3, 0}, {0, 0}, {1, 0}}));
}

TEST(CurGroup, TiesAndEndsWithoutDirectionHaveAFixedPlace) {
    const V3 O(0, 0, 0);
    Curs src;
    src.AddLine(O, V3(-10, 0, 0), 1, 1);                              // 0 west
    src.AddLine(O, V3(10, 0, 0), 1, 1);                               // 1 east
    src.AddNCur2(Pts({O, O, V3(3, 3, 0)}), nullptr, 2, false, 1, 1);  // 2 no start direction
    src.AddLine(O, V3(0, 7, 0), 1, 1);                                // 3 north
    src.AddLine(O, V3(0, 9, 0), 1, 1);                                // 4 north, folded on 3
    // No direction in the x-y plane; 6 lies 5.2831 rad anticlockwise of
    // west, within a degree of the -1 + 2 pi a missing angle would wrap to.
    src.AddLine(O, V3(0, 0, 5), 1, 1);  // 5
    const double a6 = std::numbers::pi + 5.2831;
    src.AddLine(O, V3(std::cos(a6), std::sin(a6), 0) * 10.0, 1, 1);  // 6
    for (int round = 0; round < 2; ++round) {
        // The same junction with the inputs in the other order gives the
        // same cyclic order.
        Curs in;
        for (int i = 0; i < src.CurCount(); ++i)
            in.AddCurEx(*in.PntStore, *src.CurAt(round == 0 ? i : src.CurCount() - 1 - i), 1);
        CurGroup g;
        SetInputs(g, in);
        g.sortSEGnormsACW();
        auto id = [&](int i) { return round == 0 ? i : src.CurCount() - 1 - i; };
        const auto L = MeetsOf(g, id(0), 0);
        ASSERT_EQ(L.size(), 6u);
        // From west: east, 2 along its bend (north-east), the folded north
        // lines in curve order, 6; the end without a direction last.
        std::vector<int> got;
        for (const auto& e : L)
            got.push_back(e.first);
        EXPECT_EQ(got[0], id(1));
        EXPECT_EQ(got[1], id(2));
        EXPECT_EQ(std::set<int>({got[2], got[3]}), (std::set<int>{id(3), id(4)}));
        EXPECT_LT(got[2], got[3]);
        EXPECT_EQ(got[4], id(6));
        EXPECT_EQ(got[5], id(5));
    }
}

TEST(CurGroup, OutlineStartsAtTheLargestFirstCoordinate) {
    struct Case {
        const char* name;
        std::vector<std::pair<V3, V3>> lines;
        int cur, end;
    };
    const Case cases[] = {
        // Two ends at x = 10: the lower index, the start before the end.
        {"tie on x", {{V3(0, 0, 0), V3(10, 0, 0)}, {V3(10, 5, 0), V3(0, 5, 0)}}, 0, 1},
        {"start before end", {{V3(10, 5, 0), V3(0, 5, 0)}, {V3(0, 0, 0), V3(10, 0, 0)}}, 0, 0},
        // At a corner the end leading anticlockwise is taken: north before west.
        {"corner", {{V3(10, 0, 0), V3(0, 0, 0)}, {V3(10, 0, 0), V3(10, 10, 0)}}, 1, 0},
        {"corner other way", {{V3(10, 0, 0), V3(10, -10, 0)}, {V3(10, 0, 0), V3(0, 0, 0)}}, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs src;
        for (const auto& l : k.lines)
            src.AddLine(l.first, l.second, 1, 1);
        CurGroup g;
        SetInputs(g, src);
        g.sortSEGnormsACW();
        g.findStartSegPnt();
        EXPECT_EQ(g.start.cur, k.cur);
        EXPECT_EQ(g.start.end, k.end);
    }
}

TEST(CurGroup, QueueBoundIsACountNotAReservation) {
    // A grid of 8 x 8 crossing lines split at the crossings: 144 pieces,
    // n squared 20736 queue entries allowed, a few dozen used.
    Curs src;
    const int k = 8;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= k; ++j) {
            const double a = j == 0 ? -1 : j - 1, b = j == k ? k : j;
            src.AddLine(V3(a, i, 0), V3(b, i, 0), 1, 1);
            src.AddLine(V3(i, a, 0), V3(i, b, 0), 1, 1);
        }
    auto groups = GroupAll(src, e_PAxis_Front);
    ASSERT_EQ(groups.size(), 1u);
    const CurGroup& g = *groups[0];
    const int n = g.InputCount();
    EXPECT_EQ(n, 2 * k * (k + 1));
    EXPECT_EQ(g.inlines.CurCount(), (k - 1) * (k - 1));
    EXPECT_LE(g.queue.Count(), 3 * n);
    EXPECT_LT(g.queue.Capacity(), 4 * n);
    ASSERT_EQ(g.outline.CurCount(), 1);
    EXPECT_NEAR(Area(*g.outline.CurAt(0), 2), (k - 1) * (k - 1), 1e-9);
}

// ---- random arrangements

// Segments on lattice lines (horizontal, vertical and of slope 1), split at
// every lattice point another segment passes, so that pieces meet only at
// shared ends.
std::vector<std::pair<Vec2<double>, Vec2<double>>> RandomArrangement(std::mt19937& rng, int G) {
    struct S {
        int x0, y0, dx, dy, len;
    };
    std::vector<S> segs;
    std::uniform_int_distribution<int> coord(0, G), count(3, 8);
    std::set<std::pair<int, int>> used;  // (kind, line) once each
    for (int kind = 0; kind < 3; ++kind) {
        const int m = count(rng);
        for (int i = 0; i < m; ++i) {
            int line = kind == 2 ? std::uniform_int_distribution<int>(-G + 1, G - 1)(rng) : coord(rng);
            if (!used.insert({kind, line}).second)
                continue;
            // Parameter range along the line inside the box.
            int lo = 0, hi = G;
            if (kind == 2) {
                lo = std::max(0, line);
                hi = std::min(G, G + line);
            }
            if (hi - lo < 1)
                continue;
            int a = std::uniform_int_distribution<int>(lo, hi - 1)(rng);
            int b = std::uniform_int_distribution<int>(a + 1, hi)(rng);
            if (kind == 0)
                segs.push_back({a, line, 1, 0, b - a});
            else if (kind == 1)
                segs.push_back({line, a, 0, 1, b - a});
            else
                segs.push_back({a, a - line, 1, 1, b - a});
        }
    }
    auto on = [](const S& s, int x, int y) {
        for (int t = 0; t <= s.len; ++t)
            if (s.x0 + t * s.dx == x && s.y0 + t * s.dy == y)
                return true;
        return false;
    };
    std::vector<std::pair<Vec2<double>, Vec2<double>>> out;
    for (size_t i = 0; i < segs.size(); ++i) {
        const S& s = segs[i];
        int prev = 0;
        for (int t = 1; t <= s.len; ++t) {
            const int x = s.x0 + t * s.dx, y = s.y0 + t * s.dy;
            bool cut = t == s.len;
            for (size_t j = 0; j < segs.size() && !cut; ++j)
                cut = j != i && on(segs[j], x, y);
            if (!cut)
                continue;
            out.push_back({Vec2<double>(s.x0 + prev * s.dx, s.y0 + prev * s.dy), Vec2<double>(x, y)});
            prev = t;
        }
    }
    return out;
}

TEST(CurGroup, RandomArrangementsTileTheirOutlines) {
    std::mt19937 rng(106);
    const int G = 6;
    int loopsSeen = 0;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        const int ax = round % 6;
        const double scale = 1.0 + 0.25 * (round % 4);
        auto P = [&](const Vec2<double>& q) {
            V3 p;
            p[s_xpaxis[ax]] = q.x * scale - 3;
            p[s_ypaxis[ax]] = q.y * scale + 1;
            p[s_zpaxis[ax]] = -2;
            return p;
        };
        auto pieces = RandomArrangement(rng, G);
        std::shuffle(pieces.begin(), pieces.end(), rng);
        Curs src;
        std::uniform_int_distribution<int> flip(0, 1);
        // Every third piece bows by a twentieth of a unit to either side (a
        // quadratic through a shifted middle point): junctions of bent ends.
        std::uniform_int_distribution<int> kind(0, 5);
        for (const auto& pc : pieces) {
            const Vec2<double> a = flip(rng) ? pc.second : pc.first;
            const Vec2<double> b = a.x == pc.first.x && a.y == pc.first.y ? pc.second : pc.first;
            const int k = kind(rng);
            if (k < 4) {
                src.AddLine(P(a), P(b), 1, 1);
                continue;
            }
            const double h = k == 4 ? 0.05 : -0.05;
            const Vec2<double> d = b - a;
            const double l = std::sqrt(d.x * d.x + d.y * d.y);
            const Vec2<double> m((a.x + b.x) / 2 - d.y / l * 2 * h, (a.y + b.y) / 2 + d.x / l * 2 * h);
            src.AddNCur2(Pts({P(a), P(m), P(b)}), nullptr, 2, false, 1, 1);
        }
        auto groups = GroupAll(src, e_PAxis(ax));
        for (const GroupP& gp : groups) {
            const CurGroup& g = *gp;
            if (g.openCurs.CurCount() > 0) {
                EXPECT_EQ(g.openCurs.CurCount(), 1);
                EXPECT_FALSE(g.openCurs.CurAt(0)->closed);
                EXPECT_EQ(g.outline.CurCount() + g.inlines.CurCount(), 0);
                continue;
            }
            ASSERT_EQ(g.outline.CurCount(), 1);
            ExpectClosedLoop(g.outline, 0, "outline");
            const Cur& out = *g.outline.CurAt(0);
            const double outArea = Area(out, ax);
            EXPECT_GE(outArea, -1e-9);
            double sum = 0;
            for (int i = 0; i < g.inlines.CurCount(); ++i) {
                ExpectClosedLoop(g.inlines, i, "inner loop");
                const double a = Area(*g.inlines.CurAt(i), ax);
                EXPECT_GT(a, 0);
                sum += a;
                ++loopsSeen;
            }
            EXPECT_NEAR(sum, outArea, 1e-9 * (1 + outArea));
            // Off the lattice lines, a point inside the outline lies in
            // exactly one inner loop, a point outside in none.
            for (int x = -1; x <= G; ++x)
                for (int y = -1; y <= G; ++y) {
                    const Vec2<double> q = Plane(P(Vec2<double>(x + 0.37, y + 0.61)), ax);
                    const int wo = Winding(out, ax, q);
                    EXPECT_TRUE(wo == 0 || wo == 1);
                    int wi = 0;
                    for (int i = 0; i < g.inlines.CurCount(); ++i) {
                        const int w = Winding(*g.inlines.CurAt(i), ax, q);
                        EXPECT_TRUE(w == 0 || w == 1);
                        wi += w;
                    }
                    EXPECT_EQ(wi, wo) << "at " << x << ", " << y;
                }
        }
    }
    EXPECT_GT(loopsSeen, 80);
}

// Stars of ends about one point (tiny, unit and huge sizes, far from the
// origin): directions on right angles, one degree apart give or take a
// rounding, folded onto each other or opposite, bowed, without a direction
// in the plane, ends moved within dist so that not every end meets every
// other; with random lattice arrangements beside them. Sorting junction by
// junction leaves every list as sorting each on its own does.
TEST(CurGroup, JunctionSortAsEachListSorted) {
    std::mt19937 rng(71);
    const double sizes[] = {1e-5, 1, 1e6};
    const double nudges[] = {0, 1e-12, -1e-12, 1e-9, -1e-9, 1e-7, -1e-6};
    std::uniform_int_distribution<int> count(2, 9), kind(0, 11), pick(0, 6);
    std::uniform_real_distribution<double> turn(0, 2 * std::numbers::pi);
    int lists = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const double size = sizes[round % 3];
        const V3 O = round % 4 == 3 ? V3(3e6, -2e6, 0) : V3(0.5 * size, -0.25 * size, 0);
        Curs src;
        if (round % 5 == 4) {
            auto pieces = RandomArrangement(rng, 5);
            std::shuffle(pieces.begin(), pieces.end(), rng);
            for (const auto& pc : pieces)
                src.AddLine(O + V3(pc.first.x, pc.first.y, 0) * size,
                            O + V3(pc.second.x, pc.second.y, 0) * size, 1, 1);
        } else {
            std::vector<double> angles;
            const int k = count(rng);
            for (int i = 0; i < k; ++i) {
                const int c = kind(rng);
                double a = turn(rng);
                if (c <= 2)
                    a = std::numbers::pi / 2 * (i % 4);
                else if (c <= 5 && !angles.empty())
                    a = angles[size_t(pick(rng)) % angles.size()] +
                        (c == 3   ? 0.0
                         : c == 4 ? std::numbers::pi
                                  : 0.0) +
                        (c == 5 ? std::numbers::pi / 180 : 0.0) + nudges[pick(rng)];
                angles.push_back(a);
                const V3 d(std::cos(a), std::sin(a), 0);
                // Some ends sit within dist of the point, apart from others.
                const V3 at = c == 6 ? O + V3(0.6 * kDist, 0, 0) : c == 7 ? O - V3(0.6 * kDist, 0, 0) : O;
                if (c == 8) {
                    src.AddLine(at, at + V3(0, 0, size), 1, 1);  // no direction in the plane
                } else if (c == 9) {
                    const V3 side(-d.y, d.x, 0);
                    src.AddNCur2(Pts({at, at + d * size, at + (d + side * 0.3) * (2 * size)}), nullptr, 2,
                                 false, 1, 1);
                } else if (i % 2) {
                    src.AddLine(at + d * size, at, 1, 1);  // the end, not the start, at the point
                } else {
                    src.AddLine(at, at + d * size, 1, 1);
                }
            }
        }
        CurGroup fast, plain;
        SetInputs(fast, src);
        SetInputs(plain, src);
        fast.sortSEGnormsACW(true);
        plain.sortSEGnormsACW(false);
        for (int i = 0; i < fast.InputCount(); ++i)
            for (int e = 0; e < 2; ++e) {
                EXPECT_EQ(MeetsOf(fast, i, e), MeetsOf(plain, i, e)) << "input " << i << " end " << e;
                lists += MeetsOf(fast, i, e).size() > 1;
            }
    }
    EXPECT_GT(lists, 600);
}

// Polylines and lines on a small lattice whose ends sit on, within and
// just outside dist of lattice points (repeated ends, chains of near ends),
// with some curves far apart and some closed: the gathering leaves the
// index list the plain scan leaves (after each curve taken, the first index
// left whose curve has a segment end within dist of one of the group's),
// and the end matching gives every input the meets of the plain double
// loop over the inputs, in its order.
TEST(CurGroup, GatheringAndEndMatchingAsThePlainScans) {
    std::mt19937 rng(61);
    std::uniform_int_distribution<int> cell(0, 4), kind(0, 9), count(1, 60);
    const double dist = 1e-3;
    const double offs[] = {0, 0, 0.4 * dist, -0.9 * dist, 1.1 * dist, dist};
    std::uniform_int_distribution<int> off(0, 5);
    auto P = [&](int x, int y) { return V3(x + offs[off(rng)], y + offs[off(rng)], offs[off(rng)]); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Curs src;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            const int k = kind(rng);
            if (k == 0)
                src.AddLine(P(cell(rng) + 50, 0), P(cell(rng) + 60, 1), 1, 1);
            else if (k == 1)
                src.AddCircle(0.5, 2, 1);
            else if (k <= 3)
                src.AddNCur2(Pts({P(cell(rng), cell(rng)), P(cell(rng), cell(rng)), P(cell(rng), cell(rng))}),
                             nullptr, 1, false, 1, 1);
            else
                src.AddLine(P(cell(rng), cell(rng)), P(cell(rng), cell(rng)), 1, 1);
        }
        // The plain scan over every curve's segment ends.
        auto segEnds = [&](int c) {
            std::vector<V3> e;
            const Cur* cur = src.CurAt(c);
            for (int j = 0; j < cur->SegCount(); ++j) {
                V3 a, b;
                cur->SegAt(j)->CalcStartPos(a);
                cur->SegAt(j)->CalcEndPos(b);
                e.push_back(a);
                e.push_back(b);
            }
            return e;
        };
        std::vector<int> left(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            left[size_t(i)] = i;
        auto removeAt = [&](size_t j) {
            left[j] = left.back();
            left.pop_back();
        };
        std::vector<V3> group = segEnds(left[0]);
        const bool alone = src.CurAt(left[0])->closed;
        removeAt(0);
        for (bool took = !alone; took;) {
            took = false;
            for (size_t p = 0; p < left.size() && !took; ++p) {
                if (src.CurAt(left[p])->closed)
                    continue;
                const std::vector<V3> e = segEnds(left[p]);
                for (const V3& a : e)
                    for (const V3& b : group)
                        took = took || IsNearEach(a, b, dist);
                if (took) {
                    group.insert(group.end(), e.begin(), e.end());
                    removeAt(p);
                }
            }
        }
        DynamicArray<int> idx;
        for (int i = 0; i < n; ++i)
            idx.Add(i, n);
        CurGroup g;
        g.Alloc(idx, src.CurList, e_PAxis_Front, dist);
        EXPECT_EQ(std::vector<int>(idx.begin(), idx.end()), left);

        // The end matching on one-segment copies of every curve.
        Curs one;
        one.AddCurs(*one.PntStore, src);
        one.ExplodeCurs(false);
        CurGroup h;
        h.axis = e_PAxis_Front;
        h.inputs.AddCurs(*h.inputs.PntStore, one);
        h.cgcurSEGInitialize(dist);
        const int m = h.InputCount();
        std::vector<std::vector<std::pair<int, int>>> want(size_t(2 * m));
        for (int i = 0; i < m; ++i) {
            if (IsNearEach(h.EndPos(i, 0), h.EndPos(i, 1), dist)) {
                want[size_t(2 * i)].push_back({i, 1});
                want[size_t(2 * i + 1)].push_back({i, 0});
            }
            for (int k = i + 1; k < m; ++k)
                for (int ea = 0; ea < 2; ++ea)
                    for (int eb = 0; eb < 2; ++eb)
                        if (IsNearEach(h.EndPos(i, ea), h.EndPos(k, eb), dist)) {
                            want[size_t(2 * i + ea)].push_back({k, eb});
                            want[size_t(2 * k + eb)].push_back({i, ea});
                        }
        }
        for (int i = 0; i < m; ++i)
            for (int e = 0; e < 2; ++e) {
                std::vector<std::pair<int, int>> got;
                for (const st_CURPNT& c : h.Meets(i, e))
                    got.push_back({c.cur, c.end});
                EXPECT_EQ(got, want[size_t(2 * i + e)]) << "input " << i << " end " << e;
            }
    }
}

// Thousands of lines on a lattice (repeated, in random order, in several
// separate patches): group after group leaves the index list the plain scan
// leaves, which marks the group's lattice points.
TEST(CurGroup, GatheringThousandsAsThePlainScan) {
    std::mt19937 rng(67);
    // More places than one word of words holds (4096).
    {
        const int G = 24;
        Curs src;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> lines;
        // Three patches far apart, each cut in two by a gap column: every
        // edge of their lattices, some twice, in random order.
        std::bernoulli_distribution twice(0.35);
        for (int off = 0; off < 3000; off += 1000)
            for (int x = 0; x < G; ++x)
                for (int y = 0; y < G; ++y)
                    for (int d = 0; d < 2; ++d) {
                        if ((d == 0 && (x + 1 == G || x == G / 2)) || (d == 1 && y + 1 == G))
                            continue;
                        const std::pair<int, int> a{x + off, y}, b{x + off + (d == 0), y + (d == 1)};
                        lines.push_back({a, b});
                        if (twice(rng))
                            lines.push_back({b, a});
                    }
        std::shuffle(lines.begin(), lines.end(), rng);
        for (const auto& l : lines)
            src.AddLine(V3(l.first.first, l.first.second, 0), V3(l.second.first, l.second.second, 0), 1, 1);
        const int m = int(lines.size());
        std::vector<int> left(static_cast<size_t>(m));
        DynamicArray<int> idx;
        for (int i = 0; i < m; ++i) {
            left[size_t(i)] = i;
            idx.Add(i, m);
        }
        auto removeAt = [&](size_t j) {
            left[j] = left.back();
            left.pop_back();
        };
        int groups = 0;
        while (!left.empty()) {
            // The group's lattice points, marked.
            std::vector<char> group(size_t(3000 * G), 0);
            auto at = [&](const std::pair<int, int>& q) -> char& {
                return group[size_t(q.first * G + q.second)];
            };
            at(lines[size_t(left[0])].first) = 1;
            at(lines[size_t(left[0])].second) = 1;
            removeAt(0);
            for (bool took = true; took;) {
                took = false;
                for (size_t p = 0; p < left.size() && !took; ++p) {
                    const auto& l = lines[size_t(left[p])];
                    took = at(l.first) || at(l.second);
                    if (took) {
                        at(l.first) = 1;
                        at(l.second) = 1;
                        removeAt(p);
                    }
                }
            }
            CurGroup g;
            g.Alloc(idx, src.CurList, e_PAxis_Front, 1e-6);
            ASSERT_EQ(std::vector<int>(idx.begin(), idx.end()), left) << "group " << groups;
            ++groups;
        }
        EXPECT_EQ(groups, 6);
        EXPECT_GT(int(lines.size()), 4096);
    }
}

// Every curve of a result set as plain values: kinds, references and
// positions of the control points, flags and tags, in order.
std::vector<double> Signature(const Curs& s) {
    std::vector<double> out;
    for (int i = 0; i < s.CurCount(); ++i) {
        const Cur& c = *s.CurAt(i);
        out.insert(out.end(), {-1.0, double(c.SegCount()), double(c.closed), double(c.sketch)});
        for (int j = 0; j < c.SegCount(); ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            out.insert(out.end(),
                       {-2.0, double(g.SegType()), double(g.Count()), double(g.flags), double(g.id)});
            for (int k = 0; k < g.Count(); ++k) {
                const V3 p = CpPos(g, k);
                out.insert(out.end(), {double(g.PC(k).pnt), double(g.PC(k).state), p.x, p.y, p.z});
            }
        }
    }
    return out;
}

std::vector<double> GroupsSignature(Curs& src, e_PAxis axis) {
    std::vector<double> out;
    for (const GroupP& g : GroupAll(src, axis))
        for (const Curs* set : {&g->openCurs, &g->outline, &g->inlines}) {
            const std::vector<double> s = Signature(*set);
            out.push_back(-3);
            out.insert(out.end(), s.begin(), s.end());
        }
    return out;
}

}  // namespace

// The loops of random arrangements (lines and bowed quadratics, repeated
// pieces, tiny and huge sizes) made by a thread whose kept indexes last
// served a larger and then a smaller set are the loops a fresh thread makes,
// point for point; loops made in the group's blocks outlive the group, and
// no block is left once every curve has gone.
TEST(CurGroup, KeptIndexesAndBlocksChangeNoLoop) {
    std::mt19937 rng(23);
    const long long liveBefore = ObjBlock::LiveCount();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const double scale = round % 3 == 0 ? 1e-5 : (round % 3 == 1 ? 1 : 1e6);
        auto make = [&](Curs& src, int G, std::mt19937& r) {
            auto pieces = RandomArrangement(r, G);
            std::shuffle(pieces.begin(), pieces.end(), r);
            std::uniform_int_distribution<int> kind(0, 7);
            for (const auto& pc : pieces) {
                const V3 a(pc.first.x * scale, pc.first.y * scale, 0),
                    b(pc.second.x * scale, pc.second.y * scale, 0);
                const int k = kind(r);
                if (k == 0) {
                    const V3 m = (a + b) * 0.5 + V3(0, 0.05 * scale, 0);
                    src.AddNCur2(Pts({a, m, b}), nullptr, 2, false, 1, 1);
                } else {
                    src.AddLine(a, b, 1, 1);
                    if (k == 1)
                        src.AddLine(b, a, 1, 1);  // the same piece again, reversed
                }
            }
        };
        std::mt19937 seed(rng());
        auto build = [&](std::vector<double>& sig, bool warm) {
            if (warm) {
                Curs big, small;
                std::mt19937 r(99);
                make(big, 12, r);
                make(small, 3, r);
                GroupsSignature(big, e_PAxis_Front);
                GroupsSignature(small, e_PAxis_Front);
            }
            Curs src;
            std::mt19937 r = seed;
            make(src, 6, r);
            sig = GroupsSignature(src, e_PAxis_Front);
        };
        std::vector<double> here, fresh;
        build(here, true);
        std::thread t([&] { build(fresh, false); });
        t.join();
        EXPECT_EQ(here, fresh);
        EXPECT_GT(here.size(), 20u);
    }
    {
        Curs src;
        const V3 q[6] = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(1, 2, 0), V3(0, 2, 0)};
        for (int i = 0; i < 6; ++i)
            src.AddLine(q[i], q[(i + 1) % 6], 1, 1);
        src.AddLine(q[1], q[4], 1, 1);
        std::unique_ptr<Cur> kept;
        {
            auto groups = GroupAll(src, e_PAxis_Front);
            ASSERT_EQ(groups.size(), 1u);
            ASSERT_EQ(groups[0]->inlines.CurCount(), 2);
            EXPECT_GT(ObjBlock::LiveCount(), liveBefore);
            kept.reset(groups[0]->inlines.CurList.ExcludeItem(0));
        }
        ASSERT_EQ(kept->SegCount(), 4);  // a square of four sides
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(kept->SegAt(j)->Count(), 2);
        EXPECT_GT(ObjBlock::LiveCount(), liveBefore);
        kept.reset();
    }
    EXPECT_EQ(ObjBlock::LiveCount(), liveBefore);
}

}  // namespace CurGroupTest
