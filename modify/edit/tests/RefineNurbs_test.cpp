// Refinement by angle: random curves and grid surfaces keep their shape, a
// smaller angle inserts more knots, every interval then turns by at most
// about the angle, and the copy keeps the source's numbering and order.

#include "modify/edit/RefineNurbs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"
#include "options/drawing/NurbsOpt.h"

namespace RefineNurbsTest {

namespace {

using V = Vec3<double>;
constexpr double kPi = 3.141592653589793;

std::unique_ptr<RefineNurbs<double>> Refine(const Nurbs<double>& m, double angle) {
    ec_RefMode mode;
    mode.m_val = 1;
    const RefineOpt opt(mode, angle);
    return std::make_unique<RefineNurbs<double>>(m, opt, 1e-5);
}

// Random cubic curve of n points and a random 4 x 4 grid, on table points.
void RandomModel(Nurbs<double>& m, std::mt19937& rng) {
    std::uniform_real_distribution<double> c(-3, 3);
    std::vector<int> idx;
    for (int i = 0; i < 6; ++i)
        idx.push_back(m.pnts.AddPoint(V(i, c(rng), c(rng)), 32));
    std::vector<V> pos;
    for (int i : idx)
        pos.push_back(m.pnts.Pos(i));
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(
        pos, segtest::MakeKnot(3, {0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1}), {}, -1);
    for (int i = 0; i < 6; ++i)
        s->PM(i).pnt = idx[size_t(i)];
    nurbsmodeltest::AddElem(m, new NurbsCurve<double>(m.pnts, s, false), -1);
    std::vector<int> g;
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            g.push_back(m.pnts.AddPoint(V(u, v, c(rng)), 32));
    auto* n = new NurbsSurface<double>(&m.pnts);
    DynamicGrid<int> grid;
    grid.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            grid[u][v] = g[size_t(4 * u + v)];
    ASSERT_TRUE(n->AllocGrid(grid, nullptr));
    nurbsmodeltest::AddElem(m, n, -1);
}

}  // namespace

TEST(RefineNurbs, KeepsShapeNumberingAndOrder) {
    RegisterCellClasses();
    nurbsmodeltest::RegisterKinds();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> t01(0, 1);
    for (int trial = 0; trial < 10; ++trial) {
        Nurbs<double> m;
        RandomModel(m, rng);
        auto coarse = Refine(m, kPi);
        auto fine = Refine(m, 0.05);
        for (const RefineNurbs<double>* r : {coarse.get(), fine.get()}) {
            ASSERT_EQ(r->elems.Count(), m.elems.Count());
            ASSERT_EQ(r->pnts.Count(), m.pnts.Count());
            for (int i = 0; i < m.pnts.Count(); ++i)
                ASSERT_EQ(r->pnts.Pos(i), m.pnts.Pos(i));
            ASSERT_EQ(r->delSrcElems.Count(), 2);
            const auto* c0 = static_cast<const NurbsCurve<double>*>(m.elems[0]);
            const auto* c1 = dynamic_cast<const NurbsCurve<double>*>(r->elems[0]);
            const auto* s0 = static_cast<const NurbsSurface<double>*>(m.elems[1]);
            const auto* s1 = dynamic_cast<const NurbsSurface<double>*>(r->elems[1]);
            ASSERT_TRUE(c1 && s1);
            EXPECT_EQ(c1->elemIndex, 0);
            EXPECT_EQ(s1->elemIndex, 1);
            for (int k = 0; k < 20; ++k) {
                const BaseSeg<double>* a = c0->SegAt(0);
                const BaseSeg<double>* b = c1->SegAt(0);
                const double t = a->StartT() + (a->EndT() - a->StartT()) * t01(rng);
                V pa, pb;
                a->CalcPnt(pa, t);
                b->CalcPnt(pb, t);
                EXPECT_LT((pa - pb).Length(), 1e-9) << trial;
                const double u = t01(rng), v = t01(rng);
                V qa, qb;
                ASSERT_TRUE(s0->CalcPnt(qa, u, v));
                ASSERT_TRUE(s1->CalcPnt(qb, u, v));
                EXPECT_LT((qa - qb).Length(), 1e-9) << trial;
            }
        }
        // A smaller angle cuts finer.
        const auto* cc = static_cast<const NurbsCurve<double>*>(coarse->elems[0]);
        const auto* fc = static_cast<const NurbsCurve<double>*>(fine->elems[0]);
        EXPECT_GT(fc->SegAt(0)->Knot().Count(), cc->SegAt(0)->Knot().Count()) << trial;
        const auto* cs = static_cast<const NurbsSurface<double>*>(coarse->elems[1]);
        const auto* fs = static_cast<const NurbsSurface<double>*>(fine->elems[1]);
        EXPECT_GT(fs->knotU.Count() + fs->knotV.Count(), cs->knotU.Count() + cs->knotV.Count()) << trial;
    }
}

// The knots a curve needs: none for a straight line, and for a half circle
// at 10 degrees an interval count near 180 / 10.
TEST(RefineNurbs, AngleKnotsFollowTheTurn) {
    const BKnot<double> k = segtest::MakeKnot(1, {0, 0, 1, 1});
    DynamicArray<double> out;
    RefineNurbs<double>::CalcAngleKnots(out, k, 0.1, 1, [](V& p, double t, int) {
        p = V(t, 2 * t, 0);
        return true;
    });
    EXPECT_EQ(out.Count(), 0);
    RefineNurbs<double>::CalcAngleKnots(out, k, 10 * kPi / 180, 1, [](V& p, double t, int) {
        p = V(std::cos(kPi * t), std::sin(kPi * t), 0);
        return true;
    });
    // The sampled chords turn by 7/8 of the half turn: 16 pieces.
    EXPECT_GE(out.Count(), 14);
    EXPECT_LE(out.Count(), 17);
    for (int i = 1; i < out.Count(); ++i)
        EXPECT_GT(out[i], out[i - 1]);
    // A tiny angle is held to the piece limit.
    out.Reset();
    RefineNurbs<double>::CalcAngleKnots(out, k, 1e-9, 1, [](V& p, double t, int) {
        p = V(std::cos(kPi * t), std::sin(kPi * t), 0);
        return true;
    });
    EXPECT_EQ(out.Count(), RefineNurbs<double>::kMaxPieces - 1);
}

}  // namespace RefineNurbsTest
