// The four-cornered face: corner addressing, the walks and their wrap,
// edges as line segments, normal and first axis, turning over and shifting,
// bilinear points, copies and new points; quad or triangle from host
// corners, edge collapse, the grid view, normals at corners, snapping, ray
// hits against a brute-force crossing, UVs and the stored block.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/FaceRemapUv.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/tests/FaceTestUtil.h"

namespace QuadTest {

namespace {

using V = Vec3<double>;
using Q = Quad<double>;

struct QuadModel {
    Points<double> table;
    int p[4];
    std::unique_ptr<Q> q;

    // Corners A (0, 0), B (0, 1), C (1, 1), D (1, 0): clockwise seen from +z.
    QuadModel() {
        const V pos[4] = {V(0, 0, 0), V(0, 1, 0), V(1, 1, 0), V(1, 0, 0)};
        PntPos<double> c[4];
        for (int k = 0; k < 4; ++k) {
            p[k] = table.AddPoint(pos[k], 4);
            c[k].AllocCpPnt(pos[k], p[k]);
        }
        q = std::make_unique<Q>(table, c[0], c[1], c[2], c[3]);
    }
    std::vector<int> Pnts() const {
        std::vector<int> v;
        for (const auto& c : q->corners)
            v.push_back(c.pnt);
        return v;
    }
};

TEST(Quad, IdentityAndCornerAddressing) {
    QuadModel m;
    EXPECT_EQ(m.q->Type(), e_ElemType_Quad);
    EXPECT_EQ(m.q->Flag(), uint32_t(f_Elem_Quad));
    EXPECT_EQ(m.q->ElemSNapMask(), 72u);
    EXPECT_EQ(m.q->Orient(), 0);
    EXPECT_TRUE(m.q->IsOrient());
    EXPECT_TRUE(m.q->IsLinear());
    EXPECT_EQ(m.q->IhCount(), 1);
    EXPECT_EQ(m.q->EdgCount(0), 4);
    EXPECT_EQ(m.q->CalcElemEdgCount(), 4);
    EXPECT_EQ(m.q->CalcPRefCount(), 4);
    // (edge, pnt) is corner (edge + pnt) mod 4.
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(m.q->Pnt(PntTopo{0, 0, e, k}), m.p[(e + k) % 4]);
    EXPECT_EQ(m.q->box.min, V(0, 0, 0));
    EXPECT_EQ(m.q->box.max, V(1, 1, 0));
    EXPECT_TRUE(m.q->IsValid());
}

TEST(Quad, WalksVisitEveryPlaceOnceAndWrap) {
    QuadModel m;
    const struct {
        const char* name;
        bool (Q::*step)(PntTopo&) const;
        int visits;
    } walks[] = {
        {"control points", &Q::IterElemP, 4},
        {"loop points", &Q::IterElemLpEdgPnt, 4},
        {"edge points", static_cast<bool (Q::*)(PntTopo&) const>(&Q::IterElemEdgPnt), 8},
    };
    for (const auto& w : walks) {
        SCOPED_TRACE(w.name);
        PntTopo pt = m.q->FirstTopo();
        int n = 1;
        while ((m.q.get()->*w.step)(pt))
            ++n;
        EXPECT_EQ(n, w.visits);
        EXPECT_EQ(pt.edge, 0);
        EXPECT_EQ(pt.pnt, 0);
    }
    // Backwards over the edge points: from the last place to the first.
    PntTopo pt{0, 0, 3, 1};
    std::vector<int> seen{m.q->Pnt(pt)};
    while (m.q->IterElemEdgPntRev(pt))
        seen.push_back(m.q->Pnt(pt));
    EXPECT_EQ(seen, (std::vector<int>{m.p[0], m.p[3], m.p[3], m.p[2], m.p[2], m.p[1], m.p[1], m.p[0]}));
    EdgTopo e{0, 0, 0};
    int edges = 1;
    while (m.q->IterElemEdgFwd(e))
        ++edges;
    EXPECT_EQ(edges, 4);
    EXPECT_FALSE(m.q->IterElemEdgRev(e));
    EXPECT_EQ(e.edge, 3);
}

TEST(Quad, EdgesAreLinesBetweenCorners) {
    QuadModel m;
    for (int e = 0; e < 4; ++e) {
        std::unique_ptr<BaseSeg<double>> s(m.q->CalcEtpSeg(EdgTopo{0, 0, e}));
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->IsLSEG());
        EXPECT_EQ(s->Pnt(0), m.p[e]);
        EXPECT_EQ(s->Pnt(1), m.p[(e + 1) % 4]);
        const BaseSeg<double>* cached = m.q->EdgSeg(EdgTopo{0, 0, e});
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->Pnt(1), m.p[(e + 1) % 4]);
    }
    // Read the other way round, the segment is reversed.
    std::unique_ptr<BaseSeg<double>> r(m.q->CalcSEtpSeg(SurfEtp{0, 0, 1, 1}));
    EXPECT_EQ(r->Pnt(0), m.p[2]);
    EXPECT_EQ(m.q->CalcEtpSeg(EdgTopo{0, 0, 4}), nullptr);
    EXPECT_EQ(m.q->CalcEtpSeg(EdgTopo{0, 1, 0}), nullptr);
    BRay3<double> t;
    ASSERT_TRUE(m.q->CalcEdgTan(t, EdgTopo{0, 0, 0}, e_TanPos_Mid));
    EXPECT_EQ(t.o, V(0, 0.5, 0));
    EXPECT_EQ(t.d, V(0, 1, 0));
}

