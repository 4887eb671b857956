// UV remap records: the planar record on small faces (corner choice, the two
// triangles, maps in use, degenerate corners), the grid record on both grid
// kinds and the flat surface's record, the fast remap giving new points
// their UVs, random faces and surfaces against the mapping they carry, and
// records built and asked on several threads.

#include "geometry/surface/SurfRemapUv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/RemapFast.h"
#include "geometry/mesh/tests/TestFace.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace SurfRemapUvTest {

namespace {

using V = Vec3<double>;
using V2 = Vec2<double>;
using Uv = PntUv<double>;
using Tab = Points<double>;
using K = BKnot<double>;
using Rec = std::unique_ptr<ElemRemapUv<double>>;

Uv E(int map, double u, double v) {
    Uv e;
    e.map = map;
    e.u = u;
    e.v = v;
    return e;
}

// Appends UV entries to the table: their run.
Interval AddRun(Tab& t, std::initializer_list<Uv> es) {
    if (es.size() == 0)
        return Interval();
    const Interval run(t.uvs.Count(), int(es.size()));
    for (const Uv& e : es)
        t.uvs.Add(e, 8);
    return run;
}

// A face of one stored point per corner; corner k's stored point carries
// the entries uvs[k].
struct Face {
    Tab pts;
    std::unique_ptr<TestFace> f;

    Face(std::initializer_list<V> pos, std::initializer_list<std::initializer_list<Uv>> uvs) {
        for (const V& p : pos)
            pts.AddPoint(p, 8);
        int k = 0;
        for (const auto& run : uvs)
            pts[k++].uv = AddRun(pts, run);
        f = std::make_unique<TestFace>(&pts);
        for (int i = 0; i < pts.Count(); ++i)
            f->cor.emplace_back(pts[i].pos, i);
        f->RefreshBox();
    }
    FlatRemapUv<double> MakeRemap(int mapCnt) const { return FlatRemapUv<double>(*f, mapCnt); }
};

// The unit square with UV = (x, y) in map 0.
Face UnitSquare() {
    return Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
                {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}, {E(0, 0, 1)}});
}

void ExpectUv(const Uv& got, int map, double u, double v, double tol = 1e-12) {
    EXPECT_EQ(got.map, map);
    EXPECT_NEAR(got.u, u, tol);
    EXPECT_NEAR(got.v, v, tol);
}

// ---- the planar record

