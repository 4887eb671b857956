// The intersection mode on curved surface edges: the boundary of a rational
// patch (weights other than 1 on its edges) crossed by lines and by the
// edges of a second patch. Every intersection found lies on the edges it
// came from, measured against dense samplings of those edges.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "tools/snap/tests/SnapTestFix.h"

namespace SnapIntEdgesTest {

using snaptest::SnapFix;
using snaptest::V3;

// A quadratic 3 x 3 patch over (ox, oy) + 0..2 whose edge midpoints bulge
// out by b and weigh w; its inner point rises out of the view plane.
NSurf* Bulged(SnapFix& f, double ox, double oy, double b, double w) {
    std::vector<std::vector<int>> idx(3, std::vector<int>(3));
    std::vector<std::vector<double>> wt(3, std::vector<double>(3, 1.0));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            V3 p(ox + u, oy + v, 0.3 * u * v);
            if (u == 1 && v != 1)
                p.y += v == 0 ? -b : b;
            if (v == 1 && u != 1)
                p.x += u == 0 ? -b : b;
            if ((u == 1) != (v == 1))
                wt[u][v] = w;
            idx[u][v] = f.Pnt(p);
        }
    wt[1][1] = 0.7;
    NSurf* s = solidfix::AddPatch(f.P(), idx, &wt);
    s->RefreshBoxRecur();
    return s;
}

// Samples of every edge of the surface's loops, in order per edge.
std::vector<std::vector<V3>> EdgeSamples(const Surf& s, int n = 4000) {
    std::vector<std::vector<V3>> out;
    for (int l = 0; l < s.IhCount(); ++l)
        for (int e = 0; e < s.EdgCount(l); ++e) {
            const BaseSeg<double>* seg = s[l][e];
            if (!seg)
                continue;
            out.emplace_back();
            for (int k = 0; k <= n; ++k) {
                V3 p;
                seg->CalcPnt(p, seg->StartT() + (seg->EndT() - seg->StartT()) * k / n);
                out.back().push_back(p);
            }
        }
    return out;
}

// Distance from p to the sampled edges: in the view plane (x, y) when flat,
// else in space.
double DistTo(const std::vector<std::vector<V3>>& edges, const V3& p, bool flat) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& e : edges)
        for (size_t k = 0; k + 1 < e.size(); ++k) {
            V3 a = e[k], b = e[k + 1], q = p;
            if (flat)
                a.z = b.z = q.z = 0;
            best = std::min(best, q.DistEdg(a, b));
        }
    return best;
}

// Parameter of the foot of p on the line ab seen in the view plane.
double LineT(const V3& p, const V3& a, const V3& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

void IntOnly(SnapFix& f) {
    f.O().INT = 1;
    f.O().END = f.O().PERP = f.O().TAN = f.O().CENT = f.O().PNT = f.O().NEAR = f.O().INST = 0;
    f.O().PROJ = f.O().AXIS = 0;
}

// Lines through random points of the curved edges, in random directions:
// with the cursor near such a point the answer is an intersection lying on
// the line and on an edge of the patch (in space: the point is carried onto
// the edge out of the view plane).
TEST(SnapIntEdges, LinesAcrossARationalPatchBoundary) {
    std::mt19937 rng(4804);
    std::uniform_real_distribution<double> u(0, 1);
    int found = 0;
    for (int q = 0; q < 40; ++q) {
        SnapFix f;
        IntOnly(f);
        const NSurf* s = Bulged(f, 0, 0, 0.6, 0.3 + 2.7 * u(rng));
        const Surf& surf = *s;
        const auto edges = EdgeSamples(surf);
        // A point well inside one edge and a line through it.
        const auto& e = edges[size_t(4 * u(rng)) % edges.size()];
        const V3 on = e[size_t(400 + 3200 * u(rng))];
        const double ang = 3.14159 * u(rng);
        const V3 d(std::cos(ang), std::sin(ang), 0);
        f.C().AddLine(on - d * 3, on + d * 3, -1, 4);
        f.At(on + V3(0.02 * u(rng), 0.02 * u(rng), 0));
        if (!f.snap->SnapPoint(f.ev, nullptr))
            continue;  // a line along the edge crosses nothing
        ASSERT_STREQ(f.R().Comment(), "int") << q;
        // Within the cut's tolerance of both seen along the view (a few
        // times over where they cross at a shallow angle), and in space on
        // the curve whose cut it is.
        const V3 p = f.ev.snapOutLeg;
        const double tol = 3 * f.ev.ViewThresh();
        const V3 a = on - d * 3, b = on + d * 3;
        EXPECT_LT(DistTo(edges, p, true), tol) << q;
        EXPECT_LT(std::hypot(p.x - a.x - (b - a).x * LineT(p, a, b), p.y - a.y - (b - a).y * LineT(p, a, b)),
                  tol)
            << q;
        EXPECT_LT(std::min(DistTo(edges, p, false), p.DistEdg(a, b)), 1e-6) << q;
        EXPECT_NE(f.R().Best()->flags & kSnapPntInt, 0) << q;
        ++found;
    }
    EXPECT_GT(found, 30);
}

// Two bulged patches overlapping in the view: the cursor near a crossing of
// their boundaries snaps onto a point lying on an edge of each.
TEST(SnapIntEdges, EdgesOfTwoPatchesCrossEachOther) {
    SnapFix f;
    IntOnly(f);
    const Surf& a = *Bulged(f, 0, 0, 0.6, 2.5);
    const Surf& b = *Bulged(f, 1.3, 1.1, -0.3, 0.4);
    const auto ea = EdgeSamples(a), eb = EdgeSamples(b);
    const auto ca = EdgeSamples(a, 200), cb = EdgeSamples(b, 200);
    const double tol = 3 * f.ev.ViewThresh();
    // The crossings seen in the view plane, from coarse samplings.
    int checked = 0;
    for (const auto& sa : ca)
        for (size_t i = 0; i + 1 < sa.size(); ++i)
            for (const auto& sb : cb)
                for (size_t j = 0; j + 1 < sb.size(); ++j) {
                    const V3 p = sa[i], r = sa[i + 1] - sa[i], qq = sb[j], s = sb[j + 1] - sb[j];
                    const double den = r.x * s.y - r.y * s.x;
                    if (den == 0)
                        continue;
                    const double t = ((qq.x - p.x) * s.y - (qq.y - p.y) * s.x) / den;
                    const double w = ((qq.x - p.x) * r.y - (qq.y - p.y) * r.x) / den;
                    if (t < 0 || t > 1 || w < 0 || w > 1)
                        continue;
                    const V3 x = p + r * t;
                    f.At(V3(x.x + 0.015, x.y - 0.01, 0));
                    ASSERT_TRUE(f.snap->SnapPoint(f.ev, nullptr));
                    ASSERT_STREQ(f.R().Comment(), "int");
                    const V3 got = f.ev.snapOutLeg;
                    EXPECT_LT(std::hypot(got.x - x.x, got.y - x.y), 1e-3);
                    EXPECT_LT(DistTo(ea, got, true), tol);
                    EXPECT_LT(DistTo(eb, got, true), tol);
                    EXPECT_LT(std::min(DistTo(ea, got, false), DistTo(eb, got, false)), 1e-6);
                    ++checked;
                }
    EXPECT_GE(checked, 2);
}

}  // namespace SnapIntEdgesTest