TEST(Quad, NormalFromCornersZeroOneAndThree) {
    QuadModel m;
    V n;
    ASSERT_TRUE(m.q->CalcSurfNorm(n));
    // (B - A) x (D - A) = y x x.
    EXPECT_EQ(n, V(0, 0, -1));
    BRay3<double> r;
    ASSERT_TRUE(m.q->CalcSurfRayI(r));
    EXPECT_EQ(r.d, V(0, 1, 0));
    V c;
    m.q->CalcCenter(c);
    EXPECT_EQ(c, V(0.5, 0.5, 0));
    // Corners on one line have no normal.
    PntPos<double> a(V(0, 0, 0)), b(V(1, 0, 0)), d(V(2, 0, 0)), e(V(3, 0, 0));
    const Q flat(m.table, a, b, d, e);
    EXPECT_FALSE(flat.CalcSurfNorm(n));
}

TEST(Quad, TurningOverAndShiftingReorderTheCorners) {
    QuadModel m;
    const int A = m.p[0], B = m.p[1], C = m.p[2], D = m.p[3];
    m.q->EdgSeg(EdgTopo{0, 0, 0});  // a cached edge must not survive
    m.q->FlipNorm();
    EXPECT_EQ(m.Pnts(), (std::vector<int>{A, D, C, B}));
    EXPECT_EQ(m.q->EdgSeg(EdgTopo{0, 0, 0})->Pnt(1), D);
    V n;
    ASSERT_TRUE(m.q->CalcSurfNorm(n));
    EXPECT_EQ(n, V(0, 0, 1));
    m.q->FlipNorm();
    EXPECT_EQ(m.Pnts(), (std::vector<int>{A, B, C, D}));
    EXPECT_TRUE(m.q->ShiftEdg(0));
    EXPECT_EQ(m.Pnts(), (std::vector<int>{D, A, B, C}));
}

TEST(Quad, BilinearPointsReachTheCorners) {
    QuadModel m;
    const struct {
        double s, t;
        V want;
    } cases[] = {{0, 0, V(0, 0, 0)},
                 {0, 1, V(0, 1, 0)},
                 {1, 1, V(1, 1, 0)},
                 {1, 0, V(1, 0, 0)},
                 {0.5, 0.5, V(0.5, 0.5, 0)}};
    for (const auto& c : cases) {
        V p;
        m.q->CalcPnt(p, c.s, c.t);
        EXPECT_EQ(p, c.want);
    }
}