TEST(FlatRemapUv, UnitSquareCornersAndPoints) {
    const Face sq = UnitSquare();
    const FlatRemapUv<double> r = sq.MakeRemap(1);
    ASSERT_EQ(r.uvMapI.Count(), 1);
    EXPECT_EQ(r.uvMapI[0], 0);
    ASSERT_EQ(r.flatUvs.Count(), 1);
    const FlatUv<double>& rec = *r.flatUvs[0];
    EXPECT_EQ(rec.uvBox.min, V2(0, 0));
    EXPECT_EQ(rec.uvBox.max, V2(1, 1));
    // Corners in the order (min, min), (max, min), (max, max), (min, max).
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rec.corn[k].topo.edge, k);
        EXPECT_EQ(rec.corn[k].pos, sq.f->cor[k].pos);
    }
    const struct {
        V p;
        V2 uv;
    } cases[] = {
        {V(0.75, 0, 0), V2(0.75, 0)},        // on the first edge
        {V(0.5, 0.5, 0), V2(0.5, 0.5)},      // on the diagonal 0-2
        {V(0, 0, 0), V2(0, 0)},              // corners
        {V(1, 1, 0), V2(1, 1)},              //
        {V(0.25, 0.75, 0), V2(0.25, 0.75)},  // in the triangle 2, 3, 0
        {V(0.5, 0.25, 3), V2(0.5, 0.25)},    // above the face: its projection
        {V(2, -1, 0), V2(2, -1)},            // outside both: extrapolated
        {V(-1, 3, 0), V2(-1, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        ExpectUv(r.CalcPntUv(c.p, 0), 0, c.uv.x, c.uv.y);
    }
}

// Corner 3 carries (0, 1.5): the quadrilateral is split along 0-2, so only
// points past the diagonal see it.
TEST(FlatRemapUv, QuadrilateralSplitAlongTheDiagonal) {
    const Face q({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
                 {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}, {E(0, 0, 1.5)}});
    const FlatRemapUv<double> r = q.MakeRemap(1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.flatUvs[0]->corn[k].topo.edge, k);
    const struct {
        V p;
        V2 uv;
    } cases[] = {
        {V(0.75, 0.25, 0), V2(0.75, 0.25)},  // triangle 0, 1, 2
        {V(0.25, 0.75, 0), V2(0.25, 1.0)},   // triangle 2, 3, 0
        {V(0, 1, 0), V2(0, 1.5)},
        {V(0, 2, 0), V2(0, 3)},  // beyond corner 3: extrapolated in 2, 3, 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y);
        ExpectUv(r.CalcPntUv(c.p, 0), 0, c.uv.x, c.uv.y);
    }
}

TEST(FlatRemapUv, OnlyTheMapsInUseHaveRecords) {
    // Maps 0 and 2 of three; entries of maps outside the store's count (7,
    // -3) are passed over, and so are non-finite ones.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Face q({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}, {{E(0, 0, 0), E(2, 5, 5), E(7, 1, 1)},
                                                                    {E(0, 1, 0), E(2, 6, 5), E(-3, 0, 0)},
                                                                    {E(0, 1, 1), E(2, 6, 6), E(2, nan, 0)},
                                                                    {E(0, 0, 1), E(2, 5, 6)}});
    const FlatRemapUv<double> r = q.MakeRemap(3);
    ASSERT_EQ(r.uvMapI.Count(), 2);
    EXPECT_EQ(r.uvMapI[0], 0);
    EXPECT_EQ(r.uvMapI[1], 2);
    ASSERT_EQ(r.flatUvs.Count(), 3);
    EXPECT_EQ(r.flatUvs[1], nullptr);
    EXPECT_EQ(r.flatUvs[2]->uvBox.max, V2(6, 6));
    ExpectUv(r.CalcPntUv(V(0.5, 0.25, 0), 0), 0, 0.5, 0.25);
    ExpectUv(r.CalcPntUv(V(0.5, 0.25, 0), 2), 2, 5.5, 5.25);
    // Maps without a record answer none.
    for (int m : {1, 3, 7, -1, -3})
        EXPECT_EQ(r.CalcPntUv(V(0.5, 0.25, 0), m).map, -1) << m;
    // No map count: no records at all.
    const FlatRemapUv<double> none = q.MakeRemap(0);
    EXPECT_EQ(none.uvMapI.Count(), 0);
    EXPECT_EQ(none.CalcPntUv(V(0.5, 0.25, 0), 0).map, -1);
}

