// Stair rails and stringers: rails rise one step height along every tread
// above their base height and stay level on landings, offsets take them
// outside, hanging surfaces and preset railings follow them; stringers sit
// under the back edges at their offsets, run down to the floor and on at
// landings.

#include <gtest/gtest.h>

#include <cmath>

#include "architecture/stairs/RailingObj.h"
#include "architecture/stairs/tests/StairTestUtil.h"
#include "geometry/loops/Curs.h"
#include "tools/sketch/net/NetTool.h"

namespace StairRailTest {

using namespace stairtest;

// A rectangle stair 3 m long along x, 1 m wide (y from -0.5 to 0.5),
// ten steps of 0.15 m on the plane z = 0.
struct Fixture {
    meshtest::NoElems elems;
    Opts o;
    Stair st{elems, *o.steps};
    const CSys<double> frame{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0)};
    Fixture() { o.H() = 1.5; }
    void Rect() { st.AllocRectangle(0, 0, 3.0, 1.0, 1.5, &frame); }
    void Build() { st.BuildStair(false, *o.height, e_CwAcw_Acw, &o.R(), kTol); }
    Curs& C() { return st.GeomM()->curs; }
    Polys& P() { return st.GeomM()->polys; }
};

TEST(StairRail, CurveRailsRiseAlongEveryTread) {
    Fixture f;
    f.o.SetInt(StepsOpt::kRail, 1);
    f.o.SetRail(RailingOpt::kHigh, 0.9);
    f.Rect();
    f.Build();
    ASSERT_EQ(f.C().CurCount(), 2) << "the right rail, then the left";
    const Cur& right = *f.C().CurAt(0);
    ASSERT_EQ(right.SegCount(), 10);
    // Over the first tread from 1.05 m to 1.20 m above the base plane.
    EXPECT_NEAR(Cp(*right.Seg()[0], 0).z, 1.05, 1e-12);
    EXPECT_NEAR(EndCp(*right.Seg()[0]).z, 1.20, 1e-12);
    EXPECT_NEAR(EndCp(*right.Seg().Last()).z, 0.15 * 11 + 0.9, 1e-12);
    // Along the right side, every point.
    for (int k = 0; k < right.SegCount(); ++k)
        EXPECT_NEAR(Cp(*right.Seg()[k], 0).y, -0.5, 1e-12);
    // The left rail runs the other way: it ends where it starts low.
    const Cur& left = *f.C().CurAt(1);
    EXPECT_NEAR(EndCp(*left.Seg().Last()).z, 1.05, 1e-12);
    EXPECT_NEAR(EndCp(*left.Seg().Last()).y, 0.5, 1e-12);

    // Rail 4: at tread level, no base height.
    Fixture g;
    g.o.SetInt(StepsOpt::kRail, 4);
    g.o.SetInt(StepsOpt::kLeftRail, 0);
    g.Rect();
    g.Build();
    ASSERT_EQ(g.C().CurCount(), 1);
    EXPECT_NEAR(Cp(*g.C().CurAt(0)->Seg()[0], 0).z, 0.15, 1e-12);
}

TEST(StairRail, OffsetTakesRailsOutside) {
    for (double off : {0.1, -0.1}) {
        SCOPED_TRACE(off);
        Fixture f;
        f.o.SetInt(StepsOpt::kRail, 1);
        f.o.SetRail(RailingOpt::kOffset, off);
        f.Rect();
        f.Build();
        ASSERT_EQ(f.C().CurCount(), 2);
        for (int c = 0; c < 2; ++c) {
            const Cur& cur = *f.C().CurAt(c);
            for (int k = 0; k < cur.SegCount(); ++k)
                EXPECT_NEAR(std::abs(Cp(*cur.Seg()[k], 0).y), 0.5 + off, 1e-9) << c << " " << k;
        }
    }
}

