// NURBS stairs outlines on their own: how the level marks split a loop into
// the bottom line, the top line and the sides (gaps filled, longest runs,
// runs across the loop's start), landings and their edges that meet
// flights, the flight of level 0 alone, the orientation a landing needs,
// and the steps of a flight that narrows to a point.

#include <memory>
#include <vector>

#include "architecture/stairs/tests/StairsNurbsTestModel.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace StairsNurbsPlatfTest {

namespace {

using namespace stairsnurbstest;
using Seg = BaseSeg<double>;

// A loop of lines through plan points of the top view (anticlockwise in the
// view's left-handed frame, as outlines are), or the other way round.
std::unique_ptr<Container<Seg>> Loop(const std::vector<std::pair<double, double>>& uv,
                                     bool reversed = false) {
    auto loop = std::make_unique<Container<Seg>>();
    const int n = int(uv.size());
    for (int k = 0; k < n; ++k) {
        const int a = reversed ? n - k : k, b = reversed ? n - k - 1 : k + 1;
        loop->Add(new LineSegment<double>(Plan(uv[a % n].first, uv[a % n].second),
                                          Plan(uv[b % n].first, uv[b % n].second)),
                  n);
    }
    return loop;
}

// n corners on a circle.
std::vector<std::pair<double, double>> Ring(int n) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < n; ++k)
        p.push_back({2 * std::cos(2 * M_PI * k / n), 2 * std::sin(2 * M_PI * k / n)});
    return p;
}

struct Split {
    Points<double> table;
    NewPntCnt cnt;
    std::unique_ptr<StairsNurbsOpt> o = MakeStairsNurbsOpt();
    std::unique_ptr<StairsPlatf<double>> p;
    Split(std::unique_ptr<Container<Seg>> loop, std::vector<int> marks) {
        CSys<double> cs;
        cs.AllocRCSysInRight(1);
        DynamicArray<int> m;
        for (int v : marks)
            m.Add(v, 8);
        p = std::make_unique<StairsPlatf<double>>(*o, table, cnt, cs, *loop, m);
    }
};

int Segs(const std::unique_ptr<NurbsCurve<double>>& c) {
    return c ? c->SegCount() : 0;
}

// The first point of a curve's first segment, as a corner of the ring.
int Corner(const std::unique_ptr<NurbsCurve<double>>& c, int n) {
    const V p = c->Seg()[0]->PC(0).CalcCp();
    const auto r = Ring(n);
    for (int k = 0; k < n; ++k)
        if ((Plan(r[k].first, r[k].second) - p).Length() < 1e-12)
            return k;
    return -1;
}