// A seam corner holds its own UV besides its point's: both take part, the
// corner's own first.
TEST(FlatRemapUv, SeamCornerContributesBothEntries) {
    Face t({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {{E(0, 0, 0)}, {E(0, 1, 1)}, {E(0, 0, 1)}});
    t.f->cor[1].uv = AddRun(t.pts, {E(0, 1, 0)});
    const FlatRemapUv<double> r = t.MakeRemap(1);
    const FlatUv<double>& rec = *r.flatUvs[0];
    EXPECT_EQ(rec.corn[1].topo.edge, 1);
    EXPECT_EQ(rec.corn[1].uv, V2(1, 0));
    EXPECT_EQ(rec.corn[2].topo.edge, 1);
    EXPECT_EQ(rec.corn[2].uv, V2(1, 1));
    EXPECT_EQ(rec.corn[3].topo.edge, 2);
    // On equal distances the earlier entry stays, and the corner's own
    // entry comes before its point's: own (0, 0) and stored (1, 1) are both 1
    // from the corners (1, 0) and (0, 1), which keep the own one.
    Face u({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {{}, {E(0, 1, 1)}, {}});
    u.f->cor[1].uv = AddRun(u.pts, {E(0, 0, 0)});
    const FlatRemapUv<double> ru = u.MakeRemap(1);
    const FlatUv<double>& w = *ru.flatUvs[0];
    EXPECT_EQ(w.corn[1].uv, V2(0, 0));
    EXPECT_EQ(w.corn[2].uv, V2(1, 1));
    EXPECT_EQ(w.corn[3].uv, V2(0, 0));
}

// Mend: the first point with UVs in a map takes the corners even when its
// UV is (0, 0); before, such a corner kept its start value, the element's
// first point, whose position may be elsewhere.
TEST(FlatRemapUv, FirstEntryAtZeroTakesItsOwnPoint) {
    const Face f({V(5, 5, 0), V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)},
                 {{E(1, 9, 9)}, {E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}, {E(0, 0, 1)}});
    const FlatRemapUv<double> r = f.MakeRemap(2);
    EXPECT_EQ(r.flatUvs[0]->corn[0].pos, V(0, 0, 0));
    EXPECT_EQ(r.flatUvs[0]->corn[0].topo.edge, 1);
    ExpectUv(r.CalcPntUv(V(0.75, 0, 0), 0), 0, 0.75, 0);
}

// Mend: corners without an area answer map -1 instead of non-finite UVs;
// corners repeating a point (triangle faces) extrapolate in a corner
// triangle that has an area instead.
TEST(FlatRemapUv, DegenerateCornersAnswerNoMap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Face face;
        V query;
        bool found;
    } cases[] = {
        {"one position",
         Face({V(1, 1, 1), V(1, 1, 1), V(1, 1, 1), V(1, 1, 1)},
              {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}, {E(0, 0, 1)}}),
         V(1, 1, 1), false},
        {"collinear",
         Face({V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(3, 0, 0)},
              {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}, {E(0, 0, 1)}}),
         V(1.5, 0, 0), false},
        {"one point with UVs", Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}, {{E(0, 0, 0)}, {}, {}}), V(0, 0, 0),
         false},
        {"one UV everywhere",
         Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}, {{E(0, 2, 2)}, {E(0, 2, 2)}, {E(0, 2, 2)}}),
         V(0.5, 0.2, 0), false},
        {"query not finite", UnitSquare(), V(nan, 0.5, 0), false},
        // (0, 0), (1, 0), (0, 1): corners 1 and 2 are one point, the
        // triangle 2, 3, 0 answers.
        {"right triangle",
         Face({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 0, 1)}}),
         V(0.2, 0.3, 0), true},
        // Corners 0, 1, 2, 0: past the first triangle it extrapolates.
        {"corner 3 is corner 0",
         Face({V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}, {{E(0, 0, 0)}, {E(0, 1, 0)}, {E(0, 1, 1)}}), V(0, 1, 0),
         true},
        // Corners a, b, a, c (the point inside the UV box comes last and
        // takes corners 0 and 2): both triangles of the split lack area,
        // 1, 2, 3 answers.
        {"corner 2 is corner 0",
         Face({V(1, 0, 0), V(0, 1, 0), V(0.4, 0.4, 0)}, {{E(0, 1, 0)}, {E(0, 0, 1)}, {E(0, 0.4, 0.4)}}),
         V(0.2, 0.3, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlatRemapUv<double> r = c.face.MakeRemap(1);
        const Uv uv = r.CalcPntUv(c.query, 0);
        if (c.found)
            ExpectUv(uv, 0, c.query.x, c.query.y);
        else
            EXPECT_EQ(uv.map, -1);
    }
    const FlatRemapUv<double> abac = cases[std::size(cases) - 1].face.MakeRemap(1);
    EXPECT_EQ(abac.flatUvs[0]->corn[0].topo.edge, 2);
    EXPECT_EQ(abac.flatUvs[0]->corn[2].topo.edge, 2);
}

// A random plane (origin o, orthonormal i, j, normal n) with an affine UV
// map of its coordinates, UV = M (s, t) + d, M not singular.
struct RandomPlane {
    V o, i, j, n;
    double m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    V2 d;

    // False for a draw too near degenerate; draw again.
    bool Draw(std::mt19937& g) {
        std::uniform_real_distribution<double> c(-1, 1);
        o = V(10 * c(g), 10 * c(g), 10 * c(g));
        const V a(c(g), c(g), c(g)), b(c(g), c(g), c(g));
        if (a.Length() < 0.1 || b.Length() < 0.1)
            return false;
        i = a / a.Length();
        j = b - i * b.Dot(i);
        if (j.Length() < 0.1)
            return false;
        j = j / j.Length();
        n = V(i.y * j.z - i.z * j.y, i.z * j.x - i.x * j.z, i.x * j.y - i.y * j.x);
        m00 = 3 * c(g), m01 = 3 * c(g), m10 = 3 * c(g), m11 = 3 * c(g);
        d = V2(5 * c(g), 5 * c(g));
        return std::fabs(m00 * m11 - m01 * m10) >= 0.2;
    }
    V At(double s, double t, double h = 0) const { return o + i * s + j * t + n * h; }
    V2 UvOf(double s, double t) const { return V2(m00 * s + m01 * t + d.x, m10 * s + m11 * t + d.y); }
};

