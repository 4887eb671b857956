#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "geometry/volumes/CutEdgLeg.h"
#include "geometry/volumes/tests/CutEdgLegTestUtil.h"

namespace CutEdgLegSplitTest {
using namespace celtest;
using meshtest::Ints;
using meshtest::NoElems;

namespace {

struct Split {
    DynamicArray<int> list;
    Polys out;
    explicit Split(Elements& e) : out(e) {}
};

void RunSplit(CutEdgLeg& s, Split& r, bool fix = false) {
    s.splitPolysUV(r.list, r.out, fix, kTol);
}

std::vector<int> Corners(const Pol& f) {
    return std::vector<int>(f.corners.begin(), f.corners.end());
}

// n squares of size 1 in a row along x, sharing their sides.
void AddStrip(Polys& s, int n) {
    for (int i = 0; i <= n; ++i) {
        s.pnts.AddPoint(V(i, 0, 0), 8);
        s.pnts.AddPoint(V(i, 1, 0), 8);
    }
    for (int i = 0; i < n; ++i)
        s.AddPol(Ints({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1}), 8);
}

// Groups of split's faces joined across edges that no cut edge of s runs
// along, by brute force over every pair: one sorted face list per group.
std::set<std::vector<int>> BruteGroups(const CutEdgLeg& s, const Polys& split) {
    const int n = split.pols.Count();
    std::vector<int> up(n);
    std::iota(up.begin(), up.end(), 0);
    const auto find = [&](int x) {
        while (up[x] != x)
            x = up[x] = up[up[x]];
        return x;
    };
    std::set<std::pair<int, int>> cut;
    for (int e = 0; e < s.EdgCount(); ++e) {
        cut.insert({s.edgPnt0[e], s.edgPnt1[e]});
        cut.insert({s.edgPnt1[e], s.edgPnt0[e]});
    }
    const auto edges = [&](int f) {
        std::set<std::pair<int, int>> es;
        const Pol& p = *split.pols[f];
        for (int k = 0; k < p.Count(); ++k) {
            const int a = p.At(k), b = p.At(k + 1LL);
            es.insert({std::min(a, b), std::max(a, b)});
        }
        return es;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            for (const auto& e : edges(i))
                if (edges(j).count(e) && !cut.count(e))
                    up[find(i)] = find(j);
    std::map<int, std::vector<int>> g;
    for (int i = 0; i < n; ++i)
        g[find(i)].push_back(i);
    std::set<std::vector<int>> out;
    for (auto& [k, v] : g)
        out.insert(v);
    return out;
}

// The pieces as groups of split's faces (found by their corner lists).
std::set<std::vector<int>> PieceGroups(const Container<Polys>& pieces, const Polys& split) {
    std::map<std::vector<int>, int> byCorners;
    for (int i = 0; i < split.pols.Count(); ++i)
        byCorners[Corners(*split.pols[i])] = i;
    std::set<std::vector<int>> out;
    for (int p = 0; p < pieces.Count(); ++p) {
        std::vector<int> g;
        for (int i = 0; i < pieces[p]->pols.Count(); ++i) {
            const auto it = byCorners.find(Corners(*pieces[p]->pols[i]));
            g.push_back(it == byCorners.end() ? -1 : it->second);
        }
        std::sort(g.begin(), g.end());
        out.insert(g);
    }
    return out;
}

struct Exploded {
    Container<Polys> pieces;
    DynamicArray2D<int> pnts;
    Container<DynamicArray<int>> edges;
};

void RunExplode(const CutEdgLeg& s, Polys& split, Exploded& x) {
    split.polTopo.AllocPntPolI();
    s.explodeSplitPolys(x.pieces, x.pnts, x.edges, split);
}

}  // namespace

TEST(CutEdgLegSplit, SquareCutSideToSideSplitsInTwo) {
    NoElems elems;
    Polys src(elems);
    AddSquare(src);
    src.pols[0]->SetElemSketchMat(7, 3, 5, 9);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(0.5, -1, 0), V(0.5, 2, 0));
    Split r(elems);
    RunSplit(s, r);
    EXPECT_EQ(meshtest::Vec(r.list), std::vector<int>{0});
    ASSERT_EQ(r.out.pols.Count(), 2);
    EXPECT_EQ(r.out.pnts.Count(), s.cutPnts.Count()) << "every point id is a point of the split set";
    for (int i = 0; i < 2; ++i) {
        const Pol& f = *r.out.pols[i];
        EXPECT_EQ(f.Count(), 4);
        EXPECT_NEAR(FaceArea(f), 0.5, 1e-12);
        EXPECT_EQ(f.sketch, 3);
        EXPECT_EQ(f.mat, 5);
    }
}

TEST(CutEdgLegSplit, AnOutputThatHasPointsIsRefused) {
    NoElems elems;
    Polys src(elems);
    AddSquare(src);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(0.5, -1, 0), V(0.5, 2, 0));
    Split r(elems);
    r.out.pnts.AddPoint(V(9, 9, 9), 1);  // ids would no longer match
    RunSplit(s, r);
    EXPECT_EQ(r.list.Count(), 0);
    EXPECT_EQ(r.out.pols.Count(), 0);
    EXPECT_EQ(r.out.pnts.Count(), 1);
}

