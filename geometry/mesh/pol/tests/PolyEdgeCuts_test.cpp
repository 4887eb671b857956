// The planar polygon helpers: crossings of a segment with polygon edges and
// 2-D outlines, open segment crossings, points by distance, and the point to
// segment distance.

#include "geometry/mesh/pol/PolyEdgeCuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/base/Points.h"

namespace PolyEdgeCutsTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

// A unit square over points 10..13 of a table whose first points are unused.
struct Square {
    Points<double> pts;
    // Corner k of the polygon is table point 10 + k, so a result that mixes up a corner number and
    // a point id can't pass by chance: corner 1 must report vtx 1 and pntId 11.
    int32_t idx[4] = {10, 11, 12, 13};
    Square() {
        // These fillers take ids 0 to 9; idx depends on exactly ten being added before the
        // corners.
        for (int i = 0; i < 10; ++i)
            pts.AddPoint(V3(-9, -9, -9), 16);
        const V3 c[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
        for (const V3& p : c)
            pts.AddPoint(p, 16);
    }
    // Here s is the position along the cutting segment and t the position along edge i, with
    // tolerances 1e-6 and 1e-3. The two zero vectors stand in for the segment's ends, so the
    // positions expected below can only come from the edge and t.
    bool Add(DynamicArray<PNTEDGPARAMPARAM>& cuts, int i, double s, double t, int n = 4) {
        return intersectPolygonEdge_template_addCut(pts, idx, n, cuts, i, V3(), V3(), s, t, 1e-6, 1e-3);
    }
};

// The rows share one growing list and their order matters: the fourth is refused only because the
// first has already stored corner 1.
TEST(PolygonEdgeAddCut, SnapsToCornersAndKeepsOnePerCorner) {
    const double tTol = 1e-3;
    struct Case {
        const char* name;
        int edge;
        double s, t;
        bool added;
        int pntId, vtx;
        double edgT;
        V3 pos;
    };
    // Edge i starts at corner i, so edge 0 at t = 1 and edge 1 at t = 0.0005 both mean corner 1.
    // Edge 3 ends at corner (3 + 1) % 4 = 0. Edge 2 runs from (1, 1) to (0, 1), so t = 0.25 lands
    // at x = 0.75 and belongs to no corner, hence the two -1.
    const Case cases[] = {
        {"half tTol is corner i", 1, 0.25, 0.5 * tTol, true, 11, 1, 0.0, V3(1, 0, 0)},
        {"near the end is corner i+1", 1, 0.5, 1 - 0.5 * tTol, true, 12, 2, 1.0, V3(1, 1, 0)},
        {"last edge wraps to corner 0", 3, 0.75, 1.0, true, 10, 0, 1.0, V3(0, 0, 0)},
        {"a second crossing at corner 1 is dropped", 0, 0.3, 1.0, false, 0, 0, 0, V3()},
        {"inside the edge is a new point", 2, 0.9, 0.25, true, -1, -1, 0.25, V3(0.75, 1, 0)},
        {"t beyond the tolerance", 0, 0.5, -2 * tTol, false, 0, 0, 0, V3()},
        {"s beyond the segment", 0, 1.01, 0.5, false, 0, 0, 0, V3()},
        {"s within its tolerance", 0, -1e-7, 0.5, true, -1, -1, 0.5, V3(0.5, 0, 0)},
    };
    Square sq;
    DynamicArray<PNTEDGPARAMPARAM> cuts;
    for (const Case& c : cases) {
        const int before = cuts.Count();
        ASSERT_EQ(sq.Add(cuts, c.edge, c.s, c.t), c.added) << c.name;
        ASSERT_EQ(cuts.Count(), before + (c.added ? 1 : 0)) << c.name;
        // A refused row's remaining fields are fillers and must not be compared.
        if (!c.added)
            continue;
        const PNTEDGPARAMPARAM& k = cuts[cuts.Count() - 1];
        EXPECT_EQ(k.pntId, c.pntId) << c.name;
        EXPECT_EQ(k.vtx, c.vtx) << c.name;
        EXPECT_EQ(k.edg, c.edge) << c.name;
        // Compared exactly, because a snapped crossing reports precisely 0 or 1: 0.0005 becomes 0
        // and 0.9995 becomes 1.
        EXPECT_EQ(k.edgT, c.edgT) << c.name;
        // The segment parameter is kept as passed, so -1e-7 is neither clamped nor rounded to 0.
        EXPECT_EQ(k.lineT, c.s) << c.name;
        // A snapped crossing takes the corner's own position; the point at t = 0.0005 would be
        // 5e-4 away and fail.
        EXPECT_NEAR(k.pos.Dist(c.pos), 0, 1e-15) << c.name;
    }
}

TEST(PolygonEdgeAddCut, EdgesAndCornersOutsideThePolygonOrTableAddNothing) {
    Square sq;
    DynamicArray<PNTEDGPARAMPARAM> cuts;
    EXPECT_FALSE(sq.Add(cuts, 4, 0.5, 0.5));
    EXPECT_FALSE(sq.Add(cuts, -1, 0.5, 0.5));
    // With a corner count of 0, even edge 0 is out of range.
    EXPECT_FALSE(sq.Add(cuts, 0, 0.5, 0.5, 0));
    // Corner 2 ends edge 1 and starts edge 2, so one bad index must rule out both edges.
    sq.idx[2] = 99;  // no such point
    EXPECT_FALSE(sq.Add(cuts, 1, 0.5, 0.5));
    EXPECT_FALSE(sq.Add(cuts, 2, 0.5, 0.5));
    EXPECT_FALSE(intersectPolygonEdge_template_addCut<double>(sq.pts, nullptr, 4, cuts, 0, V3(), V3(), 0.5,
                                                              0.5, 0.0, 0.0));
    EXPECT_EQ(cuts.Count(), 0);
}

VectorArray<V2, double> Outline(const std::vector<V2>& p) {
    VectorArray<V2, double> o;
    for (const V2& v : p)
        o.Add(v, int(p.size()));
    return o;
}

// Box j spans corners j and j + 1, the last wrapping to corner 0, so boxes and edges share their
// numbering. The set flag is written by hand because min and max are filled directly.
DynamicArray<Box2<double>> EdgeBoxes(const VectorArray<V2, double>& o) {
    DynamicArray<Box2<double>> b;
    for (int j = 0; j < o.Count(); ++j) {
        const V2 &a = o[j], &c = o[(j + 1) % o.Count()];
        Box2<double> x;
        x.min = V2(std::min(a.x, c.x), std::min(a.y, c.y));
        x.max = V2(std::max(a.x, c.x), std::max(a.y, c.y));
        x.set = true;
        b.Add(x, o.Count());
    }
    return b;
}

TEST(IntersectPolygonOpenEdge2D, Cases) {
    const VectorArray<V2, double> sq = Outline({V2(0, 0), V2(2, 0), V2(2, 2), V2(0, 2)});
    const DynamicArray<Box2<double>> boxes = EdgeBoxes(sq);
    const DynamicArray<Box2<double>> noBoxes;
    struct Case {
        const char* name;
        V2 a, b;
        double tol;
        int count;
    };
    // The first segment meets x = 2 at y = 1.125; the second meets x = 0 at y = 1.05 and x = 2 at
    // y = 1.15. A corner lies on two edges but counts once, including corner 0, whose edges are
    // the first and last of the outline. With zero tolerance, coinciding ends must still give 0.
    const Case cases[] = {
        {"inside to outside", V2(1, 1), V2(5, 1.5), 1e-6, 1},
        {"through both sides", V2(-1, 1), V2(3, 1.2), 1e-6, 2},
        {"through corner 2 between two edges", V2(1, 1), V2(4, 4), 1e-6, 1},
        {"through corner 1", V2(1, 1), V2(3, -1), 1e-6, 1},
        {"through corner 0, which closes the outline", V2(1, 1), V2(-3, -3), 1e-6, 1},
        {"crossing within tol of A is left out", V2(2 - 1e-9, 1), V2(5, 1), 1e-6, 0},
        {"crossing within tol of B is left out", V2(1, 1), V2(2 + 1e-9, 1), 1e-6, 0},
        {"parallel to an edge", V2(-1, 3), V2(5, 3), 1e-6, 0},
        {"A and B coincide", V2(2, 1), V2(2, 1), 1e-6, 0},
        {"A and B coincide, no tolerance", V2(2, 1), V2(2, 1), 0.0, 0},
        {"outside, apart", V2(5, 5), V2(6, 7), 1e-6, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntersectPolygonOpenEdge2D(sq, boxes, c.a, c.b, c.tol), c.count) << c.name;
        // Missing boxes are measured directly, with the same answers.
        EXPECT_EQ(IntersectPolygonOpenEdge2D(sq, noBoxes, c.a, c.b, c.tol), c.count) << c.name;
    }
    EXPECT_EQ(IntersectPolygonOpenEdge2D(VectorArray<V2, double>(), noBoxes, V2(0, 0), V2(1, 1), 1e-6), 0);
}

// Winding number of the closed outline about p.
int Winding(const VectorArray<V2, double>& o, const V2& p) {
    int w = 0;
    for (int j = 0; j < o.Count(); ++j) {
        const V2 &a = o[j], &b = o[(j + 1) % o.Count()];
        // Positive when p lies left of the edge from a to b.
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // The half-open height test gives a corner level with p to only one of its edges when the
        // outline passes through that height, and skips horizontal edges. In a square of side 2
        // about (1, 1), only the rising right edge counts, giving 1.
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0)
                ++w;
        } else if (b.y <= p.y && side < 0) {
            --w;
        }
    }
    return w;
}