// Plane coordinates of a convex polygon of 3 to 8 points on a circle of
// radius r, anticlockwise.
std::vector<V2> RandomPolygon(std::mt19937& g, double r) {
    std::uniform_real_distribution<double> ang(0, 2 * std::numbers::pi);
    std::vector<double> angles(3 + g() % 6);
    for (double& a : angles)
        a = ang(g);
    std::sort(angles.begin(), angles.end());
    std::vector<V2> out;
    for (double a : angles)
        out.push_back(V2(r * std::cos(a), r * std::sin(a)));
    return out;
}

// Points anywhere in the plane (and off it) get the plane's UV; a record
// answers none only when its corners span fewer than three points. The
// number of answers.
int CheckAffine(std::mt19937& g, const FlatRemapUv<double>& r, int map, const RandomPlane& pl, double size) {
    std::uniform_real_distribution<double> c(-1, 1);
    int answered = 0;
    for (int q = 0; q < 20; ++q) {
        const double s = 2 * size * c(g), t = 2 * size * c(g);
        const Uv got = r.CalcPntUv(pl.At(s, t, c(g)), map);
        if (got.map < 0) {
            std::vector<PntTopo> distinct;
            for (const auto& cr : r.flatUvs[map]->corn)
                if (std::find(distinct.begin(), distinct.end(), cr.topo) == distinct.end())
                    distinct.push_back(cr.topo);
            EXPECT_LT(distinct.size(), 3u);
            continue;
        }
        ++answered;
        const V2 want = pl.UvOf(s, t);
        EXPECT_EQ(got.map, map);
        EXPECT_NEAR(got.u, want.x, 1e-9 * (1 + std::fabs(want.x)));
        EXPECT_NEAR(got.v, want.y, 1e-9 * (1 + std::fabs(want.y)));
    }
    return answered;
}

// Planar faces in random planes whose UVs are an affine map of the plane
// coordinates: every point of the plane, inside or outside, gets exactly
// that map, and points above it that of their projection.
TEST(FlatRemapUv, RandomAffineMapsAreReproduced) {
    std::mt19937 g(26105);
    std::uniform_real_distribution<double> rad(0.5, 3);
    int answered = 0;
    for (int trial = 0; trial < 300; ++trial) {
        RandomPlane pl;
        if (!pl.Draw(g))
            continue;
        const double r0 = rad(g);
        Tab pts;
        TestFace f(&pts);
        for (const V2& st : RandomPolygon(g, r0)) {
            const int k = pts.AddPoint(pl.At(st.x, st.y), 8);
            const V2 w = pl.UvOf(st.x, st.y);
            pts[k].uv = AddRun(pts, {E(1, w.x, w.y)});
            f.cor.emplace_back(pts[k].pos, k);
        }
        const FlatRemapUv<double> r(f, 2);
        ASSERT_EQ(r.uvMapI.Count(), 1);
        answered += CheckAffine(g, r, 1, pl, r0);
    }
    EXPECT_GT(answered, 4000);
}

// ---- the grid record

// A degree-1 net of nu x nv over the unit square, one stored point per
// control point, UV = 10 (x, y) in map 0 on every stored point.
template <class S>
struct GridFixture {
    Tab pts;
    std::unique_ptr<S> sur;

    GridFixture(int nu, int nv) {
        sur = std::make_unique<S>(&pts);
        sur->KnotUM() = K(1, false, nu);
        sur->KnotVM() = K(1, false, nv);
        sur->NetM().Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const V p(double(u) / (nu - 1), double(v) / (nv - 1), 0);
                const int k = pts.AddPoint(p, 16);
                pts[k].uv = AddRun(pts, {E(0, 10 * p.x, 10 * p.y)});
                SetPos(sur->NetM()[u][v], p);
                sur->NetM()[u][v].pnt = k;
            }
        sur->AllocIso(1);
        sur->RefreshBox();
    }
    static void SetPos(PntPw4<double>& c, const V& p) { c.pw = Vec4<double>(p, 1.0); }
    static void SetPos(PntPos<double>& c, const V& p) { c.pos = p; }
};