TEST(Quad, CopiesAndNewPoints) {
    QuadModel m;
    m.q->mat = 4;
    std::unique_ptr<Element<double>> c(m.q->Clone(m.table));
    EXPECT_TRUE(c->IsEqual(*m.q));
    EXPECT_TRUE(m.q->IsEqual(*c));
    static_cast<Q&>(*c).corners[2].pos.z = 1;
    EXPECT_FALSE(c->IsEqual(*m.q));

    DynamicArray<bool> flags;
    flags.Add(false, 4);
    std::unique_ptr<Element<double>> same(m.q->CloneDelEdg(m.table, flags, nullptr));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->IsEqual(*m.q));
    flags[0] = true;
    EXPECT_EQ(m.q->CloneDelEdg(m.table, flags, nullptr), nullptr);

    // Cleared corners take numbers from the counter, then table points.
    std::unique_ptr<Element<double>> bare(m.q->Clone(m.table));
    bare->ClearPnt();
    auto& bq = static_cast<Q&>(*bare);
    bq.corners[1].pnt = m.p[1];
    NewPntCnt cnt(10);
    bq.AllocNewPntNoPnt(cnt);
    EXPECT_EQ(cnt.Count(), 13);
    EXPECT_EQ(bq.corners[0].pnt, 10);
    EXPECT_EQ(bq.corners[0].state, 3);
    EXPECT_EQ(bq.corners[1].pnt, m.p[1]);
    EXPECT_EQ(bq.corners[3].pnt, 12);
    std::unique_ptr<Element<double>> fresh(m.q->Clone(m.table));
    fresh->ClearPnt();
    const int before = m.table.Count();
    static_cast<Q&>(*fresh).RefreshNoPnt(m.table);
    EXPECT_EQ(m.table.Count(), before + 4);
    EXPECT_EQ(m.table[static_cast<Q&>(*fresh).corners[2].pnt].pos, V(1, 1, 0));
}

}  // namespace

namespace {

using facetest::PolOf;
using facetest::View;

// Corner references by point and state.
PntPos<double> R(int pnt, int state = -1) {
    PntPos<double> r(V(pnt, 0, 0), pnt);
    r.state = state;
    return r;
}

}  // namespace

TEST(Quad, QuadOrTriangleFromHostCorners) {
    Points<double> table;
    struct Case {
        PntPos<double> a, b, c, d;
        int type;  // 0 none
        std::vector<int> pnts;
    };
    const std::vector<Case> cases = {
        {R(0), R(1), R(2), R(3), e_ElemType_Quad, {0, 1, 2, 3}},
        {R(0), R(1), R(2), R(0), e_ElemType_Triangle, {0, 1, 2}},    // d = a
        {R(0), R(1), R(2), R(2), e_ElemType_Triangle, {0, 1, 2}},    // c = d: (a, b, d)
        {R(0), R(1), R(1), R(3), e_ElemType_Triangle, {0, 1, 3}},    // b = c: (a, c, d)
        {R(0), R(0), R(2), R(3), e_ElemType_Triangle, {0, 2, 3}},    // a = b: (b, c, d)
        {R(0), R(0), R(2), R(2), 0, {}},                             // a = b and c = d
        {R(0), R(1), R(1), R(0), 0, {}},                             // b = c and d = a
        {R(0), R(1), R(1), R(1), 0, {}},                             // b = c = d
        {R(0), R(1), R(0, 2), R(3), e_ElemType_Quad, {0, 1, 0, 3}},  // same point, other state
        {R(0), R(0, 3), R(2), R(3), e_ElemType_Quad, {0, 0, 2, 3}},
        {R(-1), R(-1), R(2), R(3), e_ElemType_Quad, {-1, -1, 2, 3}},  // no point never coincides
    };
    auto* host = reinterpret_cast<st_GCorePolygon*>(uintptr_t(0x40));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::unique_ptr<Element<double>> e(Element<double>::CreateQuadTri(table, host, c.a, c.b, c.c, c.d));
        if (c.type == 0) {
            EXPECT_EQ(e, nullptr) << i;
            continue;
        }
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->Type(), c.type) << i;
        EXPECT_EQ(facetest::WalkPnts(*e), c.pnts) << i;
        EXPECT_EQ(e->hostPol, host);
        EXPECT_EQ(e->points, &table);
    }
}

