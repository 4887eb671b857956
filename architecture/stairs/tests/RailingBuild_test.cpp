// The railing builder against its input: the top rail's tube at its height
// along the extended or cropped line, sub-rails at their heights, posts
// where they stand (with foot arms back to the drawn line), curve rails,
// sheets and closed slabs of filling, materials, and the limits past which
// nothing is built. Seeded random chains (sharp turns, collinear runs,
// repeated points) give finite, closed rails and slabs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "architecture/stairs/tests/RailingTestUtil.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "servers/table/CellClasses.h"
#include "objects/primitives/tests/PrimSolidCheck.h"

namespace RailingBuildTest {

using namespace railtest;

class RailingBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCellClasses()); }
};

// Surfaces of the rail material in [first, first + count).
int MatCount(Railing& r, int mat) {
    int n = 0;
    for (int s = 0; s < r.Surfaces(); ++s)
        n += r.P().surfs[s]->mat == mat ? 1 : 0;
    return n;
}

TEST_F(RailingBuildTest, DefaultTopRailIsAClosedTubeAlongTheExtendedLine) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(2, 0, 0)}), 1);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    ASSERT_GT(r.Surfaces(), 0);
    std::string why;
    EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
    // A circle of diameter 0.04 at 0.9 up (y), lengthened by 0.1 each way:
    // on it, reaching both extended ends.
    double lo = 1e9, hi = -1e9;
    for (const V3& q : Samples(r.P())) {
        EXPECT_LE(SegDist(q, V3(-0.1, 0.9, 0), V3(2.1, 0.9, 0)), 0.02 + 1e-9);
        lo = std::fmin(lo, q.x);
        hi = std::fmax(hi, q.x);
    }
    EXPECT_NEAR(lo, -0.1, 1e-9);
    EXPECT_NEAR(hi, 2.1, 1e-9);
    ASSERT_EQ(r.es.materials.Count(), 2);
    EXPECT_STREQ(r.es.materials[0]->Str().GetString(), "Rail");
    EXPECT_EQ(r.es.materials[0]->m_color, V3(0.27734375, 0.27734375, 0.25390625));
    EXPECT_STREQ(r.es.materials[1]->Str().GetString(), "Fill");
    EXPECT_EQ(MatCount(r, 0), r.Surfaces());
}

TEST_F(RailingBuildTest, ShortRailCroppedAwayLeavesThePosts) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(0.15, 0, 0)}), 1);
    SetD(r.opt, RailingOpt::kRailExtend, -0.1);
    SetI(r.opt, RailingOpt::kPost, 2);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    // Two square posts of 0.05 from the line to 0.9, four sides and two caps
    // each, nothing of a rail.
    EXPECT_EQ(r.Surfaces(), 12);
    std::string why;
    EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
    for (const V3& q : Samples(r.P())) {
        const double dx = std::fmin(std::fabs(q.x), std::fabs(q.x - 0.15));
        EXPECT_LE(dx, 0.025 + 1e-9);
        EXPECT_LE(std::fabs(q.z), 0.025 + 1e-9);
        EXPECT_GE(q.y, -1e-9);
        EXPECT_LE(q.y, 0.9 + 1e-9);
    }
    // The crop keeps the middle of a longer rail.
    Railing l;
    l.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
    SetD(l.opt, RailingOpt::kRailExtend, -0.1);
    ASSERT_EQ(l.Build(), RailingBuild::kBuilt);
    double lo = 1e9, hi = -1e9;
    for (const V3& q : Samples(l.P())) {
        lo = std::fmin(lo, q.x);
        hi = std::fmax(hi, q.x);
    }
    EXPECT_NEAR(lo, 0.1, 1e-9);
    EXPECT_NEAR(hi, 0.9, 1e-9);
}

TEST_F(RailingBuildTest, SubRailsDivideTheBandBelowTheTopRail) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
    SetI(r.opt, RailingOpt::kRailProfile, 0);
    SetI(r.opt, RailingOpt::kSubRailProfile, 2);
    SetI(r.opt, RailingOpt::kSubRailCount, 3);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    // Heights 0.3 + i 0.2: three closed square bars of 0.03.
    ASSERT_EQ(r.Surfaces(), 18);
    std::string why;
    EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
    for (int i = 0; i < 3; ++i)
        for (const V3& q : Samples(r.P(), 6 * i, 6)) {
            EXPECT_NEAR(q.y, 0.3 + 0.2 * i, 0.015 + 1e-9);
            EXPECT_LE(std::fabs(q.z), 0.015 + 1e-9);
        }
}

