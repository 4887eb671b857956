// The walls outline network: outlines offset from the welded centre lines
// at the widths, their segment ids paired across each wall piece, their
// chains, and what builds nothing.

#include "architecture/walls/tests/WallsTestModel.h"

namespace Walls2dNurbsTest {

namespace {

using namespace wallstest;

// Segments of all outline curves with each id.
std::map<int, int> IdUses(const Walls2dNurbs<double>& w) {
    std::map<int, int> n;
    for (const Element<double>* e : w.elems)
        if (const auto* c = dynamic_cast<const NCur*>(e))
            for (const BaseSeg<double>* s : c->Seg())
                ++n[s->id];
    return n;
}

TEST(Walls2dNurbs, AStraightLineGivesTwoFacesOfOneIdAndTwoOpenEnds) {
    Model M;
    M.Line({{0, 0}, {4, 0}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    auto w = Outlines(M.m, o);
    ASSERT_EQ(w->elems.Count(), 1);
    const auto* c = dynamic_cast<const NCur*>(w->elems[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->closed);
    ASSERT_EQ(c->SegCount(), 4);
    const auto uses = IdUses(*w);
    EXPECT_EQ(uses.at(0), 2);   // the two long faces
    EXPECT_EQ(uses.at(-1), 2);  // the ends, offset from nothing
    ASSERT_EQ(w->pairs.Count(), 1);
    ASSERT_EQ(w->pairs[0].count, 2);
    EXPECT_NE(w->pairs[0].uses[0].seg, w->pairs[0].uses[1].seg);
    EXPECT_EQ(w->PairOf(1), nullptr);
    // A wall standing free is the out width thick, centred on its line.
    EXPECT_EQ(CountOffOutline(*w, M.m, 0.1, 1e-12), 0);
    // Consecutive segments share their joints.
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(c->Seg()[l]->PC(1).pnt, c->Seg()[(l + 1) % 4]->PC(0).pnt);
    ASSERT_EQ(w->groupCurs.Count(), 1);
    EXPECT_EQ(w->groupCurs[0]->Count(), 1);
}

TEST(Walls2dNurbs, JunctionsPairEveryStraightFaceOnce) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> lines;
        int edges;
    };
    const Case cases[] = {
        {"L", {{{0, 0}, {4, 0}, {4, 3}}}, 2},
        {"T", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 3},
        {"cross", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 3}, {2, 0}, {2, -3}}}, 4},
        // Curves that meet only at their ends, given as separate curves.
        {"T of three curves", {{{0, 0}, {2, 0}}, {{2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 3},
    };
    for (const Case& c : cases) {
        Model M;
        for (const auto& l : c.lines)
            M.Line(l);
        auto o = Opt(2, 0.3, 0.1, 2.6);
        auto w = Outlines(M.m, o);
        ASSERT_EQ(w->elems.Count(), 1) << c.name << ": one connected outline";
        const auto uses = IdUses(*w);
        for (int id = 0; id < c.edges; ++id) {
            EXPECT_EQ(uses.count(id) ? uses.at(id) : 0, 2) << c.name << " id " << id;
            ASSERT_NE(w->PairOf(id), nullptr) << c.name;
            EXPECT_EQ(w->PairOf(id)->count, 2) << c.name;
        }
        EXPECT_EQ(CountOffOutline(*w, M.m, 0.15, 1e-9), 0) << c.name;
        ASSERT_EQ(w->groupCurs.Count(), 1) << c.name;
        EXPECT_EQ(w->groupCurs[0]->Count(), 1) << c.name;
    }
}

TEST(Walls2dNurbs, ARoomTakesTheOutWidthOutsideAndTheInWidthInside) {
    struct Case {
        int type;
        double out, in;
        double outer, inner;  // half sizes of the outline rectangles around the centre
    };
    // "Out": wholly outside, the inner side on the centre line; "In" wholly
    // inside; "Out+In" both.
    const Case cases[] = {{0, 0.2, 0.1, 0.2, 0}, {1, 0.2, 0.1, 0, 0.1}, {2, 0.2, 0.1, 0.2, 0.1}};
    for (const Case& c : cases) {
        Model M;
        M.Line({{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
        auto o = Opt(c.type, c.out, c.in, 2.6);
        auto w = Outlines(M.m, o);
        ASSERT_EQ(w->elems.Count(), 2) << c.type;
        std::vector<double> halfW;
        for (const Element<double>* e : w->elems) {
            Box3<double> b;
            b.SetInverted();
            const auto* cur = dynamic_cast<const NCur*>(e);
            for (const BaseSeg<double>* s : cur->Seg())
                b.AddPntFast(s->PC(0).CalcCp());
            halfW.push_back((b.max.x - b.min.x - 4) / 2);
            EXPECT_NEAR((b.max.z - b.min.z - 3) / 2, halfW.back(), 1e-12) << c.type;
        }
        std::sort(halfW.begin(), halfW.end());
        EXPECT_NEAR(halfW[0], -c.inner, 1e-12) << c.type;
        EXPECT_NEAR(halfW[1], c.outer, 1e-12) << c.type;
    }
}

TEST(Walls2dNurbs, CurvedCentreLinesAreOffsetAlongTheirCurves) {
    Model M;
    // Joined smoothly: a spline ending along +u, a rational arc going on.
    M.Spline({{0, 1}, {1, 0}, {3, 0}, {4, 0}});
    M.Arc({4, 0}, {6, 0}, {6, 2});
    auto o = Opt(0, 0.25, 0, 2.6);
    auto w = Outlines(M.m, o);
    ASSERT_EQ(w->elems.Count(), 1);
    // The arc's offsets are arcs; the spline's are refitted, within a
    // hundredth of the width.
    EXPECT_EQ(CountOffOutline(*w, M.m, 0.125, 0.0025), 0);
    const auto uses = IdUses(*w);
    EXPECT_EQ(uses.at(0), 2);
    EXPECT_EQ(uses.at(1), 2);
}

TEST(Walls2dNurbs, NothingWithoutWidthsOptionsOrSource) {
    Model M;
    M.Line({{0, 0}, {4, 0}});
    struct Case {
        const char* name;
        int type;
        double out, in;
    };
    const Case cases[] = {
        {"both 0", 2, 0, 0},
        {"negative", 2, -0.2, -0.1},
        {"not a number", 2, std::nan(""), std::nan("")},
        {"infinite", 0, INFINITY, 0.1},
        {"Out with only an in width", 0, 0, 0.1},
    };
    for (const Case& c : cases) {
        auto o = Opt(c.type, c.out, c.in, 2.6);
        auto w = Outlines(M.m, o);
        EXPECT_EQ(w->elems.Count(), 0) << c.name;
        EXPECT_EQ(w->pairs.Count(), 0) << c.name;
    }
    // No options, no source, an empty source.
    Walls2dNurbs<double> noOpt;
    noOpt.ProcessObj(M.m).ReleaseFromRef();
    noOpt.Alloc();
    EXPECT_EQ(noOpt.elems.Count(), 0);
    auto o = Opt(2, 0.2, 0.1, 2.6);
    Walls2dNurbs<double> noSrc;
    noSrc.ProcessObj(*o).ReleaseFromRef();
    noSrc.Alloc();
    EXPECT_EQ(noSrc.elems.Count(), 0);
    Nurbs<double> empty;
    EXPECT_EQ(Outlines(empty, o)->elems.Count(), 0);
}

TEST(Walls2dNurbs, TooManyCentreEdgesBuildNothing) {
    Model M;
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k <= Walls2dNurbs<double>::kMaxEdges + 1; ++k)
        pts.push_back({k * 0.5, (k % 2) * 0.5});
    M.Line(pts);
    auto o = Opt(2, 0.2, 0.1, 2.6);
    auto w = Outlines(M.m, o);
    EXPECT_EQ(w->elems.Count(), 0);
    EXPECT_EQ(w->overEdges, Walls2dNurbs<double>::kMaxEdges + 1);
}

TEST(Walls2dNurbs, SeparateNetworksGetOneChainEach) {
    Model M;
    M.Line({{0, 0}, {4, 0}});
    M.Line({{0, 5}, {2, 5}, {2, 8}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    auto w = Outlines(M.m, o);
    ASSERT_EQ(w->elems.Count(), 2);
    ASSERT_EQ(w->groupCurs.Count(), 2);
    EXPECT_EQ(w->groupCurs[0]->Count() + w->groupCurs[1]->Count(), 2);
    // Kept across a copy: the pairing table and the curves.
    Walls2dNurbs<double> copy(*w);
    EXPECT_EQ(copy.elems.Count(), 2);
    EXPECT_EQ(copy.pairs.Count(), w->pairs.Count());
    EXPECT_EQ(copy.OptC(), w->OptC());
    std::unique_ptr<BaseNurbs<double>> k12(w->CloneCacheType(e_CacheGeomType(12)));
    EXPECT_EQ(k12->CellSKey(), Walls2dNurbs<double>::kCellKey);
    std::unique_ptr<BaseNurbs<double>> k10(w->CloneCacheType(e_CacheGeomType(10)));
    EXPECT_EQ(static_cast<Nurbs<double>*>(k10.get())->elems.Count(), M.m.elems.Count());
    std::unique_ptr<BaseNurbs<double>> k5(w->CloneCacheType(e_CacheGeomType(5)));
    EXPECT_EQ(static_cast<Nurbs<double>*>(k5.get())->elems.Count(), 2);
}

}  // namespace

}  // namespace Walls2dNurbsTest
