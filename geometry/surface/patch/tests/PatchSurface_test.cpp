/*
 * Builds small boundary loops and section lists out of lines, B-splines, rational splines and
 * arcs, and checks what the PS functions split, patch, loft or buffer from them. Board supplies
 * the corners: a corner's index is also its stored point's index, so joints can be checked by
 * identity as well as by position. Chain hands raw segments to a Segs list, which goes to PS, and
 * the resulting surface is evaluated at fractions of its range and compared with the source
 * segments. Fractions make the comparisons independent of knot ranges, but sides that were turned
 * round must be read at 1 - f.
 */
#include "geometry/surface/patch/PatchSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/patch/tests/PatchSurfTestUtil.h"

namespace PatchSurfaceTest {

namespace {

using namespace patchsurftest;

// A point store with the corners of a boundary; segments between corners
// end on the corners' stored points.
struct Board {
    // The corners go in here in the order of the corner vector, and the other members take corner
    // i to be stored point i. Adding a point ahead of them would shift the indices that the tests
    // expect.
    Points<double> store;
    std::vector<V3> corner;

    explicit Board(const std::vector<V3>& c) : corner(c) {
        for (const V3& p : c)
            store.AddPoint(p, 8);
    }
    // Gives a position together with its stored index, so two segments built from the same corner
    // share a joint by index and not merely by coordinates.
    PntPos<double> Ref(int i) const {
        PntPos<double> r;
        r.AllocCpPnt(corner[size_t(i)], i);
        return r;
    }
    // The caller owns the returned segment. The tests pass it on to a Segs list or hold it in a
    // unique_ptr.
    Seg* Line(int a, int b) const { return new LineSegment<double>(Ref(a), Ref(b)); }
    // A spline of degree p from corner a to corner b through the inner
    // points (no stored points), on knots or the default vector.
    template <class S>
    Seg* Spline(int a, int b, const std::vector<V3>& inner, int p, const std::vector<double>& w = {}) const {
        // The two corners are added around the inner points, so n is inner.size() + 2, and
        // weights, when given, need n entries with the ends included. The default knots need n of
        // at least p + 1: a cubic with two inner points has n = 4, which is a single span.
        std::vector<V3> pts{corner[size_t(a)]};
        pts.insert(pts.end(), inner.begin(), inner.end());
        pts.push_back(corner[size_t(b)]);
        const int n = int(pts.size());
        BKnot<double> k;
        k.AllocDefKnot(p, false, n);
        S* s = segtest::MakeSeg<S>(pts, k, w, -1);
        // The stored indices are set after the segment is made, and on the two end points alone,
        // because the split matches joints by these indices.
        s->PM(0).pnt = a;
        s->PM(n - 1).pnt = b;
        return s;
    }
    // The rational quarter-turn arc from corner a to corner b whose end
    // tangents meet at c.
    Seg* Arc(int a, int b, const V3& c) const {
        // The indices follow the order of the three positions: a and b for the ends and -1 for the
        // middle point c, which has no stored point.
        auto* s = new NurbsSegment<double>;
        s->AllocArc(corner[size_t(a)], c, corner[size_t(b)], a, -1, b);
        s->RefreshBox();
        return s;
    }
};

// c takes the segments (null slots kept).
void Chain(Segs& c, std::vector<Seg*> segs) {
    // The order of the list is the order of the sides around the boundary, which decides the side
    // that faces the apex of a triangle and the pair each side joins.
    for (Seg* s : segs)
        c.Add(s, 4);
}

// The four corners do not lie in one plane, so a swapped corner or a flattened patch gives visibly
// wrong points.
const std::vector<V3> kQuad = {V3(0, 0, 0), V3(4, 0, 1), V3(5, 3, 0), V3(-1, 2, 2)};

// ---------------------------------------------------------------------------
// The boundary split.

TEST(PatchBoundary, FourSidesBecomeTwoPairsOfOneKindRunningWithTheParameters) {
    // The loop runs 0-1-2-3-0, but a patch needs opposite sides to run the same way. Sides 0 and 1
    // therefore keep their direction, while side 2 is turned to run 3-2 and side 3 to run 0-3.
    const Board b(kQuad);
    struct Case {
        const char* what;
        int spline;  // which side is a spline (-1 none)
        bool rational;
        int kind;
        int sideKind;  // knot unification gives lines a knot vector of their own
    };
    // The returned kind describes the boundary as given, so four lines report a line although the
    // sides come out as B-splines. With one curved side, the returned kind and the kind of the
    // four results agree.
    const Case cases[] = {
        {"four lines", -1, false, e_SegType_Line, e_SegType_BSpline},
        {"a cubic side", 0, false, e_SegType_BSpline, e_SegType_BSpline},
        {"a rational side", 2, true, e_SegType_Nurbs, e_SegType_Nurbs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Seg*> sides;
        for (int i = 0; i < 4; ++i) {
            // The end index wraps, so side 3 runs from corner 3 back to corner 0 and closes the
            // loop.
            const int a = i, e = (i + 1) % 4;
            if (i != c.spline) {
                sides.push_back(b.Line(a, e));
                continue;
            }
            // The inner point is the middle of the chord lifted by 1 in z. For side 0 that is (2,
            // 0, 0.5) raised to (2, 0, 1.5), and the cubic's second inner point is (2.5, 0, 1.5).
            // Both curved variants thus have exactly degree + 1 control points.
            const V3 m = (kQuad[size_t(a)] + kQuad[size_t(e)]) * 0.5 + V3(0, 0, 1);
            if (c.rational)
                sides.push_back(b.Spline<NurbsSegment<double>>(a, e, {m}, 2, {1, 0.6, 1}));
            else
                sides.push_back(b.Spline<BSplineSegment<double>>(a, e, {m, m + V3(0.5, 0, 0)}, 3));
        }
        Segs boundary;
        Chain(boundary, sides);
        Segs u, v;
        ASSERT_EQ(PS::CalcPatchBoundaySeg(u, v, boundary), c.kind);
        ASSERT_EQ(u.Count(), 2);
        ASSERT_EQ(v.Count(), 2);
        // Ends (position and stored point): U0 0-1, U1 3-2, V0 0-3, V1 1-2.
        const int ends[4][2] = {{0, 1}, {3, 2}, {0, 3}, {1, 2}};
        // The order here must match the rows of the ends table.
        const Seg* sides2[4] = {u[0], u[1], v[0], v[1]};
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            const Seg& g = *sides2[s];
            EXPECT_EQ(g.SegType(), c.sideKind);
            ExpectNear(Cp(g, 0), kQuad[size_t(ends[s][0])], 1e-12);
            ExpectNear(Cp(g, g.Count() - 1), kQuad[size_t(ends[s][1])], 1e-12);
            EXPECT_EQ(g.Pnt(0), ends[s][0]);
            EXPECT_EQ(g.Pnt(g.Count() - 1), ends[s][1]);
        }
        // Each pair shares degree and knots over [0, 1].
        for (const Segs* pair : {&u, &v}) {
            // Knots are compared exactly, without a tolerance, since a surface has one knot vector
            // per direction and both sides of a pair must fit it. The counts are asserted first
            // because the loop indexes both vectors.
            const BKnot<double>& k0 = (*pair)[0]->Knot();
            const BKnot<double>& k1 = (*pair)[1]->Knot();
            ASSERT_EQ(k0.p, k1.p);
            ASSERT_EQ(k0.Count(), k1.Count());
            for (int i = 0; i < k0.Count(); ++i)
                EXPECT_EQ(k0[i], k1[i]);
            EXPECT_EQ(Domain(k0).first, 0.0);
            EXPECT_EQ(Domain(k0).second, 1.0);
        }
        // The curved side keeps its shape in the copy.
        if (c.spline >= 0) {
            // The boundary is still readable after the split. A curved side 2 comes out reversed
            // as U1, so the source at 0.1 is compared with the copy at 0.9.
            const Seg& src = *boundary[c.spline];
            const Seg& copy = c.spline == 0 ? *u[0] : *u[1];
            for (double f : {0.1, 0.4, 0.8})
                ExpectNear(AtFrac(copy, c.spline == 0 ? f : 1 - f), AtFrac(src, f), 1e-12);
        }
    }
}

TEST(PatchBoundary, ThreeSidesCollapseTheFarSideOntoTheApex) {
    // Corner 2 is the apex because it lies opposite side 0; starting the list with another side
    // would collapse the patch at another corner.
    const std::vector<V3> tri = {V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 1)};
    const Board b(tri);
    for (bool curved : {false, true}) {
        SCOPED_TRACE(curved);
        Seg* s0 =
            curved ? b.Spline<BSplineSegment<double>>(0, 1, {V3(1, -1, 0), V3(3, -1, 0)}, 3) : b.Line(0, 1);
        Segs boundary;
        // Side 2 runs from the apex to corner 0, so it has to be reversed to become V0, while side
        // 1 already runs towards the apex and becomes V1 as it is.
        Chain(boundary, {s0, b.Line(1, 2), b.Line(2, 0)});
        Segs u, v;
        ASSERT_EQ(PS::CalcPatchBoundaySeg(u, v, boundary), curved ? 1 : 0);
        ASSERT_EQ(u.Count(), 2);
        ASSERT_EQ(v.Count(), 2);
        // V0 runs from corner 0 to the apex, V1 from corner 1 to it.
        ExpectNear(Cp(*v[0], 0), tri[0], 1e-12);
        ExpectNear(Cp(*v[0], v[0]->Count() - 1), tri[2], 1e-12);
        ExpectNear(Cp(*v[1], 0), tri[1], 1e-12);
        ExpectNear(Cp(*v[1], v[1]->Count() - 1), tri[2], 1e-12);
        // U1 has U0's knots with every control point on the apex's point.
        const Seg& apex = *u[1];
        // The collapsed side needs as many control points as U0, as the two form opposite rows of
        // one grid. The position and the stored index are both checked, so the row really shares
        // the apex's point.
        ASSERT_EQ(apex.Count(), u[0]->Count());
        EXPECT_EQ(apex.Degree(), u[0]->Degree());
        for (int i = 0; i < apex.Count(); ++i) {
            ExpectNear(Cp(apex, i), tri[2], 1e-12);
            EXPECT_EQ(apex.Pnt(i), 2);
        }
    }
}

// A refusal has to return -1, leave both outputs empty and make the Coons patch come back null.
// Each case breaks one condition, so a failure points to the check that let it through.
TEST(PatchBoundary, RefusesWhatIsNoClosedChainOfThreeOrFourSharedJoints) {
    const std::vector<V3> pent = {V3(0, 0, 0), V3(4, 0, 0), V3(5, 3, 0), V3(2, 5, 0), V3(-1, 3, 0)};
    const Board b(pent);
    struct Case {
        const char* what;
        std::vector<Seg*> segs;
    };
    // A copy of corner 2 on a point of its own: equal in position only.
    PntPos<double> twin;
    // Side 1 ends on stored point 2 and the next side starts on stored point 7 at the same place.
    // The split has to refuse this, so joints count as shared by index and not by distance.
    twin.AllocCpPnt(pent[2], 7);
    std::vector<Case> cases;
    cases.push_back({"two sides", {b.Line(0, 1), b.Line(1, 0)}});
    cases.push_back({"five sides", {b.Line(0, 1), b.Line(1, 2), b.Line(2, 3), b.Line(3, 4), b.Line(4, 0)}});
    cases.push_back({"a joint equal in position only",
                     {b.Line(0, 1), b.Line(1, 2), new LineSegment<double>(twin, b.Ref(3)), b.Line(3, 0)}});
    // The number of sides is valid and the inner joints match; what fails is the closing joint, as
    // the last side ends on corner 4 and the first starts on corner 0.
    cases.push_back({"not closed", {b.Line(0, 1), b.Line(1, 2), b.Line(2, 3), b.Line(3, 4)}});
    cases.push_back({"a missing side", {b.Line(0, 1), b.Line(1, 2), nullptr, b.Line(3, 0)}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Segs boundary;
        Chain(boundary, c.segs);
        Segs u, v;
        // The outputs start with one segment each, so the zero counts below prove that a refusal
        // clears earlier contents.
        u.Add(b.Line(0, 1), 1);
        v.Add(b.Line(0, 1), 1);
        EXPECT_EQ(PS::CalcPatchBoundaySeg(u, v, boundary), -1);
        EXPECT_EQ(u.Count(), 0);
        EXPECT_EQ(v.Count(), 0);
        Points<double> store;
        EXPECT_EQ(SurfPtr(PS::CreatePatchCoons(store, boundary)), nullptr);
    }
}

// ---------------------------------------------------------------------------
// The Coons patch.

TEST(PatchCoons, FourStraightSidesGiveTheBilinearPatchThroughTheLoft) {
    Board b(kQuad);
    Segs boundary;
    Chain(boundary, {b.Line(0, 1), b.Line(1, 2), b.Line(2, 3), b.Line(3, 0)});
    const SurfPtr s(PS::CreatePatchCoons(b.store, boundary));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_BezierSurface);
    // The surface refers to the store and does not copy it, so the store must outlive the surface.
    // Here the Board is declared first and therefore destroyed last.
    EXPECT_EQ(s->points, &b.store);
    ASSERT_EQ(s->CountU(), 2);
    ASSERT_EQ(s->CountV(), 2);
    EXPECT_EQ(s->knotU.p, 1);
    EXPECT_EQ(s->knotV.p, 1);
    // The corners keep the boundary's stored points.
    const int corner[2][2] = {{0, 3}, {1, 2}};
    // The first grid index runs along U and the second along V, so going round the boundary visits
    // (0,0), (1,0), (1,1) and (0,1).
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(s->GridPC(i, j).PntI(), corner[i][j]);
    const V3 &P0 = kQuad[0], &P1 = kQuad[1], &P2 = kQuad[2], &P3 = kQuad[3];
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            // The expected point weights each corner by its share of the unit square. At u = v =
            // 0.5 each weight is a quarter, which gives (2, 1.25, 0.75).
            const double u = i / 6.0, v = j / 6.0;
            const V3 bilinear =
                P0 * ((1 - u) * (1 - v)) + P1 * (u * (1 - v)) + P2 * (u * v) + P3 * ((1 - u) * v);
            ExpectNear(SurfAtFrac(*s, u, v), bilinear, 1e-12);
        }
}

