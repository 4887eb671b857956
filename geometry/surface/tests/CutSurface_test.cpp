// Surface cuts: cuts at the domain ends are refused, the two edges of a
// direction share one list (mirrored for edges 2 and 3), exports give the
// parameter along the asked edge with cloned sources, and a unified cut owns
// its sources and drops its weak links when it goes.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/surface/CutSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/base/Points.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace CutSurfaceTest {

namespace {

using Sur = NurbsSurface<double>;
using UC = UniCut<double>;

void MakeSurface(Sur& s, std::mt19937& g, int p, int q, bool rational) {
    surftest::MakeSurface(s, g, {p, q, false, false, rational});
}

// A source that counts the live records of its kind.
struct CountSrc : CutSrcObj {
    static inline int live = 0;
    int id;
    explicit CountSrc(int i) : id(i) { ++live; }
    CountSrc(const CountSrc& o) : CutSrcObj(o), id(o.id) { ++live; }
    ~CountSrc() override { --live; }
    CutSrcObj* Clone() const override { return new CountSrc(*this); }
    bool IsEqual(const CutSrcObj& o) const override {
        const auto* c = dynamic_cast<const CountSrc*>(&o);
        return c != nullptr && c->id == id;
    }
};

class CutSurfaceTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{118};
    Sur s{&pts};
    void SetUp() override { MakeSurface(s, gen, 3, 3, false); }
};

TEST_F(CutSurfaceTest, DomainEndsAndNearCutsAreRefused) {
    struct Case {
        int edge;
        double at;  // 0..1 across the edge's knot range, or an offset from an end
        double off;
        bool kept;
    };
    const Case cases[] = {
        {0, 0.0, 0.0, false},   {0, 0.0, 2e-10, true}, {1, 1.0, 0.0, false},  {1, 1.0, -2e-10, true},
        {2, 0.0, 0.0, false},   {3, 1.0, 0.0, false},  {0, -0.5, 0.0, false}, {1, 1.5, 0.0, false},
        {2, 0.0, 5e-11, false}, {3, 0.3, 0.0, true},   {4, 0.5, 0.0, false},  {-1, 0.5, 0.0, false},
    };
    for (const Case& c : cases) {
        CutSurface<double> cs(s);
        const BKnot<double>& k = c.edge % 2 == 0 ? s.knotU : s.knotV;
        const double t = k.StartT() + c.at * (k.EndT() - k.StartT()) + c.off;
        EXPECT_EQ(cs.MoveEdgSegUCutUnique(new UC(t, new CountSrc(1)), c.edge, 1e-6), c.kept)
            << "edge " << c.edge << " at " << c.at << " off " << c.off;
        EXPECT_EQ(cs.uCuts.Count() + cs.vCuts.Count(), c.kept ? 1 : 0);
        EXPECT_EQ(CountSrc::live, c.kept ? 1 : 0);  // a refused cut is deleted with its source
    }
    EXPECT_EQ(CountSrc::live, 0);
    CutSurface<double> cs(s);
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(nullptr, 0, 1e-6));
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UC(std::numeric_limits<double>::quiet_NaN()), 0, 1e-6));
}

// The two edges of a direction are one place: a cut through edge 2 at t and
// one through edge 0 at the mirrored parameter meet; stored values are the
// edge-0 (edge-1) ones.
TEST_F(CutSurfaceTest, OppositeEdgesShareOneList) {
    for (int dir = 0; dir < 2; ++dir) {
        const BKnot<double>& k = dir == 0 ? s.knotU : s.knotV;
        const double lo = k.StartT(), hi = k.EndT(), t = lo + 0.3 * (hi - lo), m = hi - (t - lo);
        CutSurface<double> cs(s);
        ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(t), dir + 2, 1e-6));
        const Container<UC>& list = dir == 0 ? cs.uCuts : cs.vCuts;
        ASSERT_EQ(list.Count(), 1);
        EXPECT_NEAR(list[0]->t, m, 1e-14);
        EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UC(m), dir, 1e-6));
        EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UC(m + 1e-9), dir, 1e-6));
        EXPECT_TRUE(cs.MoveEdgSegUCutUnique(new UC(t), dir, 1e-6));  // another place
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ((dir == 0 ? cs.vCuts : cs.uCuts).Count(), 0);
    }
}

