// Queries of the NURBS surface element: picks, points and normals on edges,
// perpendiculars out of the surface, normals at the control points,
// opposite-edge picks, frames, flatness and equality under quarter turns.
// Random nets check that the element answers as its surface does.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "view/GSurPick.h"

namespace NSurfQueryTest {

namespace {

using namespace nsurftest;
using GPick = GSurPick<double>;
using EPick = ESurPick<double>;
constexpr double kUnset = EPick::kUnsetT;

void ExpectNear(const V& a, const V& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class NSurfQueryTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{20261217};
};

// A table of picks: what each evaluation and point query answers.
TEST_F(NSurfQueryTest, PicksTable) {
    std::unique_ptr<NSurf> e(MakeRandom(pts, gen, 2, 3, 4, 5));
    const Sur& s = *e->surf;
    const double u = 0.3 * s.knotU.EndT(), v = 0.6 * s.knotV.EndT();
    V onSur;
    ASSERT_TRUE(s.CalcPnt(onSur, u, v));
    V onEdg;
    (*e)[0][1]->CalcPnt(onEdg, 0.4);
    struct Row {
        const char* name;
        std::unique_ptr<GeomPick<double>> pick;
        bool pnt;
        V at;
        int index;
        double weight;
    };
    std::vector<Row> rows;
    rows.push_back({"grid control point", std::make_unique<GPick>(0, 2, 3, -1, -1, kUnset, kUnset), false,
                    V(), s.net[2][3].pnt, s.net[2][3].Weight()});
    rows.push_back({"grid foot", std::make_unique<GPick>(0, -1, -1, -1, -1, u, v), true, onSur, -1, -1.0});
    rows.push_back(
        {"grid foot, u unset", std::make_unique<GPick>(0, -1, -1, -1, -1, kUnset, v), false, V(), -1, -1.0});
    rows.push_back({"grid place outside the net", std::make_unique<GPick>(0, 4, 0, -1, -1, kUnset, kUnset),
                    false, V(), -1, -1.0});
    rows.push_back({"grid place below the net", std::make_unique<GPick>(0, -1, 2, -1, -1, kUnset, kUnset),
                    false, V(), -1, -1.0});
    rows.push_back({"edge point and parameter", std::make_unique<EPick>(0, 0, 1, 2, 0.4), true, onEdg,
                    s.net[3][2].pnt, s.net[3][2].Weight()});
    rows.push_back(
        {"edge point past the edge", std::make_unique<EPick>(0, 0, 1, 5, kUnset), false, V(), -1, -1.0});
    rows.push_back({"edge past the loop", std::make_unique<EPick>(0, 0, 4, 0, 0.4), false, V(), -1, -1.0});
    rows.push_back({"no edge", std::make_unique<EPick>(0, 0, -1, 0, 0.4), false, V(), -1, -1.0});
    for (const Row& r : rows) {
        V p(9, 9, 9);
        EXPECT_EQ(e->CalcPnt(p, *r.pick), r.pnt) << r.name;
        if (r.pnt)
            ExpectNear(p, r.at, 1e-9);
        BRay3<double> ray;
        EXPECT_EQ(e->CalcPntNorm(ray, *r.pick), r.pnt) << r.name;
        if (r.pnt) {
            ExpectNear(ray.o, r.at, 1e-9);
            EXPECT_NEAR(ray.d.Length(), 1.0, 1e-9) << r.name;
        }
        EXPECT_EQ(e->PickPnt(*r.pick), r.index) << r.name;
        EXPECT_EQ(e->PickPntWght(*r.pick), r.weight) << r.name;
    }
}

// On random nets, open and closed: an edge point, its normal and the
// perpendicular out agree with the surface at the edge's surface parameters;
// the perpendicular is a unit vector across both.
TEST_F(NSurfQueryTest, EdgeQueriesAgreeWithTheSurface) {
    for (int round = 0; round < 30; ++round) {
        const bool cu = round % 3 == 0;
        const int p = 1 + int(gen() % 3), q = 1 + int(gen() % 3);
        std::unique_ptr<NSurf> e(
            MakeRandom(pts, gen, p, q, p + 2 + int(gen() % 2), q + 1 + int(gen() % 3), cu));
        const Sur& s = *e->surf;
        for (int edge = 0; edge < 4; ++edge) {
            const Range<double> r = s.CalcEdgRangeT(EdgTopo{-1, 0, edge});
            const double t =
                r.low + (r.high - r.low) * std::uniform_real_distribution<double>(0.05, 0.95)(gen);
            const IhEdgT at{0, edge, t};
            V x, n, want;
            ASSERT_TRUE(e->CalcEdgPnt(x, at));
            ASSERT_TRUE(s.CalcPnt(want, s.CalcEdgT_tU(edge, t), s.CalcEdgT_tV(edge, t)));
            const auto* seg = (*e)[0][edge];
            if (!s.IsEdgOuter(edge))
                continue;  // a seam's curve is a control row, not on the surface
            if (seg->Count() > 2) {
                ExpectNear(x, want, 1e-8);
            } else {
                // A two-point edge is a plain line: the same line as the
                // weighted boundary, its parameter running evenly.
                V a, b;
                seg->CalcCp(a, 0);
                seg->CalcCp(b, 1);
                EXPECT_NEAR(want.DistLine(a, b), 0.0, 1e-9);
                EXPECT_NEAR(x.DistLine(a, b), 0.0, 1e-9);
            }
            BRay3<double> sn;
            const bool hasNorm = s.CalcRayNorm(sn, s.CalcEdgT_tU(edge, t), s.CalcEdgT_tV(edge, t));
            EXPECT_EQ(e->CalcEdgNorm(n, at), hasNorm);
            if (!hasNorm)
                continue;
            ExpectNear(n, sn.d, 1e-12);
            BRay3<double> tan, out;
            ASSERT_TRUE(e->CalcEdgTan(tan, at));
            ASSERT_TRUE(e->CalcEdgPerpOut(out, e_CwAcw_Cw, at));
            ExpectNear(out.o, x, 1e-8);
            if (out.d.IsZero())
                continue;
            EXPECT_NEAR(out.d.Length(), 1.0, 1e-9);
            EXPECT_NEAR(out.d.Dot(n), 0.0, 1e-9);
            EXPECT_NEAR(out.d.Dot(tan.d), 0.0, 1e-9);
        }
        V x;
        EXPECT_FALSE(e->CalcEdgNorm(x, IhEdgT{0, 4, 0.5}));
        EXPECT_FALSE(e->CalcEdgNorm(x, IhEdgT{1, 0, 0.5}));
    }
}

// On a flat square the perpendicular of every edge points away from the
// middle, for either orientation word.
TEST_F(NSurfQueryTest, PerpendicularPointsOutOfTheSurface) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 2, 3, 3));
    const V mid(1, 1, 0);
    for (int edge = 0; edge < 4; ++edge)
        for (e_CwAcw o : {e_CwAcw_Cw, e_CwAcw_Acw}) {
            BRay3<double> out;
            ASSERT_TRUE(e->CalcEdgPerpOut(out, o, IhEdgT{0, edge, 0.5}));
            EXPECT_GT(out.d.Dot(out.o - mid), 0.9) << edge;
            EXPECT_NEAR(out.d.z, 0.0, 1e-12);
        }
}

