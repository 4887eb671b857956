// The extended roof against its source: only sloped faces taken, a closed
// slab facing out, the eaves pushed out along the slopes and the gable
// edges sideways by the overhang, coplanar strips merged or kept, the
// material rule, and sources it refuses.

#include "architecture/roofs/ExtendRoofObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "architecture/roofs/tests/RoofTestUtil.h"

namespace ExtendRoofObjTest {

using namespace rooftest;
using ExtendRoof = RoofTest;

CSys<double> Ground(int axis) {
    CSys<double> cs;
    cs.AllocRCSysInLeft(axis);
    return cs;
}

// A roof over the x by y rectangle (ridge along x) taken into the host
// through the top view's frame: up is +y, the rectangle's y runs along z.
struct Scene {
    meshtest::NoElems es;
    GObj source{es};
    ExtendRoofObj obj{es};
    DynamicArray<int> used;

    void Rect(int type, double slope, double x, double y) {
        RoofGen g;
        g.Shape(type, slope);
        ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, 1, 0, x, y, 0, nullptr, g.uv));
        Take(g);
    }
    void Line(RoofGen& g, const Chain& chain, int side, double width) {
        ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, chain, side, width, 0, Ground(1), nullptr, g.uv));
        Polys& s = source.GeomM()->polys;
        s.Reset();
        s.AddPolysNurbsUV(g.P(), true, false, false);
    }
    void Take(RoofGen& g) {
        g.P().TransfRightCStoPlatfCS(Ground(1));
        Polys& s = source.GeomM()->polys;
        s.Reset();
        s.AddPolysNurbsUV(g.P(), true, false, false);
    }
    bool Extend(double extend, double thickness, bool reduce, int axis = 1) {
        return obj.AllocExtendRoof(used, source, extend, thickness, reduce, Ground(axis));
    }
    const Polys& P() { return obj.GeomM()->polys; }
};

Box3<double> BoxOf(const Polys& p) {
    Box3<double> b;
    for (const Pol* f : p.pols)
        for (int k = 0; f && k < f->Count(); ++k)
            b += f->CornerPos(k);
    return b;
}

bool HasCorner(const Polys& p, const V& q) {
    for (const Pol* f : p.pols)
        for (int k = 0; f && k < f->Count(); ++k)
            if (f->CornerPos(k).Dist(q) < 1e-12)
                return true;
    return false;
}

// Neighbouring faces (across an edge) that lie in one plane.
int CoplanarNeighbours(const Polys& p) {
    std::map<std::pair<int, int>, int> owner;
    int count = 0;
    for (int i = 0; i < p.pols.Count(); ++i) {
        const Pol* f = p.pols[i];
        for (int k = 0; f && k < f->Count(); ++k) {
            const auto back = owner.find({f->At(k + 1), f->At(k)});
            if (back != owner.end()) {
                V a, b;
                if (f->CalcNorm(a) && p.pols[back->second]->CalcNorm(b) && a.Angle(b) < 1e-6)
                    ++count;
            }
            owner[{f->At(k), f->At(k + 1)}] = i;
        }
    }
    return count;
}

// A 4 x 2 gabled roof at 45 degrees: its two slopes become a slab 0.1
// thick, eaves 0.5 further down the slopes, gables 0.5 further out.
TEST_F(ExtendRoof, GabledRoofTakesItsTwoSlopesAndPushesItsEdgesOut) {
    Scene s;
    s.Rect(0, kQuarterPi, 4, 2);
    ASSERT_TRUE(s.Extend(0.5, 0.1, true));
    std::vector<int> used(s.used.begin(), s.used.end());
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used, (std::vector<int>{0, 2})) << "the slopes; gables and base stay";
    const Polys& p = s.P();
    EXPECT_TRUE(AllFinite(p));
    EXPECT_EQ(primtest::OpenEdges(p), 0);
    EXPECT_GT(Volume(p), 0) << "faces out";
    EXPECT_EQ(CoplanarNeighbours(p), 0) << "merged";
    const Box3<double> b = BoxOf(p);
    const double d = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(b.min.x, -2.5, 1e-12);
    EXPECT_NEAR(b.max.x, 2.5, 1e-12);
    EXPECT_NEAR(b.min.y, -d, 1e-12) << "the eaves go down the slope";
    EXPECT_NEAR(b.max.y, 1 + 0.1 * std::sqrt(2.0), 1e-12) << "the ridge's mitre keeps the thickness";
    // The lower eave edges lie on the source's slope planes.
    for (const double x : {-2.5, 2.5})
        for (const double z : {-1.0, 1.0})
            EXPECT_TRUE(HasCorner(p, V(x, -d, z * (1 + d)))) << x << " " << z;
    // Its bottom holds the source slopes' plane: every corner lies on or
    // above them.
    for (const Pol* f : p.pols)
        for (int k = 0; k < f->Count(); ++k) {
            const V q = f->CornerPos(k);
            EXPECT_GE(q.y + std::fabs(q.z) - 1, -1e-12);
        }
}