TEST(IntersectPolygonOpenEdge2D, ParityAgreesWithTheWindingNumberOffTheOutline) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> u(0, 1);
    int inside = 0, total = 0;
    for (int s = 0; s < 60; ++s) {
        // A star-shaped outline about the origin, anticlockwise.
        const int n = 3 + int(rng() % 14);
        std::vector<V2> p;
        for (int k = 0; k < n; ++k) {
            // The jitter stays below one step, so the angles keep rising: corner 0 stays under 0.8
            // / n of a turn and corner 1 starts at 1 / n.
            const double a = 2 * M_PI * (k + 0.8 * u(rng)) / n;
            const double r = 0.3 + u(rng);
            p.push_back(V2(r * std::cos(a), r * std::sin(a)));
        }
        const VectorArray<V2, double> o = Outline(p);
        const DynamicArray<Box2<double>> boxes = EdgeBoxes(o);
        for (int k = 0; k < 40; ++k) {
            // The range of ±1.3 matches the largest radius, so points fall both inside and
            // outside.
            const V2 q(2.6 * u(rng) - 1.3, 2.6 * u(rng) - 1.3);
            // Off the outline by more than the tolerance.
            bool near = false;
            // Crossings near the segment's start are left out of the count, which would upset the
            // parity; the 1e-6 margin is well above the 1e-9 passed below.
            for (int j = 0; j < n; ++j) {
                const V3 a(o[j].x, o[j].y, 0), b(o[(j + 1) % n].x, o[(j + 1) % n].y, 0);
                if (CalcDistPntEdg(V3(q.x, q.y, 0), a, b) < 1e-6)
                    near = true;
            }
            if (near)
                continue;
            // To a point far outside, in a random direction.
            const double a = 2 * M_PI * u(rng);
            // q is at most about 1.84 from the origin, so this end is over 8 away, clear of the
            // outline.
            const V2 far(q.x + 10 * std::cos(a), q.y + 10 * std::sin(a));
            const int cnt = IntersectPolygonOpenEdge2D(o, boxes, q, far, 1e-9);
            const bool in = Winding(o, q) != 0;
            EXPECT_EQ(cnt % 2 == 1, in) << s << "," << k;
            inside += in;
            ++total;
        }
    }
    // Guards against a run whose points nearly all fall on one side, where agreement would prove
    // little.
    EXPECT_GT(inside, total / 10);
    EXPECT_LT(inside, total);
}