TEST_F(RailingBuildTest, FootArmsReachTheDrawnLineOnlyWithAnOffset) {
    for (double offset : {0.0, 0.2}) {
        SCOPED_TRACE(offset);
        Railing r;
        r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)}), 1);
        SetI(r.opt, RailingOpt::kRailProfile, 0);
        SetI(r.opt, RailingOpt::kPost, 3);
        SetI(r.opt, RailingOpt::kPostLShape, 1);
        SetD(r.opt, RailingOpt::kOffset, offset);
        ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
        std::string why;
        EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
        // Three posts; with the offset each is bent (its foot arm), reaching
        // within the post's radius of the drawn line at the floor.
        double nearest[3] = {1e9, 1e9, 1e9};
        const V3 drawn[3] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)};
        for (const V3& q : Samples(r.P()))
            for (int i = 0; i < 3; ++i)
                nearest[i] = std::fmin(nearest[i], (q - drawn[i]).Length());
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(nearest[i], 0.025 + 1e-9) << i;
        if (offset == 0)
            EXPECT_EQ(r.Surfaces(), 3 * 6);
        else
            EXPECT_GT(r.Surfaces(), 3 * 6);
    }
}

TEST_F(RailingBuildTest, CurveProfilesAreCurvesWithTheLinesClosedFlag) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}, true), 1);
    r.lines.Add(Line({V3(3, 0, 0), V3(4, 0, 0)}), 1);
    SetI(r.opt, RailingOpt::kRailProfile, 1);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    EXPECT_EQ(r.Surfaces(), 0);
    ASSERT_EQ(r.C().CurCount(), 2);
    EXPECT_EQ(r.C().CurAt(0)->closed, 1);
    EXPECT_EQ(r.C().CurAt(1)->closed, 0);
    // The closed square at 0.9, not extended; the open line lengthened.
    EXPECT_EQ(r.C().CurAt(0)->SegCount(), 4);
    for (int i = 0; i < r.C().PntStore->Count(); ++i)
        EXPECT_NEAR(r.C().PntStore->Pos(i).y, 0.9, 1e-12);
    const Seg& open = *r.C().CurAt(1)->SegAt(0);
    V3 a, b;
    open.CalcStartPos(a);
    open.CalcEndPos(b);
    EXPECT_NEAR(a.x, 2.9, 1e-12);
    EXPECT_NEAR(b.x, 4.1, 1e-12);
}

TEST_F(RailingBuildTest, FillingSheetsAndClosedSlabs) {
    // An L of two segments, posts at its ends and corner, filling between
    // the posts and along the whole rail.
    struct Case {
        int fillH;
        double thickness;
        int pieces;
    };
    for (const Case c :
         {Case{2, 0, 2}, Case{2, 0.01, 2}, Case{1, 0.01, 1}, Case{0, 0.01, 2}, Case{1, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.fillH << " " << c.thickness);
        Railing r;
        r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)}), 1);
        SetI(r.opt, RailingOpt::kRailProfile, 0);
        // Curve posts: their places without surfaces.
        SetI(r.opt, RailingOpt::kPost, 1);
        SetI(r.opt, RailingOpt::kFill, 1);
        SetI(r.opt, RailingOpt::kFillH, c.fillH);
        SetD(r.opt, RailingOpt::kFillThickness, c.thickness);
        ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
        const int fills = MatCount(r, 1);
        EXPECT_EQ(fills, r.Surfaces());
        // Between 0.02 and 0.88 up, within the drift of the ends, within
        // half the thickness of the line.
        for (const V3& q : Samples(r.P())) {
            EXPECT_GE(q.y, 0.02 - 1e-9);
            EXPECT_LE(q.y, 0.88 + 1e-9);
            const double d =
                std::fmin(SegDist(q, V3(0, q.y, 0), V3(1, q.y, 0)), SegDist(q, V3(1, q.y, 0), V3(1, q.y, 1)));
            // The slab's mitred corner lies sqrt 2 half thicknesses out.
            EXPECT_LE(d, c.thickness / 2 * std::sqrt(2.0) + 1e-9);
            EXPECT_GE(q.x, 0.02 - 1e-9);
            EXPECT_LE(q.z, 0.98 + 1e-9);
        }
        if (c.thickness == 0) {
            // One sheet per segment of each piece.
            EXPECT_EQ(fills, 2);
        } else {
            std::string why;
            EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
            // Two sides, top and bottom per segment, two ends per piece.
            EXPECT_EQ(fills, 2 * 4 + 2 * c.pieces);
        }
    }
}