TEST_F(ExtendRoof, WithoutReduceCoplanarStripsStaySeparate) {
    Scene a, b;
    a.Rect(0, kQuarterPi, 4, 2);
    b.Rect(0, kQuarterPi, 4, 2);
    ASSERT_TRUE(a.Extend(0.5, 0.1, true));
    ASSERT_TRUE(b.Extend(0.5, 0.1, false));
    EXPECT_EQ(primtest::OpenEdges(b.P()), 0);
    EXPECT_GT(CoplanarNeighbours(b.P()), 0);
    EXPECT_LT(a.P().pols.Count(), b.P().pols.Count());
    EXPECT_NEAR(Volume(a.P()), Volume(b.P()), 1e-12);
}

TEST_F(ExtendRoof, NoOverhangLeavesTheSlabOverTheSource) {
    Scene s;
    s.Rect(0, kQuarterPi, 4, 2);
    ASSERT_TRUE(s.Extend(0.0, 0.25, true));
    EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
    const Box3<double> b = BoxOf(s.P());
    EXPECT_NEAR(b.min.x, -2, 1e-12);
    EXPECT_NEAR(b.max.x, 2, 1e-12);
    EXPECT_NEAR(b.min.y, 0, 1e-12);
    // Two slopes of 4 x sqrt 2, 0.25 thick, mitred at the ridge and square
    // at the eaves: the prism of the sections.
    const double t = 0.25, w = std::sqrt(2.0);
    EXPECT_NEAR(Volume(s.P()), 2 * 4 * (w * t + t * t / 2), 1e-12);
}

TEST_F(ExtendRoof, HippedAndRingRoofsMakeClosedSlabs) {
    {
        SCOPED_TRACE("hipped");
        Scene s;
        s.Rect(1, kQuarterPi, 6, 3);
        ASSERT_TRUE(s.Extend(0.4, 0.2, true));
        EXPECT_EQ(s.used.Count(), 4) << "two slopes and two hips";
        EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
        EXPECT_GT(Volume(s.P()), 0);
        const Box3<double> b = BoxOf(s.P());
        EXPECT_LT(b.min.x, -3);
        EXPECT_LT(b.min.z, -1.5);
        EXPECT_LT(b.min.y, 0);
    }
    {
        SCOPED_TRACE("ring");
        Scene s;
        RoofGen g;
        g.Shape(0, 0.6);
        s.Line(g, Pts({V(0, 0, 0), V(5, 0, 0), V(5, 0, 4), V(0, 0, 4), V(0, 0, 0)}), 2, 1.5);
        ASSERT_TRUE(s.Extend(0.3, 0.1, true));
        EXPECT_EQ(s.used.Count(), 8);
        EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
        EXPECT_GT(Volume(s.P()), 0);
    }
}

