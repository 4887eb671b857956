// Grid-surface kinks, crops, splits and the tessellation grid: hand-made
// cases with known knots and counts, and random nets whose shape every
// clone must keep.

#include <limits>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/surface/grid/GridSurfaceClone.h"
#include "geometry/surface/grid/GridSurfaceKinks.h"
#include "geometry/surface/grid/GridSurfaceTess.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace GridCloneTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Grid = GridSurface<double>;
using K = BKnot<double>;

K MakeKnot(int p, std::vector<double> ts) {
    K k;
    k.p = p;
    k.ReAlloc(int(ts.size()));
    for (int i = 0; i < int(ts.size()); ++i)
        k[i] = ts[i];
    return k;
}

// A plain net of nu x nv over the given knots, point index u * nv + v.
void MakeNet(Sur& s, const K& ku, const K& kv) {
    const int nu = ku.Count() - ku.p - 1, nv = kv.Count() - kv.p - 1;
    s.KnotUM() = ku;
    s.KnotVM() = kv;
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            s.NetM()[u][v].pw = Vec4<double>(u, v, 0.3 * ((u * 7 + v * 3) % 5), 1.0);
            s.NetM()[u][v].pnt = u * nv + v;
        }
    s.RefreshBox();
}

K Bez3() {
    return MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});
}

// Both surfaces agree on a 9 x 9 grid over the rectangle [u0, u1] x [v0, v1].
void ExpectSameShape(const Grid& a, const Grid& b, double u0, double u1, double v0, double v1,
                     const char* what) {
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = u0 + (u1 - u0) * i / 8.0, v = v0 + (v1 - v0) * j / 8.0;
            V pa, pb;
            ASSERT_TRUE(a.CalcPnt(pa, u, v)) << what;
            ASSERT_TRUE(b.CalcPnt(pb, u, v)) << what << " at " << u << ", " << v;
            ASSERT_NEAR((pa - pb).Length(), 0.0, 1e-9) << what << " at " << u << ", " << v;
        }
}
void ExpectSameShape(const Grid& a, const Grid& b, const char* what) {
    ExpectSameShape(a, b, a.knotU.StartT(), a.knotU.EndT(), a.knotV.StartT(), a.knotV.EndT(), what);
}

using surftest::Cases;
using surftest::Lerp;
using surftest::NetCase;

class GridCloneTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{125};

    void Random(Sur& s, const NetCase& c) {
        surftest::MakeSurface(s, gen, c);
        s.RefreshBox();
    }
};

TEST(GridKinks, RunsAndStarts) {
    struct Case {
        std::vector<double> ts;
        int p;
        std::vector<int> starts;
        int first;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, 3, {0, 4}, 0},
        {{0, 0, 0, 0, .5, .5, .5, .5, 1, 1, 1, 1}, 3, {0, 4, 8}, 0},
        // A run of p + 2 counts once; its extra copy starts no kink.
        {{0, 0, 0, 0, .5, .5, .5, .5, .5, 1, 1, 1, 1}, 3, {0, 4, 9}, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, {}, -1},
        {{-2, -1, 0, 1, 1, 1, 2, 3, 4}, 2, {3}, 3},
    };
    for (const Case& c : cases) {
        const K k = MakeKnot(c.p, c.ts);
        DynamicArray<int> st;
        CalcKinkStarts(st, k);
        ASSERT_EQ(st.Count(), int(c.starts.size()));
        for (int i = 0; i < st.Count(); ++i)
            EXPECT_EQ(st[i], c.starts[i]);
        EXPECT_EQ(FindFirstKink(k), c.first);
    }
    int s = 0, n = 0;
    const K k = MakeKnot(2, {0, 0, 0, .5, .5, 1, 1, 1});
    EXPECT_TRUE(FindKnotRun(k, 0.5, s, n));
    EXPECT_EQ(s, 3);
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(FindKnotRun(k, 0.25, s, n));
    EXPECT_FALSE(FindKnotRun(k, 2.0, s, n));
}