TEST_F(CutSurfaceTest, ExportGivesTheParameterAlongTheEdge) {
    CutSurface<double> cs(s);
    const double ulo = s.knotU.StartT(), uhi = s.knotU.EndT(), vlo = s.knotV.StartT(), vhi = s.knotV.EndT();
    const double tu = ulo + 0.25 * (uhi - ulo), tv = vlo + 0.6 * (vhi - vlo);
    auto* src = new UC(tv, new CountSrc(7));
    src->srcs.Add(new OPolSrcObj(reinterpret_cast<const SPnt*>(this)), 4);
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(tu, new CountSrc(3)), 0, 1e-6));
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(src, 1, 1e-6));
    struct Case {
        int edge;
        double t;
        int nsrc;
    };
    const Case cases[] = {{0, tu, 1},  {1, tv, 2}, {2, uhi - (tu - ulo), 1}, {3, vhi - (tv - vlo), 2},
                          {4, 0.0, 1}, {7, 0.0, 2}};
    for (const Case& c : cases) {
        std::unique_ptr<UC> e(cs.ExportEdgUCut(c.edge, 0));
        ASSERT_TRUE(e) << c.edge;
        EXPECT_NEAR(e->t, c.t, 1e-14) << c.edge;
        ASSERT_EQ(e->srcs.Count(), c.nsrc);
        const Container<UC>& list = c.edge % 2 == 0 ? cs.uCuts : cs.vCuts;
        for (int i = 0; i < c.nsrc; ++i) {
            EXPECT_NE(e->srcs[i], list[0]->srcs[i]);  // clones, not shared
            EXPECT_TRUE(e->srcs[i]->IsEqual(*list[0]->srcs[i]));
        }
    }
    EXPECT_EQ(CountSrc::live, 2);
    EXPECT_EQ(cs.ExportEdgUCut(0, 1), nullptr);
    EXPECT_EQ(cs.ExportEdgUCut(1, -1), nullptr);
}

TEST(UniCutTest, OwnsSourcesAndDropsWeakLinks) {
    Container<CutSrcObj> from;
    from.Add(new CountSrc(1), 4);
    from.Add(new CountSrc(2), 4);
    SSlave<UC> weak;
    {
        UC a(0.5, from);
        EXPECT_EQ(CountSrc::live, 4);
        weak = *a.ThisSLC();
        EXPECT_EQ(weak.Get(), &a);
        UC b(0.25, nullptr);
        EXPECT_EQ(b.srcs.Count(), 0);
        EXPECT_TRUE(b < a);
    }
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(CountSrc::live, 2);
}

// Random surfaces, cuts through random edges: an accepted cut exports back
// to its own parameter through its own edge and lies on that edge; no two
// stored cuts of a direction sit within thresh along edge 0 (1) when every
// cut came through that edge.
TEST_F(CutSurfaceTest, RandomCutsRoundTripAndStayApart) {
    for (int round = 0; round < 40; ++round) {
        Sur r(&pts);
        MakeSurface(r, gen, 1 + int(gen() % 3), 1 + int(gen() % 3), round % 2 == 1);
        CutSurface<double> cs(r);
        const double thresh = 0.05;
        std::uniform_real_distribution<double> at(-0.1, 1.1);
        for (int n = 0; n < 30; ++n) {
            const int edge = int(gen() % 2);  // through edges 0 and 1 only here
            const BKnot<double>& k = edge == 0 ? r.knotU : r.knotV;
            const double t = k.StartT() + at(gen) * (k.EndT() - k.StartT());
            const Container<UC>& list = edge == 0 ? cs.uCuts : cs.vCuts;
            const int before = list.Count();
            if (!cs.MoveEdgSegUCutUnique(new UC(t), edge, thresh)) {
                EXPECT_EQ(list.Count(), before);
                continue;
            }
            ASSERT_EQ(list.Count(), before + 1);
            std::unique_ptr<UC> e(cs.ExportEdgUCut(edge, before));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->t, t);
            std::unique_ptr<UC> m(cs.ExportEdgUCut(edge + 2, before));
            EXPECT_NEAR(m->t, k.EndT() - (t - k.StartT()), 1e-12);
        }
        for (int dir = 0; dir < 2; ++dir) {
            const Container<UC>& list = dir == 0 ? cs.uCuts : cs.vCuts;
            for (int i = 0; i < list.Count(); ++i)
                for (int j = i + 1; j < list.Count(); ++j) {
                    Vec3<double> a, b;
                    const double fu = r.CalcEdgT_tU(dir, 0), fv = r.CalcEdgT_tV(dir, 0);
                    ASSERT_TRUE(dir == 0 ? r.CalcPnt(a, list[i]->t, fv) : r.CalcPnt(a, fu, list[i]->t));
                    ASSERT_TRUE(dir == 0 ? r.CalcPnt(b, list[j]->t, fv) : r.CalcPnt(b, fu, list[j]->t));
                    EXPECT_GE(a.Dist(b), thresh);
                }
        }
    }
}