TEST(CutEdgLegSplit, InnerLoopGivesAnIslandAndAHoledFace) {
    NoElems elems;
    Polys src(elems);
    AddSquare(src);
    CutEdgLeg s(src, false);
    const V q[4] = {V(0.25, 0.25, 0), V(0.75, 0.25, 0), V(0.75, 0.75, 0), V(0.25, 0.75, 0)};
    for (int k = 0; k < 4; ++k)
        CutWithSegment(s, q[k], q[(k + 1) % 4]);
    Split r(elems);
    RunSplit(s, r);
    ASSERT_EQ(r.out.pols.Count(), 2);
    std::vector<double> areas = {FaceArea(*r.out.pols[0]), FaceArea(*r.out.pols[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 0.25, 1e-12);
    EXPECT_NEAR(areas[1], 0.75, 1e-12);
    // The holed face walks its outline, its hole and the bridge twice.
    const int holed = FaceArea(*r.out.pols[0]) > 0.5 ? 0 : 1;
    EXPECT_EQ(r.out.pols[holed]->Count(), 10);
    EXPECT_EQ(r.out.pols[1 - holed]->Count(), 4);
}

TEST(CutEdgLegSplit, SlitGoesOutAndBack) {
    NoElems elems;
    Polys src(elems);
    AddSquare(src);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(0.5, -1, 0), V(0.5, 0.5, 0));
    Split r(elems);
    RunSplit(s, r);
    ASSERT_EQ(r.out.pols.Count(), 1);
    const Pol& f = *r.out.pols[0];
    EXPECT_EQ(f.Count(), 7);
    EXPECT_NEAR(FaceArea(f), 1.0, 1e-12);
    // The slit's tip is met once, its foot twice.
    const std::vector<int> c = Corners(f);
    EXPECT_EQ(std::count(c.begin(), c.end(), s.edgPnt0[0]) + std::count(c.begin(), c.end(), s.edgPnt1[0]), 3);
}

TEST(CutEdgLegSplit, CutAlongAnEdgeAddsNothingAndUncutFacesStay) {
    NoElems elems;
    Polys src(elems);
    AddStrip(src, 2);
    CutEdgLeg s(src, false);
    // Along the bottom of the first square only: the face is flagged but
    // its split is the face itself.
    CutWithSegment(s, V(0, 0, 0), V(0.5, 0, 0));
    Split r(elems);
    RunSplit(s, r);
    EXPECT_EQ(meshtest::Vec(r.list), std::vector<int>{0});
    ASSERT_EQ(r.out.pols.Count(), 1);
    EXPECT_NEAR(FaceArea(*r.out.pols[0]), 1.0, 1e-12);
}

TEST(CutEdgLegSplit, FaceWithMoreCornersThanPointsSplits) {
    // Two holes joined in by bridges: 16 corners over 12 points, cut along
    // the diagonal through two outline corners, so no point is added and
    // the face's edges outnumber the point ids.
    NoElems elems;
    Polys src(elems);
    for (const V& p :
         {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(0.5, 2.5, 0), V(0.5, 3.5, 0), V(1.5, 3.5, 0),
          V(1.5, 2.5, 0), V(2.5, 0.5, 0), V(2.5, 1.5, 0), V(3.5, 1.5, 0), V(3.5, 0.5, 0)})
        src.pnts.AddPoint(p, 16);
    Container<DynamicArray<int>> loops;
    loops.Add(new DynamicArray<int>(Ints({0, 1, 2, 3})), 3);
    loops.Add(new DynamicArray<int>(Ints({4, 5, 6, 7})), 3);
    loops.Add(new DynamicArray<int>(Ints({8, 9, 10, 11})), 3);
    const Pol holed(src.pnts, loops, kTol);
    ASSERT_EQ(holed.Count(), 16);
    ASSERT_TRUE(src.AddPol(holed, 1));
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(-1, -1, 0), V(5, 5, 0));
    Split r(elems);
    RunSplit(s, r);
    EXPECT_EQ(meshtest::Vec(r.list), std::vector<int>{0});
    EXPECT_NEAR(AreaOf(r.out), 14.0, 1e-9);
    ASSERT_EQ(r.out.pols.Count(), 2);
    EXPECT_NEAR(FaceArea(*r.out.pols[0]), 7.0, 1e-9);
}