// A landing between two flights keeps the rail level over it; the rise to
// the next tread is bridged by a straight piece.
TEST(StairRail, LandingsKeepTheRailLevel) {
    Fixture f;
    NetTool chain;
    f.o.S().SetTool(&chain);
    f.o.SetInt(StepsOpt::kPlatf, 2);
    f.o.SetInt(StepsOpt::kRail, 1);
    f.o.SetInt(StepsOpt::kLeftRail, 0);
    VectorArray<V3, double> p;
    p.Add(V3(0, 0, 0), 4);
    p.Add(V3(3, 0, 0), 4);
    p.Add(V3(5, 0, 0), 4);
    p.Add(V3(8, 0, 0), 4);
    ASSERT_TRUE(f.st.AllocChain(p, 0, 1.0, 2.0, &f.frame, kTol));
    f.Build();
    int landing = -1;
    for (int i = 0; i < f.st.steps.Count(); ++i)
        if (f.st.steps[i]->platform)
            landing = i;
    ASSERT_GE(landing, 0);
    ASSERT_EQ(f.C().CurCount(), 1);
    const Cur& rail = *f.C().CurAt(0);
    const double level = 0.15 * (landing + 1) + 0.9;
    int flat = 0, bridge = 0;
    for (int k = 0; k < rail.SegCount(); ++k) {
        const Seg& s = *rail.Seg()[k];
        const V3 a = Cp(s, 0), b = EndCp(s);
        if (std::abs(a.z - level) < 1e-9 && std::abs(b.z - level) < 1e-9)
            flat += a.Dist(b) > 1e-9 ? 1 : 0;
        if (std::abs(a.x - b.x) < 1e-12 && std::abs(b.z - a.z - 0.15) < 1e-9)
            ++bridge;
    }
    EXPECT_GE(flat, 1) << "level over the landing";
    EXPECT_EQ(bridge, 1) << "one riser up to the next flight";
}

TEST(StairRail, SurfaceRailsHangBelowTheRailLine) {
    Fixture f;
    f.o.SetInt(StepsOpt::kRail, 2);
    f.o.SetInt(StepsOpt::kLeftRail, 0);
    f.o.SetRail(RailingOpt::kHigh, 0.9);
    f.o.SetRail(RailingOpt::kLow, 0.1);
    f.Rect();
    const int before = 0;
    f.Build();
    EXPECT_EQ(f.C().CurCount(), 0);
    int surfaces = 0;
    for (int s = before; s < f.P().surfs.Count(); ++s) {
        const Surf* e = f.P().surfs[s];
        if (!e || !e->IsNSurf())
            continue;
        ++surfaces;
        VectorArray<V3, double> cps;
        ASSERT_TRUE(e->ExportCP(cps));
        double lo = 1e300, hi = -1e300;
        for (int i = 0; i < cps.Count(); ++i) {
            lo = std::min(lo, cps[i].z);
            hi = std::max(hi, cps[i].z);
            EXPECT_NEAR(cps[i].y, -0.5, 1e-12);
        }
        // 0.8 m high below a rail line rising one step.
        EXPECT_NEAR(hi - lo, 0.8 + 0.15, 1e-9);
    }
    EXPECT_EQ(surfaces, 10);
}

// The preset rail: the rail line, and the railing builder's railing along it
// starting at tread level; past the railing's limits the stair writes
// nothing and tells why.
TEST(StairRail, PresetRailsAreRailingsAlongTheRailLine) {
    Fixture f;
    f.o.SetInt(StepsOpt::kRail, 3);
    f.o.SetInt(StepsOpt::kLeftRail, 0);
    f.Rect();
    f.Build();
    EXPECT_EQ(f.C().CurCount(), 1) << "the rail line";
    const double treadTop = 0.15;
    EXPECT_NEAR(Cp(*f.C().CurAt(0)->Seg()[0], 0).z, treadTop, 1e-12);
    int railing = 0;
    for (int s = 0; s < f.P().surfs.Count(); ++s)
        railing += f.P().surfs[s] && f.P().surfs[s]->IsNSurf() ? 1 : 0;
    EXPECT_GT(railing, 0) << "the top rail swept";
    EXPECT_STREQ(f.st.Refusal(), "");

    Fixture g;
    g.o.SetInt(StepsOpt::kRail, 3);
    g.o.R().At<EnumICell>(RailingOpt::kSubRailProfile)->m_val = 1;
    g.o.R().At<IntCell>(RailingOpt::kSubRailCount)->m_val = RailingObj::kMaxSubRails + 1;
    g.Rect();
    g.Build();
    EXPECT_STRNE(g.st.Refusal(), "");
    EXPECT_EQ(g.P().surfs.Count(), 0);
    EXPECT_EQ(g.C().CurCount(), 0);
    EXPECT_EQ(g.st.steps.Count(), 0);
}