TEST_F(RailingBuildTest, ClosedLineWithRailEndsHasNoPostsNorFillingBetweenThem) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}, true), 1);
    SetI(r.opt, RailingOpt::kRailProfile, 0);
    SetI(r.opt, RailingOpt::kPost, 2);
    SetI(r.opt, RailingOpt::kPostPlace, 2);
    SetI(r.opt, RailingOpt::kFill, 1);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    EXPECT_EQ(r.Surfaces(), 0);
    // Along the whole rail: with the drift the slab has a gap at the start
    // (two end walls); without it the slab closes on itself.
    SetI(r.opt, RailingOpt::kFillH, 1);
    for (double drift : {0.02, 0.0}) {
        SCOPED_TRACE(drift);
        SetD(r.opt, RailingOpt::kFillStartEndDrift, drift);
        r.obj.ResetGeom();
        ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
        EXPECT_EQ(r.Surfaces(), 4 * 4 + (drift > 0 ? 2 : 0));
        std::string why;
        EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
    }
}

TEST_F(RailingBuildTest, LimitsBuildNothingAtAll) {
    struct Case {
        const char* name;
        int subRails;
        int divide;
        double distance;
        int count;
        RailingBuild want;
    };
    const Case cases[] = {
        {"sub-rails", RailingObj::kMaxSubRails + 1, 1, 0.1, 3, RailingBuild::kTooManySubRails},
        {"absolute, tiny spacing", 1, 0, 1e-9, 3, RailingBuild::kTooManySubPosts},
        {"relative, two lines past the limit", 1, 1, 0.1, 6000, RailingBuild::kTooManySubPosts},
        {"relative, count out of range", 1, 1, 0.1, 1 << 30, RailingBuild::kOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Railing r;
        r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
        // A second line whose sub-posts pass the limit only together with
        // the first's.
        r.lines.Add(Line({V3(0, 0, 2), V3(1, 0, 2)}), 1);
        SetI(r.opt, RailingOpt::kPost, 3);
        SetI(r.opt, RailingOpt::kSubRailProfile, 3);
        SetI(r.opt, RailingOpt::kSubRailCount, c.subRails);
        SetI(r.opt, RailingOpt::kSubPost, 3);
        SetI(r.opt, RailingOpt::kSubPostDivide, c.divide);
        SetD(r.opt, RailingOpt::kSubPostDistance, c.distance);
        SetI(r.opt, RailingOpt::kSubPostCount, c.count);
        SetI(r.opt, RailingOpt::kFill, 1);
        EXPECT_EQ(r.Build(), c.want);
        EXPECT_EQ(r.Surfaces(), 0);
        EXPECT_EQ(r.obj.Geom() ? r.P().pnts.Count() : 0, 0);
        EXPECT_NE(RailingBuildMessage(c.want), nullptr);
    }
    EXPECT_EQ(RailingBuildMessage(RailingBuild::kBuilt), nullptr);
    // The limit counts over all lines: two lines of half the limit each
    // build, one more sub-post on the second does not.
    for (int extra : {0, 1}) {
        Railing r;
        r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
        r.lines.Add(Line({V3(0, 0, 2), V3(1, 0, 2)}), 1);
        SetI(r.opt, RailingOpt::kRailProfile, 0);
        SetI(r.opt, RailingOpt::kSubPost, 1);
        SetI(r.opt, RailingOpt::kSubPostCount, RailingObj::kMaxSubPosts / 2 + extra);
        EXPECT_EQ(r.Build(), extra ? RailingBuild::kTooManySubPosts : RailingBuild::kBuilt);
        EXPECT_EQ(r.Surfaces(), 0);
        EXPECT_EQ(r.C().CurCount(), extra ? 0 : RailingObj::kMaxSubPosts);
    }
}

TEST_F(RailingBuildTest, MaterialsFromTheObjectsOwnOptions) {
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
    SetI(r.opt, RailingOpt::kFill, 1);
    SetI(r.opt, RailingOpt::kFillH, 1);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    // Twice into one set: "Rail" and "Fill" once each.
    ASSERT_EQ(r.es.materials.Count(), 2);
    EXPECT_EQ(MatCount(r, 0) + MatCount(r, 1), r.Surfaces());
    EXPECT_GT(MatCount(r, 1), 0);
    // A named material of the object's own options wins; the options handed
    // to the build carry none of it.
    BMaterial* own = r.obj.RailingOptM()->At<BMaterial>(RailingOpt::kRailMat);
    ASSERT_NE(own, nullptr);
    own->Ini("Brass");
    V3 gold(0.8, 0.6, 0.2);
    own->m_color = gold;
    r.obj.ResetGeom();
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    ASSERT_EQ(r.es.materials.Count(), 3);
    EXPECT_STREQ(r.es.materials[2]->Str().GetString(), "Brass");
    EXPECT_GT(MatCount(r, 2), 0);
    EXPECT_EQ(MatCount(r, 0), 0);
}

TEST_F(RailingBuildTest, RandomChainsGiveFiniteClosedRailsAndSlabs) {
    std::mt19937 rng(20250611);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int it = 0; it < 40; ++it) {
        SCOPED_TRACE(it);
        // A chain in plan with repeated points, collinear runs, hairpins,
        // and heights that step (risers) or ramp.
        VectorArray<V3, double> pts;
        V3 p(u(rng), 0, u(rng));
        pts.Add(p, 16);
        const int n = 3 + it % 6;
        for (int i = 0; i < n; ++i) {
            const int kind = int(rng() % 5);
            V3 q = p;
            if (kind == 0)
                q = p;  // repeated
            else if (kind == 1 && pts.Count() > 1)
                q = p + (p - pts[pts.Count() - 2]);  // collinear
            else if (kind == 2 && pts.Count() > 1)
                q = pts[pts.Count() - 2] + V3(1e-3 * u(rng), 0, 1e-3 * u(rng));  // hairpin
            else if (kind == 3)
                q = p + V3(0, 0.15, 0);  // riser
            else
                q = p + V3(u(rng), 0.2 * u(rng), u(rng));
            pts.Add(q, 16);
            p = q;
        }
        Railing r;
        auto* c = new Chain;
        PolyLine(*c, pts, it % 4 == 0);
        r.lines.Add(c, 1);
        SetI(r.opt, RailingOpt::kRailProfile, 2 + it % 2);
        SetI(r.opt, RailingOpt::kPost, 2 + (it + 1) % 2);
        SetI(r.opt, RailingOpt::kSubPost, 3);
        SetI(r.opt, RailingOpt::kSubPostPlace, it % 6);
        SetI(r.opt, RailingOpt::kFill, 1);
        SetI(r.opt, RailingOpt::kFillH, it % 5);
        SetD(r.opt, RailingOpt::kOffset, it % 3 == 0 ? 0.05 : 0.0);
        ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
        for (int i = 0; i < r.P().pnts.Count(); ++i)
            ASSERT_TRUE(r.P().pnts.Pos(i).IsFinite());
        for (const V3& q : Samples(r.P()))
            ASSERT_TRUE(q.IsFinite());
        // Rails, posts and sub-posts are closed tubes, the slabs closed,
        // their faces turned out.
        if (r.Surfaces() > 0) {
            std::string why;
            EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
            r.P().FSurfToPolys();
            r.P().SurfToPolys(2);
            EXPECT_TRUE(primtest::IsClosedOriented(r.P()));
        }
    }
}

}  // namespace RailingBuildTest

