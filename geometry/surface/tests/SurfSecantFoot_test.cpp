// The secant foot on grid surfaces: the seed tree of a surface, feet of
// points near random NURBS surfaces against a dense brute-force search, and
// the answers without a seed cell.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfSecantFoot.h"
#include "geometry/surface/tests/SurfTestNets.h"
#include "options/GlobalOpt.h"
#include "tools/framework/RecordVpt.h"

namespace SurfSecantFootTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;

// s takes the knots and net of n, with a table point for every net point.
void SetNet(Sur& s, Points<double>& pts, const surftest::Net& n) {
    for (int i = 0; i < n.rat.CountU() * n.rat.CountV(); ++i)
        pts.AddPoint(V(), 16);
    s.KnotUM() = n.ku;
    s.KnotVM() = n.kv;
    s.NetM() = n.rat;
}

struct Fixture {
    Points<double> pts;
    std::unique_ptr<Sur> sur;

    Fixture(std::mt19937& g, bool rational) {
        sur = std::make_unique<Sur>(&pts);
        SetNet(*sur, pts, surftest::RandomNet(g, 3, 3, false, false, rational));
    }
    V At(double u, double v) const {
        V p;
        EXPECT_TRUE(sur->CalcPnt(p, u, v));
        return p;
    }
    // Nearest of a dense sample, refined by a local dense sample around it.
    double BruteDist(const V& t) const {
        const BKnot<double>&ku = sur->knotU, &kv = sur->knotV;
        const int n = 200;
        double best = IterMax<double>(), bu = 0, bv = 0;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const double u = ku.StartT() + (ku.EndT() - ku.StartT()) * i / n;
                const double v = kv.StartT() + (kv.EndT() - kv.StartT()) * j / n;
                const double d = At(u, v).Dist(t);
                if (d < best) {
                    best = d;
                    bu = u;
                    bv = v;
                }
            }
        const double hu = (ku.EndT() - ku.StartT()) / n, hv = (kv.EndT() - kv.StartT()) / n;
        for (int i = -50; i <= 50; ++i)
            for (int j = -50; j <= 50; ++j) {
                const double u = std::clamp(bu + hu * i / 50, ku.StartT(), ku.EndT());
                const double v = std::clamp(bv + hv * j / 50, kv.StartT(), kv.EndT());
                best = std::min(best, At(u, v).Dist(t));
            }
        return best;
    }
};

bool Foot(SurFoot<double>& foot, const Sur& sur, const V& t, double lo, double hi) {
    return IterateSecantSurfPnt<double, V>(foot, sur, SecantSurfPos<double>(t), Range<double>(lo, hi),
                                           nullptr);
}

// A random cell of tree, two shares across it (0 to 1) and an offset (-1 to
// 1 on each axis), drawn in this order.
struct CellDraw {
    const IterQuad<double>* cell;
    double a, b;
    V o;
};

CellDraw DrawCell(std::mt19937& g, const GSurTree<double>& tree) {
    std::uniform_real_distribution<double> f01(0.0, 1.0), off(-1.0, 1.0);
    CellDraw d;
    const int iu = int(g() % tree.quads.CountU());
    const int iv = int(g() % tree.quads.CountV());
    d.cell = &tree.quads[iu][iv];
    d.a = f01(g);
    d.b = f01(g);
    const double ox = off(g), oy = off(g), oz = off(g);
    d.o = V(ox, oy, oz);
    return d;
}

// Spans of the valid range, empty ones included.
int Spans(const BKnot<double>& k) {
    return k.Count() - 2 * k.p - 1;
}