template <class S>
class GSurRemapUvKinds : public testing::Test {};
using GridKinds = testing::Types<NurbsSurface<double>, BezierSurface<double>>;
TYPED_TEST_SUITE(GSurRemapUvKinds, GridKinds);

TYPED_TEST(GSurRemapUvKinds, RecordAsksTheSurface) {
    GridFixture<TypeParam> f(2, 2);
    const Element<double>& e = *f.sur;
    const Rec r(e.CalcElemRemapUv(3));
    const auto* g = dynamic_cast<const GSurRemapUv<double>*>(r.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->elem, f.sur.get());
    ASSERT_EQ(r->uvMapI.Count(), 1);
    EXPECT_EQ(r->uvMapI[0], 0);
    const struct {
        V p;
        int map;
        bool found;
        V2 uv;
    } cases[] = {
        {V(0.75, 0, 0), 0, true, V2(7.5, 0)}, {V(0.5, 0.5, 0), 0, true, V2(5, 5)},
        {V(1, 1, 0), 0, true, V2(10, 10)},    {V(0.3, 0.6, 0.5), 0, false, V2()},  // off the surface
        {V(2, 2, 0), 0, false, V2()},                                              // beyond its edge
        {V(0.3, 0.6, 0), 1, false, V2()},  // a map on no control point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z << " map " << c.map);
        const Uv got = r->CalcPntUv(c.p, c.map);
        if (c.found)
            ExpectUv(got, c.map, c.uv.x, c.uv.y, 1e-6);
        else
            EXPECT_EQ(got.map, -1);
    }
    // The record reads the surface at each call: a UV changed afterwards shows.
    f.pts.uvs[f.pts[f.sur->net[1][0].pnt].uv.start].u = 20;
    EXPECT_NEAR(r->CalcPntUv(V(1, 0, 0), 0).u, 20, 1e-6);
}

TYPED_TEST(GSurRemapUvKinds, NewPointsOfACopyGetUvsThroughTheFastRemap) {
    // Three columns along u: the copy's middle control point of edge 0 has
    // lost its point; the remap gives the new point the source mapping.
    GridFixture<TypeParam> f(3, 2);
    Container<Element<double>> src;
    f.sur->elemIndex = 0;
    src.Add(f.sur.release(), 1);
    Tab dst;
    Container<Element<double>> elems;
    auto* copy = static_cast<TypeParam*>(src[0]->Clone(dst));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v)
            copy->NetM()[u][v].state = e_PRefState_Dirty;
    copy->NetM()[1][0].ResetId();
    elems.Add(copy, 1);
    Remap<double> r(dst, &f.pts, e_RemapMode_Fast, nullptr);
    ASSERT_TRUE(r.AllocRemapFast(elems, 0, &src, 1, f_RemapFlag_None));
    const int p = copy->net[1][0].pnt;
    ASSERT_TRUE(dst.IsPnt(p));
    const Interval run = dst[p].uv;
    ASSERT_EQ(run.count, 1);
    ExpectUv(dst.uvs[run.start], 0, 5, 0, 1e-6);
    EXPECT_TRUE(copy->remapUv.IsNull());
}