TEST_F(GridCloneTest, InsertKinksAtHalfOfBezierAddsFourKnotsAndRows) {
    for (int dir = 0; dir < 2; ++dir) {
        Sur s(&pts);
        MakeNet(s, Bez3(), Bez3());
        DynamicArray<double> t;
        t.Add(0.5, 2);
        std::unique_ptr<Grid> c(
            CloneInsertKinks<double>(s, dir == 0 ? &t : nullptr, dir == 1 ? &t : nullptr));
        ASSERT_TRUE(c);
        const K want = MakeKnot(3, {0, 0, 0, 0, .5, .5, .5, .5, 1, 1, 1, 1});
        EXPECT_TRUE((dir == 0 ? c->knotU : c->knotV).IsEqualKnot(want));
        EXPECT_TRUE((dir == 0 ? c->knotV : c->knotU).IsEqualKnot(Bez3()));
        EXPECT_EQ(c->CountU(), dir == 0 ? 8 : 4);
        EXPECT_EQ(c->CountV(), dir == 1 ? 8 : 4);
        EXPECT_EQ(s.CountU(), 4);
        ExpectSameShape(s, *c, "kinks at 0.5");
    }
}

TEST_F(GridCloneTest, InsertKinksKeepsShapeOnRandomNets) {
    for (const NetCase& c : Cases()) {
        Sur s(&pts);
        Random(s, c);
        const Sur before(s);
        DynamicArray<double> tu, tv;
        tu.Add(Lerp(s.knotU, 0.41), 2);
        tv.Add(Lerp(s.knotV, 0.67), 2);
        std::unique_ptr<Grid> k(CloneInsertKinks<double>(s, &tu, &tv));
        ASSERT_TRUE(k);
        EXPECT_TRUE(s.IsEqual(before));
        // Every given parameter is now a kink.
        int st = 0, n = 0;
        ASSERT_TRUE(FindKnotRun(k->knotU, tu[0], st, n));
        EXPECT_GE(n, c.p + 1);
        ASSERT_TRUE(FindKnotRun(k->knotV, tv[0], st, n));
        EXPECT_GE(n, c.q + 1);
        if (!c.cu && !c.cv)
            ExpectSameShape(s, *k, "random kinks");
        else  // the closed direction now starts at its kink
            EXPECT_EQ(FindFirstKink(c.cu ? k->knotU : k->knotV), 0);
    }
}

// Parameters off the domain or at a clamped end add nothing; ranges off the
// domain give no crop.
TEST_F(GridCloneTest, OffDomainParametersAreHarmless) {
    Sur s(&pts);
    MakeNet(s, Bez3(), Bez3());
    DynamicArray<double> t;
    for (double x : {-1.0, 0.0, 1.0, 5.0})
        t.Add(x, 4);
    std::unique_ptr<Grid> k(CloneInsertKinks<double>(s, &t, &t));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->CountU(), 4);
    EXPECT_EQ(k->CountV(), 4);
    ExpectSameShape(s, *k, "off-domain kinks");
    for (const Range<double>& r : {Range<double>(-1, 0.5), Range<double>(0.5, 3), Range<double>(2, 3)})
        EXPECT_EQ(CloneCrop<double>(s, &r, nullptr), nullptr) << r.low << " " << r.high;
}

// The iso curves combine the lines across at t; a copy kinked at t has the
// same curve as its control line there, so both ways agree.
TEST_F(GridCloneTest, KinkedControlLineIsTheIsoCurve) {
    for (const NetCase& nc : Cases()) {
        if (nc.cu || nc.cv)
            continue;
        Sur r(&pts);
        Random(r, nc);
        r.AllocIso(1);
        Container<BaseSeg<double>> isos;
        r.CalcIsoSegU(isos);
        ASSERT_EQ(isos.Count(), r.isoV.Count());
        for (int i = 0; i < isos.Count(); ++i) {
            DynamicArray<double> tv;
            tv.Add(r.isoV[i], 2);
            std::unique_ptr<Grid> k(CloneInsertKinks<double>(r, nullptr, &tv));
            ASSERT_TRUE(k);
            int st = 0, n = 0;
            ASSERT_TRUE(FindKnotRun(k->knotV, tv[0], st, n));
            const int col = st == 0 ? 0 : st - 1;
            ASSERT_EQ(isos[i]->Count(), k->CountU());
            for (int u = 0; u < k->CountU(); ++u) {
                V a, b;
                isos[i]->PC(u).CalcCp(a);
                k->Cp(b, GPU{u, col});
                EXPECT_NEAR((a - b).Length(), 0.0, 1e-9) << i << " " << u;
            }
        }
    }
}