TEST(PatchCoons, StraightSidesAlongULoftTheCurvedSidesAcrossThem) {
    // Sides 0 and 2 straight, 1 and 3 curved: the loft runs across V.
    Board b(kQuad);
    // The two curved sides have different degrees, 3 and 2, so they must be brought to a common
    // degree before they can bound one surface. The shape checks below show that this leaves both
    // curves unchanged.
    Seg* s1 = b.Spline<BSplineSegment<double>>(1, 2, {V3(5, 1, 2), V3(6, 2, 2)}, 3);
    Seg* s3 = b.Spline<BSplineSegment<double>>(3, 0, {V3(-2, 1, 1)}, 2);
    Segs boundary;
    Chain(boundary, {b.Line(0, 1), s1, b.Line(2, 3), s3});
    const SurfPtr s(PS::CreatePatchCoons(b.store, boundary));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_BezierSurface);
    // U runs along the V sides (u = 0 on side 3 reversed, u = max on side 1).
    for (double f : {0.0, 0.3, 0.7, 1.0}) {
        // The parameters are swapped against the plain split: u follows the curved sides and v
        // crosses from side 3 to side 1. Side 3 runs from corner 3 to corner 0, so u = 0.3 is read
        // on it at 0.7.
        ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*boundary[3], 1 - f), 1e-10);
        ExpectNear(SurfAtFrac(*s, f, 1), AtFrac(*boundary[1], f), 1e-10);
    }
}