// Random open surfaces whose control points carry UV = their Greville
// parameters: a point at (u, v) gets a UV in the cell of iso parameters
// around (u, v); on a flat net placed at those parameters (which the
// B-spline reproduces exactly, S(u, v) = (u, v, 0)) the UV is (u, v) itself.
TEST(GSurRemapUv, RandomSurfacesWithGrevilleUvs) {
    std::mt19937 g(6105);
    std::uniform_real_distribution<double> c(-1, 1), w(0.5, 2), z(0, 1);
    int checked = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int p = 1 + int(g() % 3), q = 1 + int(g() % 3);
        const bool flat = trial % 3 == 0, rational = trial % 2 == 1;
        const int nu = p + 2 + int(g() % 3), nv = q + 2 + int(g() % 3);
        Tab pts;
        NurbsSurface<double> s(&pts);
        s.KnotUM() = surftest::RandomKnot(g, p, nu, false);
        s.KnotVM() = surftest::RandomKnot(g, q, nv, false);
        s.AllocIso(1);
        ASSERT_EQ(s.isoU.Count(), nu);
        ASSERT_EQ(s.isoV.Count(), nv);
        s.NetM().Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const double gu = s.isoU[u], gv = s.isoV[v];
                V pos(gu, gv, 0);
                if (!flat)
                    pos = V(gu + 0.15 * c(g), gv + 0.15 * c(g), 0.3 * c(g));
                const double wt = rational && !flat ? w(g) : 1.0;
                const int k = pts.AddPoint(pos, 64);
                pts[k].uv = AddRun(pts, {E(0, gu, gv)});
                s.NetM()[u][v].pw = Vec4<double>(pos * wt, wt);
                s.NetM()[u][v].pnt = k;
            }
        s.RefreshBox();
        const Rec r(s.CalcElemRemapUv(1));
        const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT(), v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
        for (int k = 0; k < 15; ++k) {
            const double u = u0 + (u1 - u0) * z(g), v = v0 + (v1 - v0) * z(g);
            V at;
            ASSERT_TRUE(s.CalcPnt(at, u, v));
            const Uv got = r->CalcPntUv(at, 0);
            if (!flat && got.map < 0)
                continue;  // a fold may hide the foot on a bent net
            ASSERT_EQ(got.map, 0) << trial << " " << u << " " << v;
            ++checked;
            if (flat) {
                EXPECT_NEAR(got.u, u, 1e-7 * (u1 - u0));
                EXPECT_NEAR(got.v, v, 1e-7 * (v1 - v0));
                continue;
            }
            // The iso interval that holds u (and v); the UV lies in it.
            auto cell = [](const KnotIso<double>& iso, double t) {
                int i = 0;
                while (i + 2 < iso.Count() && iso[i + 1] <= t)
                    ++i;
                return i;
            };
            const int i = cell(s.isoU, u), j = cell(s.isoV, v);
            const double eu = 1e-6 * (u1 - u0), ev = 1e-6 * (v1 - v0);
            EXPECT_GE(got.u, s.isoU[i] - eu) << trial;
            EXPECT_LE(got.u, s.isoU[i + 1] + eu) << trial;
            EXPECT_GE(got.v, s.isoV[j] - ev) << trial;
            EXPECT_LE(got.v, s.isoV[j + 1] + ev) << trial;
        }
    }
    EXPECT_GT(checked, 600);
}

// ---- the flat surface's record

using FSur = FlatSurface<double>;
using Chain = Container<BaseSeg<double>>;

// A flat surface of straight loops through stored points (point indices per
// loop, outer first) facing norm.
std::unique_ptr<FSur> FlatOf(Tab& pts, const std::vector<std::vector<int>>& loops,
                             const V& norm = V(0, 0, 1)) {
    Container<Chain> ls;
    for (const auto& idx : loops) {
        auto* c = new Chain;
        for (size_t k = 0; k < idx.size(); ++k) {
            auto* l = new LineSegment<double>(pts, idx[k], idx[(k + 1) % idx.size()]);
            l->RefreshBox();
            c->Add(l, int(idx.size()));
        }
        ls.Add(c, 2);
    }
    return std::make_unique<FSur>(pts, nullptr, ls, e_CwAcw_Acw, norm);
}

// Points 0-3 the unit square with UV (x, y) in map 0; points 4-7 a square
// hole of side 0.5 with UV 2 (x, y) + 1 in map 2.
struct HoledSquare {
    Tab pts;
    std::unique_ptr<FSur> s;
    HoledSquare() {
        for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)}) {
            const int k = pts.AddPoint(p, 8);
            pts[k].uv = AddRun(pts, {E(0, p.x, p.y)});
        }
        for (V p : {V(0.25, 0.25, 0), V(0.25, 0.75, 0), V(0.75, 0.75, 0), V(0.75, 0.25, 0)}) {
            const int k = pts.AddPoint(p, 8);
            pts[k].uv = AddRun(pts, {E(2, 2 * p.x + 1, 2 * p.y + 1)});
        }
        s = FlatOf(pts, {{0, 1, 2, 3}, {4, 5, 6, 7}});
    }
};