TEST(Quad, CollapsingAnEdgeGivesATriangle) {
    QuadModel m;
    const int A = m.p[0], B = m.p[1], C = m.p[2], D = m.p[3];
    m.q->mat = 6;
    auto flagged = [](const std::vector<int>& on) {
        DynamicArray<bool> f;
        for (int k = 0; k < 4; ++k)
            f.Add(false, 4);
        for (int k : on)
            f[k] = true;
        return f;
    };
    // Which pair coincides (-1 none) and the flags: the first coinciding
    // pair is collapsed whichever edge is flagged.
    struct Case {
        int pair;
        std::vector<int> flags;
        std::vector<int> pnts;  // empty: null
    };
    const std::vector<Case> cases = {
        {0, {2}, {A, C, D}},  // corners A, A, C, D: the triangle (1, 2, 3)
        {1, {0}, {B, D, A}},  // A, B, B, D: (1, 2) gives (2, 3, 0)
        {2, {1}, {C, A, B}},  // A, B, C, C: (2, 3) gives (3, 0, 1)
        {3, {3}, {D, B, C}},  // D, B, C, D: (3, 0) gives (0, 1, 2)
        {0, {1, 2}, {}},      // two flags
        {-1, {2}, {}},        // nothing coincides
    };
    for (const Case& c : cases) {
        QuadModel q;
        if (c.pair >= 0)
            q.q->corners[(c.pair + 1) % 4] = q.q->corners[c.pair];
        q.q->mat = 6;
        std::unique_ptr<Element<double>> e(q.q->CloneDelEdg(q.table, flagged(c.flags), nullptr));
        if (c.pnts.empty()) {
            EXPECT_EQ(e, nullptr) << c.pair;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.pair;
        EXPECT_EQ(e->Type(), e_ElemType_Triangle);
        EXPECT_EQ(facetest::WalkPnts(*e), c.pnts) << c.pair;
        EXPECT_EQ(e->mat, 6);
    }
    // Through a merge: B and C in one group collapse edge 1.
    MergePnts<double> merge;
    merge.ResetPnts(m.table.Count());
    ASSERT_TRUE(merge.Merge2Pnt(m.table, B, C, 2.0));
    std::unique_ptr<Element<double>> e(m.q->CloneDelEdg(m.table, flagged({3}), &merge));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(facetest::WalkPnts(*e), (std::vector<int>{C, D, A}));
    EXPECT_EQ(m.q->CloneDelEdg(m.table, flagged({3}), nullptr), nullptr);
}

TEST(Quad, GridViewAndCornerNormals) {
    QuadModel m;
    EXPECT_EQ(m.q->CalcGridCountUV(EdgTopo{0, 0, 2}), Vec2<int>(2, 2));
    // Corner (as edge index) at grid place (i, j) seen from each edge.
    const int want[4][2][2] = {
        {{1, 2}, {0, 3}},  // edge 0: (d, c) = (i, j), table {1, 2, 0, 3}
        {{2, 3}, {1, 0}},  // edge 1: three steps, (d, c) = (j, 1 - i)
        {{3, 0}, {2, 1}},  // edge 2: two steps, (1 - i, 1 - j)
        {{0, 1}, {3, 2}},  // edge 3: one step, (1 - j, i)
    };
    for (int e = 0; e < 4; ++e)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const PntTopo t = m.q->CalcGridPT(EdgTopo{5, 0, e}, i, j);
                EXPECT_EQ(t.edge, want[e][i][j]) << e << " " << i << j;
                EXPECT_EQ(t.elem, 5);
                EXPECT_EQ(t.pnt, 0);
                EXPECT_EQ(t.point, -1);
            }
    EdgTopo e{0, 0, 0};
    EXPECT_TRUE(m.q->IterEdgAcw(e));
    EXPECT_EQ(e.edge, 3);
    m.q->IterEdgAcw(e);
    EXPECT_EQ(e.edge, 2);

    // A folded quad: each corner has its own normal.
    m.q->corners[2].pos.z = 1;
    V n, face;
    ASSERT_TRUE(m.q->CalcSurfNorm(face));
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(m.q->CalcIsoNorm(n, PntTopo{0, 0, k, 0}));
        V want;
        const V& a = m.q->corners[k].pos;
        ASSERT_TRUE(
            CalcSurfNormFnc(want, a, m.q->corners[(k + 1) % 4].pos, m.q->corners[(k + 3) % 4].pos, 0.001));
        EXPECT_EQ(n, want) << k;
    }
    BRay3<double> r;
    ASSERT_TRUE(m.q->CalcEdgIsoNorm(r, PntTopo{0, 0, 1, 1}));
    EXPECT_EQ(r.o, V(1, 1, 1));
    // A corner on a straight line falls back to the face normal.
    QuadModel s;
    s.q->corners[1].pos = V(0.5, 0.5, 0);
    ASSERT_TRUE(s.q->CalcSurfNorm(face));
    ASSERT_TRUE(s.q->CalcIsoNorm(n, PntTopo{0, 0, 0, 1}));
    EXPECT_EQ(n, face);
    // No face normal, no corner normal.
    s.q->corners[3].pos = V(1, 1, 0);
    s.q->corners[1].pos = V(0.5, 0.5, 0);
    EXPECT_FALSE(s.q->CalcIsoNorm(n, PntTopo{0, 0, 2, 0}));
}