// The pieces keep the shape: each piece sampled on a grid over its own
// domain agrees with the whole surface there; pieces tile the domain.
template <class S>
void CheckPieces(const Sur& r, const ObjectGrid<SObject<S>>& grid, int nu, int nv) {
    ASSERT_EQ(grid.CountU(), nu);
    ASSERT_EQ(grid.CountV(), nv);
    double area = 0;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const S* p = grid[i][j].Get();
            ASSERT_NE(p, nullptr);
            const double u0 = p->knotU.StartT(), u1 = p->knotU.EndT(), v0 = p->knotV.StartT(),
                         v1 = p->knotV.EndT();
            area += (u1 - u0) * (v1 - v0);
            for (int a = 0; a <= 4; ++a)
                for (int b = 0; b <= 4; ++b) {
                    const double u = u0 + (u1 - u0) * a / 4, v = v0 + (v1 - v0) * b / 4;
                    Vec3<double> x, y;
                    ASSERT_TRUE(p->CalcPnt(x, u, v));
                    ASSERT_TRUE(r.CalcPnt(y, u, v));
                    EXPECT_LT(x.Dist(y), 1e-9) << i << " " << j << " at " << u << " " << v;
                }
        }
    EXPECT_NEAR(area, (r.knotU.EndT() - r.knotU.StartT()) * (r.knotV.EndT() - r.knotV.StartT()), 1e-9);
}

TEST_F(CutSurfaceTest, DivideCases) {
    const double ulo = s.knotU.StartT(), uhi = s.knotU.EndT(), vlo = s.knotV.StartT(), vhi = s.knotV.EndT();
    {
        CutSurface<double> cs(s);
        ObjectGrid<SObject<GridSurface<double>>> g;
        cs.Divide(pts, g);
        CheckPieces(s, g, 1, 1);
    }
    {
        CutSurface<double> cs(s);
        ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(ulo + 0.4 * (uhi - ulo)), 0, 1e-6));
        ObjectGrid<SObject<NurbsSurface<double>>> g;
        cs.Divide(pts, g);
        CheckPieces(s, g, 2, 1);
    }
    {
        CutSurface<double> cs(s);
        ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(ulo + 0.7 * (uhi - ulo)), 2, 1e-6));
        ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(ulo + 0.2 * (uhi - ulo)), 0, 1e-6));
        ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UC(vlo + 0.5 * (vhi - vlo)), 3, 1e-6));
        ObjectGrid<SObject<GridSurface<double>>> g;
        cs.Divide(pts, g);
        CheckPieces(s, g, 3, 2);
    }
}

TEST_F(CutSurfaceTest, RandomDivideKeepsTheShape) {
    std::uniform_real_distribution<double> at(0.05, 0.95);
    for (int round = 0; round < 20; ++round) {
        Sur r(&pts);
        MakeSurface(r, gen, 1 + int(gen() % 3), 1 + int(gen() % 3), round % 2 == 1);
        CutSurface<double> cs(r);
        for (int n = 0; n < 4; ++n) {
            const int edge = int(gen() % 4);
            const BKnot<double>& k = edge % 2 == 0 ? r.knotU : r.knotV;
            cs.MoveEdgSegUCutUnique(new UC(k.StartT() + at(gen) * (k.EndT() - k.StartT())), edge, 1e-3);
        }
        ObjectGrid<SObject<NurbsSurface<double>>> g;
        cs.Divide(pts, g);
        // Cuts falling on an existing inner kink add no piece; count at most.
        EXPECT_GE(g.CountU(), cs.uCuts.Count() > 0 ? 2 : 1);
        EXPECT_GE(g.CountV(), cs.vCuts.Count() > 0 ? 2 : 1);
        ASSERT_LE(g.CountU(), cs.uCuts.Count() + 3);
        CheckPieces(r, g, g.CountU(), g.CountV());
    }
}

}  // namespace

}  // namespace CutSurfaceTest