TEST(SurfSecantFoot, TreeHasFourCellsPerSpanAndIsBuiltOnce) {
    std::mt19937 g(7);
    Fixture f(g, false);
    EXPECT_EQ(f.sur->TreeBuilt(), nullptr);
    const GSurTree<double>& t = f.sur->TreeDefer();
    EXPECT_EQ(&t, &f.sur->TreeDefer());
    ASSERT_EQ(t.quads.CountU(), 4 * Spans(f.sur->knotU));
    ASSERT_EQ(t.quads.CountV(), 4 * Spans(f.sur->knotV));
    // Neighbouring cells share their window edges and corner points.
    for (int i = 0; i + 1 < t.quads.CountU(); ++i)
        for (int j = 0; j < t.quads.CountV(); ++j) {
            EXPECT_EQ(t.quads[i][j].uvBox.max.x, t.quads[i + 1][j].uvBox.min.x);
            EXPECT_EQ(t.quads[i][j].cornPnt[1], t.quads[i + 1][j].cornPnt[0]);
            EXPECT_EQ(t.quads[i][j].cornPnt[2], t.quads[i + 1][j].cornPnt[3]);
        }
    // Every cell number comes back once from an all-reaching query.
    DynamicArray<IdT<double>> ids;
    SecantSurfPos<double>(V()).CalcIsoQuadI(ids, t, 1e300);
    ASSERT_EQ(ids.Count(), t.Count());
    std::vector<int> seen(t.Count(), 0);
    for (int k = 0; k < ids.Count(); ++k)
        ++seen[ids[k].id];
    for (int s : seen)
        EXPECT_EQ(s, 1);
}

TEST(SurfSecantFoot, ProjectionInObliqueFrame) {
    const SecantSurfPos<double> p(V(2, 3, 5));
    const BRay3<double> r(V(0, 0, 0), V(2, 0, 0));
    // Coordinate 1 along (2,0,0) with the frame's second axis (1,1,0).
    EXPECT_NEAR(p.ProjectToSuvWithDir(r, V(1, 1, 0)), -0.5, 1e-15);
    // No direction: the plain projection onto the ray's line.
    EXPECT_NEAR(p.ProjectToSuvWithDir(r, V()), 1.0, 1e-15);
    // Parallel lines: the largest finite value.
    EXPECT_EQ(p.ProjectToSuvWithDir(r, V(4, 0, 0)), IterMax<double>());
}

TEST(SurfSecantFoot, FeetAgreeWithBruteForceOnRandomSurfaces) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> f01(0.0, 1.0), off(-0.05, 0.05);
    int worse = 0;
    for (int pass = 0; pass < 64; ++pass) {
        Fixture f(g, pass % 2 == 1);
        const BKnot<double>&ku = f.sur->knotU, &kv = f.sur->knotV;
        const double u = ku.StartT() + (ku.EndT() - ku.StartT()) * f01(g);
        const double v = kv.StartT() + (kv.EndT() - kv.StartT()) * f01(g);
        const V t = f.At(u, v) + V(off(g), off(g), off(g));
        SurFoot<double> foot;
        const bool ok = Foot(foot, *f.sur, t, 1e-10, 1.0);
        ASSERT_TRUE(ok) << pass;
        // The foot is a surface point at its parameters, at its distance.
        EXPECT_LT(f.At(foot.uv.x, foot.uv.y).Dist(foot.pnt), 1e-12) << pass;
        EXPECT_NEAR(foot.pnt.Dist(t), foot.dist, 1e-12) << pass;
        const double brute = f.BruteDist(t);
        // The sample only bounds the true distance from above: the walk
        // may be nearer still, never much farther.
        worse += foot.dist > brute + 1e-6 ? 1 : 0;
        EXPECT_LT(foot.dist, brute + 1e-3) << pass;
    }
    EXPECT_LE(worse, 3);
}