TEST(CutEdgLegSplit, UvsAreCarriedToTheCutPoints) {
    NoElems elems;
    Polys src(elems);
    AddSquare(src, 2);
    const int m = src.uvMaps.AddEmptyMap("uv", 1);
    Polys::Map& map = *src.uvMaps[m];
    for (int k = 0; k < 4; ++k) {
        const V p = src.pnts.Pos(k);
        map.uvs.Add(Vec2<double>(p.x / 2, p.y / 2), 4);
        map.List(0)->Add(k, 4);
    }
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(1.5, -1, 0), V(1.5, 3, 0));
    CutWithSegment(s, V(0.5, 0.5, 0), V(0.5, 1.5, 0));  // a cut inside the left part
    for (bool fix : {false, true}) {
        Split r(elems);
        RunSplit(s, r, fix);
        ASSERT_EQ(r.out.uvMaps.Count(), 1);
        const Polys::Map& om = *r.out.uvMaps[0];
        ASSERT_EQ(om.pols.Count(), r.out.pols.Count());
        for (int i = 0; i < r.out.pols.Count(); ++i) {
            const Pol& f = *r.out.pols[i];
            const DynamicArray<int>* l = om.List(i);
            ASSERT_TRUE(l);
            ASSERT_EQ(l->Count(), f.Count());
            for (int k = 0; k < f.Count(); ++k) {
                const V p = f.CornerPos(k);
                const Vec2<double> uv = om.uvs[(*l)[k]];
                EXPECT_NEAR(uv.x, p.x / 2, 1e-6) << "face " << i << " corner " << k;
                EXPECT_NEAR(uv.y, p.y / 2, 1e-6) << "face " << i << " corner " << k;
            }
            if (fix) {
                V n;
                ASSERT_TRUE(f.CalcNorm(n));
                V n0;
                ASSERT_TRUE(s.pols[0]->CalcNorm(n0));
                EXPECT_GT(n.Dot(n0), 0) << "faces keep the source's facing";
            }
        }
    }
}