TEST(PatchCoons, TriangleOfArcsGivesARationalPatchCollapsedAtTheApex) {
    // Three arcs bulging out of a triangle in the x-y plane, each a quarter
    // turn; their corners are the triangle's vertices.
    const std::vector<V3> tri = {V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)};
    Board b(tri);
    auto bulge = [&](int a, int e) {
        // The vector n is the chord turned clockwise, which points outwards because the triangle
        // runs anticlockwise. Half of it from the chord's middle makes the end tangents
        // perpendicular, hence a quarter turn. Side 0 has d = (4, 0, 0) and n = (0, -4, 0), so its
        // tangents meet at (2, -2, 0).
        const V3 A = tri[size_t(a)], E = tri[size_t(e)];
        const V3 d = E - A, n(d.y, -d.x, 0);
        return b.Arc(a, e, (A + E) * 0.5 + n * 0.5);
    };
    Segs boundary;
    Chain(boundary, {bulge(0, 1), bulge(1, 2), bulge(2, 0)});
    const SurfPtr s(PS::CreatePatchCoons(b.store, boundary));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_NurbsSurface);
    // The v = max column sits on the apex's stored point.
    const int last = s->CountV() - 1;
    for (int i = 0; i < s->CountU(); ++i) {
        EXPECT_EQ(s->GridPC(i, last).PntI(), 2);
        ExpectNear(s->GridPC(i, last).CalcCp(), tri[2], 1e-12);
    }
    // The edges are the arcs themselves.
    for (double f : {0.0, 0.15, 0.5, 0.8, 1.0}) {
        // Side 0 is the edge v = 0, side 1 is u = 1 and side 2, read backwards, is u = 0. The
        // remaining edge has no side of its own and must stay on the apex for every f tried.
        ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*boundary[0], f), 1e-10);
        ExpectNear(SurfAtFrac(*s, 1, f), AtFrac(*boundary[1], f), 1e-10);
        ExpectNear(SurfAtFrac(*s, 0, f), AtFrac(*boundary[2], 1 - f), 1e-10);
        ExpectNear(SurfAtFrac(*s, f, 1), tri[2], 1e-10);
    }
}