// The same foot, to the bit, from the seeds taken nearest first as the
// walks need them and from every seed sorted first: random nets of every
// degree pair, weighted or not, flat regular nets (equal seed distances),
// collapsed rows, tiny and huge scales; targets on cell corners, on the
// surface, near and far, with small and large reaches.
TEST(SurfSecantFoot, NearestFirstSeedsGiveThePlainSortedFoot) {
    std::mt19937 g(77);
    for (int pass = 0; pass < 120; ++pass) {
        const int p = 1 + pass % 3, q = 1 + (pass / 3) % 3;
        surftest::Net n = surftest::RandomNet(g, p, q, false, false, pass % 2 == 1);
        const int kind = pass % 5;
        const double scale = kind == 3 ? 1e-6 : (kind == 4 ? 1e6 : 1.0);
        for (int u = 0; u < n.rat.CountU(); ++u)
            for (int v = 0; v < n.rat.CountV(); ++v) {
                Vec4<double>& pw = n.rat[u][v].pw;
                if (kind == 1)  // flat and regular
                    pw = Vec4<double>(u * pw.w, v * pw.w, 0, pw.w);
                if (kind == 2 && u == 1)  // a row collapsed onto the first
                    pw = n.rat[0][v].pw;
                pw = Vec4<double>(pw.x * scale, pw.y * scale, pw.z * scale, pw.w);
            }
        Points<double> pts;
        Sur sur(&pts);
        SetNet(sur, pts, n);
        const GSurTree<double>& tree = sur.TreeDefer();
        ASSERT_GT(tree.Count(), 0);
        for (int k = 0; k < 24; ++k) {
            const auto [cellAt, a, b, o] = DrawCell(g, tree);
            const IterQuad<double>& cell = *cellAt;
            V t = cell.cornPnt[k % 4];
            if (k % 6 == 1) {
                V s;
                sur.CalcPnt(s, cell.uvBox.min.x + a * (cell.uvBox.max.x - cell.uvBox.min.x),
                            cell.uvBox.min.y + b * (cell.uvBox.max.y - cell.uvBox.min.y));
                t = s;
            } else if (k % 6 == 2) {
                t = t + o * (0.1 * scale);
            } else if (k % 6 == 3) {
                t = t + o * (20 * scale);
            } else if (k % 6 == 4) {
                t = (cell.cornPnt[0] + cell.cornPnt[2]) * 0.5 + V(0, 0, a * scale);
            }
            const double lows[] = {0, 1e-10 * scale, 0.05 * scale};
            const double highs[] = {0.01 * scale, 1.0 * scale, 1e3 * scale};
            const Range<double> range(lows[k % 3], highs[(k / 3) % 3]);
            SurFoot<double> fast, plain;
            const bool okFast =
                IterateSecantSurfPnt<double, V>(fast, sur, SecantSurfPos<double>(t), range, nullptr);
            const bool okPlain =
                IterateSecantSurfPntSorted<double>(plain, sur, SecantSurfPos<double>(t), range);
            const std::string what = "pass " + std::to_string(pass) + " target " + std::to_string(k);
            ASSERT_EQ(okFast, okPlain) << what;
            ASSERT_EQ(fast.IsEmpty(), plain.IsEmpty()) << what;
            if (fast.IsEmpty())
                continue;
            EXPECT_EQ(std::memcmp(&fast.uv, &plain.uv, sizeof fast.uv), 0) << what;
            EXPECT_EQ(std::memcmp(&fast.pnt, &plain.pnt, sizeof fast.pnt), 0) << what;
            EXPECT_EQ(std::memcmp(&fast.dist, &plain.dist, sizeof fast.dist), 0) << what;
        }
    }
}

TEST(SurfSecantFoot, TargetsBeyondTheEdgeEndOnTheBorder) {
    std::mt19937 g(23);
    std::uniform_real_distribution<double> f01(0.1, 0.9);
    int early = 0;
    for (int pass = 0; pass < 16; ++pass) {
        Fixture f(g, pass % 2 == 1);
        const BKnot<double>&ku = f.sur->knotU, &kv = f.sur->knotV;
        const double v = kv.StartT() + (kv.EndT() - kv.StartT()) * f01(g);
        // Out past the u end along the surface's own direction there.
        const V e = f.At(ku.EndT(), v);
        const V t = e + (e - f.At(ku.EndT() - 1e-3 * (ku.EndT() - ku.StartT()), v)) * 10.0;
        SurFoot<double> foot;
        Foot(foot, *f.sur, t, 1e-10, 10.0);
        ASSERT_FALSE(foot.IsEmpty()) << pass;
        EXPECT_LE(foot.uv.x, ku.EndT()) << pass;
        EXPECT_LT(f.At(foot.uv.x, foot.uv.y).Dist(foot.pnt), 1e-12) << pass;
        // Clamped steps may stop early: near the border foot, now and then
        // not on it.
        const double brute = f.BruteDist(t);
        EXPECT_LT(foot.dist, brute * 1.1 + 1e-3) << pass;
        early += foot.dist > brute * 1.01 + 1e-3 ? 1 : 0;
    }
    EXPECT_LE(early, 2);
}

