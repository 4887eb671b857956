// The walls surfaces: networks of centre lines raised into closed walls,
// every edge shared by two faces, the volume the plan area times the height,
// along the view's depth axis, with caps over the junctions.

#include <random>
#include <set>
#include <string>

#include "architecture/walls/tests/WallsTestModel.h"
#include "geometry/mesh/nurbs/tests/NurbsCloneCheck.h"

namespace WallsNurbsTest {

namespace {

using namespace wallstest;

using Lines = std::vector<std::vector<std::pair<double, double>>>;

// The centre lines as a model, each polyline its own curve.
std::unique_ptr<Model> ModelOf(const Lines& lines, int axis) {
    auto M = std::make_unique<Model>();
    M->axis = axis;
    for (const auto& l : lines)
        M->Line(l);
    return M;
}

struct Built {
    std::unique_ptr<Model> M;
    Walls w;
};

Built BuildLines(const Lines& lines, double out, double in, double height, int axis = 1) {
    Built b;
    b.M = ModelOf(lines, axis);
    auto o = Opt(2, out, in, height, axis);
    b.w = Build(b.M->m, o);
    return b;
}

// The plan area of walls of width w standing free along axis-parallel
// centre edges further apart than w: every edge its length times the width,
// less half the width at each end that meets another edge, plus the width's
// square at each junction (straight, L, T or cross alike).
double HandArea(const Lines& lines, double w) {
    std::map<std::pair<double, double>, int> degree;
    for (const auto& l : lines)
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            ++degree[l[k]];
            ++degree[l[k + 1]];
        }
    double a = 0;
    for (const auto& l : lines)
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            double len = std::hypot(l[k + 1].first - l[k].first, l[k + 1].second - l[k].second);
            for (const auto& p : {l[k], l[k + 1]})
                if (degree[p] > 1)
                    len -= w / 2;
            a += len * w;
        }
    for (const auto& [p, d] : degree)
        if (d > 1)
            a += w * w;
    return a;
}

// Surfaces facing along up.
int CountFacing(const Nurbs<double>& m, const V& up) {
    int n = 0;
    for (const Element<double>* e : m.elems) {
        const auto* s = dynamic_cast<const Surface<double>*>(e);
        V nrm;
        n += s && s->CalcSurfNorm(nrm) && nrm.Angle(up) < 1e-9 ? 1 : 0;
    }
    return n;
}

