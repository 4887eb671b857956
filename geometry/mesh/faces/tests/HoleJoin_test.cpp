// Holes joined into one outline: the bridge choice (outline corner 0 on a
// tie, through a nearer hole, a shared point), failures, the orientation
// step, the float and element instances, the older method, and random faces
// whose chain visits every corner once per loop along edges and bridges.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/faces/HoleJoinBridges.h"
#include "geometry/mesh/faces/HoleJoinLegacy.h"
#include "geometry/mesh/faces/HoleJoinWalk.h"
#include "geometry/mesh/faces/tests/HoleFace.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace HoleJoinTest {

using meshtest::Ints;
using meshtest::Vec;

namespace {

using V3 = Vec3<double>;
using holeface::Face;
using holeface::Pt;

// Square 0..3 of side 10 at the origin, anticlockwise from +z.
void Square(Face& f, double w = 10, double h = 10) {
    f.outline = Ints({Pt(f.table, 0, 0), Pt(f.table, w, 0), Pt(f.table, w, h), Pt(f.table, 0, h)});
}
void AddSquareHole(Face& f, double x0, double y0, double x1, double y1) {
    f.holes.push_back(
        Ints({Pt(f.table, x0, y0), Pt(f.table, x1, y0), Pt(f.table, x1, y1), Pt(f.table, x0, y1)}));
}

TEST(HoleJoin, CentredSquareHoleBridgedFromCornerZero) {
    Face f;
    Square(f);
    AddSquareHole(f, 4, 4, 6, 6);
    f.Project();
    // The outline frame looks down -z here, so the hole (run as the outline
    // runs) was reversed to 7, 6, 5, 4.
    EXPECT_EQ(Vec(f.holes[0]), (std::vector<int>{7, 6, 5, 4}));
    DynamicArray<int> out;
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(), false, 1e-10)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}));
}

TEST(HoleJoin, HoleBridgedThroughNearerHole) {
    Face f;
    Square(f, 20, 10);
    AddSquareHole(f, 2, 4, 4, 6);  // points 4..7
    AddSquareHole(f, 6, 4, 8, 6);  // points 8..11
    f.Project();
    DynamicArray<int> out;
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(), false, 1e-10)));
    // The second hole is entered from the first hole's corner (4, 4) during
    // the pass around the first hole.
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 8, 11, 10, 9, 8, 5, 4}));
    const DynamicArray<HConnect<double>>& rec = HConnect<double>::BuffM();
    ASSERT_EQ(rec.Count(), 2);
    EXPECT_EQ(rec[1].from.loop, 1);
    EXPECT_DOUBLE_EQ(rec[1].length, 2);
}

TEST(HoleJoin, SharedPointIsNotRepeatedAtTheBridge) {
    Face f;
    Square(f);
    f.holes.push_back(Ints({0, Pt(f.table, 3, 1), Pt(f.table, 1, 3)}));
    f.Project();
    DynamicArray<int> out;
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(), false, 1e-10)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3, 0, 5, 4}));
    EXPECT_DOUBLE_EQ(HConnect<double>::BuffM()[0].length, 0);
    EXPECT_TRUE(HConnect<double>::BuffM()[0].IsSingular(f.Wrap()));
}

TEST(HoleJoin, FailuresAndTheEmptyCases) {
    // A hole without corners never gets a bridge.
    Face f;
    Square(f);
    AddSquareHole(f, 4, 4, 6, 6);
    f.holes.push_back(DynamicArray<int>());
    f.Project();
    DynamicArray<int> out;
    EXPECT_FALSE((IhToLwPolFnc<double, int>(out, f.Wrap(), true, 1e-10)));
    // A hole given as a copy of a projection (no index list) or as none at
    // all has no corners to read.
    Face c;
    Square(c);
    AddSquareHole(c, 4, 4, 6, 6);
    c.Project();
    c.holes2d.Add(new Polygon2D<double>(*c.holes2d[0]), 4);
    EXPECT_FALSE((IhToLwPolFnc<double, int>(out, c.Wrap(), false, 1e-10)));
    c.holes2d.Add(nullptr, 4);
    EXPECT_FALSE((IhToLwPolFnc<double, int>(out, c.Wrap(), false, 1e-10)));
    // No holes: the outline, even with align, and nothing rotated.
    Face n;
    Square(n);
    n.Project();
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, n.Wrap(V3(0, 0, 1)), true, 1e-10)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3}));
}