TEST(SurfSecantFoot, OnSurfaceTargetStopsAtRangeMinimum) {
    std::mt19937 g(5);
    std::uniform_real_distribution<double> f01(0.05, 0.95);
    for (int pass = 0; pass < 16; ++pass) {
        Fixture f(g, false);
        const BKnot<double>&ku = f.sur->knotU, &kv = f.sur->knotV;
        const double u = ku.StartT() + (ku.EndT() - ku.StartT()) * f01(g);
        const double v = kv.StartT() + (kv.EndT() - kv.StartT()) * f01(g);
        const V t = f.At(u, v);
        SurFoot<double> foot;
        EXPECT_TRUE(Foot(foot, *f.sur, t, 1e-10, 0.1)) << pass;
        EXPECT_LE(foot.dist, 1e-8) << pass;
    }
}

TEST(SurfSecantFoot, NoSeedCellWithinRangeLeavesFootEmpty) {
    std::mt19937 g(3);
    Fixture f(g, true);
    SurFoot<double> foot;
    foot.dist = 1;
    EXPECT_FALSE(Foot(foot, *f.sur, V(0, 0, 1e4), 1e-10, 1.0));
    EXPECT_TRUE(foot.IsEmpty());
    // Far but reachable: a foot is found, yet beyond the accepted distance.
    const bool ok = Foot(foot, *f.sur, V(0, 0, 50), 1e-10, 60.0);
    EXPECT_FALSE(foot.IsEmpty());
    EXPECT_EQ(ok, foot.dist <= 60.0);
    EXPECT_GT(foot.dist, 40.0);
}

TEST(SurfSecantFoot, TurningOverDropsTheTree) {
    std::mt19937 g(9);
    Fixture f(g, false);
    f.sur->TreeDefer();
    ASSERT_NE(f.sur->TreeBuilt(), nullptr);
    f.sur->FlipNorm();
    EXPECT_EQ(f.sur->TreeBuilt(), nullptr);
    // The rebuilt tree serves the turned surface: an on-surface point is found.
    const V t = f.At(0.5 * (f.sur->knotU.StartT() + f.sur->knotU.EndT()), f.sur->knotV.StartT() + 0.01);
    SurFoot<double> foot;
    EXPECT_TRUE(Foot(foot, *f.sur, t, 1e-10, 0.1));
    EXPECT_LE(foot.dist, 1e-8);
}

TEST(SurfSecantFoot, ConcurrentFirstQueriesShareOneTree) {
    std::mt19937 g(13);
    Fixture f(g, true);
    const BKnot<double>&ku = f.sur->knotU, &kv = f.sur->knotV;
    std::vector<V> targets;
    for (int i = 0; i < 8; ++i)
        targets.push_back(f.At(ku.StartT() + (ku.EndT() - ku.StartT()) * (i + 0.5) / 8,
                               kv.StartT() + (kv.EndT() - kv.StartT()) * (7.5 - i) / 8));
    std::vector<double> dist(targets.size(), -1);
    std::vector<const GSurTree<double>*> seen(targets.size(), nullptr);
    std::vector<std::thread> th;
    for (size_t i = 0; i < targets.size(); ++i)
        th.emplace_back([&, i] {
            SurFoot<double> foot;
            Foot(foot, *f.sur, targets[i], 1e-10, 0.1);
            dist[i] = foot.dist;
            seen[i] = &f.sur->TreeDefer();
        });
    for (auto& t : th)
        t.join();
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_LE(dist[i], 1e-8) << i;
        EXPECT_EQ(seen[i], seen[0]) << i;
    }
}