TEST(StairsNurbsPlatf, MarksSplitTheLoop) {
    struct Case {
        const char* name;
        int n;
        std::vector<int> marks;
        int bottom, top, right, left;  // segment counts
        int bottomStart, topStart;     // their first corners
        int from, to;
    };
    const Case cases[] = {
        {"rectangle", 4, {0, -1, 1, -1}, 1, 1, 1, 1, 0, 3, 0, 1},
        {"gap between two lower marks filled", 8, {0, -1, 0, -1, 1, 1, -1, -1}, 3, 2, 1, 2, 0, 6, 0, 1},
        {"run across the loop's start", 6, {0, -1, -1, 1, -1, 0}, 2, 1, 2, 1, 5, 4, 0, 1},
        {"equal runs: the first wins", 6, {0, 1, 0, 1, -1, -1}, 1, 1, 0, 4, 0, 2, 0, 1},
        {"a middle level is a side", 6, {0, -1, 2, -1, 1, -1}, 1, 1, 1, 3, 0, 3, 0, 2},
        {"levels the other way", 4, {3, -1, 1, -1}, 1, 1, 1, 1, 2, 1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Split s(Loop(Ring(c.n)), c.marks);
        const StairsPlatf<double>& p = *s.p;
        EXPECT_EQ(p.levelFrom, c.from);
        EXPECT_EQ(p.levelTo, c.to);
        EXPECT_EQ(Segs(p.bottom), c.bottom);
        EXPECT_EQ(Segs(p.top), c.top);
        EXPECT_EQ(Segs(p.right), c.right);
        EXPECT_EQ(Segs(p.left), c.left);
        EXPECT_EQ(Corner(p.bottom, c.n), c.bottomStart);
        EXPECT_EQ(Corner(p.top, c.n), c.topStart);
        EXPECT_EQ(p.landing, nullptr);
        // The sides run from the bottom line to the top line.
        if (p.right) {
            EXPECT_LT((p.right->Seg()[0]->PC(0).CalcCp() - p.bottom->LastP().CalcCp()).Length(), 1e-12);
            EXPECT_LT((p.right->LastP().CalcCp() - p.top->LastP().CalcCp()).Length(), 1e-12);
        }
        if (p.left) {
            EXPECT_LT((p.left->Seg()[0]->PC(0).CalcCp() - p.bottom->Seg()[0]->PC(0).CalcCp()).Length(),
                      1e-12);
            EXPECT_LT((p.left->LastP().CalcCp() - p.top->Seg()[0]->PC(0).CalcCp()).Length(), 1e-12);
        }
        EXPECT_GE(p.StepCount(), 1);
    }
}

TEST(StairsNurbsPlatf, OneLevelMakesALandingOrNothing) {
    struct Case {
        const char* name;
        std::vector<int> marks;
        bool landing;
        int connected;  // edges flagged as meeting a flight
    };
    const Case cases[] = {
        {"all marked", {3, 3, 3, 3, 3}, true, 5},
        {"one marked", {-1, -1, 2, -1, -1}, true, 1},
        {"below the ground", {-2, -2, -1, -1, -1}, false, 0},
        {"no marks", {-1, -1, -1, -1, -1}, false, 0},
        {"level 0 with three more edges", {0, -1, -1, -1, -1}, false, 0},
        {"level 0 in two runs", {0, -1, 0, -1, -1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Split s(Loop(Ring(5)), c.marks);
        const StairsPlatf<double>& p = *s.p;
        EXPECT_EQ(p.landing != nullptr, c.landing);
        EXPECT_EQ(p.IsLanding(), c.landing);
        EXPECT_EQ(p.StepCount(), 0);
        EXPECT_FALSE(p.bottom || p.top || p.right || p.left);
        if (!p.landing)
            continue;
        EXPECT_TRUE(p.landing->closed);
        int flagged = 0;
        for (const Seg* x : p.landing->Seg())
            flagged += (x->flags & kStairsSegConnect) ? 1 : 0;
        EXPECT_EQ(flagged, c.connected);
    }
    // A landing walked the other way round in the frame writes nothing.
    Split back(Loop(Ring(5), true), {3, 3, 3, 3, 3});
    ASSERT_NE(back.p->landing, nullptr);
    EXPECT_EQ(back.p->landingOrient, 1);
    EXPECT_FALSE(back.p->IsLanding());
    Nurbs<double> out;
    back.p->WriteOut(out, back.cnt);
    EXPECT_EQ(out.elems.Count(), 0);
    Split fwd(Loop(Ring(5)), {3, 3, 3, 3, 3});
    EXPECT_EQ(fwd.p->landingOrient, 0);
    Nurbs<double> written;
    fwd.p->WriteOut(written, fwd.cnt);
    EXPECT_GT(written.elems.Count(), 0);
}

// Level 0 on one edge of a triangle: a flight of a bottom line and two
// sides that meet at the apex; its last step narrows to the point, every
// line and piece shares its corners, and the body is closed.
TEST(StairsNurbsPlatf, AFlightNarrowingToAPoint) {
    Split s(Loop({{0, 0}, {1.2, 0}, {0.6, 2.4}}), {0, -1, -1});
    const StairsPlatf<double>& p = *s.p;
    ASSERT_TRUE(p.bottom && p.right && p.left);
    EXPECT_EQ(p.top, nullptr);
    EXPECT_EQ(p.levelFrom, 0);
    EXPECT_EQ(p.levelTo, 0);
    const int c = p.StepCount();
    ASSERT_GE(c, 7);
    EXPECT_EQ(p.lines[c], nullptr);
    for (int j = 0; j < c; ++j) {
        ASSERT_NE(p.rightPieces[j], nullptr);
        ASSERT_NE(p.leftPieces[j], nullptr);
        ASSERT_NE(p.lines[j], nullptr);
        // Line j starts on left piece j and ends on right piece j, point for
        // point.
        EXPECT_EQ(p.lines[j]->Seg()[0]->PC(0).pnt, p.leftPieces[j]->Seg()[0]->PC(0).pnt);
        EXPECT_EQ(p.lines[j]->LastP().pnt, p.rightPieces[j]->Seg()[0]->PC(0).pnt);
        if (j > 0) {
            EXPECT_EQ(p.rightPieces[j - 1]->LastP().pnt, p.rightPieces[j]->Seg()[0]->PC(0).pnt);
        }
    }
    // The pieces meet at the apex.
    EXPECT_EQ(p.rightPieces[c - 1]->LastP().pnt, p.leftPieces[c - 1]->LastP().pnt);
    Set(*s.o, {{StairsNurbsOpt::kMaterials, 1}});
    s.p->AllocSteps();
    Nurbs<double> out;
    s.p->WriteOut(out, s.cnt);
    const auto body = Faces(out, {"Stairs"});
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(CountUncovered(body, 1e-9), 0);
    EXPECT_GT(Volume(body), 0);
}

// Flights far longer than any stair builds none, rather than without end.
TEST(StairsNurbsPlatf, TooManyStepsBuildNone) {
    Split s(Loop({{0, 0}, {1, 0}, {1, 3}, {0, 3}}), {0, -1, 1, -1});
    EXPECT_EQ(s.p->StepCount(), 10);
    Set(*s.o, {{StairsNurbsOpt::kStepDepth, 3.0 / (StairsPlatf<double>::kMaxSteps + 1)}});
    s.p->lines.Reset();
    s.p->AllocStepCurs();
    EXPECT_EQ(s.p->StepCount(), 0);
    Set(*s.o, {{StairsNurbsOpt::kStepDepth, 3.0 / StairsPlatf<double>::kMaxSteps}});
    s.p->AllocStepCurs();
    EXPECT_EQ(s.p->StepCount(), StairsPlatf<double>::kMaxSteps);
    Set(*s.o, {{StairsNurbsOpt::kStepDepthMode, 0}, {StairsNurbsOpt::kStepCount, 2000000000}});
    s.p->lines.Reset();
    s.p->AllocStepCurs();
    EXPECT_EQ(s.p->StepCount(), 0);
}

}  // namespace

}  // namespace StairsNurbsPlatfTest