TEST(HoleJoin, AlignTurnsTheChainToTheReferenceNormal) {
    Face f;
    Square(f);
    AddSquareHole(f, 4, 4, 6, 6);
    f.Project();
    DynamicArray<int> out;
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(V3(0, 0, 1)), true, 1e-10)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}));
    ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(V3(0, 0, -1)), true, 1e-10)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 4, 5, 6, 7, 4, 0, 3, 2, 1}));
}

TEST(HoleJoin, FloatInstanceGivesTheDoubleChain) {
    Face f;
    Square(f, 20, 10);
    AddSquareHole(f, 2, 4, 4, 6);
    AddSquareHole(f, 6, 4, 8, 6);
    VectorArray<Vec3<float>, float> pts;
    for (int i = 0; i < f.table.Count(); ++i)
        pts.Add(Vec3<float>(float(f.table.Pos(i).x), float(f.table.Pos(i).y), 0.f), 16);
    Polygon2D<float> out2d(pts, f.outline, true, true, false, nullptr, false);
    Container<Polygon2D<float>> holes;
    for (auto& h : f.holes)
        holes.Add(new Polygon2D<float>(pts, h, false, true, false, &out2d.cs, out2d.acw), 4);
    const Pol2DIHWrapF w{&pts, &out2d, &holes, Vec3<float>(0, 0, 1)};
    DynamicArray<int> out;
    ASSERT_TRUE((IhToLwPolFnc<float, int>(out, w, false, 1e-5f)));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 8, 11, 10, 9, 8, 5, 4}));
}

// An element with loops, as the polygon island offers them.
struct LoopElem {
    const Points<double>* points;
    std::vector<std::vector<int>> loops;
    std::vector<Vec2<double>> pos2d;  // by point index
    int elemIndex = 3;

    int IhCount() const { return int(loops.size()); }
    int EdgCount(int l) const { return int(loops[l].size()); }
    Vec2<double> IhPos2d(int l, int c) const { return pos2d[loops[l][c]]; }
    int Pnt(const PntTopo& t) const { return loops[t.loop][(t.edge + t.pnt) % EdgCount(t.loop)]; }
    bool CalcSurfNorm(V3& n) const {
        n = V3(0, 0, -1);
        return true;
    }
};

TEST(HoleJoin, ElementShapeGivesLoopAndCornerItems) {
    Face f;
    Square(f);
    AddSquareHole(f, 4, 4, 6, 6);
    LoopElem e{&f.table, {Vec(f.outline), {7, 6, 5, 4}}, {}};
    for (int i = 0; i < f.table.Count(); ++i)
        e.pos2d.push_back(Vec2<double>(f.table.Pos(i).x, f.table.Pos(i).y));
    DynamicArray<PntIhPntI> out;
    ASSERT_TRUE((IhToLwPolFnc<double, PntIhPntI>(out, e, false, 1e-10)));
    std::vector<int> pnts;
    for (const PntIhPntI& it : out) {
        pnts.push_back(it.pnt);
        EXPECT_EQ(e.loops[it.loop][it.corner], it.pnt);
    }
    EXPECT_EQ(pnts, (std::vector<int>{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}));
    EXPECT_EQ(out[4].loop, 0);  // the item closing the outline round
    EXPECT_EQ(out[5].loop, 1);
    // Aligned with the element's own normal (-z): reversed after the first.
    ASSERT_TRUE((IhToLwPolFnc<double, PntIhPntI>(out, e, true, 1e-10)));
    EXPECT_EQ(out[1].pnt, 4);
    EXPECT_EQ(out[1].loop, 1);
}