TEST(SurfSecantFoot, WatchedWalkDrawsItsLastPassAndKeepsItsPath) {
    std::mt19937 g(17);
    Fixture f(g, false);
    const BKnot<double>&ku = f.sur->knotU, &kv = f.sur->knotV;
    const V t =
        f.At(0.3 * ku.StartT() + 0.7 * ku.EndT(), 0.6 * kv.StartT() + 0.4 * kv.EndT()) + V(0, 0, 0.01);
    NurbsDebugOpt opt;
    opt.At<IntCell>(NurbsDebugOpt::kIterMaxCnt)->m_val = 1;
    RecordVpt vpt;
    IterPntDebug<double, V> dbg;
    dbg.opt = &opt;
    dbg.vpt = &vpt;
    SurFoot<double> foot;
    const SecantSurfPos<double> pos(t);
    // Not watched: the path is kept, nothing is drawn.
    IterateSecantSurfPnt<double, V>(foot, *f.sur, pos, Range<double>(1e-10, 1.0), &dbg);
    EXPECT_TRUE(vpt.prims.empty());
    EXPECT_EQ(dbg.pathA.Count(), 2);  // the centre and one step
    opt.At<IntCell>(NurbsDebugOpt::kIterSingle)->m_val = 1;
    IterateSecantSurfPnt<double, V>(foot, *f.sur, pos, Range<double>(1e-10, 1.0), &dbg);
    // Two arrows per asked pair, at least one labelled coefficient, four
    // window crosses per candidate.
    EXPECT_GE(vpt.CountOf(e_VptPrim::Line), size_t(2 * 3 + 4 * 2));
    EXPECT_GE(vpt.Texts().size(), 1u);
}