TEST(FlatSurfaceRemapUv, RecordOfTheLoopPoints) {
    HoledSquare h;
    const Element<double>& e = *h.s;
    const Rec r(e.CalcElemRemapUv(3));
    const auto* f = dynamic_cast<const FlatRemapUv<double>*>(r.get());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(r->uvMapI.Count(), 2);
    EXPECT_EQ(r->uvMapI[0], 0);
    EXPECT_EQ(r->uvMapI[1], 2);
    EXPECT_EQ(f->flatUvs[1], nullptr);
    // Map 0 from the outer loop's corners in order, map 2 from the hole's.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f->flatUvs[0]->corn[k].pos, h.pts[k].pos) << k;
        EXPECT_EQ(f->flatUvs[2]->corn[k].topo.loop, 1) << k;
    }
    const struct {
        V p;
        int map;
        V2 uv;
    } cases[] = {
        {V(0.75, 0, 0), 0, V2(0.75, 0)},
        {V(0.5, 0.5, 0), 0, V2(0.5, 0.5)},
        {V(0.25, 0.75, 0), 0, V2(0.25, 0.75)},
        {V(0.5, 0.5, 0), 2, V2(2, 2)},
        {V(0, 0, 0), 2, V2(1, 1)},  // outside the hole: extrapolated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " map " << c.map);
        ExpectUv(r->CalcPntUv(c.p, c.map), c.map, c.uv.x, c.uv.y);
    }
    EXPECT_EQ(r->CalcPntUv(V(0.5, 0.5, 0), 1).map, -1);
    // Without a store nothing is recorded.
    FSur bare(nullptr);
    const Rec none(bare.CalcElemRemapUv(3));
    EXPECT_EQ(none->uvMapI.Count(), 0);
}

TEST(FlatSurfaceRemapUv, NewPointOfACopyGetsItsUvThroughTheFastRemap) {
    HoledSquare h;
    Container<Element<double>> src;
    h.s->elemIndex = 0;
    src.Add(h.s.release(), 1);
    Tab dst;
    Container<Element<double>> elems;
    auto* copy = static_cast<FSur*>(src[0]->CloneDirtyPnt(dst));
    // The outer loop's second corner (1, 0, 0) loses its point.
    const ShaPRef<double, PRef<double>> sh = copy->ShaPM(PntTopo{0, 0, 1, 0});
    ASSERT_NE(sh.ref, nullptr);
    sh.ref->ResetId();
    if (sh.twin)
        sh.twin->ResetId();
    elems.Add(copy, 1);
    Remap<double> r(dst, &h.pts, e_RemapMode_Fast, nullptr);
    ASSERT_TRUE(r.AllocRemapFast(elems, 0, &src, 3, f_RemapFlag_None));
    const int p = copy->Pnt(PntTopo{0, 0, 1, 0});
    ASSERT_TRUE(dst.IsPnt(p));
    EXPECT_EQ(dst[p].pos, V(1, 0, 0));
    // Map 0 from the outer loop, map 2 extrapolated from the hole's.
    const Interval run = dst[p].uv;
    ASSERT_EQ(run.count, 2);
    ExpectUv(dst.uvs[run.start], 0, 1, 0);
    ExpectUv(dst.uvs[run.start + 1], 2, 3, 1);
}

// Flat surfaces with a hole in random planes, every loop point carrying an
// affine map of the plane coordinates: the record reproduces it everywhere.
TEST(FlatSurfaceRemapUv, RandomAffineMapsAreReproduced) {
    std::mt19937 g(61052);
    std::uniform_real_distribution<double> rad(0.5, 3);
    int answered = 0;
    for (int trial = 0; trial < 200; ++trial) {
        RandomPlane pl;
        if (!pl.Draw(g))
            continue;
        const double r0 = rad(g);
        Tab pts;
        std::vector<std::vector<int>> loops(2);
        auto add = [&](const V2& st, std::vector<int>& loop) {
            const int k = pts.AddPoint(pl.At(st.x, st.y), 8);
            const V2 w = pl.UvOf(st.x, st.y);
            pts[k].uv = AddRun(pts, {E(0, w.x, w.y)});
            loop.push_back(k);
        };
        for (const V2& st : RandomPolygon(g, r0))
            add(st, loops[0]);
        const std::vector<V2> hole = RandomPolygon(g, 0.3 * r0);
        for (auto it = hole.rbegin(); it != hole.rend(); ++it)
            add(*it, loops[1]);
        const std::unique_ptr<FSur> s = FlatOf(pts, loops, pl.n);
        const Rec r(s->CalcElemRemapUv(1));
        const auto* f = dynamic_cast<const FlatRemapUv<double>*>(r.get());
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->uvMapI.Count(), 1);
        answered += CheckAffine(g, *f, 0, pl, r0);
    }
    EXPECT_GT(answered, 2500);
}

