// Region loops built from the edges of a model: faces on the left of each
// walk, the outline clockwise, closed edges walked both ways, scratches
// removed, flagged or opened, ends ordered by angle and second-level
// tangent, the wall steps, holes, and random grids with cells taken away.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/FSurLoops.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"

namespace LoopsBuildTest {

namespace {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;
using Src = NurbsSrcObj<double, EdgTopo>;

struct Model {
    Nurbs<double> m;

    int Pnt(double x, double y) { return m.pnts.AddPoint(V(x, y, 0), 16); }
    int Add(Element<double>* e) {
        e->elemIndex = m.elems.Count();
        m.elems.Add(e, 16);
        return e->elemIndex;
    }
    // An open or closed polyline through the points.
    int Line(std::vector<int> idx, bool closed = false) {
        DynamicArray<int> d;
        for (int i : idx)
            d.Add(i, 4);
        return Add(new Cur(m.pnts, d, closed));
    }
    // One cubic B-spline from point a through the control positions to point
    // b; its ends name the points.
    int Spline(int a, const std::vector<V>& inner, int b) {
        DynamicArray<V> pos;
        pos.Add(m.pnts.Pos(a), 8);
        for (const V& p : inner)
            pos.Add(p, 8);
        pos.Add(m.pnts.Pos(b), 8);
        Cur* c = Cur::CreateCurve(m.pnts, pos, nullptr, 3, false);
        BaseSeg<double>& s = *c->SegM()[0];
        s.PM(0).pnt = a;
        s.PM(s.Count() - 1).pnt = b;
        return Add(c);
    }
    std::unique_ptr<Loops<double>> Build(e_LoopsMode mode) {
        m.AllocPntTopo();
        return std::make_unique<Loops<double>>(new Src(m, nullptr), mode);
    }
};

double Area(const Loops<double>& s, int i) {
    const IntrArr<Vec2<double>> p(s.positions, s.LoopAt(i)->pos);
    double a = 0;
    for (int k = 0; k < p.Count(); ++k) {
        const Vec2<double> u = p[k], v = p[(k + 1) % p.Count()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// (edge element, walked backwards) of every loop branch, counted.
std::map<std::pair<int, int>, int> Sides(const Loops<double>& s) {
    std::map<std::pair<int, int>, int> n;
    for (int i = 0; i < s.LoopCount(); ++i)
        for (int k = 0; k < s.LoopAt(i)->Count(); ++k) {
            const LoopBranch<double>& b = *s.LoopAt(i)->Branch(k);
            ++n[{b.index, int(b.reversed)}];
        }
    return n;
}

// Two unit squares side by side, every side its own curve; branch 6 is the
// shared side from (1, 0) to (1, 1).
void TwoSquares(Model& M) {
    const int a = M.Pnt(0, 0), b = M.Pnt(1, 0), c = M.Pnt(2, 0), d = M.Pnt(0, 1), e = M.Pnt(1, 1),
              f = M.Pnt(2, 1);
    for (auto [p, q] :
         std::vector<std::pair<int, int>>{{a, b}, {b, c}, {c, f}, {f, e}, {e, d}, {d, a}, {b, e}})
        M.Line({p, q});
}

TEST(LoopsBuild, TwoSquaresGiveTwoFacesAndAClockwiseOutline) {
    Model M;
    TwoSquares(M);
    auto s = M.Build(e_LoopsMode_RemoveScratch);
    ASSERT_EQ(s->BranchCount(), 7);
    EXPECT_EQ(s->LoopCount(), 3);
    ASSERT_EQ(s->acwLoops.Count(), 2);
    ASSERT_EQ(s->otherLoops.Count(), 1);
    EXPECT_EQ(s->openLoops.Count(), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s->LoopAt(s->acwLoops[i])->Count(), 4);
        EXPECT_NEAR(Area(*s, s->acwLoops[i]), 1.0, 1e-12);
        EXPECT_NEAR(s->LoopAt(s->acwLoops[i])->length, 4.0, 1e-12);
    }
    const Loop<double>& out = *s->LoopAt(s->otherLoops[0]);
    EXPECT_EQ(out.Count(), 6);
    EXPECT_EQ(out.Orientation(), 0);
    EXPECT_NEAR(Area(*s, s->otherLoops[0]), -2.0, 1e-12);
    const auto n = Sides(*s);
    EXPECT_EQ(n.at({6, 0}), 1);  // the shared side once each way
    EXPECT_EQ(n.at({6, 1}), 1);
    EXPECT_EQ(n.size(), 14u);  // every side walked once each way
    EXPECT_EQ(s->box.min, Vec2<double>(0, 0));
    EXPECT_EQ(s->box.max, Vec2<double>(2, 1));
    // The loops give the squares as flat surfaces.
    EXPECT_NE(s->SrcBranchOf(*out.Branch(0)), nullptr);
}

TEST(LoopsBuild, AClosedCircleGivesALoopEachWay) {
    Model M;
    DynamicArray<V> pos;
    for (int k = 0; k < 8; ++k)
        pos.Add(V(std::cos(k * M_PI / 4), std::sin(k * M_PI / 4), 0), 8);
    M.Add(Cur::CreateCurve(M.m.pnts, pos, nullptr, 3, true));
    auto s = M.Build(e_LoopsMode_RemoveScratch);
    ASSERT_EQ(s->BranchCount(), 1);
    EXPECT_TRUE(s->SrcBranchAt(0)->closed);
    ASSERT_EQ(s->LoopCount(), 2);
    ASSERT_EQ(s->acwLoops.Count(), 1);
    ASSERT_EQ(s->otherLoops.Count(), 1);
    const Loop<double>& a = *s->LoopAt(s->acwLoops[0]);
    const Loop<double>& c = *s->LoopAt(s->otherLoops[0]);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_NE(int(a.Branch(0)->reversed), int(c.Branch(0)->reversed));
    EXPECT_GT(Area(*s, s->acwLoops[0]), 0.5);
    EXPECT_NEAR(Area(*s, s->acwLoops[0]), -Area(*s, s->otherLoops[0]), 1e-12);
    EXPECT_NEAR(a.length, s->SrcBranchAt(0)->length, 1e-12);
}

TEST(LoopsBuild, ADanglingLineIsAScratch) {
    // Modes 0 and 2 on a square with a line hanging from a corner.
    for (const e_LoopsMode mode : {e_LoopsMode_RemoveScratch, e_LoopsMode_FlagScratch}) {
        Model M;
        const int a = M.Pnt(0, 0), b = M.Pnt(1, 0), c = M.Pnt(1, 1), d = M.Pnt(0, 1), e = M.Pnt(2, -1);
        M.Line({a, b, c, d}, true);
        M.Line({b, e});
        auto s = M.Build(mode);
        ASSERT_EQ(s->LoopCount(), 2);
        ASSERT_EQ(s->acwLoops.Count(), 1);
        ASSERT_EQ(s->otherLoops.Count(), 1);
        const Loop<double>& out = *s->LoopAt(s->otherLoops[0]);
        if (mode == e_LoopsMode_RemoveScratch) {
            EXPECT_EQ(out.Count(), 4);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(out.Branch(k)->edge.elem, 0);
            continue;
        }
        ASSERT_EQ(out.Count(), 6);
        int flagged = 0;
        for (int k = 0; k < 6; ++k) {
            const bool line = out.Branch(k)->edge.elem == 1;
            EXPECT_EQ((out.Branch(k)->loopFlags & f_LoopBranch_Scratch) != 0, line);
            flagged += line;
        }
        EXPECT_EQ(flagged, 2);
    }
}

TEST(LoopsBuild, AnOpenChainBecomesOneOpenLoop) {
    Model M;
    M.Line({M.Pnt(0, 0), M.Pnt(3, 1)});
    auto s = M.Build(e_LoopsMode_OpenScratch);
    ASSERT_EQ(s->LoopCount(), 1);
    ASSERT_EQ(s->openLoops.Count(), 1);
    const Loop<double>& l = *s->LoopAt(0);
    EXPECT_TRUE(l.IsOpen());
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Orientation(), -1);

    // A chain of three lines: out and back becomes the three, open.
    Model C;
    C.Line({C.Pnt(0, 0), C.Pnt(1, 0), C.Pnt(2, 1), C.Pnt(3, 0)});
    auto t = C.Build(e_LoopsMode_OpenScratch);
    ASSERT_EQ(t->openLoops.Count(), 1);
    const Loop<double>& o = *t->LoopAt(t->openLoops[0]);
    ASSERT_EQ(o.Count(), 3);
    for (int k = 0; k + 1 < 3; ++k)
        EXPECT_EQ(o.Branch(k)->endPnt, o.Branch(k + 1)->startPnt);

    // Mode 0 leaves nothing of a lone chain.
    Model R;
    R.Line({R.Pnt(0, 0), R.Pnt(1, 0), R.Pnt(2, 1)});
    EXPECT_EQ(R.Build(e_LoopsMode_RemoveScratch)->LoopCount(), 0);
}

TEST(LoopsBuild, EndsAtAPointAreOrderedByAngle) {
    // Lines from the centre at 0, 90 and 180 degrees: a walk arriving on
    // the 90-degree line leaves on the 0-degree one.
    Model M;
    const int o = M.Pnt(0, 0);
    M.Line({M.Pnt(1, 0), o});   // 0 degrees from o, arriving at o
    M.Line({o, M.Pnt(0, 1)});   // 90
    M.Line({M.Pnt(-1, 0), o});  // 180
    auto s = M.Build(e_LoopsMode_FlagScratch);
    const Interval run = M.m.pnts.CornerRun(o);
    ASSERT_EQ(run.count, 3);
    std::vector<int> atO;
    for (int i = 0; i < s->branchPs.Count(); ++i) {
        const BranchP<double>& e = s->branchPs[i];
        const SrcBranch<double>& b = *s->SrcBranchAt(e.branch);
        if ((e.end == 0 ? b.startPnt : b.endPnt) == o)
            atO.push_back(e.branch);
    }
    EXPECT_EQ(atO, (std::vector<int>{0, 1, 2}));
    bool seen = false;
    for (int i = 0; i < s->LoopCount(); ++i) {
        const Loop<double>& l = *s->LoopAt(i);
        for (int k = 0; k < l.Count(); ++k) {
            const LoopBranch<double>& x = *l.Branch(k);
            const LoopBranch<double>& y = *l.Branch((k + 1) % l.Count());
            if (x.index == 1 && x.endPnt == o) {
                EXPECT_EQ(y.index, 0);
                seen = true;
            }
        }
    }
    EXPECT_TRUE(seen);
}

TEST(LoopsBuild, NearlyEqualTangentsAreOrderedBySecondLevel) {
    Model M;
    const int o = M.Pnt(0, 0);
    const double a = 1.0, e = 5e-11;
    auto dir = [](double t, double r) { return V(r * std::cos(t), r * std::sin(t), 0); };
    // X leaves at a, bending anticlockwise; Y at a + 5e-11, bending clockwise.
    M.Spline(o, {dir(a, 1), dir(a + 0.3, 2)}, M.Pnt(3 * std::cos(a + 0.2), 3 * std::sin(a + 0.2)));
    M.Spline(o, {dir(a + e, 1), dir(a - 0.3, 2)}, M.Pnt(3 * std::cos(a - 0.2), 3 * std::sin(a - 0.2)));
    auto s = M.Build(e_LoopsMode_FlagScratch);
    std::vector<int> atO;
    for (int i = 0; i < s->branchPs.Count(); ++i)
        if (s->branchPs[i].end == 0)
            atO.push_back(s->branchPs[i].branch);
    ASSERT_EQ(atO.size(), 2u);
    EXPECT_EQ(atO[0], 1);  // Y first: its second-level angle is the smaller
    EXPECT_EQ(atO[1], 0);
    EXPECT_NEAR(s->branchPs[0].angle, s->branchPs[1].angle, 1e-10);
}

// A closed polyline through (0,0), (1,0), (2, tan bend), (2,1), (0,1): its
// first two sides meet at the given bend.
std::unique_ptr<Loops<double>> Bent(Model& M, double bendDeg) {
    const double t = std::tan(bendDeg * M_PI / 180);
    M.Line({M.Pnt(0, 0), M.Pnt(1, 0), M.Pnt(2, t), M.Pnt(2, 1.5), M.Pnt(0, 1.5)}, true);
    auto s = M.Build(e_LoopsMode_RemoveScratch);
    s->AllocSrcFlagLoopParalel_STEP5();
    return s;
}

TEST(LoopsWall, CollinearNeighboursAreParallelAndABendOfTwoDegreesIsNot) {
    for (const double bend : {0.0, 0.5, 2.0}) {
        Model M;
        auto s = Bent(M, bend);
        ASSERT_EQ(s->acwLoops.Count(), 1);
        const Loop<double>& l = *s->LoopAt(s->acwLoops[0]);
        const LoopBranch<double>* first = nullptr;
        const LoopBranch<double>* second = nullptr;
        for (int k = 0; k < l.Count(); ++k) {
            if (l.Branch(k)->index == 0)
                first = l.Branch(k);
            if (l.Branch(k)->index == 1)
                second = l.Branch(k);
        }
        ASSERT_TRUE(first && second);
        const bool par = bend < 1;
        EXPECT_EQ((first->loopFlags & f_LoopBranch_ParallelNext) != 0, par) << bend;
        EXPECT_EQ((second->loopFlags & f_LoopBranch_ParallelPrev) != 0, par) << bend;
        // Both orientations walk the run: it is shared.
        EXPECT_EQ((first->loopFlags & f_LoopBranch_Parallel) != 0, par) << bend;
        EXPECT_EQ(s->SrcBranchAt(0)->flags & (f_SrcBranch_OnAcw | f_SrcBranch_OnCw),
                  f_SrcBranch_OnAcw | f_SrcBranch_OnCw);
        EXPECT_EQ((s->SrcBranchAt(1)->flags & f_SrcBranch_Parallel) != 0, par) << bend;
        EXPECT_EQ(s->SrcBranchAt(2)->flags & f_SrcBranch_Parallel, 0) << bend;
    }
}

TEST(LoopsWall, ClockwiseLoopsGiveTheirReversedCopies) {
    Model M;
    TwoSquares(M);
    M.Line({M.Pnt(3, 3), M.Pnt(4, 4)});  // lone chain
    auto s = M.Build(e_LoopsMode_FlagScratch);
    const int before = s->LoopCount();
    ASSERT_EQ(s->otherLoops.Count(), 2);  // the outline and the lone chain
    s->AllocWallLoopsFix_STEP4(0, 0);
    ASSERT_EQ(s->otherLoops.Count(), 1);  // the chain's loop was all scratch
    ASSERT_EQ(s->acwLoops.Count(), 1);
    EXPECT_EQ(s->LoopCount(), before + 1);
    const Loop<double>& c = *s->LoopAt(s->acwLoops[0]);
    const Loop<double>& o = *s->LoopAt(s->otherLoops[0]);
    ASSERT_EQ(c.Count(), o.Count());
    EXPECT_EQ(c.Orientation(), 1);
    for (int k = 0; k < c.Count(); ++k) {
        EXPECT_EQ(c.Branch(k)->index, o.Branch(o.Count() - 1 - k)->index);
        EXPECT_NE(int(c.Branch(k)->reversed), int(o.Branch(o.Count() - 1 - k)->reversed));
        EXPECT_EQ(c.Branch(k)->startPnt, o.Branch(o.Count() - 1 - k)->endPnt);
    }
}

TEST(LoopsSurf, EveryGroupTakesItsLongestClosedLoopAsOutline) {
    // Two separate pieces: a small square, then a rectangle split in two,
    // whose group comes last. Each group's outline is its longest loop, the
    // last group's too.
    Model M;
    M.Line({M.Pnt(5, 0), M.Pnt(5.5, 0), M.Pnt(5.5, 0.5), M.Pnt(5, 0.5)}, true);
    TwoSquares(M);
    auto s = M.Build(e_LoopsMode_RemoveScratch);
    s->AllocIh_STEP3();
    ASSERT_EQ(s->LoopCount(), 5);
    ASSERT_EQ(s->otherLoops.Count(), 2);
    ASSERT_EQ(s->acwLoops.Count(), 3);
    EXPECT_TRUE(s->LoopAt(s->otherLoops[0])->Count() == 6 || s->LoopAt(s->otherLoops[1])->Count() == 6);
    for (int i = 0; i < 2; ++i) {
        const Loop<double>& o = *s->LoopAt(s->otherLoops[i]);
        for (int j = 0; j < s->LoopCount(); ++j) {
            if (s->LoopAt(j)->group == o.group) {
                EXPECT_LE(s->LoopAt(j)->length, o.length);
            }
        }
    }
    // The chain links the loops group by group.
    int first = -1;
    for (int j = 0; j < s->LoopCount(); ++j)
        if (s->LoopAt(j)->prev < 0)
            first = j;
    ASSERT_GE(first, 0);
    int n = 0, groupChanges = 0;
    for (int j = first; j >= 0; j = s->LoopAt(j)->next, ++n)
        if (s->LoopAt(j)->next >= 0 && s->LoopAt(s->LoopAt(j)->next)->group != s->LoopAt(j)->group)
            ++groupChanges;
    EXPECT_EQ(n, 5);
    EXPECT_EQ(groupChanges, 1);
}

TEST(LoopsSurf, TheLastGroupTakesItsLongestLoopNotItsLastOne) {
    // Loop 0 alone; loops 1 to 3 share branches, so loop 3 starts the last
    // group and 1, then 2 join it: the chain ends on loop 2, the shortest.
    Loops<double> s;
    for (int b = 0; b < 5; ++b) {
        SrcBranch<double> sb;
        sb.index = b;
        s.branches.Add(sb, 8);
    }
    const std::vector<std::vector<int>> uses = {{0}, {1, 2}, {2, 3}, {3, 4, 1}};
    const double lengths[4] = {10, 8, 2, 3};
    for (int i = 0; i < 4; ++i) {
        auto* l = new Loop<double>();
        for (int b : uses[i]) {
            LoopBranch<double> lb;
            lb.index = b;
            l->branches.Add(lb, 4);
        }
        l->length = lengths[i];
        l->index = i;
        s.loops.Add(l, 4);
    }
    s.AllocIh_STEP3();
    int last = 0;
    while (s.LoopAt(last)->next >= 0)
        last = s.LoopAt(last)->next;
    EXPECT_EQ(last, 2);
    EXPECT_EQ(s.LoopAt(1)->Orientation(), 0);  // the longest of the last group
    EXPECT_EQ(s.LoopAt(2)->Orientation(), 1);
    EXPECT_EQ(s.LoopAt(3)->Orientation(), 1);
    EXPECT_EQ(s.LoopAt(0)->Orientation(), 0);
    EXPECT_EQ(s.LoopAt(3)->group, s.LoopAt(2)->group);
    EXPECT_EQ(s.otherLoops.Count(), 2);
}

TEST(LoopsQuery, ChainsOnTheBoundaryAndCurvesInHoles) {
    Model M;
    // An outline square of side 4 with a square hole of side 2 inside.
    M.Line({M.Pnt(0, 0), M.Pnt(4, 0), M.Pnt(4, 4), M.Pnt(0, 4)}, true);
    M.Line({M.Pnt(1, 1), M.Pnt(3, 1), M.Pnt(3, 3), M.Pnt(1, 3)}, true);
    auto s = M.Build(e_LoopsMode_RemoveScratch);
    ASSERT_EQ(s->otherLoops.Count(), 2);
    const Loop<double>* hole = nullptr;
    for (int i = 0; i < 2; ++i)
        if (s->LoopAt(s->otherLoops[i])->box.Size().x < 3)
            hole = s->LoopAt(s->otherLoops[i]);
    ASSERT_NE(hole, nullptr);
    DynamicArray<Vec2<double>> fwd, back, off;
    for (const auto& p : {Vec2<double>(3, 1), Vec2<double>(3, 3), Vec2<double>(1, 3)})
        fwd.Add(p, 3);
    for (const auto& p : {Vec2<double>(1, 3), Vec2<double>(3, 3)})
        back.Add(p, 3);
    for (const auto& p : {Vec2<double>(1, 1), Vec2<double>(3, 3)})
        off.Add(p, 3);
    EXPECT_TRUE(hole->IsChainBoundary(s->positions, fwd, 1e-9));
    EXPECT_TRUE(hole->IsChainBoundary(s->positions, back, 1e-9));
    EXPECT_FALSE(hole->IsChainBoundary(s->positions, off, 1e-9));

    Points<double> other;
    auto curve = [&](std::vector<V> pts) {
        DynamicArray<V> d;
        for (const V& p : pts)
            d.Add(p, 4);
        return std::unique_ptr<Cur>(Cur::CreateLine(other, d, true));
    };
    // The hole (x-y of the clockwise loops: the outside region and the hole)
    auto inHole = curve({V(1.5, 1.5, 0), V(2.5, 1.5, 0), V(2, 2.5, 0)});
    auto onHole = curve({V(1, 1, 0), V(3, 1, 0), V(3, 3, 0), V(1, 3, 0)});
    auto outside = curve({V(6, 6, 0), V(7, 6, 0), V(7, 7, 0)});
    int cnt = 0;
    EXPECT_EQ(s->IsCurInsideHoles(cnt, *inHole, nullptr, 1e-9), 0);
    EXPECT_GE(cnt, 1);
    cnt = 0;
    EXPECT_EQ(s->IsCurInsideHoles(cnt, *onHole, nullptr, 1e-9), 2);
    cnt = 0;
    EXPECT_EQ(s->IsCurInsideHoles(cnt, *outside, nullptr, 1e-9), 1);
    EXPECT_EQ(cnt, 0);
}

TEST(LoopsBuild, FlatSurfacesComeFromALoopSource) {
    Model M;
    M.Line({M.Pnt(0, 0), M.Pnt(4, 0), M.Pnt(4, 4), M.Pnt(0, 4)}, true);
    M.Line({M.Pnt(1, 1), M.Pnt(3, 1), M.Pnt(3, 3), M.Pnt(1, 3)}, true);
    M.m.AllocPntTopo();
    FSurLoops<double> f(new Src(M.m, nullptr), nullptr, false, e_LoopsMode_RemoveScratch, 1e-9);
    // The ring (outline with its hole) and the hole's inside.
    ASSERT_EQ(f.SurfCount(), 2);
    int loopsTotal = 0;
    for (int i = 0; i < 2; ++i)
        loopsTotal += f.SurfLoopIntr[i].count;
    EXPECT_EQ(loopsTotal, 3);
}

TEST(LoopsBuild, AListOfEdgesLimitsTheBranches) {
    Model M;
    TwoSquares(M);
    M.m.AllocPntTopo();
    DynamicArray<EdgTopo> list;
    for (int e : {0, 1, 2, 3, 4, 5})  // not the shared side
        list.Add(EdgTopo{e, 0, 0}, 8);
    list.Add(EdgTopo{42, 0, 0}, 8);  // no such element
    list.Add(EdgTopo{0, 0, 7}, 8);   // no such edge
    Loops<double> s(new Src(M.m, &list), e_LoopsMode_RemoveScratch);
    EXPECT_EQ(s.BranchCount(), 6);
    EXPECT_EQ(s.acwLoops.Count(), 1);
    EXPECT_EQ(s.otherLoops.Count(), 1);
}

TEST(LoopsSurf, SurfaceStepsTakeOnlyListedEdges) {
    Model M;
    TwoSquares(M);
    M.m.AllocPntTopo();
    DynamicArray<EdgTopo> list;
    for (int e = 0; e < 7; ++e)
        list.Add(EdgTopo{e, 0, 0}, 8);
    Loops<double> s;
    s.source = new Src(M.m, &list);
    s.AllocBranchBP_STEP1();
    EXPECT_EQ(s.BranchCount(), 7);
    EXPECT_EQ(s.branchPs.Count(), 14);
    s.AllocLoops_STEP2(e_LoopsMode_RemoveScratch);
    s.AllocIh_STEP3();
    EXPECT_EQ(s.LoopCount(), 3);
    ASSERT_EQ(s.otherLoops.Count(), 1);
    EXPECT_EQ(s.LoopAt(s.otherLoops[0])->Count(), 6);
    EXPECT_EQ(s.acwLoops.Count(), 2);
    for (int i = 0; i < s.BranchCount(); ++i)
        EXPECT_EQ(s.SrcBranchAt(i)->group, 0);
    // Without a list the surface step has nothing to take.
    Loops<double> none;
    none.source = new Src(M.m, nullptr);
    none.AllocBranchBP_STEP1();
    EXPECT_EQ(none.BranchCount(), 0);
}

// Random grids of unit cells with cells taken away; the sides of the cells
// left are the edges. Every side is walked once each way; the anticlockwise
// loops are the cells and the enclosed gaps, and their area is the area
// inside the clockwise outlines.
TEST(LoopsBuild, RandomGridsWithCellsRemoved) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 25; ++trial) {
        const int W = 2 + int(rng() % 6), H = 2 + int(rng() % 6);
        std::vector<std::vector<bool>> kept(W, std::vector<bool>(H));
        int nKept = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                nKept += (kept[x][y] = rng() % 4 != 0);
        Model M;
        std::vector<int> pid((W + 1) * (H + 1));
        for (int x = 0; x <= W; ++x)
            for (int y = 0; y <= H; ++y)
                pid[x * (H + 1) + y] = M.Pnt(x, y);
        auto P = [&](int x, int y) { return pid[x * (H + 1) + y]; };
        auto K = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && kept[x][y]; };
        int nEdges = 0;
        for (int x = 0; x <= W; ++x)
            for (int y = 0; y <= H; ++y) {
                if (x < W && (K(x, y) || K(x, y - 1)))
                    M.Line({P(x, y), P(x + 1, y)}), ++nEdges;
                if (y < H && (K(x, y) || K(x - 1, y)))
                    M.Line({P(x, y), P(x, y + 1)}), ++nEdges;
            }
        // Gaps not reachable from outside across shared sides of gaps.
        std::vector<std::vector<bool>> out(W + 2, std::vector<bool>(H + 2));
        std::vector<std::pair<int, int>> st{{0, 0}};
        out[0][0] = true;
        while (!st.empty()) {
            auto [x, y] = st.back();
            st.pop_back();
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u > W + 1 || v > H + 1 || out[u][v] || K(u - 1, v - 1))
                    continue;
                out[u][v] = true;
                st.push_back({u, v});
            }
        }
        int enclosed = 0;
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y)
                enclosed += !kept[x][y] && !out[x + 1][y + 1];

        auto s = M.Build(e_LoopsMode_FlagScratch);
        ASSERT_EQ(s->BranchCount(), nEdges);
        const auto sides = Sides(*s);
        EXPECT_EQ(int(sides.size()), 2 * nEdges) << trial;
        for (const auto& [k, n] : sides)
            EXPECT_EQ(n, 1) << trial;
        double acw = 0, cw = 0;
        int cells = 0;
        for (int i = 0; i < s->acwLoops.Count(); ++i) {
            EXPECT_GT(Area(*s, s->acwLoops[i]), 0.5);
            acw += Area(*s, s->acwLoops[i]);
            const Loop<double>& l = *s->LoopAt(s->acwLoops[i]);
            cells += l.Count() == 4 && l.box.Size() == Vec2<double>(1, 1);
        }
        for (int i = 0; i < s->otherLoops.Count(); ++i) {
            EXPECT_LT(Area(*s, s->otherLoops[i]), -0.5);
            cw -= Area(*s, s->otherLoops[i]);
        }
        EXPECT_NEAR(acw, cw, 1e-9) << trial;
        // Every cell left is a face; gaps add at least their own area.
        EXPECT_GE(cells, nKept) << trial;
        EXPECT_GE(acw, nKept + enclosed - 1e-9) << trial;
        EXPECT_EQ(s->openLoops.Count(), 0);
    }
}

}  // namespace

}  // namespace LoopsBuildTest