TEST(PatchCoons, TriangleOfLinesGivesTheRuledTriangleCollapsedAtTheApex) {
    // The lines' collapsed side cannot be a singular line of their own
    // kind: it is the line from the apex to itself.
    const std::vector<V3> tri = {V3(0, 0, 0), V3(4, 0, 1), V3(1, 3, 2)};
    Board b(tri);
    Segs boundary;
    Chain(boundary, {b.Line(0, 1), b.Line(1, 2), b.Line(2, 0)});
    const SurfPtr s(PS::CreatePatchCoons(b.store, boundary));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_BezierSurface);
    for (double f : {0.0, 0.4, 1.0}) {
        ExpectNear(SurfAtFrac(*s, f, 0), tri[0] + (tri[1] - tri[0]) * f, 1e-12);
        ExpectNear(SurfAtFrac(*s, f, 1), tri[2], 1e-12);
        ExpectNear(SurfAtFrac(*s, 1, f), tri[1] + (tri[2] - tri[1]) * f, 1e-12);
        ExpectNear(SurfAtFrac(*s, 0, f), tri[0] + (tri[2] - tri[0]) * f, 1e-12);
    }
    // Corners 2 and 3 are the two ends of the v = max edge, so a collapsed edge gives both the
    // same stored point.
    EXPECT_EQ(s->CornPC(e_AcwCorn4(2)).PntI(), 2);
    EXPECT_EQ(s->CornPC(e_AcwCorn4(3)).PntI(), 2);
}