namespace RailingBuildTest {

// Faces of the surfaces: closed, consistently turned, pointing out.
TEST_F(RailingBuildTest, RailsAndSlabsFaceOut) {
    struct Case {
        const char* name;
        int rail, fillH;
        double thickness;
    };
    for (const Case c : {Case{"square rail", 2, -1, 0}, Case{"round rail", 3, -1, 0},
                         Case{"slab", 0, 1, 0.01}, Case{"slabs between posts", 0, 2, 0.05}}) {
        for (bool closedLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << closedLine);
            Railing r;
            r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0.3, 1), V3(0, 0.3, 1.5)}, closedLine), 1);
            SetI(r.opt, RailingOpt::kRailProfile, c.rail);
            SetI(r.opt, RailingOpt::kPost, c.fillH == 2 ? 1 : 0);
            SetI(r.opt, RailingOpt::kFill, c.fillH >= 0);
            if (c.fillH >= 0)
                SetI(r.opt, RailingOpt::kFillH, c.fillH);
            SetD(r.opt, RailingOpt::kFillThickness, c.thickness);
            ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
            Polys& p = r.P();
            ASSERT_GT(p.surfs.Count(), 0);
            p.FSurfToPolys();
            p.SurfToPolys(4);
            EXPECT_TRUE(primtest::IsClosedOriented(p));
            EXPECT_GT(primtest::SignedVolume(p), 0);
        }
    }
}

}  // namespace RailingBuildTest