TEST(WallsNurbs, OneStraightLineIsAClosedBoxOfSixSurfaces) {
    Model M;
    M.Line({{0, 0}, {4, 0}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    Walls w = Build(M.m, o);
    ASSERT_EQ(w.walls->elems.Count(), 6);
    EXPECT_EQ(w.walls->pnts.Count(), 8);
    EXPECT_EQ(CountUnmatchedEdges(*w.walls, 1e-9), 0);
    // Centred on the line, the out width thick: 4 x 0.2 x 2.6, normals out.
    EXPECT_NEAR(FlatVolume(*w.walls), 4 * 0.2 * 2.6, 1e-12);
    Box3<double> b = w.walls->CalcPntBox();
    EXPECT_EQ(b.min, V(0, 0, -0.1));
    EXPECT_EQ(b.max, V(4, 2.6, 0.1));
    // Two faces, the top and bottom strips and the two ends: no caps.
    EXPECT_EQ(w.walls->bottomCurs.Count(), 1);
    EXPECT_EQ(w.walls->faces[0]->Count(), 4);
}

// Clones of both stages (a tag copy's, the clipboard's) keep their model,
// the walls their drawn curves, and build the same again. Before, they were
// empty models.
TEST(WallsNurbs, ClonesOfBothStagesKeepTheirBuild) {
    RegisterCellClasses();
    Built b = BuildLines({{{0, 0}, {4, 0}, {4, 3}}}, 0.2, 0.1, 2.6);
    ExpectCloneBuildsAlike(*b.w.outline);
    ExpectCloneBuildsAlike(*b.w.walls);
    std::unique_ptr<Cell> c(static_cast<const Cell&>(*b.w.walls).Clone());
    const auto& walls = static_cast<const WallsNurbs<double>&>(*c);
    ASSERT_EQ(walls.bottomCurs.Count(), b.w.walls->bottomCurs.Count());
    ASSERT_EQ(walls.topCurs.Count(), b.w.walls->topCurs.Count());
    for (int i = 0; i < walls.topCurs.Count(); ++i) {
        ASSERT_TRUE(walls.topCurs[i] && b.w.walls->topCurs[i]);
        EXPECT_TRUE(walls.topCurs[i]->IsEqual(*b.w.walls->topCurs[i]));
        EXPECT_EQ(walls.topCurs[i]->points, &walls.pnts) << "on the clone's own table";
    }
    std::unique_ptr<Cell> o(static_cast<const Cell&>(*b.w.outline).Clone());
    const auto& outline = static_cast<const Walls2dNurbs<double>&>(*o);
    EXPECT_EQ(outline.OptC(), b.w.outline->OptC());
    EXPECT_EQ(outline.pairs.Count(), b.w.outline->pairs.Count());
    EXPECT_EQ(outline.groupCurs.Count(), b.w.outline->groupCurs.Count());
}

TEST(WallsNurbs, JunctionsCloseWithCapsAndHoldThePlanArea) {
    const double w = 0.2;
    struct Case {
        const char* name;
        Lines lines;
        int edges, caps;  // centre edges (one top strip each) and top caps
        double area;      // of the plan, by hand; 0 from HandArea
    };
    const Case cases[] = {
        {"L", {{{0, 0}, {4, 0}, {4, 3}}}, 2, 0, 0},
        {"T", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 3, 1, 0},
        {"cross", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 3}, {2, 0}, {2, -3}}}, 4, 1, 0},
        {"T and L of separate curves",
         {{{0, 0}, {2, 0}}, {{2, 0}, {4, 0}}, {{2, 0}, {2, -3}}, {{4, 0}, {4, 2}}},
         4,
         1,
         0},
        {"oblique corner", {{{0, 0}, {3, 1}, {5, 4}}}, 2, 0, -1},
        // Out 0.2 outside, in 0.1 inside; strips of both sides.
        {"room", {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}}, 8, 0, 4.4 * 3.4 - 3.8 * 2.8},
    };
    for (const Case& c : cases) {
        Built b = BuildLines(c.lines, w, 0.1, 2.6);
        const Nurbs<double>& m = *b.w.walls;
        EXPECT_EQ(CountUnmatchedEdges(m, 1e-9), 0) << c.name;
        const double top = FacingArea(m, V(0, 1, 0)), bottom = FacingArea(m, V(0, -1, 0));
        EXPECT_NEAR(top, bottom, 1e-9) << c.name;
        EXPECT_NEAR(FlatVolume(m), top * 2.6, 1e-9) << c.name;
        if (c.area >= 0) {
            EXPECT_NEAR(top, c.area > 0 ? c.area : HandArea(c.lines, w), 1e-9) << c.name;
        }
        if (c.name != std::string("room")) {
            EXPECT_EQ(CountFacing(m, V(0, 1, 0)), c.edges + c.caps) << c.name;
            EXPECT_EQ(CountFacing(m, V(0, -1, 0)), c.edges + c.caps) << c.name;
        }
    }
}