struct BeamCase {
    int count;
    double offset;
    std::vector<double> ys;  // where the stringers run across the stair
};

// Stringers under the back edges: one in the middle, two under the sides
// or as far outside as the offset says; each a curve from the floor up
// under the treads.
TEST(StairBeam, StringersSitUnderTheBackEdges) {
    const BeamCase cases[] = {
        {1, 0.0, {0.0}},
        {2, 0.0, {0.5, -0.5}},
        {2, 0.1, {0.6, -0.6}},
        {3, -0.1, {0.4, 0.0, -0.4}},
    };
    for (const BeamCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " at " << c.offset);
        Fixture f;
        f.o.SetInt(StepsOpt::kType, 2);
        f.o.SetInt(StepsOpt::kBeam, 1);
        f.o.SetInt(StepsOpt::kBeamCount, c.count);
        f.o.Set(StepsOpt::kBeamOffset, c.offset);
        f.Rect();
        f.Build();
        ASSERT_EQ(f.C().CurCount(), c.count);
        for (int j = 0; j < c.count; ++j) {
            const Cur& b = *f.C().CurAt(j);
            // The extension on the floor, then one point under each back
            // edge, at the tread's underside.
            ASSERT_EQ(b.SegCount(), 10);
            EXPECT_NEAR(Cp(*b.Seg()[0], 0).z, 0.0, 1e-12);
            for (int k = 0; k < b.SegCount(); ++k) {
                const V3 e = EndCp(*b.Seg()[k]);
                EXPECT_NEAR(e.y, c.ys[size_t(j)], 1e-9);
                EXPECT_NEAR(e.x, -1.5 + 0.3 * (k + 1), 1e-9);
                EXPECT_NEAR(e.z, 0.15 * (k + 1) - 0.05, 1e-12);
            }
        }
    }
}

TEST(StairBeam, NoExtensionsBelowTheThicknessNorStringersOutsideSteps) {
    Fixture f;
    f.o.SetInt(StepsOpt::kType, 2);
    f.o.SetInt(StepsOpt::kBeam, 1);
    f.o.Set(StepsOpt::kThickness, 0.2);
    f.Rect();
    f.Build();
    ASSERT_EQ(f.C().CurCount(), 1);
    EXPECT_EQ(f.C().CurAt(0)->SegCount(), 9) << "ten points, no floor extension";

    Fixture slab;
    slab.o.SetInt(StepsOpt::kType, 1);
    slab.o.SetInt(StepsOpt::kBeam, 1);
    slab.Rect();
    slab.Build();
    EXPECT_EQ(slab.C().CurCount(), 0);
}

// Plates: one vertical face per pair of points down to the base plane, the
// first a triangle from the floor.
TEST(StairBeam, SurfaceStringersArePlatesDownToTheFloor) {
    Fixture f;
    f.o.SetInt(StepsOpt::kType, 2);
    f.o.SetInt(StepsOpt::kBeam, 2);
    f.Rect();
    const int treads = 10 * 6;
    f.Build();
    int plates = 0, triangles = 0;
    for (int s = 0; s < f.P().surfs.Count(); ++s) {
        const Surf* e = f.P().surfs[s];
        if (!e || !e->IsFSurf() || e->EdgCount(0) < 3)
            continue;
        VectorArray<V3, double> cps;
        e->ExportCP(cps);
        bool onMid = true;
        for (int i = 0; i < cps.Count(); ++i)
            onMid = onMid && std::abs(cps[i].y) < 1e-12;
        if (!onMid)
            continue;
        ++plates;
        triangles += e->EdgCount(0) == 3 ? 1 : 0;
        V3 n;
        ASSERT_TRUE(e->CalcNorm(n));
        EXPECT_NEAR(n.z, 0.0, 1e-9) << "vertical";
    }
    EXPECT_EQ(plates, 10);
    EXPECT_EQ(triangles, 1);
    EXPECT_GE(f.P().surfs.Count(), treads + plates);
}

}  // namespace StairRailTest