// One record per distinct control point, in the list of its point, at the
// point of the surface at its basis peak; the corner (0, 0) lies on edge 0
// at its start, inner points on no edge. Point indices the list does not
// reach get nothing.
TEST_F(NSurfQueryTest, IsoPntNormRecordsPerControlPoint) {
    for (int round = 0; round < 10; ++round) {
        Points<double> table;
        const bool cu = round % 2 == 1;
        std::unique_ptr<NSurf> e(MakeRandom(table, gen, 2, 2, 4, 4, cu));
        const Sur& s = *e->surf;
        Surf::IsoPntNorms recs;
        recs.ReAllocNull(table.Count() - 1);  // the last point is not reached
        e->CalcIsoPntNorm(recs, 6);
        DynamicArray<IdxItem<double>> tu, tv;
        s.knotU.LegacyIsoIdxT(tu, cu, true);
        s.knotV.LegacyIsoIdxT(tv, false, true);
        int total = 0;
        for (int k = 0; k < recs.Count(); ++k)
            total += recs[k] ? recs[k]->Count() : 0;
        EXPECT_EQ(total, tu.Count() * tv.Count() - 1);
        for (int a = 0; a < tu.Count(); ++a)
            for (int b = 0; b < tv.Count(); ++b) {
                const int k = s.net[tu[a].i][tv[b].i].pnt;
                if (k >= recs.Count())
                    continue;
                ASSERT_TRUE(recs[k]);
                ASSERT_EQ(recs[k]->Count(), 1);
                const auto& r = *(*recs[k])[0];
                EXPECT_EQ(r.first.elem, 6);
                EXPECT_EQ(r.first.loop, 0);
                V want;
                s.CalcPnt(want, tu[a].t, tv[b].t);
                ExpectNear(r.second.o, want, 1e-9);
                if (!cu && a == 0 && b == 0) {
                    EXPECT_EQ(r.first, (SIEP{6, 0, 0, 0}));
                }
                if (a > 0 && b > 0 && a + 1 < tu.Count() && b + 1 < tv.Count()) {
                    EXPECT_EQ(r.first.edge, -1);
                }
            }
    }
}