// Random planar parallelograms and skewed convex quads: bilinear points lie
// on the face and reach the corners at the grid's ends.
TEST(Quad, BilinearPointsStayOnRandomFaces) {
    std::mt19937 g(41);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 200; ++i) {
        const V o = facetest::RandPnt(g), a = facetest::RandPnt(g), b = facetest::RandPnt(g);
        const double w0 = 0.5 + u(g), w1 = 0.5 + u(g);
        Points<double> table;
        const int idx[4] = {table.AddPoint(o, 4), table.AddPoint(o + a, 4),
                            table.AddPoint(o + a * w0 + b * w1, 4), table.AddPoint(o + b, 4)};
        Q q(table, nullptr, idx);
        V n;
        if (!q.CalcSurfNorm(n))
            continue;
        for (int k = 0; k < 20; ++k) {
            const double s = u(g), t = u(g);
            V p;
            q.CalcPnt(p, s, t);
            EXPECT_NEAR((p - o).Dot(n), 0, 1e-9);
            EXPECT_TRUE(q.box.IsPntInsideB(p, 1e-9));
        }
        V c;
        q.CalcPnt(c, 1, 1);
        EXPECT_NEAR(c.Dist(table[2].pos), 0, 1e-12);
    }
}

TEST(Quad, SnappingCornersEdgesAndBothFaceBits) {
    QuadModel m;
    struct Case {
        double x, y;
        uint32_t mask;
        std::vector<uint32_t> kinds;
    };
    const uint32_t all = 0x10000 | 0x800 | 0x40;
    const std::vector<Case> cases = {
        {1.01, 1, all, {0x10000}}, {1, 0.5, all, {0x800}}, {0.5, 0.5, all, {0x40}},
        {0.5, 0.5, 0x08, {0x08}},  // quad faces alone
        {0.5, 0.5, 0x48, {0x40}},  {1.5, 1.5, all, {}},    {0.5, 0.5, 0x10000 | 0x800, {}},
    };
    for (const Case& c : cases) {
        View v;
        v.Cursor(c.x, c.y);
        facetest::Picks picks;
        const Interval r = m.q->CalcSnap(picks, v.ev, f_SnapMask(c.mask), 3, 0.05);
        ASSERT_EQ(r.count, int(c.kinds.size())) << c.x << "," << c.y;
        for (int i = 0; i < r.count; ++i)
            EXPECT_EQ(uint32_t(picks[i]->mask), c.kinds[i]);
    }
    View v;
    v.Cursor(1.01, 1);
    facetest::Picks picks;
    m.q->CalcSnap(picks, v.ev, f_SnapMask(all), 3, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(PolOf(picks, 0).EdgI(), 2);
    EXPECT_EQ(picks[0]->p, V(1, 1, 0));
}

// Random convex and non-convex planar quads: the ray hits agree with a
// brute-force plane crossing and inside test.
TEST(Quad, RayHitsAgreeWithBruteForce) {
    std::mt19937 g(17);
    std::uniform_real_distribution<double> u(-2, 2);
    const double tol = 1e-3;
    int hits = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        const V o = facetest::RandPnt(g), a = facetest::RandPnt(g), b = facetest::RandPnt(g);
        V q2[4] = {V(0, 0, 0), V(u(g), u(g) + 3, 0), V(u(g) + 3, u(g) + 3, 0), V(u(g) + 3, u(g), 0)};
        Points<double> table;
        int idx[4];
        V w[4];
        for (int k = 0; k < 4; ++k) {
            w[k] = o + a * q2[k].x + b * q2[k].y;
            idx[k] = table.AddPoint(w[k], 4);
        }
        Q q(table, nullptr, idx);
        V n;
        if (!q.CalcSurfNorm(n))
            continue;
        V d = facetest::RandPnt(g);
        if (!d.Normalize() || std::fabs(d.Dot(n)) < 0.1)
            continue;
        V c;
        q.CalcCenter(c);
        const BRay3<double> ray(c + facetest::RandPnt(g, -4, 4) - d * 30, d);
        double edge = 1e300;
        for (int k = 0; k < 4; ++k)
            edge = std::min(edge, ray.DistEdge(w[k], w[(k + 1) % 4]));
        if (edge < 2 * tol)
            continue;
        // Brute force: the plane crossing in the quad's own coordinates, by
        // the parity of the crossings of a horizontal line.
        std::optional<V> brute;
        V hit;
        if (ray.IntersectRayPlaneFast(hit, w[0], n)) {
            const V h = hit - o;
            const double aa = a.Dot(a), ab = a.Dot(b), bb = b.Dot(b), det = aa * bb - ab * ab;
            const double x = (bb * h.Dot(a) - ab * h.Dot(b)) / det, y = (aa * h.Dot(b) - ab * h.Dot(a)) / det;
            bool in = false;
            for (int k = 0; k < 4; ++k) {
                const V& p0 = q2[k];
                const V& p1 = q2[(k + 1) % 4];
                if ((p0.y > y) != (p1.y > y) && x < p0.x + (y - p0.y) * (p1.x - p0.x) / (p1.y - p0.y))
                    in = !in;
            }
            if (in)
                brute = hit;
        }
        SurFoot<double> foot;
        const bool got = q.IterateRay(foot, ray, tol);
        ASSERT_EQ(got, bool(brute)) << i;
        if (brute) {
            EXPECT_LT(foot.pnt.Dist(*brute), 1e-7) << i;
            ++hits;
        } else {
            ++misses;
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
    // Within tol of edge 1: the foot on that edge.
    QuadModel m;
    SurFoot<double> foot;
    ASSERT_TRUE(m.q->IterateRay(foot, BRay3<double>(V(0.5, 1.0004, 5), V(0, 0, -1)), 1e-3));
    EXPECT_NEAR(foot.pnt.y, 1, 1e-15);
    EXPECT_NEAR(foot.pnt.x, 0.5, 1e-12);
    EXPECT_FALSE(m.q->IterateRay(foot, BRay3<double>(V(0.5, 1.01, 5), V(0, 0, -1)), 1e-3));
}

TEST(Quad, UvFromTheCornerTriangles) {
    // A skewed quad whose corner UVs are not one affine map: inside the
    // triangle (0, 1, 2) the UV is its interpolation, beyond it that of
    // (2, 3, 0).
    Points<double> table;
    const V p[4] = {V(0, 0, 0), V(0, 2, 0), V(2, 2, 0), V(2, 0, 0)};
    const double uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 0}};
    int idx[4];
    for (int k = 0; k < 4; ++k)
        idx[k] = facetest::AddUvPnt(table, p[k], 2, uv[k][0], uv[k][1]);
    Q q(table, nullptr, idx);
    // (0.5, 1.5) lies in (0, 1, 2): u = x / 2, v = y / 2.
    PntUv<double> a = q.CalcInterpPntUv(V(0.5, 1.5, 0), 2);
    ASSERT_EQ(a.map, 2);
    EXPECT_NEAR(a.u, 0.25, 1e-12);
    EXPECT_NEAR(a.v, 0.75, 1e-12);
    // (1.5, 0.5) lies in (2, 3, 0) only: u = x - y / 2, v = y / 2.
    PntUv<double> b = q.CalcInterpPntUv(V(1.5, 0.5, 0), 2);
    ASSERT_EQ(b.map, 2);
    EXPECT_NEAR(b.u, 1.25, 1e-12);
    EXPECT_NEAR(b.v, 0.25, 1e-12);
    EXPECT_EQ(q.CalcInterpPntUv(V(1, 1, 0), 0).map, -1);
    std::unique_ptr<ElemRemapUv<double>> rec(q.CalcElemRemapUv(2));
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->uvMapI.Count(), 1);
    EXPECT_EQ(rec->uvMapI[0], 2);
    EXPECT_NEAR(rec->CalcPntUv(V(1.5, 0.5, 0), 2).u, 1.25, 1e-12);
    // A missing corner UV is the answer (map -1), whichever corner.
    table.uvs[3].map = 5;
    EXPECT_EQ(q.CalcInterpPntUv(V(0.5, 1.5, 0), 2).map, -1);
    // All corners on one line: no UV, never NaN.
    for (int k = 0; k < 4; ++k)
        q.corners[k].pos = V(k, k, 0);
    table.uvs[3].map = 2;
    const PntUv<double> none = q.CalcInterpPntUv(V(1, 1, 0), 2);
    EXPECT_EQ(none.map, -1);
    EXPECT_FALSE(std::isnan(none.u));
}