TEST_F(GridCloneTest, CropCutsToRangeAndKeepsShape) {
    Sur s(&pts);
    MakeNet(s, Bez3(), Bez3());
    const Range<double> ru(0.25, 0.75);
    std::unique_ptr<Grid> c(CloneCrop<double>(s, &ru, nullptr));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->knotU.IsEqualKnot(MakeKnot(3, {.25, .25, .25, .25, .75, .75, .75, .75})));
    EXPECT_TRUE(c->knotV.IsEqualKnot(Bez3()));
    EXPECT_EQ(c->CountU(), 4);
    EXPECT_EQ(c->CountV(), 4);
    ExpectSameShape(s, *c, 0.25, 0.75, 0, 1, "crop");
    // Random open nets, both directions cropped.
    for (const NetCase& nc : Cases()) {
        if (nc.cu || nc.cv)
            continue;
        Sur r(&pts);
        Random(r, nc);
        const Range<double> a(Lerp(r.knotU, 0.2), Lerp(r.knotU, 0.7)),
            b(Lerp(r.knotV, 0.35), Lerp(r.knotV, 0.9));
        std::unique_ptr<Grid> rc(CloneCrop<double>(r, &a, &b));
        ASSERT_TRUE(rc);
        EXPECT_EQ(rc->knotU.StartT(), a.low);
        EXPECT_EQ(rc->knotU.EndT(), a.high);
        EXPECT_EQ(rc->knotV.StartT(), b.low);
        EXPECT_EQ(rc->knotV.EndT(), b.high);
        EXPECT_TRUE(rc->IsKnotCountValid());
        ExpectSameShape(r, *rc, a.low, a.high, b.low, b.high, "random crop");
    }
}

// A closed direction is opened at the first crop end and then cut to the
// range: the crop keeps the shape there.
TEST_F(GridCloneTest, CropOfClosedDirectionKeepsShape) {
    for (const NetCase& nc : Cases()) {
        if (!nc.cu && !nc.cv)
            continue;
        Sur r(&pts);
        Random(r, nc);
        const Range<double> a(Lerp(r.knotU, 0.15), Lerp(r.knotU, 0.6)),
            b(Lerp(r.knotV, 0.3), Lerp(r.knotV, 0.95));
        std::unique_ptr<Grid> rc(CloneCrop<double>(r, &a, &b));
        ASSERT_TRUE(rc) << nc.p << nc.q << nc.cu << nc.cv;
        EXPECT_FALSE(rc->IsClosedU());
        EXPECT_FALSE(rc->IsClosedV());
        EXPECT_TRUE(rc->IsKnotCountValid());
        ExpectSameShape(r, *rc, a.low, a.high, b.low, b.high, "closed crop");
    }
}

TEST_F(GridCloneTest, CropKinksDropsSurplusLowCopiesAndRefusesNonKinks) {
    const K five = MakeKnot(3, {0, 0, 0, 0, .5, .5, .5, .5, .5, 1, 1, 1, 1});
    for (int dir = 0; dir < 2; ++dir) {
        Sur s(&pts);
        MakeNet(s, dir == 0 ? five : Bez3(), dir == 0 ? Bez3() : five);
        const Range<double> r(0.5, 1.0);
        std::unique_ptr<Grid> c(CloneCropKinks<double>(s, dir == 0 ? &r : nullptr, dir == 1 ? &r : nullptr));
        ASSERT_TRUE(c);
        const K& k = dir == 0 ? c->knotU : c->knotV;
        EXPECT_TRUE(k.IsEqualKnot(MakeKnot(3, {.5, .5, .5, .5, 1, 1, 1, 1})));
        EXPECT_EQ(dir == 0 ? c->CountU() : c->CountV(), 4);
        ExpectSameShape(s, *c, dir == 0 ? 0.5 : 0, 1, dir == 1 ? 0.5 : 0, 1, "crop at kinks");
    }
    // Ends that are no kinks (or no knots at all) give no surface.
    Sur s(&pts);
    MakeNet(s, MakeKnot(3, {0, 0, 0, 0, .5, 1, 1, 1, 1}), Bez3());
    for (const Range<double>& r : {Range<double>(0.5, 1), Range<double>(0.25, 1), Range<double>(0, 2)}) {
        EXPECT_EQ(CloneCropKinks<double>(s, &r, nullptr), nullptr) << r.low << " " << r.high;
        EXPECT_EQ(CloneCropKinks<double>(s, nullptr, &r), nullptr) << r.low << " " << r.high;
    }
    // An empty range keeps the direction whole.
    const Range<double> none(0.5, 0.5);
    std::unique_ptr<Grid> whole(CloneCropKinks<double>(s, &none, nullptr));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->knotU.IsEqualKnot(s.knotU));
    ExpectSameShape(s, *whole, "uncropped");
}