TEST(CutEdgLegSplit, NeighboursFallIntoOnePieceUnlessACutEdgeSeparatesThem) {
    NoElems elems;
    Polys src(elems);
    AddStrip(src, 2);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(-1, 0.5, 0), V(3, 0.5, 0));
    Split r(elems);
    RunSplit(s, r);
    ASSERT_EQ(r.out.pols.Count(), 4);
    Exploded x;
    RunExplode(s, r.out, x);
    ASSERT_EQ(x.pieces.Count(), 2);
    EXPECT_EQ(PieceGroups(x.pieces, r.out), BruteGroups(s, r.out));
    ASSERT_EQ(x.edges.Count(), 2);
    ASSERT_EQ(x.pnts.RowCount(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_NEAR(AreaOf(*x.pieces[p]), 1.0, 1e-12);
        std::vector<int> e = meshtest::Vec(*x.edges[p]);
        std::sort(e.begin(), e.end());
        EXPECT_EQ(e, (std::vector<int>{0, 1})) << "each bounding cut edge once";
        // Points on no cut edge: the strip's own corners of that side.
        for (int i = 0; i < x.pnts.Count(p); ++i)
            EXPECT_LT(x.pnts.Item(p, i), s.pnts.Count());
        EXPECT_EQ(x.pieces[p]->pnts.Count(), r.out.pnts.Count());
    }
    // The cut ends are new points of the split set now.
    for (int e = 0; e < s.EdgCount(); ++e)
        EXPECT_EQ(r.out.pnts[s.edgPnt0[e]].state, e_PntState_New);

    // Two pieces using both ends of edge 0 share it.
    for (int p = 0; p < 2; ++p)
        x.pieces[p]->polTopo.AllocPntPolI();
    const int both[2] = {0, 0}, none[2] = {-1, -1}, outside[2] = {99, -5};
    EXPECT_FALSE(s.isExplodedPolys_SinglePiece(x.pieces, both));
    EXPECT_TRUE(s.isExplodedPolys_SinglePiece(x.pieces, none));
    EXPECT_TRUE(s.isExplodedPolys_SinglePiece(x.pieces, outside));
    Container<Polys> one;
    EXPECT_TRUE(s.isExplodedPolys_SinglePiece(one, both));
}

TEST(CutEdgLegSplit, ExportingConnectedFacesTakesEachFaceOnce) {
    NoElems elems;
    Polys src(elems);
    AddStrip(src, 4);
    // A separate square touching nothing.
    const int far = src.pnts.Count();
    for (const V& p : {V(10, 0, 0), V(11, 0, 0), V(11, 1, 0), V(10, 1, 0)})
        src.pnts.AddPoint(p, 4);
    src.AddPol(Ints({far, far + 1, far + 2, far + 3}), 4);
    CutEdgLeg s(src, false);
    CutWithSegment(s, V(1.5, -1, 0), V(1.5, 2, 0));  // splits face 1
    DynamicArray<int> list;
    const int seeds[3] = {4, 5, 4};  // face 1's right side, a point twice
    s.ExportConnectedPolys_cumulative(list, seeds, 3);
    std::vector<int> got = meshtest::Vec(list);
    std::sort(got.begin(), got.end());
    // Face 2 from the seeds, 3 through it; 0 lies behind the cut face,
    // which stops the walk; the far square is never reached.
    EXPECT_EQ(got, (std::vector<int>{2, 3}));
    const int more[2] = {0, 4};
    s.ExportConnectedPolys_cumulative(list, more, 2);
    got = meshtest::Vec(list);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{0, 2, 3})) << "repeated calls list each face once";
    s.ExportConnectedPolys_cumulative(list, nullptr, 4);
    EXPECT_EQ(list.Count(), 3);
}

// The flood as first written: every record of every corner read each
// time the corner is met.
void PlainExport(const CutEdgLeg& s, std::vector<uint8_t>& cut, std::vector<int>& list,
                 const std::vector<int>& seeds) {
    const auto take = [&](int p) {
        const RunSpan<const PPI> at = s.polTopo.PntRecords(p);
        for (int i = 0; i < at.Count(); ++i) {
            const int g = at[i].pol;
            if (g < 0 || g >= int(cut.size()) || cut[size_t(g)] || g >= s.pols.Count() || !s.pols[g])
                continue;
            cut[size_t(g)] = 1;
            list.push_back(g);
        }
    };
    const size_t m = list.size();
    for (const int p : seeds)
        take(p);
    for (size_t k = m; k < list.size(); ++k)
        for (const int c : meshtest::Vec(s.pols[list[k]]->corners))
            take(c);
}