TEST(WallsNurbs, ATJunctionIsCappedUpAndDown) {
    Built b = BuildLines({{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 0.2, 0.1, 2.6);
    const Nurbs<double>& m = *b.w.walls;
    // The last two surfaces are the caps: the top one up, the bottom one
    // down, each over the triangle the three strips leave open.
    ASSERT_GE(m.elems.Count(), 2);
    const auto* topCap = dynamic_cast<const Surface<double>*>(m.elems[m.elems.Count() - 2]);
    const auto* botCap = dynamic_cast<const Surface<double>*>(m.elems[m.elems.Count() - 1]);
    V nt, nb;
    ASSERT_TRUE(topCap->CalcSurfNorm(nt));
    ASSERT_TRUE(botCap->CalcSurfNorm(nb));
    EXPECT_NEAR(nt.Angle(V(0, 1, 0)), 0, 1e-9);
    EXPECT_NEAR(nb.Angle(V(0, -1, 0)), 0, 1e-9);
    EXPECT_EQ(topCap->CalcElemEdgCount(), 3);
    EXPECT_EQ(botCap->CalcElemEdgCount(), 3);
    EXPECT_NEAR(AreaVec(LoopPolygon(*topCap, 0)).Length(), 0.2 * 0.2 / 2, 1e-12);
    for (int i = 0; i < topCap->EdgCount(0); ++i)
        EXPECT_NEAR(LoopPolygon(*topCap, 0)[i].y, 2.6, 1e-12);
}

// Two faults of drawn centre lines: an L whose second leg (1 cm) is
// shorter than half the wall is thick is the straight wall it stands in
// (its offsets would fold and leave the walls open); a T whose stem ends on
// a line with no vertex there is the T of a line with one (two boxes
// overlapping otherwise). Both close with the hand area.
TEST(WallsNurbs, StubsAndTsWithoutAVertexBuildTheirWalls) {
    struct Case {
        const char* name;
        Lines drawn, meant;
        double out, in;
    };
    const Case cases[] = {
        {"short leg", {{{0, 0}, {4, 0}, {4, 0.01}}}, {{{0, 0}, {4, 0}}}, 0.15, 0.1},
        {"short leg of its own", {{{0, 0}, {4, 0}}, {{4, 0}, {4, 0.01}}}, {{{0, 0}, {4, 0}}}, 0.15, 0.1},
        {"T", {{{0, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 0.2, 0.1},
        {"T of the stem's start",
         {{{0, 0}, {4, 0}}, {{2, -3}, {2, 0}}},
         {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}},
         0.2,
         0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b = BuildLines(c.drawn, c.out, c.in, 2.6);
        const Nurbs<double>& m = *b.w.walls;
        EXPECT_EQ(CountUnmatchedEdges(m, 1e-9), 0);
        const double top = FacingArea(m, V(0, 1, 0));
        EXPECT_NEAR(top, HandArea(c.meant, c.out), 1e-9);
        EXPECT_NEAR(FlatVolume(m), top * 2.6, 1e-9);
    }
}

TEST(WallsNurbs, WallsRiseAlongTheGroundViewsDepthAxis) {
    struct Case {
        int axis;
        V up;
    };
    // Right, Top, Front, Left, Bottom, Back.
    const Case cases[] = {{0, V(1, 0, 0)},  {1, V(0, 1, 0)},  {2, V(0, 0, 1)},
                          {3, V(-1, 0, 0)}, {4, V(0, -1, 0)}, {5, V(0, 0, -1)}};
    for (const Case& c : cases) {
        Built b = BuildLines({{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 0.2, 0.1, 2.6, c.axis);
        const Nurbs<double>& m = *b.w.walls;
        auto o = Opt(2, 0.2, 0.1, 2.6, c.axis);
        EXPECT_EQ(WallsNurbs<double>::CalcHeightVec(o.get()), c.up * 2.6) << c.axis;
        EXPECT_EQ(CountUnmatchedEdges(m, 1e-9), 0) << c.axis;
        // Every point at level 0 or at the height along up.
        for (int p = 0; p < m.pnts.Count(); ++p) {
            const double d = m.pnts[p].pos.Dot(c.up);
            EXPECT_TRUE(std::abs(d) < 1e-12 || std::abs(d - 2.6) < 1e-12) << c.axis << " " << d;
        }
        EXPECT_NEAR(FacingArea(m, c.up), 4 * 0.2 + (3 - 0.1) * 0.2, 1e-9) << c.axis;
        // Outward normals in every frame, left-handed or not.
        EXPECT_NEAR(FlatVolume(m), (4 * 0.2 + (3 - 0.1) * 0.2) * 2.6, 1e-9) << c.axis;
    }
}

TEST(WallsNurbs, CurvedCentreLinesGiveRuledFacesAndFlatStrips) {
    Model M;
    M.Line({{0, -3}, {0, 0}});
    M.Arc({0, 0}, {0, 2}, {2, 2});  // a quarter of radius 2, weights 1, cos 45, 1
    M.Spline({{2, 2}, {3, 2}, {4, 3}, {5, 3}});
    auto o = Opt(2, 0.3, 0.1, 2.6);
    Walls ws = Build(M.m, o);
    const Nurbs<double>& m = *ws.walls;
    EXPECT_EQ(CountUnmatchedEdges(m, 1e-6), 0);
    int ruled = 0;
    for (const Element<double>* e : m.elems)
        ruled += e->Type() == e_ElemType_FlatSurface ? 0 : 1;
    EXPECT_EQ(ruled, 4);  // both faces of the arc and of the spline
    // The arc's part of the plan is a quarter ring: (pi / 4) ((2.15)^2 - (1.85)^2).
    const double ring = M_PI / 4 * (2.15 * 2.15 - 1.85 * 1.85);
    const double top = FacingArea(m, V(0, 1, 0));
    EXPECT_NEAR(top, FacingArea(m, V(0, -1, 0)), 1e-9);
    EXPECT_GT(top, 3 * 0.3 + ring);
    // The spline's strip: about its length times the width.
    EXPECT_NEAR(top, 3 * 0.3 + ring + 3.36 * 0.3, 0.05);
}

// A random tree of lattice edges, each edge its own centre curve: ends, L,
// T and cross junctions. Area by hand: every edge its length times the width,
// less half the width at each end that meets another edge, plus the width's
// square at each junction.
struct Tree {
    Lines lines;
    double area = 0;
};

Tree RandomTree(std::mt19937& rng, int n, int edges, double w) {
    Tree t;
    std::set<std::pair<int, int>> in = {{n / 2, n / 2}};
    std::map<std::pair<int, int>, int> degree;
    std::uniform_int_distribution<int> pick(0, 3);
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> list;
    for (int tries = 0; int(list.size()) < edges && tries < 1000; ++tries) {
        auto it = in.begin();
        std::advance(it, std::uniform_int_distribution<int>(0, int(in.size()) - 1)(rng));
        const auto a = *it;
        const int d = pick(rng);
        const std::pair<int, int> b{a.first + dx[d], a.second + dy[d]};
        if (b.first < 0 || b.second < 0 || b.first >= n || b.second >= n || in.count(b))
            continue;
        in.insert(b);
        ++degree[a];
        ++degree[b];
        list.push_back({a, b});
    }
    for (const auto& [a, b] : list) {
        t.lines.push_back({{a.first, a.second}, {b.first, b.second}});
        double len = 1;
        for (const auto& p : {a, b})
            if (degree[p] > 1)
                len -= w / 2;
        t.area += len * w;
    }
    for (const auto& [p, d] : degree)
        if (d > 1)
            t.area += w * w;
    return t;
}

TEST(WallsNurbs, RandomTreesOfCentreLinesAreClosedAndHoldTheirArea) {
    std::mt19937 rng(20250);
    for (int round = 0; round < 24; ++round) {
        const double w = std::uniform_real_distribution<double>(0.02, 0.6)(rng);
        const double h = std::uniform_real_distribution<double>(0.5, 4)(rng);
        const int axis = round % 6;
        const Tree t = RandomTree(rng, 5, 3 + round % 6, w);
        Built b = BuildLines(t.lines, w, 0.1, h, axis);
        const Nurbs<double>& m = *b.w.walls;
        EXPECT_EQ(CountUnmatchedEdges(m, 1e-9), 0) << round;
        const V up = WallsNurbs<double>::CalcHeightVec(Opt(2, w, 0.1, h, axis).get()).Normalized();
        EXPECT_NEAR(FacingArea(m, up), t.area, 1e-9) << round;
        EXPECT_NEAR(FlatVolume(m), t.area * h, 1e-9) << round;
        // The outline at half the width from its centre lines.
        EXPECT_EQ(CountOffOutline(*b.w.outline, b.M->m, w / 2, 1e-9), 0) << round;
        EXPECT_NEAR(t.area, HandArea(t.lines, w), 1e-12);
    }
}

TEST(WallsNurbs, DegenerateHeightsAndMissingLinksBuildNothing) {
    for (double h : {0.0, 1e-12, std::nan(""), double(INFINITY)}) {
        Built b = BuildLines({{{0, 0}, {4, 0}}}, 0.2, 0.1, h);
        EXPECT_EQ(b.w.walls->elems.Count(), 0) << h;
    }
    // Views 6 and 7 (perspective) have no depth axis.
    for (int axis : {6, 7}) {
        Built b = BuildLines({{{0, 0}, {4, 0}}}, 0.2, 0.1, 2.6, axis);
        EXPECT_EQ(b.w.walls->elems.Count(), 0) << axis;
    }
    // A negative height builds down from the plan, closed and facing out.
    Built down = BuildLines({{{0, 0}, {4, 0}}}, 0.2, 0.1, -2.6);
    EXPECT_EQ(down.w.walls->elems.Count(), 6);
    EXPECT_EQ(CountUnmatchedEdges(*down.w.walls, 1e-9), 0);
    EXPECT_NEAR(FlatVolume(*down.w.walls), 4 * 0.2 * 2.6, 1e-12);
    // No option link, or a source that is not the planar stage.
    Model M;
    M.Line({{0, 0}, {4, 0}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    WallsNurbs<double> noOpt;
    auto outline = Outlines(M.m, o);
    noOpt.ProcessObj(*outline).ReleaseFromRef();
    noOpt.Alloc();
    EXPECT_EQ(noOpt.elems.Count(), 0);
    WallsNurbs<double> plain;
    plain.ProcessObj(M.m).ReleaseFromRef();
    plain.ProcessObj(*o).ReleaseFromRef();
    plain.Alloc();
    EXPECT_EQ(plain.elems.Count(), 0);
}

}  // namespace

}  // namespace WallsNurbsTest