// ---- threads

// Records are built for different elements on several threads at once, and
// one grid record is asked from several threads: the answers are those of
// one thread, bit for bit.
TEST(SurfRemapUv, ThreadsAgreeWithOneThread) {
    constexpr int kFaces = 24, kThreads = 4, kQueries = 30;
    std::mt19937 g(2626);
    std::uniform_real_distribution<double> c(-1, 1);
    struct Item {
        Tab pts;
        std::unique_ptr<FSur> s;
    };
    std::vector<Item> faces(kFaces);
    std::vector<V> queries;
    for (int q = 0; q < kQueries; ++q)
        queries.push_back(V(3 * c(g), 3 * c(g), 0.1 * c(g)));
    for (Item& it : faces) {
        // Random UVs in maps 0 and 1 (not affine) on a random polygon.
        std::vector<int> loop;
        for (const V2& st : RandomPolygon(g, 2)) {
            const int k = it.pts.AddPoint(V(st.x, st.y, 0), 8);
            it.pts[k].uv = AddRun(it.pts, {E(0, c(g), c(g)), E(1, 5 * c(g), 5 * c(g))});
            loop.push_back(k);
        }
        it.s = FlatOf(it.pts, {loop});
    }
    auto answers = [&](const ElemRemapUv<double>& r) {
        std::vector<Uv> out;
        for (int m = 0; m < r.uvMapI.Count(); ++m)
            for (const V& q : queries)
                out.push_back(r.CalcPntUv(q, r.uvMapI[m]));
        return out;
    };
    auto same = [](const std::vector<Uv>& a, const std::vector<Uv>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k].map != b[k].map || std::memcmp(&a[k].u, &b[k].u, sizeof(double)) != 0 ||
                std::memcmp(&a[k].v, &b[k].v, sizeof(double)) != 0)
                return false;
        return true;
    };
    std::vector<std::vector<Uv>> one(kFaces), many(kFaces);
    for (int i = 0; i < kFaces; ++i)
        one[i] = answers(*Rec(faces[i].s->CalcElemRemapUv(2)));

    GridFixture<NurbsSurface<double>> grid(4, 3);
    const Rec gr(grid.sur->CalcElemRemapUv(1));
    std::vector<V> gq;
    for (int q = 0; q < kQueries; ++q)
        gq.push_back(V(0.5 + 0.6 * c(g), 0.5 + 0.6 * c(g), 0));
    std::vector<Uv> gone;
    for (const V& q : gq)
        gone.push_back(gr->CalcPntUv(q, 0));
    std::vector<std::vector<Uv>> gmany(kThreads);

    std::vector<std::thread> ts;
    for (int t = 0; t < kThreads; ++t)
        ts.emplace_back([&, t] {
            for (int i = t; i < kFaces; i += kThreads)
                many[i] = answers(*Rec(faces[i].s->CalcElemRemapUv(2)));
            for (const V& q : gq)
                gmany[t].push_back(gr->CalcPntUv(q, 0));
        });
    for (std::thread& t : ts)
        t.join();
    for (int i = 0; i < kFaces; ++i) {
        EXPECT_EQ(one[i].size(), size_t(2 * kQueries)) << i;
        EXPECT_TRUE(same(one[i], many[i])) << i;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(same(gone, gmany[t])) << t;
    EXPECT_GT(std::count_if(gone.begin(), gone.end(), [](const Uv& u) { return u.map == 0; }), kQueries / 3);
}

}  // namespace

}  // namespace SurfRemapUvTest