// Random grids of triangles and quads with holes, faces flagged cut and
// seeds repeated or outside the table, flooded in several cumulative calls:
// the same faces in the same order as the plain walk.
TEST(CutEdgLegSplit, ExportingConnectedFacesMatchesThePlainWalk) {
    std::mt19937 g(11);
    for (int trial = 0; trial < 40; ++trial) {
        NoElems elems;
        Polys src(elems);
        const int n = 2 + int(g() % 9);
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x)
                src.pnts.AddPoint(V(x, y, (g() % 3) * 0.25), 16);
        const auto id = [n](int x, int y) { return y * (n + 1) + x; };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int a = id(x, y), b = id(x + 1, y), c = id(x + 1, y + 1), d = id(x, y + 1);
                switch (g() % 4) {
                    case 0:
                        break;  // a hole
                    case 1:
                        src.AddPol(Ints({a, b, c, d}), 16);
                        break;
                    default:
                        src.AddPol(Ints({a, b, c}), 16);
                        src.AddPol(Ints({a, c, d}), 16);
                }
            }
        if (src.pols.Count() == 0)
            continue;
        CutEdgLeg s(src, false);
        if (!s.polTopo.IsBuilt())
            s.polTopo.AllocPntPolI();
        std::vector<uint8_t> cut(size_t(s.pols.Count()));
        for (int i = 0; i < s.pols.Count(); ++i)
            cut[size_t(i)] = s.polCut[i] = g() % 5 == 0;
        DynamicArray<int> list;
        std::vector<int> plain;
        for (int call = 0; call < 3; ++call) {
            std::vector<int> seeds;
            for (int k = int(g() % 6); k > 0; --k) {
                const int r = int(g() % 8);
                seeds.push_back(r == 0   ? -1
                                : r == 1 ? s.pnts.Count() + 3
                                         : int(g() % unsigned(s.pnts.Count())));
                if (g() % 3 == 0)
                    seeds.push_back(seeds.back());
            }
            s.ExportConnectedPolys_cumulative(list, seeds.data(), int(seeds.size()));
            PlainExport(s, cut, plain, seeds);
            ASSERT_EQ(meshtest::Vec(list), plain) << "trial " << trial << " call " << call;
        }
        for (int i = 0; i < s.pols.Count(); ++i)
            EXPECT_EQ(bool(s.polCut[i]), bool(cut[size_t(i)])) << "trial " << trial;
    }
}

// Splitting and grouping the cut faces of both sets of a crossing pair.
void ExpectSplitKeepsAreaAndGroups(CutEdgLeg& s, Elements& elems) {
    Split r(elems);
    RunSplit(s, r);
    EXPECT_NEAR(AreaOf(r.out), AreaOf(s, &r.list), 1e-9);
    for (int i = 0; i < r.list.Count(); ++i)
        EXPECT_TRUE(s.polCut[r.list[i]]);
    Exploded x;
    RunExplode(s, r.out, x);
    EXPECT_EQ(PieceGroups(x.pieces, r.out), BruteGroups(s, r.out));
    EXPECT_EQ(x.pnts.RowCount(), x.pieces.Count());
    for (int p = 0; p < x.edges.Count(); ++p) {
        std::vector<int> e = meshtest::Vec(*x.edges[p]);
        std::sort(e.begin(), e.end());
        EXPECT_EQ(std::adjacent_find(e.begin(), e.end()), e.end()) << "edge listed twice";
    }
}

TEST(CutEdgLegSplit, RandomCrossingBoxesSplitIntoConnectedPiecesOfTheSameArea) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> lo(-1.5, 1.2), size(0.4, 2.5);
    int crossed = 0;
    for (int it = 0; it < 150; ++it) {
        NoElems elems;
        Polys srcA(elems), srcB(elems);
        const V loA(lo(rng), lo(rng), lo(rng)), loB(lo(rng), lo(rng), lo(rng));
        AddBox(srcA, loA, loA + V(size(rng), size(rng), size(rng)));
        AddBox(srcB, loB, loB + V(size(rng), size(rng), size(rng)));
        CutEdgLeg a(srcA, false), b(srcB, false);
        CutSets(a, b);
        SCOPED_TRACE(::testing::Message() << "case " << it);
        ASSERT_EQ(a.EdgCount(), b.EdgCount());
        ExpectClosedLoops(a, "A");
        ExpectClosedLoops(b, "B");
        ExpectNoNearTwins(a, kTol, "A");
        ExpectNoNearTwins(b, kTol, "B");
        crossed += a.EdgCount() > 0;
        ExpectSplitKeepsAreaAndGroups(a, elems);
        ExpectSplitKeepsAreaAndGroups(b, elems);
    }
    EXPECT_GT(crossed, 50) << "most random pairs cross";
}