TEST_F(ExtendRoof, SourcesItRefuses) {
    struct Case {
        const char* what;
        int type;
        double slope;
        int axis;
        double extend;
    };
    const Case cases[] = {
        {"a flat roof", 0, 0.0, 1, 0.5},
        {"ground not an axis", 0, kQuarterPi, 6, 0.5},
        {"overhang no number", 0, kQuarterPi, 1, std::nan("")},
        {"no thickness", 0, kQuarterPi, 1, -1},
        {"seen from the side, the slopes face no ground", 0, kQuarterPi, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.Rect(c.type, c.slope, 4, 2);
        CSys<double> ground = Ground(c.axis == 6 ? 1 : c.axis);
        if (c.axis == 6)
            ground.K = V(0, 1, 1);
        const double thickness = c.extend < 0 ? 0 : 0.1;
        EXPECT_FALSE(
            s.obj.AllocExtendRoof(s.used, s.source, c.extend < 0 ? 0.5 : c.extend, thickness, true, ground));
        EXPECT_EQ(s.used.Count(), 0);
        EXPECT_EQ(s.obj.Geom() ? s.P().pols.Count() : 0, 0);
    }
    // A source without faces.
    Scene s;
    s.source.GeomM();
    EXPECT_FALSE(s.Extend(0.5, 0.1, true));
}

TEST_F(ExtendRoof, MaterialFollowsTheData) {
    Scene s;
    s.Rect(0, kQuarterPi, 4, 2);
    ExtendRoofObjOpt* data = s.obj.DataM();
    ASSERT_NE(data, nullptr);
    data->At<IntCell>(ExtendRoofObjOpt::kCustMat)->m_val = 1;
    data->At<BMaterial>(ExtendRoofObjOpt::kRoofMat)->m_val.SetString("slate");
    ASSERT_TRUE(s.Extend(0.5, 0.1, true));
    ASSERT_EQ(s.es.materials.Count(), 1);
    EXPECT_STREQ(s.es.materials[0]->m_val.GetString(), "slate");
    for (const Pol* f : s.P().pols)
        EXPECT_EQ(f->mat, 0);
}

TEST_F(ExtendRoof, TagsAndDefaults) {
    meshtest::NoElems es;
    ExtendRoofObj o(es);
    EXPECT_STREQ(o.CellName(), "ExtendRoofObj");
    EXPECT_STREQ(o.ChoiceName(), "Roof");
    EXPECT_EQ(o.FindTag("UV"), 0);
    EXPECT_EQ(o.FindTag("Data"), 1);
    ExtendRoofObjOpt* data = o.DataM();
    ASSERT_NE(data, nullptr);
    data->At<DblCell>(ExtendRoofObjOpt::kExtend)->m_val = 3;
    data->At<BMaterial>(ExtendRoofObjOpt::kRoofMat)->m_val.SetString("kept");
    o.DefaultTags();
    EXPECT_EQ(data->At<DblCell>(ExtendRoofObjOpt::kExtend)->m_val, 0.5);
    EXPECT_STREQ(data->At<BMaterial>(ExtendRoofObjOpt::kRoofMat)->m_val.GetString(), "kept");
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), 2) << "nothing appended twice";
}

// Random rectangle and chain roofs, thick and thin slabs, short and long
// overhangs: every slab closes, faces out and stays finite. The chains'
// legs keep their inner eaves longer than twice the overhang: a longer
// overhang turns an inner eave's strip inside out (the slab crosses itself).
TEST_F(ExtendRoof, RandomRoofsGiveClosedSlabs) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> unit(0, 1);
    int made = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        Scene s;
        const int type = int(unit(rng) * 3);
        const double slope = 0.2 + 1.2 * unit(rng);
        if (trial % 2) {
            s.Rect(type, slope, 1 + 8 * unit(rng), 1 + 8 * unit(rng));
        } else {
            RoofGen g;
            g.Shape(type, slope);
            Chain c;
            V at(0, 0, 0);
            c.Add(at, 8);
            int dir = 0;
            for (int k = 0; k < 3; ++k) {
                dir += int(unit(rng) * 3) - 1;  // straight on or a quarter turn
                const double a = kPi / 2 * dir;
                at = at + V(std::cos(a), 0, std::sin(a)) * (3 + 2 * unit(rng));
                c.Add(at, 8);
            }
            s.Line(g, c, int(unit(rng) * 3), 0.5 + 0.5 * unit(rng));
        }
        const double extend = trial % 5 == 0 ? 0.0 : 0.05 + (trial % 2 ? 1.0 : 0.35) * unit(rng);
        const double thickness = 0.01 + 0.3 * unit(rng);
        if (!s.Extend(extend, thickness, trial % 3 != 0))
            continue;
        ++made;
        EXPECT_TRUE(AllFinite(s.P()));
        EXPECT_EQ(primtest::OpenEdges(s.P()), 0);
        EXPECT_GT(Volume(s.P()), 0);
    }
    EXPECT_GT(made, 50);
}

}  // namespace ExtendRoofObjTest