TEST_F(GridCloneTest, ExplodeSplitsAtKinks) {
    using Owners = ObjectGrid<SObject<Grid>>;
    {
        // A continuous net with a kink at 0.5 in U.
        Sur b(&pts);
        MakeNet(b, Bez3(), Bez3());
        DynamicArray<double> t;
        t.Add(0.5, 2);
        std::unique_ptr<Grid> k(CloneInsertKinks<double>(b, &t, nullptr));
        ASSERT_TRUE(k);
        const Grid& s = *k;
        Owners out;
        ASSERT_EQ(CloneExplodeKinks<double>(s, out), 2);
        ASSERT_EQ(out.nu, 2);
        ASSERT_EQ(out.nv, 1);
        for (int j = 0; j < 2; ++j) {
            const Grid* g = out[j][0].Get();
            ASSERT_TRUE(g);
            EXPECT_EQ(g->CountU(), 4);
            EXPECT_EQ(g->knotU.StartT(), 0.5 * j);
            ExpectSameShape(s, *g, 0.5 * j, 0.5 * j + 0.5, 0, 1, "piece");
        }
    }
    {
        Sur s(&pts);
        MakeNet(s, MakeKnot(2, {0, 0, 0, .3, .6, 1, 1, 1}), Bez3());
        Owners out;
        ASSERT_EQ(CloneExplodeKinks<double>(s, out), 1);
        ASSERT_TRUE(out[0][0].Get());
        EXPECT_TRUE(out[0][0].Get()->knotU.IsEqualKnot(s.knotU));
        ExpectSameShape(s, *out[0][0].Get(), "single piece");
    }
    {
        // Neither direction has two kinks: nothing is split and out stays.
        Sur s(&pts);
        MakeNet(s, K(2, true, 5), K(1, true, 4));
        Owners out;
        out.Alloc(1, 3);
        EXPECT_EQ(CloneExplodeKinks<double>(s, out), 0);
        EXPECT_EQ(out.nv, 3);
    }
    // Random open nets cut at kinks first: the pieces tile the surface.
    for (const NetCase& nc : Cases()) {
        if (nc.cu || nc.cv)
            continue;
        Sur r(&pts);
        Random(r, nc);
        DynamicArray<double> tu, tv;
        tu.Add(Lerp(r.knotU, 0.3), 2);
        tu.Add(Lerp(r.knotU, 0.8), 2);
        tv.Add(Lerp(r.knotV, 0.5), 2);
        std::unique_ptr<Grid> k(CloneInsertKinks<double>(r, &tu, &tv));
        ASSERT_TRUE(k);
        Owners out;
        ASSERT_EQ(CloneExplodeKinks<double>(*k, out), 6);
        for (int j = 0; j < 3; ++j)
            for (int l = 0; l < 2; ++l) {
                const Grid* g = out[j][l].Get();
                ASSERT_TRUE(g);
                ExpectSameShape(*g, r, "random piece");
            }
    }
}