// Every kind of edit in place, each after the tree was built: the feet of
// points on the edited surface are found (the tree follows the revision of
// net and knots), and a copy made after the edit, with no tree, agrees.
TEST(SurfSecantFoot, ProjectsAfterEveryInPlaceEdit) {
    using Edit = std::function<void(Sur&)>;
    const auto mid = [](const BKnot<double>& k) { return 0.5 * (k.StartT() + k.EndT()); };
    struct Case {
        const char* what;
        bool closedU, closedV;
        Edit edit;
    };
    const Case cases[] = {
        {"knots normalized", false, false,
         [](Sur& s) {
             s.KnotUM().ScaleParamRange(2, 7, false);
             s.KnotVM().ScaleParamRange(-3, 1, false);
             s.NormalizeKnot();
         }},
        {"one direction normalized", false, false,
         [](Sur& s) {
             s.KnotVM().ScaleParamRange(-3, 1, false);
             s.NormalizeKnot(EdgTopo{0, 0, 1});
         }},
        {"closed u shifted", true, false, [](Sur& s) { s.ShiftClosedU(2); }},
        {"closed v shifted", false, true, [](Sur& s) { s.ShiftClosedV(1); }},
        {"moved onto a foot", false, false,
         [&](Sur& s) {
             SurFoot<double> foot;
             foot.uv = Vec2<double>(mid(s.knotU), mid(s.knotV));
             ASSERT_TRUE(s.CalcPnt(foot.pnt, foot.uv.x, foot.uv.y));
             foot.pnt = foot.pnt + V(0.2, -0.1, 1.5);
             GridSurface<double>& g = s;
             EXPECT_GE(g.ReposFP(foot), 0.0);
         }},
        {"control points moved to targets", false, false,
         [](Sur& s) {
             DynamicArray<ReposSurfN<double>> recs;
             for (int k = 1; k < 3; ++k) {
                 ReposSurfN<double> r;
                 V at;
                 ASSERT_TRUE(s.CalcPnt(at, s.isoU[k], s.isoV[k]));
                 ASSERT_TRUE(r.Alloc(at + V(0.3, 0.2, 1.0), s, GPU{k, k}));
                 recs.Add(r, 2);
             }
             GridSurface<double>& g = s;
             EXPECT_GE(g.ReposIsoPnt(recs, 1e-9), 0.0);
         }},
        {"knots inserted", false, false,
         [&](Sur& s) {
             KnotInsert<double> ins;
             ins.Add(mid(s.knotU), 1);
             ASSERT_TRUE(s.InsertKnotU(ins));
         }},
        {"refined", false, false,
         [&](Sur& s) {
             BKnot<double> t(s.knotV);
             int i = t.p + 1;
             while (i < t.Count() && t[i] <= mid(s.knotV))
                 ++i;
             t.Insert(i, mid(s.knotV), 1);
             s.RefineV(t);
             ASSERT_EQ(s.knotV.Count(), t.Count());
         }},
        {"turned over", false, false, [](Sur& s) { s.FlipNorm(); }},
        {"a control point moved", false, false,
         [](Sur& s) {
             PntTopo p;
             p.u = 2;
             p.v = 1;
             Element<double>& e = s;
             PRef<double>& r = e.PM(p);
             static_cast<PntPw4<double>&>(r).pw += Vec4<double>(0, 0, 2, 0);
         }},
        {"copied from another", false, false,
         [](Sur& s) {
             std::mt19937 h(99);
             Fixture other(h, true);
             s.Copy(*other.sur);
             s.NetM() = other.sur->net;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 g(31);
        Points<double> pts;
        Sur s(&pts);
        SetNet(s, pts, surftest::RandomNet(g, 3, 3, c.closedU, c.closedV, true));
        s.AllocIso(1);
        s.TreeDefer();
        const uint64_t rev = s.Revision();
        c.edit(s);
        EXPECT_NE(s.Revision(), rev);
        EXPECT_EQ(s.TreeBuilt(), nullptr);
        s.AllocIso(1);
        const Sur fresh(s);
        std::uniform_real_distribution<double> f01(0.02, 0.98);
        int found = 0;
        for (int k = 0; k < 50; ++k) {
            V t;
            ASSERT_TRUE(s.CalcPnt(t, s.knotU.StartT() + (s.knotU.EndT() - s.knotU.StartT()) * f01(g),
                                  s.knotV.StartT() + (s.knotV.EndT() - s.knotV.StartT()) * f01(g)));
            SurFoot<double> foot, other;
            Foot(foot, s, t, 1e-10, 0.1);
            Foot(other, fresh, t, 1e-10, 0.1);
            found += foot.dist <= 1e-8;
            EXPECT_EQ(foot.dist, other.dist) << k;
        }
        EXPECT_EQ(found, 50);
        EXPECT_NE(s.TreeBuilt(), nullptr);
    }
}

// The three seed orders give the same foot, to the bit: the scan of the
// cells (few cells), the tree nearest first (many cells) and every seed
// sorted first. Random nets of every degree pair (double inner knots now
// and then), weighted or not, a net folded along a line (targets above the
// fold lie equally far from both sides), one of many cells, tiny and huge
// scales, far from the origin; targets on cell corners, on the surface and
// its edges and corners, near, far, above the fold, each asked twice, with
// reaches that leave the nearest cell out.
TEST(SurfSecantFoot, ScannedAndTreeSeedsGiveThePlainSortedFoot) {
    std::mt19937 g(101);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    int scanned = 0, walked = 0;
    for (int pass = 0; pass < 72; ++pass) {
        const int p = 1 + pass % 3, q = 1 + (pass / 3) % 3;
        const bool big = pass % 12 == 11, fold = pass % 4 == 2;
        surftest::Net n;
        if (big) {
            n.ku = BKnot<double>(3, false, 40);
            n.kv = BKnot<double>(3, false, 36);
            n.rat.Alloc(40, 36);
            for (int u = 0; u < 40; ++u)
                for (int v = 0; v < 36; ++v) {
                    const double z = off(g);
                    n.rat[u][v].pw = Vec4<double>(u, v, std::sin(0.3 * u) + 0.2 * z, 1);
                    n.rat[u][v].pnt = u * 36 + v;
                }
        } else {
            n = surftest::RandomNet(g, p, q, false, false, pass % 2 == 1);
        }
        const int nu = n.rat.CountU();
        const double scale = pass % 5 == 3 ? 1e-6 : (pass % 5 == 4 ? 1e6 : 1.0);
        const double shift = pass % 7 == 5 ? 1e5 * scale : 0.0;
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < n.rat.CountV(); ++v) {
                Vec4<double>& pw = n.rat[u][v].pw;
                const double w = pw.w;
                V c = pw.Xyz() / w;
                if (fold)  // a ridge along the middle row
                    c = V(c.x, c.y, std::abs(u - 0.5 * (nu - 1)));
                c = c * scale + V(shift, shift, -shift);
                pw = Vec4<double>(c * w, w);
            }
        Points<double> pts;
        Sur sur(&pts);
        SetNet(sur, pts, n);
        const GSurTree<double>& tree = sur.TreeDefer();
        ASSERT_GT(tree.Count(), 0);
        scanned += tree.Count() <= 4096;
        const BKnot<double>&ku = sur.knotU, &kv = sur.knotV;
        for (int k = 0; k < 30; ++k) {
            const auto [cellAt, a, b, o] = DrawCell(g, tree);
            const IterQuad<double>& cell = *cellAt;
            V t = cell.cornPnt[k % 4];
            const double eu = k % 2 ? ku.EndT() : ku.StartT(), ev = k % 3 ? kv.EndT() : kv.StartT();
            switch (k % 7) {
                case 1:  // on an edge
                    sur.CalcPnt(t, eu, kv.StartT() + b * (kv.EndT() - kv.StartT()));
                    break;
                case 2:  // on a corner
                    sur.CalcPnt(t, eu, ev);
                    break;
                case 3:
                    t = t + o * (0.1 * scale);
                    break;
                case 4:  // far away
                    t = t + o * (20 * scale);
                    break;
                case 5:  // above the middle of the domain: the ridge when folded
                    sur.CalcPnt(t, 0.5 * (ku.StartT() + ku.EndT()),
                                kv.StartT() + a * (kv.EndT() - kv.StartT()));
                    t = t + V(0, 0, (0.5 + a) * scale);
                    break;
                case 6:
                    sur.CalcPnt(t, ku.StartT() + a * (ku.EndT() - ku.StartT()),
                                kv.StartT() + b * (kv.EndT() - kv.StartT()));
                    break;
                default:
                    break;
            }
            const double lows[] = {0, 1e-10 * scale, 0.05 * scale};
            const double highs[] = {1e-3 * scale, 0.3 * scale, 1e3 * scale};
            const Range<double> range(lows[k % 3], highs[(k / 3) % 3]);
            for (int again = 0; again < 2; ++again) {
                SurFoot<double> fast, byTree, plain;
                const SecantSurfPos<double> target(t);
                const bool okFast = IterateSecantSurfPnt<double, V>(fast, sur, target, range, nullptr);
                const bool okTree = IterateSecantSurfPntTree<double>(byTree, sur, target, range);
                const bool okPlain = IterateSecantSurfPntSorted<double>(plain, sur, target, range);
                const std::string what = "pass " + std::to_string(pass) + " target " + std::to_string(k);
                ASSERT_EQ(okFast, okPlain) << what;
                ASSERT_EQ(okTree, okPlain) << what;
                ASSERT_EQ(fast.IsEmpty(), plain.IsEmpty()) << what;
                ASSERT_EQ(byTree.IsEmpty(), plain.IsEmpty()) << what;
                if (plain.IsEmpty())
                    continue;
                walked += again == 0;
                for (const SurFoot<double>* f : {&fast, &byTree}) {
                    EXPECT_EQ(std::memcmp(&f->uv, &plain.uv, sizeof plain.uv), 0) << what;
                    EXPECT_EQ(std::memcmp(&f->pnt, &plain.pnt, sizeof plain.pnt), 0) << what;
                    EXPECT_EQ(std::memcmp(&f->dist, &plain.dist, sizeof plain.dist), 0) << what;
                }
            }
        }
    }
    EXPECT_GT(scanned, 60);
    EXPECT_GT(walked, 1000);
}

}  // namespace

}  // namespace SurfSecantFootTest