TEST(CutEdgLegSplit, BoxesOnAGridTouchingAndSharingPlanesStillSplitWhole) {
    // Half-unit coordinates: many pairs share face planes, touch along
    // edges or at corners. Cut edges may then run along face boundaries and
    // loops need not close, but no face loses or gains area and the pieces
    // are still what the edges say.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> lo(-3, 2), size(1, 4);
    const auto c = [&](int v) { return 0.5 * v; };
    for (int it = 0; it < 200; ++it) {
        NoElems elems;
        Polys srcA(elems), srcB(elems);
        const V loA(c(lo(rng)), c(lo(rng)), c(lo(rng))), loB(c(lo(rng)), c(lo(rng)), c(lo(rng)));
        AddBox(srcA, loA, loA + V(c(size(rng)), c(size(rng)), c(size(rng))));
        AddBox(srcB, loB, loB + V(c(size(rng)), c(size(rng)), c(size(rng))));
        CutEdgLeg a(srcA, false), b(srcB, false);
        CutSets(a, b);
        SCOPED_TRACE(::testing::Message() << "case " << it);
        ASSERT_EQ(a.EdgCount(), b.EdgCount());
        ExpectSameEdges(a, b, kTol);
        ExpectSplitKeepsAreaAndGroups(a, elems);
        ExpectSplitKeepsAreaAndGroups(b, elems);
    }
}

// Fault guarded: a face's frame stood at its first corner, whose normal
// turns over when that corner is reflex, and each new face was judged by
// its own first corner, so an island came out facing against the face.
namespace {

// Twice the area, along the normal the face's winding gives.
V AreaVec(const Pol& f) {
    V sum;
    const int n = f.Count();
    for (int k = 0; k < n; ++k)
        sum = sum + f.CornerPos(k).Cross(f.CornerPos((k + 1) % n));
    return sum;
}

// Every face of the split facing as the source's face does, and the areas
// adding up to it; the island is the face of area island.
void ExpectFacingKept(const Polys& out, const V& source, double island, const char* what) {
    ASSERT_EQ(out.pols.Count(), 2) << what;
    const V n = source.Normalized();
    double sum = 0;
    int islands = 0;
    for (int i = 0; i < out.pols.Count(); ++i) {
        const V a = AreaVec(*out.pols[i]);
        EXPECT_NEAR(a.Normalized().Dot(n), 1, 1e-9) << what << " face " << i;
        sum += 0.5 * a.Length();
        islands += std::abs(0.5 * a.Length() - island) < 1e-9;
    }
    EXPECT_NEAR(sum, 0.5 * source.Length(), 1e-9) << what;
    EXPECT_EQ(islands, 1) << what;
}

}  // namespace

TEST(CutEdgLegSplit, LShapedFaceStartingAtAReflexCornerKeepsItsFacing) {
    // The L, anticlockwise from above, starting at the reflex corner (1, 1).
    const V l[6] = {V(1, 1, 0), V(1, 2, 0), V(0, 2, 0), V(0, 0, 0), V(2, 0, 0), V(2, 1, 0)};
    const V q[4] = {V(1.2, 0.2, 0), V(1.8, 0.2, 0), V(1.8, 0.8, 0), V(1.2, 0.8, 0)};
    for (bool reversed : {false, true})
        for (bool fix : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "reversed " << reversed << " fix " << fix);
            NoElems elems;
            Polys src(elems);
            for (const V& p : l)
                src.pnts.AddPoint(p, 8);
            src.AddPol(reversed ? Ints({0, 5, 4, 3, 2, 1}) : Ints({0, 1, 2, 3, 4, 5}), 8);
            const V facing = AreaVec(*src.pols[0]);
            CutEdgLeg s(src, false);
            for (int k = 0; k < 4; ++k)
                CutWithSegment(s, q[k], q[(k + 1) % 4]);
            Split r(elems);
            RunSplit(s, r, fix);
            ExpectFacingKept(r.out, facing, 0.36, "L");
        }
}