TEST_F(GridCloneTest, FreezeGridOfBezierNet) {
    Sur s(&pts);
    MakeNet(s, Bez3(), Bez3());
    ObjectGrid<PntPos<double>> g;
    ASSERT_TRUE(CalcFreezeGrid<double>(s, g, 2));
    ASSERT_EQ(g.nu, 7);
    ASSERT_EQ(g.nv, 7);
    const int corner[4] = {0, 12, 15, 3};  // u * 4 + v of corners 0 to 3
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g.CornM(e_AcwCorn4(c)).pnt, corner[c]) << c;
        EXPECT_EQ(g.CornM(e_AcwCorn4(c)).state, 0) << c;
    }
    for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 7; ++k) {
            V p;
            ASSERT_TRUE(s.CalcPnt(p, j / 6.0, k / 6.0));
            EXPECT_NEAR((g[j][k].pos - p).Length(), 0.0, 1e-12);
            if ((j != 0 && j != 6) || (k != 0 && k != 6)) {
                EXPECT_EQ(g[j][k].pnt, -1);
            }
        }
}

// A closed direction's samples run once round: its n steps per distinct
// line, the closing interval included, without repeating the first row, and
// no corner takes a stored point.
TEST_F(GridCloneTest, FreezeGridOfClosedNetsRunsOnceRound) {
    for (const NetCase& nc : Cases()) {
        if (!nc.cu && !nc.cv)
            continue;
        Sur r(&pts);
        Random(r, nc);
        ObjectGrid<PntPos<double>> g;
        ASSERT_TRUE(CalcFreezeGrid<double>(r, g, 2));
        EXPECT_EQ(nc.cu ? g.nu : g.nv, (nc.cu ? r.TpCountU() : r.TpCountV()) * 2);
        EXPECT_EQ(nc.cu ? g.nv : g.nu, (nc.cu ? r.CountV() - 1 : r.CountU() - 1) * 2 + 1);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.CornM(e_AcwCorn4(c)).pnt, -1);
    }
}

// Fault: the display density was unbounded, and a huge one asked for its
// square in samples (or overflowed). The grid is held to a bound.
TEST_F(GridCloneTest, FreezeGridOfAHugeDensityStaysBounded) {
    Sur s(&pts);
    MakeNet(s, Bez3(), Bez3());
    for (int n : {1 << 12, 1 << 20, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(n);
        ObjectGrid<PntPos<double>> g;
        ASSERT_TRUE(CalcFreezeGrid<double>(s, g, n));
        EXPECT_GT(g.nu, 7);
        EXPECT_LE(int64_t(g.nu) * g.nv, int64_t(1) << 22);
        EXPECT_TRUE(g[g.nu / 2][g.nv / 3].CalcCp().IsFinite());
    }
}

TEST_F(GridCloneTest, FreezeGridPolesAndShortNets) {
    {
        // Edge 3 (u = 0) collapsed to point 99.
        Sur s(&pts);
        MakeNet(s, Bez3(), MakeKnot(2, {0, 0, 0, .5, 1, 1, 1}));
        for (int v = 0; v < s.CountV(); ++v) {
            s.NetM()[0][v].pnt = 99;
            s.NetM()[0][v].pw = Vec4<double>(0, 0, 0, 1);
        }
        ObjectGrid<PntPos<double>> g;
        ASSERT_TRUE(CalcFreezeGrid<double>(s, g, 3));
        EXPECT_EQ(g.nu, 10);
        EXPECT_EQ(g.nv, 10);
        for (int v = 0; v < g.nv; ++v) {
            EXPECT_EQ(g[0][v].pnt, 99);
            EXPECT_EQ(g[0][v].state, 0);
        }
        EXPECT_EQ(g[1][0].pnt, -1);
    }
    {
        // Two rows: one step per interval in U whatever n is.
        Sur s(&pts);
        MakeNet(s, MakeKnot(1, {0, 0, 1, 1}), Bez3());
        ObjectGrid<PntPos<double>> g;
        ASSERT_TRUE(CalcFreezeGrid<double>(s, g, 3));
        EXPECT_EQ(g.nu, 2);
        EXPECT_EQ(g.nv, 10);
    }
    {
        // No knots: nothing to sample.
        Sur s(&pts);
        ObjectGrid<PntPos<double>> g;
        g.Alloc(2, 2);
        EXPECT_FALSE(CalcFreezeGrid<double>(s, g, 2));
        EXPECT_EQ(g.nu, 0);
    }
}

}  // namespace

}  // namespace GridCloneTest
