/*
 * Builds host polygons that carry surface tags in a fake mesh, reads them with the LwNurbs
 * constructor and checks the elements that come out. A tagged grid becomes a Bezier or a NURBS
 * surface depending on its weights, and a set of closed loops becomes a flat surface. Well formed
 * shapes go in through AddGrid and AddFlat, while the damaged ones are spelled out as raw tag
 * texts and added with AddTagPol. Each case makes a fresh mesh current before it adds points, so
 * the element count is simply 1 or 0 for the one polygon under test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwNurbsReadSurfTest {
namespace {

using V = st_GCoreVertex*;

// Line segments around the points, closing back to the first.
std::vector<TagSeg> LineLoop(const std::vector<V>& p) {
    std::vector<TagSeg> loop;
    // Neighbouring segments share the same point handle, not just the same position. With four
    // points, k = 3 gives the segment from p[3] to p[0], because 4 % 4 is 0.
    for (size_t k = 0; k < p.size(); ++k)
        loop.push_back(TagSeg{1, {0, 0, 1, 1}, {}, {p[k], p[(k + 1) % p.size()]}});
    return loop;
}

// A square of side s at (x, y) in the z = 0 plane, anticlockwise in x-y
// terms, or clockwise.
std::vector<V> Square(FakeMeshEdit& m, double x, double y, double s, bool acw) {
    std::vector<V> p = {m.AddPnt(x, y, 0), m.AddPnt(x + s, y, 0), m.AddPnt(x + s, y + s, 0),
                        m.AddPnt(x, y + s, 0)};
    // Swapping the second and fourth corners reverses the direction but keeps p[0] as the start,
    // so a test can compare first points whichever way the square runs.
    if (!acw)
        std::swap(p[1], p[3]);
    return p;
}

// The loop's orientation in the surface's plane frame.
bool LoopAcw(const FlatSurface<double>& f, int loop) {
    CSys<double> cs;
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and so cannot
    // stand in a function that returns bool.
    EXPECT_TRUE(f.CalcSurfRCSys(cs));
    DynamicArray<Vec2<double>> b;
    f.LoopCur(loop).CalcLoopCp2dBuff(b, &cs);
    return CalcAcwOrient2dFnc(b);
}

// A grid whose points are stored with u outer and v inner, so point (u, v) sits at index u * nv +
// v. With nv = 4, point (1, 1) is g.pnts[5]. The weights are left empty for the caller to fill.
TagGrid Grid(FakeMeshEdit& m, int nu, int nv, int pu, int pv) {
    TagGrid g;
    g.nu = nu;
    g.nv = nv;
    g.pu = pu;
    g.pv = pv;
    // Seeded from the size, so the same nu and nv give the same knots on each run: 3 x 3 seeds
    // with 3 * 31 + 3 = 96.
    std::mt19937 rng(uint32_t(nu * 31 + nv));
    g.ku = RandomClampedKnots(rng, nu, pu);
    g.kv = RandomClampedKnots(rng, nv, pv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            g.pnts.push_back(m.AddPnt(u, v, 0.1 * u * v));
    return g;
}

class LwNurbsReadSurfF : public ::testing::Test {
protected:
    void SetUp() override { m.MakeCurrent(); }
    const Element<double>* ReadOne() {
        model = std::make_unique<LwNurbs>(m.Op(), FakeMeshEdit::Global(), 0, false);
        return model->elems.Count() == 1 ? model->elems[0] : nullptr;
    }
    FakeMeshEdit m;
    std::unique_ptr<LwNurbs> model;
};

TEST_F(LwNurbsReadSurfF, CheckMustEqualThePointCount) {
    const struct {
        const char* what;
        const char* chck;  // null: no tag
        bool read;
    } cases[] = {
        {"equal", "I", true},  // 9 points
        {"one more", "J", false}, {"missing", nullptr, false},
        {"empty", "", false},     {"malformed", "\x7f\x01", false},
    };
    for (const auto& c : cases) {
        FakeMeshEdit one;
        one.MakeCurrent();
        st_GCorePolygon* pol = AddGrid(one, Grid(one, 3, 3, 2, 2));
        // Replaces only the check tag of a grid that is otherwise well formed, so the outcome of a
        // row hangs on that tag alone. The first row shows that the grid itself reads.
        one.SetTag(pol, HOST_ID_CHCK, c.chck);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        EXPECT_EQ(model.elems.Count(), c.read ? 1 : 0) << c.what;
    }
}

TEST_F(LwNurbsReadSurfF, AllWeightsOneIsBezierOneWeightOtherwiseIsNurbs) {
    for (const double w : {1.0, 1.5}) {
        FakeMeshEdit one;
        one.MakeCurrent();
        TagGrid g = Grid(one, 3, 4, 2, 3);
        // One weight for each of the 3 x 4 points. Index 5 is u = 1, v = 1 (1 * 4 + 1), an inner
        // point, and in the first round it is set to 1.0 again, which leaves all the weights equal
        // to one.
        g.weights.assign(12, 1.0);
        g.weights[5] = w;
        st_GCorePolygon* pol = AddGrid(one, g);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 1);
        const Element<double>* e = model.elems[0];
        EXPECT_EQ(e->hostPol, pol);
        if (w == 1.0) {
            const auto* b = dynamic_cast<const BezierSurface<double>*>(e);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->CountU(), 3);
            EXPECT_EQ(b->CountV(), 4);
        } else {
            const auto* n = dynamic_cast<const NurbsSurface<double>*>(e);
            ASSERT_NE(n, nullptr);
            const auto& c = n->net[1][1];
            // The model orders its points by host handle and not by the order they were added, so
            // the index has to be looked up.
            EXPECT_EQ(c.pnt, model.PntIndexOfHost(g.pnts[5]));
            // The net holds the position already multiplied by the weight, with the weight itself
            // in w. Point 5 lies at (1, 1, 0.1), so its entry is (1.5, 1.5, 0.15, 1.5).
            EXPECT_EQ(c.pw, Vec4<double>(model.pnts[c.pnt].pos * 1.5, 1.5));
            EXPECT_EQ(n->net[0][0].pw.w, 1.0);
        }
        EXPECT_TRUE(model.IsValidAsrt());
    }
}

// Random grids of 2 to 7 points each way, all degrees, with and without
// weights, read back as written: the net u outer and v inner, the knots.
TEST_F(LwNurbsReadSurfF, RandomGridsReadBackAsWritten) {
    // The fixed seed makes the 40 grids the same on each run, so the trial number printed on
    // failure is enough to find a grid again.
    std::mt19937 rng(3012);
    std::uniform_real_distribution<double> coord(-50, 50), weight(0.3, 3);
    for (int it = 0; it < 40; ++it) {
        FakeMeshEdit one;
        one.MakeCurrent();
        TagGrid g;
        g.nu = 2 + int(rng() % 6);
        g.nv = 2 + int(rng() % 6);
        // The degree is drawn from 1 to 3 and then held below the point count: with nu = 2 it can
        // only be 1, with nu = 3 at most 2.
        g.pu = std::min(1 + int(rng() % 3), g.nu - 1);
        g.pv = std::min(1 + int(rng() % 3), g.nv - 1);
        g.ku = RandomClampedKnots(rng, g.nu, g.pu);
        g.kv = RandomClampedKnots(rng, g.nv, g.pv);
        // Drawn once for a whole grid. Without weights the list stays empty, and the reader must
        // then build a Bezier surface whose weights all come out as 1.0.
        const bool weighted = rng() % 2;
        for (int k = 0; k < g.nu * g.nv; ++k) {
            g.pnts.push_back(one.AddPnt(coord(rng), coord(rng), coord(rng)));
            if (weighted)
                g.weights.push_back(weight(rng));
        }
        AddGrid(one, g);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 1) << it;
        const auto* gs = dynamic_cast<const GridSurface<double>*>(model.elems[0]);
        ASSERT_NE(gs, nullptr);
        EXPECT_EQ(gs->Type(), weighted ? e_ElemType_NurbsSurface : e_ElemType_BezierSurface);
        ASSERT_EQ(gs->CountU(), g.nu);
        ASSERT_EQ(gs->CountV(), g.nv);
        for (int u = 0; u < g.nu; ++u)
            for (int v = 0; v < g.nv; ++v) {
                // The same index the points were added under: with g.nv = 5, u = 2 and v = 3 give
                // 13. Swapping u and v in the reader would show up here even on a square grid.
                const int k = u * g.nv + v;
                const PRef<double>& r = gs->GridPC(u, v);
                EXPECT_EQ(r.pnt, model.PntIndexOfHost(g.pnts[size_t(k)]));
                EXPECT_EQ(r.state, -1);
                EXPECT_EQ(r.Weight(), weighted ? g.weights[size_t(k)] : 1.0);
            }
        // Holds references, not copies, so that one loop can check both directions; gs and g
        // outlive it.
        const struct {
            const BKnot<double>& got;
            const std::vector<double>& want;
            int p;
        } knots[2] = {{gs->knotU, g.ku, g.pu}, {gs->knotV, g.kv, g.pv}};
        for (const auto& k : knots) {
            EXPECT_EQ(k.got.p, k.p);
            // Fatal, because the loop below indexes the wanted knots by the count that was read.
            // Knots may differ by 1e-12, while the weights above must match exactly.
            ASSERT_EQ(k.got.Count(), int(k.want.size()));
            for (int j = 0; j < k.got.Count(); ++j)
                EXPECT_NEAR(k.got[j], k.want[size_t(j)], 1e-12);
        }
        EXPECT_TRUE(model.IsValidAsrt()) << it;
    }
}

TEST_F(LwNurbsReadSurfF, DamagedOrHostileGridTagsGiveNoElement) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The knots of one direction: the degree 2, then six knots, which is what three points need (3
    // + 2 + 1). The full text holds this run twice, first for u and then for v.
    const std::string knots3 = IntsText({2}) + DoublesText({0, 0, 0, 1, 1, 1});
    const std::string knots33 = knots3 + knots3;
    const std::string ones9 = DoublesText({1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The count text is 0 for a grid, then nu, then nv. A count of 3 x 4 asks for 12 of the 9
    // points, and 0xfffffffd is -3 when taken as a signed number.
    const struct {
        const char* what;
        std::string nurb, nknt, nwgt;
    } cases[] = {
        {"nu x nv wraps to the point count", IntsText({0, 65536, 65536}), knots33, ones9},
        {"nu x nv past the points", IntsText({0, 3, 4}), knots33, ones9},
        {"nu of none", IntsText({0, 0, 9}), knots33, ones9},
        {"negative nv", IntsText({0, 3, 0xfffffffdu}), knots33, ones9},
        {"huge nu", IntsText({0, 0x7fffffffu, 1}), knots33, ones9},
        {"no v knots", IntsText({0, 3, 3}), knots3, ones9},
        {"a weight short", IntsText({0, 3, 3}), knots33, DoublesText({1, 1, 1, 1, 1, 1, 1, 1})},
        {"no counts", IntsText({0}), knots33, ones9},
        // What the surface readers of stored models refuse.
        {"a weight not a number", IntsText({0, 3, 3}), knots33, DoublesText({1, 1, 1, 1, kNaN, 1, 1, 1, 1})},
        {"an infinite weight", IntsText({0, 3, 3}), knots33, DoublesText({1, 1, 1, 1, 1, 1, 1, 1, kInf})},
        {"a knot not a number", IntsText({0, 3, 3}),
         knots3 + IntsText({2}) + DoublesText({0, 0, 0, kNaN, 1, 1}), ones9},
        // An empty range of u: no span to evaluate, and rescaling divided by 0.
        {"an empty u range", IntsText({0, 3, 3}), IntsText({2}) + DoublesText({0, 0, 1, 1, 1, 1}) + knots3,
         ones9},
    };
    for (const auto& c : cases) {
        FakeMeshEdit one;
        one.MakeCurrent();
        TagTexts t;
        // Same order as a real grid, u outer: k = 5 gives the point (1, 2).
        for (int k = 0; k < 9; ++k)
            t.pnts.push_back(one.AddPnt(k / 3, k % 3, 0));
        t.nurb = c.nurb;
        t.nknt = c.nknt;
        t.nwgt = c.nwgt;
        // Matches the nine points in each row, so a refusal cannot come from the check tag and
        // must come from the damaged text.
        t.chck = IntsText({9});
        AddTagPol(one, HOST_ID_QSUR, t);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        EXPECT_EQ(model.elems.Count(), 0) << c.what;
    }
}

TEST_F(LwNurbsReadSurfF, FlatSurfaceReadsItsLoopsAndReversesAHoleRunningWithTheOutline) {
    for (const bool holeAcw : {true, false}) {
        FakeMeshEdit one;
        one.MakeCurrent();
        const std::vector<V> outer = Square(one, 0, 0, 10, true);
        // A square from (3, 3) to (5, 5), well inside the outline, which runs anticlockwise in
        // both rounds. Only the direction of the hole changes.
        const std::vector<V> hole = Square(one, 3, 3, 2, holeAcw);
        st_GCorePolygon* pol = AddFlat(one, {LineLoop(outer), LineLoop(hole)});
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 1);
        const auto* f = dynamic_cast<const FlatSurface<double>*>(model.elems[0]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->hostPol, pol);
        ASSERT_EQ(f->IhCount(), 2);
        EXPECT_EQ(f->EdgCount(0), 4);
        EXPECT_EQ(f->EdgCount(1), 4);
        EXPECT_EQ(f->LoopCur(0).closed, 1);
        EXPECT_EQ(f->LoopCur(1).closed, 1);
        // The outline is anticlockwise in x-y, but the surface's own frame may face either way, so
        // the flag is compared with the orientation worked out in that frame and not with a fixed
        // value.
        EXPECT_EQ(f->loopOrient, LoopAcw(*f, 0) ? 1 : 0);
        EXPECT_NE(LoopAcw(*f, 0), LoopAcw(*f, 1)) << holeAcw;
        // The outline keeps its points in order; the hole is reversed only
        // when it ran the outline's way.
        const auto* l0 = dynamic_cast<const LineSegment<double>*>(f->LoopCur(0).Seg()[0]);
        ASSERT_NE(l0, nullptr);
        EXPECT_EQ(l0->a.pnt, model.PntIndexOfHost(outer[0]));
        const auto* h0 = dynamic_cast<const LineSegment<double>*>(f->LoopCur(1).Seg()[0]);
        ASSERT_NE(h0, nullptr);
        EXPECT_EQ(h0->a.pnt, model.PntIndexOfHost(hole[0]));
        // Reversing keeps the start point and turns the direction. An anticlockwise hole starts
        // (3, 3), (5, 3), so once reversed its first edge runs from (3, 3) to hole[3] at (3, 5).
        EXPECT_EQ(h0->b.pnt, model.PntIndexOfHost(holeAcw ? hole[3] : hole[1]));
        EXPECT_TRUE(model.IsValidAsrt());
    }
}

TEST_F(LwNurbsReadSurfF, DamagedOrHostileFlatTagsGiveNoElement) {
    // One line edge: the degree 1, then the four knots that two points need (2 + 1 + 1). The four
    // edges of the square repeat it.
    const std::string lineKnots = IntsText({1}) + DoublesText({0, 0, 1, 1});
    std::string knots4, ones8;
    for (int k = 0; k < 4; ++k) {
        knots4 += lineKnots;
        ones8 += DoublesText({1, 1});
    }
    // The count text is 1 for a flat surface, then the number of loops, then for each loop its
    // number of segments and the points of each segment. Three segments of the square stop at its
    // fourth corner, which leaves the loop open. As signed numbers 0x7fffffff is the largest and
    // 0xffffffff is -1.
    const struct {
        const char* what;
        std::string nurb;
    } cases[] = {
        {"well formed", IntsText({1, 1, 4, 2, 2, 2, 2})},
        {"no loop", IntsText({1, 0})},
        {"huge loop count", IntsText({1, 0x7fffffffu, 4, 2, 2, 2, 2})},
        {"negative loop count", IntsText({1, 0xffffffffu})},
        {"loop of no segment", IntsText({1, 1, 0})},
        {"huge segment count", IntsText({1, 1, 0x7fffffffu, 2, 2, 2, 2})},
        {"open loop", IntsText({1, 1, 3, 2, 2, 2})},
        {"a segment short", IntsText({1, 1, 4, 2, 2, 2})},
    };
    for (const auto& c : cases) {
        FakeMeshEdit one;
        one.MakeCurrent();
        const std::vector<V> sq = Square(one, 0, 0, 1, true);
        TagTexts t;
        for (int k = 0; k < 4; ++k) {
            // Each segment lists both its ends, so a corner appears twice in a row: 0, 1, 1, 2, 2,
            // 3, 3, 0. That makes eight entries for four corners, the number the weights and the
            // check tag use.
            t.pnts.push_back(sq[size_t(k)]);
            t.pnts.push_back(sq[size_t(k + 1) % 4]);
        }
        t.nurb = c.nurb;
        t.nknt = knots4;
        t.nwgt = ones8;
        t.chck = IntsText({8});
        AddTagPol(one, HOST_ID_QSUR, t);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        // The well formed row must give one element. It shows that the knots, weights and check
        // shared by the rows are good, so the other rows fail on their counts.
        EXPECT_EQ(model.elems.Count(), std::string(c.what) == "well formed" ? 1 : 0) << c.what;
    }
}

}  // namespace
}  // namespace LwNurbsReadSurfTest