TEST_F(NSurfQueryTest, OppositeEdgePick) {
    std::unique_ptr<NSurf> e(MakePlane(pts, 2, 1, 4, 3));
    const Sur& s = *e->surf;
    EPick out(9, 9, 9, 9, 9);
    ASSERT_TRUE(e->CalculateOppositeEdgPick(out, EPick(5, 0, 3, 1, 0.25)));
    EXPECT_EQ(out.ItemIdx, 5);
    EXPECT_EQ(out.IhIdx, 0);
    EXPECT_EQ(out.EdgIdx, 1);
    EXPECT_EQ(out.EdgPntIdx, -1);
    EXPECT_DOUBLE_EQ(out.EdgParam, s.knotV.StartT() + s.knotV.EndT() - 0.25);
    // The same surface point from both edges.
    V a, b;
    e->CalcEdgPnt(a, IhEdgT{0, 3, 0.25});
    e->CalcEdgPnt(b, IhEdgT{0, 1, out.EdgParam});
    EXPECT_NEAR(a.y, b.y, 1e-12);

    EPick keep(9, 9, 9, 9, 9);
    EXPECT_FALSE(e->CalculateOppositeEdgPick(keep, EPick(5, 0, 3, 1, kUnset)));  // no parameter
    EXPECT_FALSE(e->CalculateOppositeEdgPick(keep, EPick(5, 0, 6, 1, 0.5)));     // no such edge
    EXPECT_EQ(keep.EdgIdx, 9);

    // Edge 1 of a surface closed in U is a seam.
    std::unique_ptr<NSurf> ring(MakeRandom(pts, gen, 2, 1, 4, 2, true, false));
    EXPECT_FALSE(ring->CalculateOppositeEdgPick(out, EPick(0, 0, 3, 0, 0.5)));
    EXPECT_TRUE(ring->CalculateOppositeEdgPick(out, EPick(0, 0, 0, 0, 0.5)));
}

TEST_F(NSurfQueryTest, FrameAtTheStartCorner) {
    std::unique_ptr<NSurf> e(MakeRandom(pts, gen, 3, 2, 5, 4));
    CSys<double> cs, want;
    ASSERT_TRUE(e->CalcCSys(cs));
    ASSERT_TRUE(e->surf->CalcPntCSys(want, e->surf->knotU.StartT(), e->surf->knotV.StartT()));
    ExpectNear(cs.O, want.O, 0);
    ExpectNear(cs.K, want.K, 0);
    NSurf empty(pts);
    EXPECT_FALSE(empty.CalcCSys(cs));
    Vec3<double> c(4, 4, 4);
    empty._CalcCenter(c);
}

TEST_F(NSurfQueryTest, Flatness) {
    std::unique_ptr<NSurf> flat(MakePlane(pts, 2, 3, 4, 5));
    EXPECT_TRUE(flat->IsFlat(0));
    // A tilted plane is flat too; one raised control point is not.
    std::unique_ptr<NSurf> tilt(
        Make(pts, 2, 2, 3, 4, [](int u, int v) { return V(u, v, 0.5 * u - 0.25 * v); }));
    EXPECT_TRUE(tilt->IsFlat(1e-12));
    Sur& s = *tilt->surf;
    pts.PosM(s.net[1][2].pnt).z += 0.1;  // the stored position counts, not the net's
    EXPECT_FALSE(tilt->IsFlat(0.01));
    EXPECT_TRUE(tilt->IsFlat(0.2));
    // Without a frame (no knots) there is no plane to leave: flat.
    NSurf empty(pts);
    EXPECT_TRUE(empty.IsFlat(0));
}

// Quarter turns of the grid on the same points are the same element; a
// mirror image or another point is not.
TEST_F(NSurfQueryTest, EqualityUnderQuarterTurns) {
    for (int round = 0; round < 10; ++round) {
        const int nu = 2 + int(gen() % 3), nv = 2 + int(gen() % 3);
        std::unique_ptr<NSurf> a(MakeRandom(pts, gen, 1, 1, nu, nv));
        const Sur& s = *a->surf;
        auto turned = [&](int turns) {
            NSurf* b = a->Clone(pts);
            for (int k = 0; k < turns; ++k) {
                Sur& t = *b->surf;
                const int mu = t.CountU(), mv = t.CountV();
                ObjectGrid<PntPw4<double>> g;
                g.Alloc(mv, mu);
                for (int x = 0; x < mv; ++x)
                    for (int y = 0; y < mu; ++y)
                        g[x][y] = t.net[y][mv - 1 - x];
                t.NetM() = g;
            }
            return std::unique_ptr<NSurf>(b);
        };
        for (int turns = 0; turns < 4; ++turns)
            EXPECT_TRUE(a->IsEqual(*turned(turns))) << turns;
        std::unique_ptr<NSurf> mirror(a->Clone(pts));
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                mirror->surf->NetM()[u][v] = s.net[u][nv - 1 - v];
        EXPECT_FALSE(a->IsEqual(*mirror));
        std::unique_ptr<NSurf> moved(a->Clone(pts));
        moved->surf->NetM()[nu - 1][nv - 1].pnt = 12345;
        EXPECT_FALSE(a->IsEqual(*moved));
        NSurf empty(pts);
        EXPECT_FALSE(a->IsEqual(empty));
        EXPECT_FALSE(empty.IsEqual(*a));
    }
}

}  // namespace

}  // namespace NSurfQueryTest