TEST(IntersectOpenEdges, Cases) {
    struct Case {
        const char* name;
        V2 a, b, c, d;
        bool cross;
    };
    // The crossing must be inside both segments: the T meets the first at its middle but the
    // second at its start, so it doesn't count. On a unit segment, 5e-5 from the end is refused
    // and 1e-3 is accepted.
    const Case cases[] = {
        {"middles cross", V2(0, 0), V2(2, 2), V2(0, 2), V2(2, 0), true},
        {"meet at an end", V2(0, 0), V2(1, 0), V2(1, 0), V2(1, 1), false},
        {"within 1e-4 of an end", V2(0, 0), V2(1, 0), V2(1 - 5e-5, -1), V2(1 - 5e-5, 1), false},
        {"T at the other's start", V2(0, 0), V2(2, 0), V2(1, 0), V2(1, 2), false},
        {"apart", V2(0, 0), V2(1, 0), V2(3, -1), V2(3, 1), false},
        {"parallel", V2(0, 0), V2(1, 0), V2(0, 1), V2(1, 1), false},
        {"just inside", V2(0, 0), V2(1, 0), V2(0.999, -1), V2(0.999, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntersectOpenEdges(c.a, c.b, c.c, c.d), c.cross) << c.name;
}

TEST(SortNearestPnt2D, NearestFirstWithTheirIndices) {
    const VectorArray<V2, double> pts = Outline({V2(5, 0), V2(1, 0), V2(0, 3), V2(-2, 0)});
    DynamicArray<PntT<double>> out;
    out.Add(PntT<double>{77, -1.0}, 1);  // an earlier list is replaced
    SortNearestPnt2D(out, pts, V2(0, 0));
    ASSERT_EQ(out.Count(), 4);
    const int ids[] = {1, 3, 2, 0};
    // Plain distances, not squares: (0, 3) gives 3.
    const double d[] = {1, 2, 3, 5};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(out[k].id, ids[k]);
        EXPECT_EQ(out[k].t, d[k]);
    }
    // Empty input must also clear the four entries left from the previous call.
    SortNearestPnt2D(out, VectorArray<V2, double>(), V2(0, 0));
    EXPECT_EQ(out.Count(), 0);
}

TEST(CalcDistPntEdg, Cases) {
    struct Case {
        const char* name;
        V3 p, a, b;
        double d;
    };
    // Past an end, the distance is to that end and not to the infinite line, which would give 0
    // for the second row and 1 for the third. A zero-length segment acts as a point, here 5 away
    // by the 3-4-5 triangle.
    const Case cases[] = {
        {"beside the middle", V3(1, 2, 0), V3(0, 0, 0), V3(2, 0, 0), 2},
        {"beyond B on the line", V3(5, 0, 0), V3(0, 0, 0), V3(2, 0, 0), 3},
        {"before A", V3(-1, 0, 1), V3(0, 0, 0), V3(2, 0, 0), std::sqrt(2.0)},
        {"zero length", V3(3, 4, 0), V3(0, 0, 0), V3(0, 0, 0), 5},
        {"in space", V3(1, 1, 1), V3(0, 0, 0), V3(0, 0, 4), std::sqrt(2.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcDistPntEdg(c.p, c.a, c.b), c.d, 1e-15) << c.name;
}

}  // namespace

}  // namespace PolyEdgeCutsTest
