// The four-cornered face: corner addressing, the walks and their wrap,
// edges as line segments, normal and first axis, turning over and shifting,
// bilinear points, copies and new points.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/curve/BaseSeg.h"
#include "geometry/mesh/Quad.h"

namespace {

using V = Vec3<double>;
using Q = Quad<double>;

// A unit square on its own table. The table numbers are kept in p, so that tests can name corners
// without assuming what AddPoint returns. The table is declared before q and so outlives it on
// destruction, which matters because the quad is built on that table.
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
    // Table numbers in the quad's present corner order, which shows how an operation has reordered
    // them.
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
    // The expected visits include the starting place. Edge points give 4 edges * 2 ends = 8, since
    // each corner ends one edge and starts the next. The cast picks one overload of
    // IterElemEdgPnt.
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
        // A step moves pt in place and returns false when it wraps. That last call still writes
        // pt, which is why the walk ends back at edge 0, point 0.
        while ((m.q.get()->*w.step)(pt))
            ++n;
        EXPECT_EQ(n, w.visits);
        EXPECT_EQ(pt.edge, 0);
        EXPECT_EQ(pt.pnt, 0);
    }
    // Backwards over the edge points: from the last place to the first.
    PntTopo pt{0, 0, 3, 1};
    // The start (3, 1) is corner (3 + 1) mod 4 = 0. One step back is (3, 0), corner 3, and the
    // next is (2, 1), corner 3 again, so shared corners show up in pairs.
    std::vector<int> seen{m.q->Pnt(pt)};
    while (m.q->IterElemEdgPntRev(pt))
        seen.push_back(m.q->Pnt(pt));
    EXPECT_EQ(seen, (std::vector<int>{m.p[0], m.p[3], m.p[3], m.p[2], m.p[2], m.p[1], m.p[1], m.p[0]}));
    EdgTopo e{0, 0, 0};
    int edges = 1;
    while (m.q->IterElemEdgFwd(e))
        ++edges;
    EXPECT_EQ(edges, 4);
    // The forward walk left e on edge 0, so a single step back wraps at once: it returns false and
    // lands on edge 3.
    EXPECT_FALSE(m.q->IterElemEdgRev(e));
    EXPECT_EQ(e.edge, 3);
}

TEST(Quad, EdgesAreLinesBetweenCorners) {
    QuadModel m;
    for (int e = 0; e < 4; ++e) {
        // The caller owns the segment from CalcEtpSeg and must delete it, while the one from
        // EdgSeg below stays with the quad and must not be freed.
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
    // Edge 1 runs from corner 1 to corner 2, so its reversed segment starts at corner 2.
    EXPECT_EQ(r->Pnt(0), m.p[2]);
    // Edges are numbered 0 to 3, so edge 4 yields null rather than wrapping round to edge 0. A
    // second index of 1 yields null as well.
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
    // The ray's direction is the first axis, from corner A to corner B.
    EXPECT_EQ(r.d, V(0, 1, 0));
    V c;
    m.q->CalcCenter(c);
    EXPECT_EQ(c, V(0.5, 0.5, 0));
    // Corners on one line have no normal.
    PntPos<double> a(V(0, 0, 0)), b(V(1, 0, 0)), d(V(2, 0, 0)), e(V(3, 0, 0));
    const Q flat(m.table, a, b, d, e);
    // Here B - A = (1, 0, 0) and D - A = (3, 0, 0) are parallel. Their cross product is zero, and
    // the call reports that by returning false.
    EXPECT_FALSE(flat.CalcSurfNorm(n));
}

TEST(Quad, TurningOverAndShiftingReorderTheCorners) {
    QuadModel m;
    const int A = m.p[0], B = m.p[1], C = m.p[2], D = m.p[3];
    m.q->EdgSeg(EdgTopo{0, 0, 0});  // a cached edge must not survive
    m.q->FlipNorm();
    // Corner 0 stays in place and the other three are reversed, so B and D trade places and the
    // normal changes sign.
    EXPECT_EQ(m.Pnts(), (std::vector<int>{A, D, C, B}));
    // Edge 0 ended at B when it was cached above. A stale segment would still give B here.
    EXPECT_EQ(m.q->EdgSeg(EdgTopo{0, 0, 0})->Pnt(1), D);
    V n;
    ASSERT_TRUE(m.q->CalcSurfNorm(n));
    EXPECT_EQ(n, V(0, 0, 1));
    m.q->FlipNorm();
    EXPECT_EQ(m.Pnts(), (std::vector<int>{A, B, C, D}));
    // The last corner moves to the front, so the old edge 3 from D to A becomes edge 0. The cyclic
    // order, and with it the facing, is unchanged.
    EXPECT_TRUE(m.q->ShiftEdg(0));
    EXPECT_EQ(m.Pnts(), (std::vector<int>{D, A, B, C}));
}

TEST(Quad, BilinearPointsReachTheCorners) {
    QuadModel m;
    // s runs from A towards D and t from A towards B, so (0, 1) is B and (1, 0) is D. At (0.5,
    // 0.5) each corner weighs a quarter.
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
    // One changed coordinate is enough to make the two unequal, even though the table numbers
    // still match.
    static_cast<Q&>(*c).corners[2].pos.z = 1;
    EXPECT_FALSE(c->IsEqual(*m.q));

    DynamicArray<bool> flags;
    flags.Add(false, 4);
    std::unique_ptr<Element<double>> same(m.q->CloneDelEdg(m.table, flags, nullptr));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->IsEqual(*m.q));
    flags[0] = true;
    // With the flag set there is no copy at all: the result is null, so callers have to check it.
    EXPECT_EQ(m.q->CloneDelEdg(m.table, flags, nullptr), nullptr);

    // Cleared corners take numbers from the counter, then table points.
    std::unique_ptr<Element<double>> bare(m.q->Clone(m.table));
    bare->ClearPnt();
    auto& bq = static_cast<Q&>(*bare);
    // Corner 1 gets its table number back, so it must be passed over. Corners 0, 2 and 3 take 10,
    // 11 and 12, leaving the counter at 13.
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
    // Each cleared corner gets a point of its own, although the table already holds points at the
    // same four positions: nothing is matched by position.
    EXPECT_EQ(m.table.Count(), before + 4);
    EXPECT_EQ(m.table[static_cast<Q&>(*fresh).corners[2].pnt].pos, V(1, 1, 0));
}

}  // namespace