TEST(Quad, StoredBlockIsCornerTriples) {
    QuadModel m;
    m.q->mat = 2;
    m.q->sketch = 11;
    m.q->corners[1].uv = Interval(0, 0);
    const Bytes b = RecordBytes(*m.q);
    Put want;
    want.i32(2).i32(11);
    for (int k = 0; k < 4; ++k)
        want.i32(m.p[k]).i32(k == 1 ? 0 : -1).i32(0);
    EXPECT_EQ(b, want.b);
    Q back(&m.table);
    ASSERT_TRUE(ReadRecordBytes(back, b, 2020.0));
    EXPECT_EQ(back.mat, 2);
    EXPECT_EQ(back.sketch, 11);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(back.corners[k].pnt, m.p[k]);
        EXPECT_EQ(back.corners[k].state, -1);
        EXPECT_EQ(back.corners[k].pos, m.table[m.p[k]].pos);
    }
    EXPECT_EQ(back.box.max, V(1, 1, 0));
    EXPECT_TRUE(back.IsEqual(*m.q));
    // Every shorter block fails.
    for (size_t n = 0; n < b.size(); ++n) {
        Q q(&m.table);
        EXPECT_FALSE(ReadRecordBytes(q, Bytes(b.begin(), b.begin() + long(n)), 2020.0)) << n;
    }
    // Before 2018.494 there is no sketch field.
    const Bytes old(b.begin() + 4, b.end());
    Bytes older = Patched(old, 0, Put().i32(2).b);
    Q o(&m.table);
    ASSERT_TRUE(ReadRecordBytes(o, older, 2018.49));
    EXPECT_EQ(o.sketch, -1);
    EXPECT_EQ(o.corners[3].pnt, m.p[3]);
    // A point the table does not hold.
    for (int32_t bad : {4, -2, 1 << 30}) {
        Q q(&m.table);
        EXPECT_FALSE(ReadRecordBytes(q, Patched(b, 8 + 12, Put().i32(bad).b), 2020.0)) << bad;
    }
}

TEST(Quad, PointInTheProjectedFace) {
    QuadModel m;
    DynamicArray<int> list;
    for (int k = 0; k < 4; ++k)
        list.Add(m.p[k], 4);
    const CSys<double> world(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    const Polygon2D<double> poly(m.table, list, true, false, false, &world, false);
    struct Case {
        Vec2<double> p;
        bool in;
    };
    for (const Case& c :
         {Case{{0.5, 0.5}, true}, Case{{1, 0.5}, false}, Case{{1.5, 0.5}, false}, Case{{0.999, 0.5}, true}})
        EXPECT_EQ(m.q->IsPntInSurface(poly, c.p, 1e-12), c.in) << c.p.x;
}

}  // namespace QuadTest