namespace RailingBuildTest {

// A railing along a curved line (one cubic B-spline through the points, and
// a weighted curve of control points): the round rail stays within its
// radius of the lifted curve, posts and slabs close.
TEST_F(RailingBuildTest, CurvedLinesKeepTheRailOnTheCurve) {
    DynamicArray<V3> pts;
    for (const V3& q : {V3(0, 0, 0), V3(1, 0.2, 0.5), V3(2, 0.2, -0.3), V3(3, 0.5, 0.4)})
        pts.Add(q, 4);
    DynamicArray<double> w;
    for (double v : {1.0, 2.5, 0.4, 1.0})
        w.Add(v, 4);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        Railing r;
        auto* c = new Chain;
        if (kind == 0)
            c->Add(new BSplineSegment<double>(pts, false, e_p(3), nullptr), 1);
        else
            NurbsSegment<double>::Curve(*c, pts, &w, e_p(3), false);
        ASSERT_EQ(c->Count(), 1);
        std::unique_ptr<Seg> curve((*c)[0]->Clone());
        r.lines.Add(c, 1);
        SetD(r.opt, RailingOpt::kRailExtend, 0);
        SetI(r.opt, RailingOpt::kPost, 3);
        SetI(r.opt, RailingOpt::kPostPlace, 2);
        SetI(r.opt, RailingOpt::kFill, 1);
        SetI(r.opt, RailingOpt::kFillH, 1);
        ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
        const int rail = r.Surfaces();
        std::string why;
        EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
        // The top rail's surfaces come first: every sample about the radius
        // from the curve lifted by 0.9 (searched densely; the loft passes
        // through the sections at the frames and strays between, most on the
        // strongly weighted curve: within a fifth of the radius).
        int n = 0;
        for (int s = 0; s < rail; ++s) {
            if (r.P().surfs[s]->mat != 0 || !r.P().surfs[s]->IsNSurf())
                continue;
            for (const V3& q : Samples(r.P(), s, 1)) {
                double best = 1e9;
                for (int i = 0; i <= 2000; ++i) {
                    V3 p;
                    curve->CalcPnt(p, curve->StartT() + (curve->EndT() - curve->StartT()) * i / 2000);
                    best = std::fmin(best, (q - (p + V3(0, 0.9, 0))).Length());
                }
                if (best < 0.5) {
                    EXPECT_LE(best, 0.02 * 1.2);
                    EXPECT_GE(best, 0.02 * 0.8);
                    ++n;
                }
            }
            break;
        }
        EXPECT_GT(n, 0);
        r.P().FSurfToPolys();
        r.P().SurfToPolys(3);
        EXPECT_TRUE(primtest::IsClosedOriented(r.P()));
    }
}

}  // namespace RailingBuildTest

namespace RailingBuildTest {

// A repeated point (a segment of no length) is no break in the line: the
// railing is the one of the line without it, not two railings meeting
// there with their end posts twice.
TEST_F(RailingBuildTest, ARepeatedPointKeepsTheLineWhole) {
    auto build = [](Chain* line) {
        SCOPED_TRACE(line->Count());
        Railing r;
        r.lines.Add(line, 1);
        SetI(r.opt, RailingOpt::kPost, 3);
        SetI(r.opt, RailingOpt::kSubPost, 3);
        EXPECT_EQ(r.Build(), RailingBuild::kBuilt);
        std::string why;
        EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
        return r.Surfaces();
    };
    const int plain = build(Line({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 1)}));
    EXPECT_GT(plain, 0);
    EXPECT_EQ(build(Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(2, 0, 1)})), plain);
    EXPECT_EQ(build(Line({V3(0, 0, 0), V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 1), V3(2, 0, 1)})), plain);
}

// "RailExtend" past the lengths a build takes is refused with its name (a
// tube a million kilometres long has no shape left in single precision);
// the longest it takes still closes.
TEST_F(RailingBuildTest, RailExtendOutOfRangeIsRefused) {
    for (double extend : {1e9, -1e9, std::nan("")}) {
        Railing r;
        r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
        SetD(r.opt, RailingOpt::kRailExtend, extend);
        EXPECT_EQ(r.Build(), RailingBuild::kOutOfRange);
        EXPECT_NE(std::string(RailingBuildMessage(r.result)).find("\"RailExtend\""), std::string::npos);
        EXPECT_EQ(r.Surfaces(), 0);
    }
    Railing r;
    r.lines.Add(Line({V3(0, 0, 0), V3(1, 0, 0)}), 1);
    SetD(r.opt, RailingOpt::kRailExtend, kOptMaxLength);
    ASSERT_EQ(r.Build(), RailingBuild::kBuilt);
    std::string why;
    EXPECT_TRUE(IsClosed(r.P(), &why)) << why;
}

}  // namespace RailingBuildTest