// A random B-spline from corner a to corner b: degree 1 to 3, up to three
// inner control points, random clamped knots over a random range.
Seg* RandomSide(std::mt19937& g, const Board& b, int a, int e) {
    std::uniform_real_distribution<double> c(-1.0, 1.0), step(0.2, 1.0);
    // The degree is 2 or 3, and inner is at least p - 1, so n = inner + 2 never falls below the p
    // + 1 points a spline of degree p needs. For p = 3, inner lies between 2 and 4 and n between 4
    // and 6.
    const int p = 2 + int(g() % 2);
    const int inner = p - 1 + int(g() % 3);
    const V3 A = b.corner[size_t(a)], E = b.corner[size_t(e)];
    std::vector<V3> pts{A};
    for (int i = 1; i <= inner; ++i)
        pts.push_back(A + (E - A) * (double(i) / (inner + 1)) + V3(c(g), c(g), c(g)));
    pts.push_back(E);
    const int n = int(pts.size());
    BKnot<double> k(p, false, n);
    double t = c(g) * 3;
    // Repeating the first and last knots p + 1 times makes the curve start and end on its corner
    // points. With p = 2 and n = 4, indices 0 to 2 hold the start, index 3 is an inner knot, and
    // index 4 onwards holds the end. Steps of at least 0.2 keep the inner knots distinct.
    for (int i = 0; i <= p; ++i)
        k[i] = t;
    for (int i = p + 1; i < n; ++i)
        k[i] = (t += step(g));
    t += step(g);
    for (int i = n; i < k.Count(); ++i)
        k[i] = t;
    auto* s = segtest::MakeSeg<BSplineSegment<double>>(pts, k, {}, -1);
    s->PM(0).pnt = a;
    s->PM(n - 1).pnt = e;
    return s;
}

