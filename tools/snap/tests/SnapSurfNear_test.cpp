// Near tests on NURBS patches: control points of the grid and feet on the
// iso lines, checked against the patch they came from and a dense sampling
// of each iso line.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/GSurPick.h"

namespace SnapSurfNearTest {

using snaptest::SnapFix;
using snaptest::V3;

// A rolling 5 x 4 patch over x 0..4, y 0..3, some weights other than 1.
const NurbsSurface<double>& Patch(SnapFix& f) {
    std::vector<std::vector<int>> idx(5, std::vector<int>(4));
    std::vector<std::vector<double>> w(5, std::vector<double>(4, 1.0));
    for (int u = 0; u < 5; ++u)
        for (int v = 0; v < 4; ++v)
            idx[u][v] = f.Pnt(V3(u, v, 0.4 * std::sin(u + 0.5 * v)));
    w[2][1] = 3.0;
    w[1][2] = 0.4;
    NSurf* ns = solidfix::AddPatch(f.P(), idx, &w);
    ns->RefreshBoxRecur();
    return *ns->surf.Get();
}

const GSurPick<double>* GridPick(const SnapPnt& p) {
    return dynamic_cast<const GSurPick<double>*>(p.Pick());
}

TEST(SnapSurfNear, ControlPointsOfTheGrid) {
    struct Case {
        const char* name;
        int view;
        int u, v;
    };
    const Case cases[] = {
        {"corner, axis", e_PAxis_Back, 0, 0},
        {"inner heavy point, axis", e_PAxis_Back, 2, 1},
        {"inner light point, 3D", e_PAxis_Persp, 1, 2},
        {"far corner, 3D", e_PAxis_Persp, 4, 3},
    };
    for (const Case& c : cases) {
        SnapFix f;
        const NurbsSurface<double>& s = Patch(f);
        f.View(c.view);
        V3 at;
        s.Cp(at, GPU{c.u, c.v});
        f.At(at + V3(0.01, -0.01, 0));
        f.snap->AllocBH(f.ev, false, false, true);
        ASSERT_EQ(f.snap->NearSurfCount(), 1) << c.name;
        EXPECT_TRUE(f.snap->IsSurfNear(f.ev, 0, e_SnapStore_Store, e_SnapStore_Skip, e_SnapStore_Skip,
                                       e_SnapStore_Skip))
            << c.name;
        const SnapPnt* b = f.R().Best();
        ASSERT_NE(b, nullptr) << c.name;
        const GSurPick<double>* g = GridPick(*b);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->CpUIdx, c.u) << c.name;
        EXPECT_EQ(g->CpVIdx, c.v) << c.name;
        EXPECT_LT((b->pos - at).Length(), 1e-12) << c.name;
    }
    // Far from every control point: nothing.
    SnapFix f;
    Patch(f);
    f.At(V3(1.5, 1.5, 0));
    f.snap->AllocBH(f.ev, false, false, true);
    EXPECT_FALSE(
        f.snap->IsSurfNear(f.ev, 0, e_SnapStore_Store, e_SnapStore_Skip, e_SnapStore_Skip, e_SnapStore_Skip));
}

// Random cursors in an axis view: every iso foot lies on the patch at its
// parameters, on its line, within the radius, and no farther than the best
// of a dense sampling of that line; a line the sampling finds well inside
// the radius gives a foot.
TEST(SnapSurfNear, IsoFeetAgainstSampledLines) {
    std::mt19937 rng(4802);
    std::uniform_real_distribution<double> ux(-0.2, 4.2), uy(-0.2, 3.2);
    int feet = 0;
    for (int q = 0; q < 30; ++q) {
        SnapFix f;
        const NurbsSurface<double>& s = Patch(f);
        const double radius = 0.1;  // 10 pixels of 0.01
        // Drawn last to first: the cursors g++ made when these were one call's arguments.
        const double y = uy(rng), x = ux(rng);
        const V3 at(x, y, 0);
        f.At(at);
        f.snap->AllocBH(f.ev, false, false, true);
        if (f.snap->NearSurfCount() == 0)
            continue;
        f.snap->IsSurfNear(f.ev, 0, e_SnapStore_Skip, e_SnapStore_Skip, e_SnapStore_Store, e_SnapStore_Skip);
        for (int isoU = 0; isoU < 2; ++isoU) {
            const BKnot<double>& k = isoU ? s.knotU : s.knotV;
            const BKnot<double>& o = isoU ? s.knotV : s.knotU;
            const int lines = isoU ? s.CountU() : s.CountV();
            for (int i = 0; i < lines; ++i) {
                const double iso = k.CalcFastIsoOpenT(i);
                double sampled = 1e300;
                for (int j = 0; j <= 400; ++j) {
                    const double t = o.StartT() + (o.EndT() - o.StartT()) * j / 400;
                    V3 p;
                    ASSERT_TRUE(s.CalcPnt(p, isoU ? iso : t, isoU ? t : iso));
                    sampled = std::min(sampled, std::hypot(p.x - at.x, p.y - at.y));
                }
                const SnapPnt* found = nullptr;
                for (int r = 0; r < f.R().Count(); ++r) {
                    const GSurPick<double>* g = GridPick(f.R().At(r));
                    if (g && (isoU ? g->IsoUIdx : g->IsoVIdx) == i)
                        found = &f.R().At(r);
                }
                if (sampled < 0.8 * radius) {
                    EXPECT_NE(found, nullptr) << "query " << q << " line " << i << (isoU ? " u" : " v");
                }
                if (!found)
                    continue;
                ++feet;
                const GSurPick<double>& g = *GridPick(*found);
                EXPECT_EQ(isoU ? g.FootU : g.FootV, iso);
                V3 p;
                ASSERT_TRUE(s.CalcPnt(p, g.FootU, g.FootV));
                EXPECT_LT((p - found->pos).Length(), 1e-9);
                const double d = std::hypot(found->pos.x - at.x, found->pos.y - at.y);
                EXPECT_LE(d, radius + 1e-12);
                EXPECT_LE(d, sampled + 1e-7) << "query " << q << " line " << i << (isoU ? " u" : " v");
            }
        }
    }
    EXPECT_GT(feet, 10);
}

}  // namespace SnapSurfNearTest