TEST(HoleJoinLegacy, SquareWithHoleAndTheMissingBridge) {
    Face f;
    Square(f);
    AddSquareHole(f, 4, 4, 6, 6);
    f.Project();
    DynamicArray<int> out;
    ASSERT_TRUE(AddPolHolesTemplate(out, *f.out2d, f.holes2d, 1e-10));
    ASSERT_EQ(out.Count(), 10);
    for (int p = 0; p < 8; ++p)
        EXPECT_GE(std::count(out.begin(), out.end(), p), 1) << p;
    // The walk enters and leaves the hole at one bridge corner.
    std::vector<int> twice;
    for (int p = 0; p < 8; ++p)
        if (std::count(out.begin(), out.end(), p) == 2)
            twice.push_back(p);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_LT(twice[0], 4);
    EXPECT_GE(twice[1], 4);

    // A hole that gets no bridge fails the call instead of a chain that
    // runs round the outline again.
    Face g;
    Square(g);
    AddSquareHole(g, 4, 4, 6, 6);
    g.holes.push_back(DynamicArray<int>());
    g.Project();
    EXPECT_FALSE(AddPolHolesTemplate(out, *g.out2d, g.holes2d, 1e-10));
    EXPECT_EQ(out.Count(), 0);

    Face n;
    Square(n);
    n.Project();
    ASSERT_TRUE(AddPolHolesTemplate(out, *n.out2d, n.holes2d, 1e-10));
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3}));
}

// The chain's structure: every corner, each step along a loop edge or a
// bridge, every bridge walked twice and crossing no loop edge.
void CheckChain(const Face& f, const DynamicArray<int>& out, int bridges) {
    ASSERT_EQ(out.Count(), f.CornerCount() + 2 * bridges);
    std::set<std::pair<int, int>> edges;
    std::vector<const DynamicArray<int>*> loops{&f.outline};
    for (const auto& h : f.holes)
        loops.push_back(&h);
    for (const DynamicArray<int>* l : loops)
        for (int i = 0; i < l->Count(); ++i) {
            const int a = (*l)[i], b = (*l)[(i + 1) % l->Count()];
            edges.insert({std::min(a, b), std::max(a, b)});
            EXPECT_GE(std::count(out.begin(), out.end(), a), 1) << a;
        }
    std::multiset<std::pair<int, int>> br;
    for (int i = 0; i < out.Count(); ++i) {
        const int a = out[i], b = out[(i + 1) % out.Count()];
        const std::pair<int, int> e{std::min(a, b), std::max(a, b)};
        if (edges.count(e))
            continue;
        br.insert(e);
        const Vec2<double> pa(f.table.Pos(a).x, f.table.Pos(a).y), pb(f.table.Pos(b).x, f.table.Pos(b).y);
        for (const auto& [u, v] : edges) {
            const Vec2<double> pu(f.table.Pos(u).x, f.table.Pos(u).y), pv(f.table.Pos(v).x, f.table.Pos(v).y);
            EXPECT_FALSE(intersectOpenEdges(pa, pb, pu, pv)) << a << "-" << b << " crosses " << u << "-" << v;
        }
    }
    EXPECT_EQ(int(br.size()), 2 * bridges);
    for (const auto& e : br)
        EXPECT_EQ(br.count(e), 2u);
}

TEST(HoleJoin, RandomFacesJoinEveryCornerAlongEdgesAndBridges) {
    std::mt19937 rng(111);
    std::uniform_int_distribution<int> nOut(3, 60), nHoles(0, 20);
    for (int it = 0; it < 150; ++it) {
        Face f(rng, nOut(rng), nHoles(rng));
        f.Project();
        DynamicArray<int> out;
        ASSERT_TRUE((IhToLwPolFnc<double, int>(out, f.Wrap(), false, 1e-10))) << it;
        CheckChain(f, out, int(f.holes.size()));
        EXPECT_EQ(out[0], f.outline[0]);
        DynamicArray<int> legacy;
        if (AddPolHolesTemplate(legacy, *f.out2d, f.holes2d, 1e-10))
            CheckChain(f, legacy, int(f.holes.size()));
        else
            EXPECT_EQ(legacy.Count(), 0);
    }
}