TEST(PatchCoons, RandomBoundariesAreTheEdgesOfTheirPatch) {
    // The fixed seed repeats the same boundaries on each run of a build, so the trial number in
    // the trace is enough to find a failure again.
    std::mt19937 g(24183);
    std::uniform_real_distribution<double> c(-1.0, 1.0);
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        // The corners are those of a 5 by 4 rectangle moved by at most 1 along each axis.
        // Neighbours stay at least 2 apart, so no side can shrink to a point.
        const std::vector<V3> quad = {V3(c(g), c(g), c(g)), V3(5 + c(g), c(g), c(g)),
                                      V3(5 + c(g), 4 + c(g), c(g)), V3(c(g), 4 + c(g), c(g))};
        Board b(quad);
        Segs boundary;
        Chain(boundary, {RandomSide(g, b, 0, 1), RandomSide(g, b, 1, 2), RandomSide(g, b, 2, 3),
                         RandomSide(g, b, 3, 0)});
        const SurfPtr s(PS::CreatePatchCoons(b.store, boundary));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), e_ElemType_BezierSurface);
        for (int i = 0; i <= 8; ++i) {
            const double f = i / 8.0;
            // The four sides have their own degrees and knot ranges, and matching them at equal
            // fractions shows that unifying them did not change how each curve is run through.
            // Sides 2 and 3 run against the parameters and are read at 1 - f.
            ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*boundary[0], f), 1e-9);
            ExpectNear(SurfAtFrac(*s, 1, f), AtFrac(*boundary[1], f), 1e-9);
            ExpectNear(SurfAtFrac(*s, f, 1), AtFrac(*boundary[2], 1 - f), 1e-9);
            ExpectNear(SurfAtFrac(*s, 0, f), AtFrac(*boundary[3], 1 - f), 1e-9);
        }
        // The corners share the boundary's stored points.
        EXPECT_EQ(s->CornPC(e_AcwCorn4(0)).PntI(), 0);
        EXPECT_EQ(s->CornPC(e_AcwCorn4(1)).PntI(), 1);
        EXPECT_EQ(s->CornPC(e_AcwCorn4(2)).PntI(), 2);
        EXPECT_EQ(s->CornPC(e_AcwCorn4(3)).PntI(), 3);
    }
}

// ---------------------------------------------------------------------------
// Ruled and lofted surfaces.

TEST(PatchLoft, RuledSurfaceBetweenTwoSegmentsOfTheirKind) {
    // The two segments run 0-1 and 2-3, side by side in the same direction and not around a loop,
    // because a ruled surface joins points of equal parameter.
    Board b({V3(0, 0, 0), V3(4, 0, 0), V3(0, 2, 1), V3(4, 2, 1)});
    struct Case {
        const char* what;
        bool rational;
        int type;
    };
    const Case cases[] = {{"plain", false, e_ElemType_BezierSurface},
                          {"rational", true, e_ElemType_NurbsSurface}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loft takes the segments by reference and they are read again afterwards, so the test
        // keeps ownership of them.
        std::unique_ptr<Seg> s0(b.Spline<BSplineSegment<double>>(0, 1, {V3(2, -1, 0)}, 2));
        std::unique_ptr<Seg> s1(c.rational
                                    ? b.Spline<NurbsSegment<double>>(2, 3, {V3(2, 3, 1)}, 2, {1, 0.5, 1})
                                    : b.Spline<BSplineSegment<double>>(2, 3, {V3(2, 3, 1)}, 2));
        // The last argument is the range of V. It sets the knots to run from 0 to 2 without
        // affecting the shape, which is compared by fraction.
        const SurfPtr s(PS::CreateLoftSegU(b.store, *s0, *s1, Vec2<double>(0, 2)));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), c.type);
        ASSERT_EQ(s->CountU(), 3);
        ASSERT_EQ(s->CountV(), 2);
        EXPECT_EQ(Domain(s->knotV).first, 0.0);
        EXPECT_EQ(Domain(s->knotV).second, 2.0);
        for (double f : {0.0, 0.25, 0.6, 1.0}) {
            ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*s0, f), 1e-12);
            ExpectNear(SurfAtFrac(*s, f, 1), AtFrac(*s1, f), 1e-12);
        }
    }
    // A second segment shorter than the first: a surface all the same, empty.
    std::unique_ptr<Seg> s0(b.Spline<BSplineSegment<double>>(0, 1, {V3(2, -1, 0)}, 2));
    // The line has two control points against three. The result is not null, so a caller has to
    // look at the point count to notice that nothing was lofted.
    std::unique_ptr<Seg> s1(b.Line(2, 3));
    const SurfPtr s(PS::CreateLoftSegU(b.store, *s0, *s1, Vec2<double>(0, 1)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CountU(), 0);
}

