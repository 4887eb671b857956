/*
 * Checks how curve polygons are read from their tag texts into NurbsCurve elements. Tests describe
 * segments as TagSeg values, CurveTexts turns these into texts, AddTagPol or AddCur2 puts them on
 * a fake polygon, and the LwNurbs constructor reads them back. Two points give a line segment
 * whatever the weights; with more points, a weight other than 1 gives a NurbsSegment, and
 * otherwise a BSplineSegment results. Neighbouring segments share their joint point, which matters
 * wherever points are counted. A table of damaged texts must yield no element, and random curves
 * must survive the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsReadText.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace LwNurbsReadCurveTest {
namespace {

using V = st_GCoreVertex*;

class LwNurbsReadCurveF : public ::testing::Test {
protected:
    void SetUp() override { m.MakeCurrent(); }

    // Places point k at (x + k, 0.1 * k * k, 0), so Pnts(4) ends at (3, 0.9, 0). The points are
    // distinct and lie on a parabola, so a mixed-up index shows in the positions too.
    std::vector<V> Pnts(int n, double x = 0) {
        std::vector<V> p;
        for (int k = 0; k < n; ++k)
            p.push_back(m.AddPnt(x + k, k * k * 0.1, 0));
        return p;
    }
    // Gives null unless the mesh yields exactly one element and that element is a NurbsCurve. The
    // curve belongs to the fixture's model, so the pointer lasts until the next ReadOne().
    const NurbsCurve<double>* ReadOne() {
        model = std::make_unique<LwNurbs>(m.Op(), FakeMeshEdit::Global(), 0, false);
        return model->elems.Count() == 1 ? dynamic_cast<const NurbsCurve<double>*>(model->elems[0]) : nullptr;
    }
    // The model point index of host point h.
    int Idx(V h) const { return model->PntIndexOfHost(h); }

    FakeMeshEdit m;
    std::unique_ptr<LwNurbs> model;
};

// The stored texts of a single clamped cubic, and the curve read from them.
TEST_F(LwNurbsReadCurveF, TheCubicExampleReadsAsOneBSplineSegment) {
    TagSeg s;
    s.degree = 3;
    s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    s.pnts = Pnts(4);
    // NURB holds the segment count and then each segment's point count, here 1 and 4. NKNT holds
    // the degree followed by the 8 knots, hence 9 characters. NWGT gets a weight of 1 for each
    // point although the segment lists none.
    const TagTexts t = CurveTexts({s});
    EXPECT_EQ(t.nurb, std::string({65, 68}));
    EXPECT_EQ(t.nknt, std::string({67, 32, 32, 32, 32, 33, 33, 33, 33}));
    EXPECT_EQ(t.nwgt, std::string({33, 33, 33, 33}));
    st_GCorePolygon* pol = AddTagPol(m, HOST_ID_CUR2, t);

    const NurbsCurve<double>* c = ReadOne();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hostPol, pol);
    EXPECT_EQ(c->closed, 0);
    ASSERT_EQ(c->SegCount(), 1);
    const auto* b = dynamic_cast<const BSplineSegment<double>*>(c->Seg()[0]);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->knot.p, 3);
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots; the count is asserted first because the
    // loop indexes all of them.
    ASSERT_EQ(b->knot.Count(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(b->knot[k], k < 4 ? 0.0 : 1.0);
    ASSERT_EQ(b->cp.Count(), 4);
    for (int k = 0; k < 4; ++k) {
        // Each control point refers to the model's point table by index and also keeps a copy of
        // the position, so the two must agree.
        EXPECT_EQ(b->cp[k].pnt, Idx(s.pnts[size_t(k)]));
        EXPECT_EQ(b->cp[k].state, -1);
        EXPECT_EQ(b->cp[k].uv, Interval());
        EXPECT_EQ(b->cp[k].pos, model->pnts[b->cp[k].pnt].pos);
    }
    EXPECT_TRUE(model->IsValidAsrt());
}

// The stored degree d of a segment of n points and the degree read.
TEST(LwNurbsReadDegree, DegreeRule) {
    // The degree is limited by the point count: 7 with 4 points reads as 3, and 3 with 2 points as
    // 1. Yet 4 with 5 points gives 0, and stored negatives down to -4 are accepted, with -1
    // reading as 3 and -4 as 0. A result of -1 goes with a refused curve, as for -5 here and in
    // the damaged tags below. The INT32_MIN rows cover the lowest end of the range, where careless
    // arithmetic would overflow.
    const struct {
        int d, n, p;
    } cases[] = {
        {3, 4, 3},
        {3, 2, 1},
        {3, 3, 2},
        {2, 3, 2},
        {7, 4, 3},
        {4, 5, 0},
        {-1, 4, 3},
        {0, 1, 0},
        {1, 1, 0},
        {-4, 2, 0},
        {-5, 4, -1},
        {INT32_MIN, 4, 0},
        {INT32_MIN + 1, 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lwnurbs_detail::ReadDegree(c.d, c.n), c.p) << c.d << " " << c.n;
}

TEST_F(LwNurbsReadCurveF, AWeightedTwoPointSegmentIsALineAndTheNextReadsAfterItsWeights) {
    const std::vector<V> p = Pnts(5);
    // The line does not use its weights 2 and 1, but the reader still has to step over them.
    // Otherwise the cubic would start with 2, 1, 1, 1.5 instead of 1, 1.5, 0.5, 1.
    TagSeg line{1, {0, 0, 1, 1}, {2, 1}, {p[0], p[1]}};
    TagSeg cubic{3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1.5, 0.5, 1}, {p[1], p[2], p[3], p[4]}};
    AddCur2(m, {line, cubic});
    const NurbsCurve<double>* c = ReadOne();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->SegCount(), 2);
    const auto* l = dynamic_cast<const LineSegment<double>*>(c->Seg()[0]);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->a.pnt, Idx(p[0]));
    EXPECT_EQ(l->b.pnt, Idx(p[1]));
    const auto* r = dynamic_cast<const NurbsSegment<double>*>(c->Seg()[1]);
    ASSERT_NE(r, nullptr);
    const double w[4] = {1, 1.5, 0.5, 1};
    for (int k = 0; k < 4; ++k) {
        // The cubic starts at p[1], the joint it shares with the line, so its control point k is
        // p[k + 1].
        EXPECT_EQ(r->cp[k].pnt, Idx(p[size_t(k + 1)]));
        EXPECT_EQ(r->cp[k].pw.w, w[k]);
        const Vec3<double>& pos = model->pnts[r->cp[k].pnt].pos;
        // Rational control points are stored multiplied by their weight: p[2] at (2, 0.4, 0) with
        // weight 1.5 becomes (3, 0.6, 0, 1.5).
        EXPECT_EQ(r->cp[k].pw, Vec4<double>(pos * w[k], w[k]));
    }
}

TEST_F(LwNurbsReadCurveF, SegmentKindFollowsTheWeights) {
    // A single weight other than 1 is enough to make the segment rational, wherever it stands;
    // weights that are all 1 are dropped in favour of the plain B-spline.
    const struct {
        std::vector<double> w;
        bool rational;
    } cases[] = {
        {{1, 1, 1}, false},
        {{1, 1.5, 1}, true},
        {{0.5, 1, 1}, true},
    };
    for (const auto& c : cases) {
        FakeMeshEdit one;
        // Global() takes no mesh, so the local mesh is made current in place of the fixture's
        // before it is filled and read.
        one.MakeCurrent();
        // Three points are the fewest that can tell the two kinds apart, since two would give a
        // line for any weights.
        TagSeg s{2, {0, 0, 0, 1, 1, 1}, c.w, {one.AddPnt(0, 0, 0), one.AddPnt(1, 1, 0), one.AddPnt(2, 0, 0)}};
        AddCur2(one, {s});
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 1);
        const BaseSeg<double>* seg = static_cast<const NurbsCurve<double>*>(model.elems[0])->Seg()[0];
        EXPECT_EQ(dynamic_cast<const NurbsSegment<double>*>(seg) != nullptr, c.rational);
        EXPECT_EQ(dynamic_cast<const BSplineSegment<double>*>(seg) != nullptr, !c.rational);
    }
}

// Tags that no writer makes, or that ask for more than the polygon holds:
// the polygon gives no element, and nothing is made of the counts first.
TEST_F(LwNurbsReadCurveF, DamagedOrHostileCurveTagsGiveNoElement) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // A sound degree and knot list for one four-point segment. Together with ones4 it lets a row
    // damage a single text while the others stay good, so the refusal can be put down to that
    // text.
    const std::string cubicKnots = IntsText({3}) + DoublesText({0, 0, 0, 0, 1, 1, 1, 1});
    const std::string ones4 = DoublesText({1, 1, 1, 1});
    // Counts are written as 32-bit patterns: 0xffffffff stands for -1, 0xfffffffe for -2 and
    // 0xfffffffb for -5. In "points past the polygon" the segments ask for 4 + 2 - 1 = 5 points,
    // the joint being shared, while the polygon has 4. A "knot short" row lists 7 knots where 8
    // are needed.
    const struct {
        const char* what;
        int points;
        std::string nurb, nknt, nwgt;
    } cases[] = {
        {"one point", 1, IntsText({1, 1}), IntsText({0}) + DoublesText({0, 1}), DoublesText({1})},
        {"no segment", 4, IntsText({0}), cubicKnots, ones4},
        {"more segments than points", 4, IntsText({5, 1, 1, 1, 1, 0}), cubicKnots, ones4},
        {"huge segment count", 4, IntsText({0x7fffffffu, 4}), cubicKnots, ones4},
        {"negative segment count", 4, IntsText({0xffffffffu, 4}), cubicKnots, ones4},
        {"segment of no point", 4, IntsText({1, 0}), cubicKnots, ones4},
        {"negative point count", 4, IntsText({1, 0xfffffffeu}), cubicKnots, ones4},
        {"huge point count", 4, IntsText({1, 0x7fffffffu}), cubicKnots, ones4},
        {"points past the polygon", 4, IntsText({2, 4, 2}),
         cubicKnots + IntsText({1}) + DoublesText({0, 0, 1, 1}), ones4 + DoublesText({1, 1})},
        {"degree below -4", 4, IntsText({1, 4}),
         IntsText({0xfffffffbu}) + DoublesText({0, 0, 0, 0, 1, 1, 1, 1}), ones4},
        {"knots out of order", 4, IntsText({1, 4}), IntsText({3}) + DoublesText({0, 0, 0, 0, 1, 1, 0.5, 1}),
         ones4},
        {"a knot short", 4, IntsText({1, 4}), IntsText({3}) + DoublesText({0, 0, 0, 0, 1, 1, 1}), ones4},
        {"a weight short", 4, IntsText({1, 4}), cubicKnots, DoublesText({1, 1, 1})},
        {"malformed count", 4, "\x01", cubicKnots, ones4},
        {"empty NURB", 4, "", cubicKnots, ones4},
        // What the segment readers of stored models refuse: saved, one such
        // curve would make the whole file unloadable.
        {"a zero weight", 4, IntsText({1, 4}), cubicKnots, DoublesText({1, 0, 1, 1})},
        {"a negative weight", 4, IntsText({1, 4}), cubicKnots, DoublesText({1, 1, -2, 1})},
        {"an infinite weight", 4, IntsText({1, 4}), cubicKnots, DoublesText({1, kInf, 1, 1})},
        {"a weight not a number", 4, IntsText({1, 4}), cubicKnots, DoublesText({kNaN, 1, 1, 1})},
        {"a knot not a number", 4, IntsText({1, 4}), IntsText({3}) + DoublesText({0, 0, 0, 0, kNaN, 1, 1, 1}),
         ones4},
        {"an infinite last knot", 4, IntsText({1, 4}),
         IntsText({3}) + DoublesText({0, 0, 0, 0, 1, 1, 1, kInf}), ones4},
        // Its valid range (knots 3 to 4) is empty: rescaling it divided by 0.
        {"an empty knot range", 4, IntsText({1, 4}), IntsText({3}) + DoublesText({0, 0, 0, 1, 1, 1, 1, 1}),
         ones4},
    };
    for (const auto& c : cases) {
        FakeMeshEdit one;
        one.MakeCurrent();
        TagTexts t;
        for (int k = 0; k < c.points; ++k)
            t.pnts.push_back(one.AddPnt(k, 0, 0));
        t.nurb = c.nurb;
        t.nknt = c.nknt;
        t.nwgt = c.nwgt;
        st_GCorePolygon* pol = AddTagPol(one, HOST_ID_CUR2, t);
        // The tag is set by hand here so that it is present with an empty text, which is a
        // different case from having no tag.
        if (c.nurb.empty())
            one.SetTag(pol, HOST_ID_NURB, "");
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        EXPECT_EQ(model.elems.Count(), 0) << c.what;
        // The refused polygon still keeps its record; only the element is left out.
        EXPECT_EQ(model.polRecs.Count(), 1) << c.what;
    }
}

// Random curves of up to five segments, sharing their joints, with and
// without weights, written as the writer stores them (long texts go to
// continuation chunks) and read back equal.
TEST_F(LwNurbsReadCurveF, RandomCurvesReadBackAsWritten) {
    // The fixed seed makes each run build the same curves, so the iteration number printed on a
    // failure is enough to find the case again.
    std::mt19937 rng(2911);
    std::uniform_real_distribution<double> coord(-100, 100), weight(0.25, 4);
    int longTexts = 0;
    for (int it = 0; it < 60; ++it) {
        FakeMeshEdit one;
        one.MakeCurrent();
        const int nSegs = 1 + int(rng() % 5);
        std::vector<TagSeg> segs;
        // Carries the last point of one segment over as the first of the next, so both refer to
        // the same host point and not to two points at one place.
        V joint = one.AddPnt(coord(rng), coord(rng), coord(rng));
        for (int s = 0; s < nSegs; ++s) {
            TagSeg seg;
            const int n = 2 + int(rng() % 15);
            seg.degree = 1 + int(rng() % 3);
            // A degree must stay below the point count: with n = 2 a drawn degree of 3 becomes 1.
            // Here n runs from 2 to 16.
            if (seg.degree >= n)
                seg.degree = n - 1;
            seg.knots = RandomClampedKnots(rng, n, seg.degree);
            seg.pnts.push_back(joint);
            for (int k = 1; k < n; ++k)
                seg.pnts.push_back(one.AddPnt(coord(rng), coord(rng), coord(rng)));
            joint = seg.pnts.back();
            // About half the segments get weights, and about a third of those weights are exactly
            // 1. A weighted segment can therefore end up with all ones and must then read back as
            // a plain B-spline.
            if (rng() % 2)
                for (int k = 0; k < n; ++k)
                    seg.weights.push_back(rng() % 3 ? weight(rng) : 1.0);
            segs.push_back(seg);
        }
        const TagTexts t = CurveTexts(segs);
        // Counts the curves whose knot or weight text is longer than 255 characters and so needs
        // continuation chunks.
        longTexts += t.nknt.size() > 255 || t.nwgt.size() > 255 ? 1 : 0;
        AddTagPol(one, HOST_ID_CUR2, t);
        const LwNurbs model(one.Op(), FakeMeshEdit::Global(), 0, false);
        ASSERT_EQ(model.elems.Count(), 1) << it;
        const auto* c = dynamic_cast<const NurbsCurve<double>*>(model.elems[0]);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->SegCount(), nSegs);
        EXPECT_TRUE(model.IsValidAsrt()) << it;
        for (int s = 0; s < nSegs; ++s) {
            const TagSeg& w = segs[size_t(s)];
            const BaseSeg<double>* seg = c->Seg()[s];
            const int n = int(w.pnts.size());
            ASSERT_EQ(seg->Count(), n);
            // The expected kind is worked out from the weight values, not from whether weights
            // were listed; an empty list leaves it false.
            bool rational = false;
            for (double x : w.weights)
                rational = rational || x != 1;
            auto checkPnt = [&](const PRef<double>& r, int k) {
                EXPECT_EQ(r.pnt, model.PntIndexOfHost(w.pnts[size_t(k)]));
                EXPECT_EQ(r.state, -1);
            };
            // Tested before the weights because two points give a line even when weighted. A line
            // has no knots to compare, hence the continue.
            if (n == 2) {
                const auto* l = dynamic_cast<const LineSegment<double>*>(seg);
                ASSERT_NE(l, nullptr);
                checkPnt(l->a, 0);
                checkPnt(l->b, 1);
                continue;
            }
            // Points at the knots of whichever segment kind was found, so one comparison below
            // serves both.
            const BKnot<double>* knot = nullptr;
            if (rational) {
                const auto* r = dynamic_cast<const NurbsSegment<double>*>(seg);
                ASSERT_NE(r, nullptr);
                knot = &r->knot;
                for (int k = 0; k < n; ++k) {
                    checkPnt(r->cp[k], k);
                    EXPECT_EQ(r->cp[k].pw.w, w.weights[size_t(k)]);
                }
            } else {
                const auto* b = dynamic_cast<const BSplineSegment<double>*>(seg);
                ASSERT_NE(b, nullptr);
                knot = &b->knot;
                for (int k = 0; k < n; ++k)
                    checkPnt(b->cp[k], k);
            }
            EXPECT_EQ(knot->p, w.degree);
            ASSERT_EQ(knot->Count(), int(w.knots.size()));
            // Knots are allowed a difference of 1e-12 for rounding, whereas the weights above must
            // come back exactly.
            for (int k = 0; k < knot->Count(); ++k)
                EXPECT_NEAR((*knot)[k], w.knots[size_t(k)], 1e-12);
        }
    }
    // Guards the test itself: if the random sizes gave too few long texts, the continuation chunks
    // would hardly be exercised and the loop would pass without showing much.
    EXPECT_GT(longTexts, 5);
}

}  // namespace
}  // namespace LwNurbsReadCurveTest