// The crossing test of a candidate bridge with the outline's edge runs (the
// far edges passed over) against every edge tested, on random faces scaled
// tiny to huge: bridges between any two corners (ends on shared edges,
// along an edge, from a corner to itself), lengths from none to past the
// face, tolerances from none to half the face, with random set bridges.
TEST(HoleJoin, BridgeCrossingWithOutlineRunsMatchesEveryEdgeTested) {
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> nOut(3, 300), nHoles(0, 20);
    std::uniform_real_distribution<double> f01(0, 1);
    int hits = 0, misses = 0;
    for (int it = 0; it < 60; ++it) {
        const int corners = nOut(rng), holeCount = nHoles(rng);
        Face f(rng, corners, holeCount);
        const double scale = it % 3 == 0 ? 1e-6 : (it % 3 == 1 ? 1.0 : 1e6);
        for (int i = 0; i < f.table.Count(); ++i)
            f.table.PosM(i) = f.table.Pos(i) * scale;
        f.Project();
        const Pol2DIHWrapD w = f.Wrap();
        using Sh = IhShape<Pol2DIHWrapD>;
        DynamicArray<HConnect<double>> list;
        holejoin_detail::InitBridges(list, w);
        const int loops = Sh::HoleCount(w) + 1;
        const auto corner = [&](int loop) {
            const int at = int(rng() % unsigned(Sh::CornerCount(w, loop)));
            return IhPntI{loop, at};
        };
        for (HConnect<double>& r : list)
            if (rng() % 2) {
                r.from = corner(0);
                r.to = corner(int(&r - list.begin()) + 1);
                r.length = Sh::Pos2d(w, r.from.loop, r.from.index).Dist(Sh::Pos2d(w, r.to.loop, r.to.index));
            }
        holejoin_detail::EdgeRuns<double> runs;
        runs.Alloc(w, 0);
        for (int q = 0; q < 200; ++q) {
            const int la = q % 4 == 0 ? 0 : int(rng() % unsigned(loops));
            const int lb = int(rng() % unsigned(loops));
            const IhPntI a = corner(la);
            IhPntI b = corner(lb);
            if (q % 7 == 1)  // the next corner: along an edge
                b = IhPntI{la, (a.index + 1) % Sh::CornerCount(w, la)};
            else if (q % 7 == 2)
                b = a;
            const Vec2<double> pa = Sh::Pos2d(w, a.loop, a.index), pb = Sh::Pos2d(w, b.loop, b.index);
            const double share = f01(rng);
            const double lenTab[] = {pa.Dist(pb), 0, 0.1 * scale, 30 * scale, pa.Dist(pb) * share};
            const double len = lenTab[rng() % 5];
            const double tolTab[] = {0, 1e-10 * scale, 1e-3 * scale, 0.5 * scale};
            const double tol = tolTab[rng() % 4];
            const bool plain = IhToLwPol_IsEdgeABIntersectPolFnc<Pol2DIHWrapD, double>(w, list, a, b, pa, pb,
                                                                                       len, tol, nullptr);
            const bool fast = IhToLwPol_IsEdgeABIntersectPolFnc(w, list, a, b, pa, pb, len, tol, &runs);
            ASSERT_EQ(fast, plain) << "face " << it << " bridge " << q;
            (plain ? hits : misses) += 1;
        }
    }
    // Both answers come up often.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

// Each thread has its own bridge records: joins run on several threads at
// once give the chains of one thread.
TEST(HoleJoin, ThreadsJoinAsOneThreadDoes) {
    std::mt19937 rng(1110);
    std::uniform_int_distribution<int> nOut(20, 60), nHoles(5, 20);
    std::vector<std::unique_ptr<Face>> faces;
    std::vector<std::vector<int>> want;
    for (int i = 0; i < 24; ++i) {
        faces.push_back(std::make_unique<Face>(rng, nOut(rng), nHoles(rng)));
        faces.back()->Project();
        DynamicArray<int> out;
        ASSERT_TRUE((IhToLwPolFnc<double, int>(out, faces.back()->Wrap(), true, 1e-10)));
        want.push_back(Vec(out));
    }
    std::vector<std::vector<std::vector<int>>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round)
                for (size_t i = 0; i < faces.size(); ++i) {
                    const size_t k = (i + t * 7) % faces.size();
                    DynamicArray<int> out;
                    IhToLwPolFnc<double, int>(out, faces[k]->Wrap(), true, 1e-10);
                    if (round == 4)
                        got[t].push_back(Vec(out));
                }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        for (size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(got[t][i], want[(i + t * 7) % faces.size()]);
}

}  // namespace

}  // namespace HoleJoinTest