TEST(PatchLoft, LoftThroughSectionsOfTheFirstSectionsKind) {
    Board b({V3(0, 0, 0), V3(4, 0, 0), V3(0, 2, 1), V3(4, 2, 1), V3(0, 4, 0), V3(4, 4, 0)});
    Points<double> store;
    // No sections.
    EXPECT_EQ(SurfPtr(PS::CreateLoftSegU(store, Segs(), true)), nullptr);
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        // Each section has one inner point at degree 2, hence three control points, and the
        // sections need equal counts to form the rows of one grid.
        auto section = [&](int a, int e, const V3& m) {
            return rational ? b.Spline<NurbsSegment<double>>(a, e, {m}, 2, {1, 0.7, 1})
                            : b.Spline<BSplineSegment<double>>(a, e, {m}, 2);
        };
        Segs secs;
        Chain(secs, {section(0, 1, V3(2, -1, 0)), section(2, 3, V3(2, 2, 2)), section(4, 5, V3(2, 5, 0))});
        const SurfPtr s(PS::CreateLoftSegU(b.store, secs, false));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Type(), rational ? e_ElemType_NurbsSurface : e_ElemType_BezierSurface);
        EXPECT_FALSE(s->IsClosedV());
        // The first and last sections lie at the ends of V, where their fractions are known. The
        // middle section is not compared.
        for (double f : {0.0, 0.3, 1.0}) {
            ExpectNear(SurfAtFrac(*s, f, 0), AtFrac(*secs[0], f), 1e-10);
            ExpectNear(SurfAtFrac(*s, f, 1), AtFrac(*secs[2], f), 1e-10);
        }
    }
    // Sections of unlike counts cannot be lofted.
    Segs bad;
    // Unlike the loft between two segments, which returns an empty surface for unequal counts, the
    // loft through a list returns null.
    Chain(bad, {b.Spline<BSplineSegment<double>>(0, 1, {V3(2, -1, 0)}, 2), b.Line(2, 3)});
    EXPECT_EQ(SurfPtr(PS::CreateLoftSegU(b.store, bad, false)), nullptr);
}

// ---------------------------------------------------------------------------
// The per-thread buffers.

TEST(PatchBuffers, ResetsDeleteTheirOwnBufferOnlyAndEachThreadHasItsOwn) {
    Board b({V3(0, 0, 0), V3(1, 0, 0)});
    // Both buffers are emptied first, since whatever ran earlier on this thread may have left
    // segments in them.
    PS::SegUBuffM_Reset();
    PS::SegVBuffM_Reset();
    PS::SegUBuffM().Add(b.Line(0, 1), 2);
    PS::SegUBuffM().Add(b.Line(1, 0), 2);
    PS::SegVBuffM().Add(b.Line(0, 1), 2);
    // Starting at -1 distinguishes an empty buffer, which reads 0, from a thread that never stored
    // its counts.
    int seenU = -1, seenV = -1;
    std::thread other([&] {
        seenU = PS::SegUBuffM().Count();
        seenV = PS::SegVBuffM().Count();
        // Left in the other thread's buffer: deleted when it ends.
        PS::SegUBuffM().Add(b.Line(0, 1), 1);
    });
    // The join has to come before the counts are read, as the other thread writes them through
    // references.
    other.join();
    EXPECT_EQ(seenU, 0);
    EXPECT_EQ(seenV, 0);
    EXPECT_EQ(PS::SegUBuffM().Count(), 2);
    // A reset returns the same buffer object emptied, so references to it stay valid. The V count
    // of 1 below shows that resetting U leaves V alone.
    Segs& u = PS::SegUBuffM_Reset();
    EXPECT_EQ(&u, &PS::SegUBuffM());
    EXPECT_EQ(u.Count(), 0);
    EXPECT_EQ(PS::SegVBuffM().Count(), 1);
    EXPECT_EQ(PS::SegVBuffM_Reset().Count(), 0);
}

}  // namespace

}  // namespace PatchSurfaceTest
