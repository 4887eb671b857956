#include "geometry/offset/SegRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/tests/TestFace.h"

namespace SegRefTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using SegPtr = std::unique_ptr<Seg>;
using RefPtr = std::unique_ptr<SegRef>;

void ExpectV3(const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

SegPtr Line(const V3& a, const V3& b) {
    auto* s = new LineSegment<double>;
    s->AllocLine(a, b);
    s->RefreshBox();
    return SegPtr(s);
}

// A cubic Bezier in the XY plane.
SegPtr Bez(const std::vector<V3>& p) {
    return SegPtr(
        segtest::MakeSeg<BSplineSegment<double>>(p, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
}

// A face whose every edge is one given segment.
class EdgeFace : public TestFace {
public:
    const Seg* edge = nullptr;
    using TestFace::TestFace;
    const Seg* EdgSeg(const PntTopo&) const override { return edge; }
    const Seg* EdgSeg(const EdgTopo&) const override { return edge; }
};

TEST(SegRef, StartPointAndInwardEndTangentFollowTheDirection) {
    // Tangent (3, 0, 0) at the start, (0, 3, 0) at the end.
    SegPtr s = Bez({V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(2, 2, 0)});
    struct Case {
        int rev;
        V3 start, startIn, endIn;
    };
    const Case cases[] = {{0, V3(0, 0, 0), V3(1, 0, 0), V3(0, -1, 0)},
                          {1, V3(2, 2, 0), V3(0, -1, 0), V3(1, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rev);
        SegRef r(s.get(), e_FwdRev(c.rev));
        ExpectV3(r.StartPnt(), c.start);
        ExpectV3(r.StartInNorm(), c.startIn);
        ExpectV3(r.EndInNorm(), c.endIn);
        EXPECT_FALSE(r.IsSurfEdg());
        RefPtr k(r.Clone());
        EXPECT_EQ(k->seg, s.get());
        EXPECT_EQ(k->rev, c.rev);
        RefPtr f(r.CloneRev());
        EXPECT_EQ(f->seg, s.get());
        EXPECT_EQ(f->rev, 1 - c.rev);
        // The bare reference knows no face.
        const BRay3<double> out = r.CalcPerpOut(1);
        ExpectV3(out.o, V3());
        ExpectV3(out.d, V3());
    }
    // A degenerate end (the last two control points equal) has no tangent.
    SegPtr flat = Bez({V3(0, 0, 0), V3(1, 0, 0), V3(2, 2, 0), V3(2, 2, 0)});
    SegRef r(flat.get(), e_FwdRev(0));
    const V3 d = r.EndInNorm();
    EXPECT_TRUE(d.IsZero() || std::abs(d.Length() - 1) < 1e-12);
    SegRef back(flat.get(), e_FwdRev(1));
    const V3 b = back.StartInNorm();
    EXPECT_TRUE(b.IsZero() || std::abs(b.Length() - 1) < 1e-12);
    // Without a segment every answer is zero.
    SegRef none;
    ExpectV3(none.StartPnt(), V3());
    ExpectV3(none.StartInNorm(), V3());
    ExpectV3(none.EndInNorm(), V3());
}

TEST(ElemEdgRef, ReversedOnlyAgainstAnOrientedElementsOwnOrientation) {
    SegPtr s = Line(V3(0, 0, 0), V3(4, 0, 0));
    struct Case {
        const char* what;
        bool oriented;
        int elemOrient, edgeOrient;
        int rev;
    };
    const Case cases[] = {
        {"edge as stored", true, 1, -1, 0},
        {"same orientation", true, 1, 1, 0},
        {"against the element", true, 1, 0, 1},
        {"element without orientation", false, 1, 0, 0},
        {"against an element of orientation 0", true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EdgeFace f;
        f.edge = s.get();
        f.oriented = c.oriented;
        f.orient = c.elemOrient;
        const SurfEtp etp{3, 0, 2, c.edgeOrient};
        ElemEdgRef r(&f, etp);
        EXPECT_EQ(r.seg, s.get());
        EXPECT_EQ(r.rev, c.rev);
        EXPECT_EQ(r.elem, &f);
        EXPECT_EQ(r.etp, etp);
        EXPECT_TRUE(r.IsSurfEdg());
        ExpectV3(r.StartPnt(), c.rev ? V3(4, 0, 0) : V3(0, 0, 0));

        RefPtr k(r.Clone());
        auto* ke = dynamic_cast<ElemEdgRef*>(k.get());
        ASSERT_NE(ke, nullptr);
        EXPECT_EQ(ke->etp, etp);
        EXPECT_EQ(ke->rev, c.rev);

        // Flipped: orientation 0 becomes 1, any other 0; rev follows anew.
        RefPtr fl(r.CloneRev());
        auto* fe = dynamic_cast<ElemEdgRef*>(fl.get());
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->etp.orient, c.edgeOrient == 0 ? 1 : 0);
        EXPECT_EQ(fe->elem, &f);
        const int expect = c.oriented && fe->etp.orient != c.elemOrient ? 1 : 0;
        EXPECT_EQ(fe->rev, expect);
    }
}

TEST(FlatSurEdgRef, PerpendicularOutOfTheFaceBySide) {
    // The x-axis edge of a face in the XY plane, normal +Z.
    SegPtr s = Line(V3(0, 0, 0), V3(4, 0, 0));
    struct Case {
        int rev, side, i;
        V3 o, d;
    };
    const Case cases[] = {
        {0, 1, 0, V3(0, 0, 0), V3(0, 1, 0)},   // z x x = y
        {0, 0, 0, V3(0, 0, 0), V3(0, -1, 0)},  // x x z = -y
        {0, 1, 1, V3(4, 0, 0), V3(0, 1, 0)},
        {1, 1, 0, V3(4, 0, 0), V3(0, -1, 0)},  // from the end, tangent -x
        {1, 0, 1, V3(0, 0, 0), V3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rev << " " << c.side << " " << c.i);
        FlatSurEdgRef r(s.get(), e_FwdRev(c.rev), V3(0, 0, 1), c.side);
        const BRay3<double> out = r.CalcPerpOut(c.i);
        ExpectV3(out.o, c.o);
        ExpectV3(out.d, c.d);
    }
    FlatSurEdgRef r(s.get(), e_FwdRev(0), V3(0, 0, 2), 1);
    EXPECT_TRUE(r.IsSurfEdg());
    ExpectV3(r.CalcPerpOut(2).d, V3());  // past the last control point
    ExpectV3(r.CalcPerpOut(-1).d, V3());
    RefPtr k(r.Clone()), f(r.CloneRev());
    for (const SegRef* p : {k.get(), f.get()}) {
        auto* q = dynamic_cast<const FlatSurEdgRef*>(p);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->seg, s.get());
        ExpectV3(q->norm, V3(0, 0, 2));
        EXPECT_EQ(q->side, 1);
    }
    EXPECT_EQ(k->rev, 0);
    EXPECT_EQ(f->rev, 1);
}

// On random planar cubics the ray stands at the control point's iso point,
// across the tangent and in the face's plane; the two sides point apart, and
// reversing the reference keeps the ray of the same control point read from
// the other end.
TEST(FlatSurEdgRef, RaysAcrossRandomPlanarCubics) {
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> coord(-3, 3);
    const V3 n(0, 0, 1);
    for (int round = 0; round < 25; ++round) {
        std::vector<V3> p;
        for (int k = 0; k < 4; ++k)
            p.push_back(V3(coord(rng), coord(rng), 0));
        SegPtr s = Bez(p);
        FlatSurEdgRef a(s.get(), e_FwdRev(0), n, 1), b(s.get(), e_FwdRev(0), n, 0);
        FlatSurEdgRef ra(s.get(), e_FwdRev(1), n, 1);
        for (int i = 0; i < 4; ++i) {
            const BRay3<double> ya = a.CalcPerpOut(i), yb = b.CalcPerpOut(i);
            V3 at, tan;
            const double t = s->Calc5IsoT(i);
            s->CalcPnt(at, t);
            s->CalcTan(tan, t);
            ExpectV3(ya.o, at, 1e-9);
            if (tan.IsZero())
                continue;
            EXPECT_NEAR(ya.d.Length(), 1, 1e-9);
            EXPECT_NEAR(ya.d.Dot(tan), 0, 1e-9);
            EXPECT_NEAR(ya.d.z, 0, 1e-12);
            ExpectV3(yb.d, -ya.d, 1e-9);
            // Reversed: point i from the end, tangent negated, so the same side
            // looks the other way.
            const BRay3<double> yr = ra.CalcPerpOut(3 - i);
            ExpectV3(yr.o, at, 1e-9);
            ExpectV3(yr.d, -ya.d, 1e-9);
        }
    }
}

}  // namespace

}  // namespace SegRefTest