TEST(CutEdgLegSplit, RandomStarFacesCutByAnInnerSquareKeepTheirFacing) {
    std::mt19937 rng(33);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int it = 0; it < 200; ++it) {
        SCOPED_TRACE(::testing::Message() << "case " << it);
        // A star of n spikes around the origin, its corners alternating
        // between near and far; its edges keep 0.4 from the origin.
        const int n = 3 + int(rng() % 8);
        std::vector<Vec2<double>> star;
        for (int k = 0; k < 2 * n; ++k) {
            const double a = (k + 0.4 * (unit(rng) - 0.5)) * std::numbers::pi / n;
            const double r = k % 2 ? 0.5 + 0.2 * unit(rng) : 1 + 0.5 * unit(rng);
            star.push_back(Vec2<double>(r * std::cos(a), r * std::sin(a)));
        }
        // A random plane, winding and first corner.
        V i(unit(rng) - 0.5, unit(rng) - 0.5, unit(rng) - 0.5);
        V j(unit(rng) - 0.5, unit(rng) - 0.5, unit(rng) - 0.5);
        if (i.Length() < 0.1 || i.Cross(j).Length() < 0.05)
            continue;
        i = i.Normalized();
        j = (j - i * i.Dot(j)).Normalized();
        const V o(10 * unit(rng) - 5, 10 * unit(rng) - 5, 10 * unit(rng) - 5);
        const auto at = [&](const Vec2<double>& p) { return o + i * p.x + j * p.y; };
        NoElems elems;
        Polys src(elems);
        for (const Vec2<double>& p : star)
            src.pnts.AddPoint(at(p), 16);
        const int m = 2 * n, first = int(rng() % m);
        const bool reversed = rng() % 2;
        DynamicArray<int> corners;
        for (int k = 0; k < m; ++k)
            corners.Add((first + (reversed ? m - k : k)) % m, 16);
        src.AddPol(corners, 8);
        const V facing = AreaVec(*src.pols[0]);
        // The square, turned and moved a little, well inside.
        const double t = unit(rng) * std::numbers::pi, h = 0.15;
        const Vec2<double> c(0.06 * unit(rng) - 0.03, 0.06 * unit(rng) - 0.03);
        const Vec2<double> u(h * std::cos(t), h * std::sin(t)), v(-u.y, u.x);
        const V sq[4] = {at(c - u - v), at(c + u - v), at(c + u + v), at(c - u + v)};
        CutEdgLeg s(src, false);
        for (int k = 0; k < 4; ++k)
            CutWithSegment(s, sq[k], sq[(k + 1) % 4]);
        for (bool fix : {false, true}) {
            Split r(elems);
            RunSplit(s, r, fix);
            ExpectFacingKept(r.out, facing, 4 * h * h, fix ? "fixed" : "plain");
        }
    }
}

// A corner repeated at the same place (an edge of no length) on either
// side of the cut, at the start or in the middle of the outline: the face
// still splits in two pieces that cover it, none lost as a hole.
TEST(CutEdgLegSplit, ARepeatedCornerKeepsEveryPiece) {
    const struct {
        const char* what;
        std::vector<V> outline;
    } cases[] = {
        {"right side", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(1, 1, 0), V(0, 1, 0)}},
        {"left side", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 1, 0)}},
        {"first corner", {V(0, 0, 0), V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}},
        {"twice", {V(0, 0, 0), V(1, 0, 0), V(1, 0, 0), V(1, 1, 0), V(1, 1, 0), V(1, 1, 0), V(0, 1, 0)}},
    };
    for (const auto& c : cases)
        for (bool fix : {false, true}) {
            SCOPED_TRACE(c.what);
            NoElems elems;
            Polys src(elems);
            DynamicArray<int> corners;
            for (const V& p : c.outline)
                corners.Add(src.pnts.AddPoint(p, 8), 8);
            src.AddPol(corners, 8);
            CutEdgLeg s(src, false);
            CutWithSegment(s, V(0.3, -1, 0), V(0.6, 2, 0));
            Split r(elems);
            RunSplit(s, r, fix);
            ASSERT_EQ(r.out.pols.Count(), 2);
            std::vector<double> areas = {FaceArea(*r.out.pols[0]), FaceArea(*r.out.pols[1])};
            std::sort(areas.begin(), areas.end());
            EXPECT_NEAR(areas[0], 0.45, 1e-12);
            EXPECT_NEAR(areas[1], 0.55, 1e-12);
        }
}

}  // namespace CutEdgLegSplitTest
