// Profile zones: the chain a square's segments make in every order and
// direction, checked against the square; the profile's radii and angles;
// which handles show. Round zones: the radius a ray drag sets from the
// setback and the corner's angle, which picks belong to the zone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/zones/ProfileZone.h"
#include "tools/framework/zones/RoundZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "view/ESurPick.h"

namespace ProfileRoundZoneTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
constexpr double kU = CurPick<double>::kUnsetT;

// An edit tool with the profile tool's "Placement" (7) and "EndMode" (8).
class ProfTool : public EditTool {
public:
    explicit ProfTool(GObj& obj) : EditTool(obj) {
        AddTag("Spare", new IntCell(0));
        AddTag("Placement", new IntCell(0));
        AddTag("EndMode", new IntCell(0));
    }
    void Set(int tag, int v) { *GetTagM(tag)->IntDirt() = v; }
};

struct ZoneFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    meshtest::NoElems elems;
    GObj obj{elems};
    HCell owner;
    Tag* valueType = nullptr;

    void SetUp() override {
        RegisterCellModelClasses();
        valueType = owner.AddTag("ProfValType", new ValType);
        SetType(1);
        ASSERT_TRUE(obj.AllocObjectTopo(false));
    }
    void SetType(int type) { *static_cast<HCell*>(valueType->GetM())->GetTagM(0)->IntDirt() = type; }
    int Line(const std::vector<V3>& pts, bool closed = false) {
        VectorArray<V3, double> a;
        for (const V3& p : pts)
            a.Add(p, 4);
        return obj.Geom()->curs.AddPolyLine(a, closed, -1, 4);
    }
    static void SetRadAng(PosHPick* p, double r, double a) {
        auto* h = dynamic_cast<ProfileHPick*>(p);
        ASSERT_NE(h, nullptr);
        static_cast<DblCell*>(h->GetTagTM(ProfileHPick::kRadius)->GetM())->m_val = r;
        static_cast<DblCell*>(h->GetTagTM(ProfileHPick::kAngle)->GetM())->m_val = a;
    }
};

}  // namespace

// Four separate segments round a unit square, two of them drawn backwards:
// every order in which each pick touches the chain's free ends builds one
// closed chain of four whose rail runs end to end round the square's
// corners; a fifth pick is refused. A pick touching neither end is refused
// and changes nothing.
TEST_F(ZoneFixture, SquareSegmentsCloseOneChain) {
    const V3 c[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    Line({c[0], c[1]});
    Line({c[2], c[1]});
    Line({c[2], c[3]});
    Line({c[0], c[3]});
    const int extra = Line({c[1], V3(2, -1, 0)});
    ProfTool tool(obj);
    std::vector<int> order = {0, 1, 2, 3};
    int built = 0;
    do {
        ProfileZone z(tool, 0, CurPick<double>(order[0], 0, -1, 0.5), *valueType);
        bool connected = true;
        for (int k = 1; k < 4; ++k) {
            const int before = z.Chain().Count();
            const int r = z.AddPick(CurPick<double>(order[k], 0, -1, 0.5));
            if (r < 0) {
                connected = false;
                EXPECT_EQ(z.Chain().Count(), before);
                break;
            }
            EXPECT_EQ(r, z.Chain().Count() - 1) << "new segments always go at the end";
        }
        if (!connected)
            continue;
        ++built;
        ASSERT_EQ(z.Chain().Count(), 4);
        EXPECT_TRUE(ChainHPick::IsClosed(z.Chain()));
        EXPECT_EQ(z.AddPick(CurPick<double>(extra, 0, -1, 0.5)), -1);
        EXPECT_EQ(z.Positions().Count(), 8) << "a curve rail holds two positions per joint";
        Container<BaseSeg<double>> rail;
        ASSERT_TRUE(z.ExportRailNSeg(rail));
        ASSERT_EQ(rail.Count(), 4);
        for (int i = 0; i < 4; ++i) {
            V3 end, next;
            rail[i]->CalcCp(end, rail[i]->Count() - 1);
            rail[(i + 1) % 4]->CalcCp(next, 0);
            ExpectV3(end, next);
            EXPECT_TRUE(std::any_of(c, c + 4, [&](const V3& q) { return (q - end).Length() < 1e-12; }));
        }
        VectorArray<V3, double> cp;
        EXPECT_TRUE(z.ExportCP(cp));
        EXPECT_EQ(cp.Count(), 8);
        Container<GeomPick<double>> picks;
        EXPECT_TRUE(z.ExportPicks(picks));
        EXPECT_EQ(picks.Count(), 4);
        e_Bool use = e_Bool_Unset;
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(order[2], 0, 1, kU), use), e_ZoneUse_Own);
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(extra, 0, 1, kU), use), e_ZoneUse_Other);
        EXPECT_EQ(z.RemPick(CurPick<double>(order[3], 0, -1, 0.2)), 0);
        EXPECT_EQ(z.RemPick(CurPick<double>(extra, 0, -1, 0.2)), -1);
    } while (std::next_permutation(order.begin(), order.end()));
    // Each start (4) has 2 · 2 · 1 orders that stay connected.
    EXPECT_EQ(built, 16);

    // A closed polyline's three segments close the chain at its seam.
    const int loop = Line({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)}, true);
    ProfileZone closed(tool, 0, CurPick<double>(loop, 2, -1, 0.5), *valueType);
    EXPECT_EQ(closed.AddPick(CurPick<double>(loop, 0, -1, 0.5)), 1);
    EXPECT_FALSE(ChainHPick::IsClosed(closed.Chain()));
    EXPECT_EQ(closed.AddPick(CurPick<double>(loop, 1, -1, 0.5)), 2);
    EXPECT_TRUE(ChainHPick::IsClosed(closed.Chain()));
    EXPECT_EQ(closed.AddPick(CurPick<double>(extra, 0, -1, 0.5)), -1);
}

// A surface's loop edges share their corner points: the rail of its four
// edges closes on the first position itself, one position per corner.
TEST_F(ZoneFixture, SurfaceEdgesShareCorners) {
    GObjGeom& g = *obj.Geom();
    g.polys.surfs.Add(nsurftest::MakePlane(g.polys.pnts, 1, 1, 2, 2), 4);
    ProfTool tool(obj);
    const int order[] = {1, 3, 2, 0};
    ProfileZone z(tool, 0, ESurPick<double>(0, 0, order[0], -1, kU), *valueType);
    EXPECT_EQ(z.AddPick(ESurPick<double>(0, 0, order[1], -1, kU)), -1) << "the opposite edge";
    for (int k = 2; k < 4; ++k)
        EXPECT_GE(z.AddPick(ESurPick<double>(0, 0, order[k], -1, kU)), 0) << k;
    EXPECT_EQ(z.AddPick(ESurPick<double>(0, 0, order[1], -1, kU)), 3);
    EXPECT_TRUE(ChainHPick::IsClosed(z.Chain()));
    EXPECT_EQ(z.Chain()[0]->Start(), z.Chain()[3]->End());
    EXPECT_EQ(z.Positions().Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(z.Chain()[i]->End(), z.Chain()[(i + 1) % 4]->Start());
}

// In an axis view a surface-edge rail runs with the patch on its right as
// seen along the view's depth: the bottom edge of the patch over (0..1)² at
// z 0 runs towards +x seen along +z (front) and towards -x seen along -z
// (back); a perspective view keeps the chain's direction.
TEST_F(ZoneFixture, SurfaceRailFacesTheView) {
    GObjGeom& g = *obj.Geom();
    g.polys.surfs.Add(nsurftest::MakePlane(g.polys.pnts, 1, 1, 2, 2), 4);
    int bottom = -1;
    for (int e = 0; e < 4; ++e) {
        const BaseSeg<double>* s = obj.PickSeg(ESurPick<double>(0, 0, e, -1, kU));
        V3 a, b;
        s->CalcCp(a, 0);
        s->CalcCp(b, s->Count() - 1);
        if (a.y == 0 && b.y == 0)
            bottom = e;
    }
    ASSERT_GE(bottom, 0);
    ProfTool tool(obj);
    ProfileZone z(tool, 0, ESurPick<double>(0, 0, bottom, -1, kU), *valueType);
    struct Case {
        int axis;
        double startX;  // -1: the chain's own direction
    };
    const Case cases[] = {{e_PAxis_Front, 0}, {e_PAxis_Back, 1}, {e_PAxis_Persp, -1}};
    Container<BaseSeg<double>> plain;
    ASSERT_TRUE(z.ExportRailNSeg(plain));
    V3 plainStart;
    plain[0]->CalcCp(plainStart, 0);
    for (const Case& c : cases) {
        Container<BaseSeg<double>> rail;
        ASSERT_TRUE(z.ExportRailNSeg(rail, c.axis));
        ASSERT_EQ(rail.Count(), 1);
        V3 a, b;
        rail[0]->CalcCp(a, 0);
        rail[0]->CalcCp(b, rail[0]->Count() - 1);
        EXPECT_EQ(a.x, c.startX < 0 ? plainStart.x : c.startX) << c.axis;
        EXPECT_EQ(a.x + b.x, 1) << c.axis;
    }
}

// Radii 2, 0, 4 export as 2, 3, 4 (angles likewise); 0, 2, 4 and 2, 4, 0
// fail with nothing exported; a disabled handle's radius counts as 0.
TEST_F(ZoneFixture, ProfileRadiiInterpolate) {
    Line({V3(0, 0, 0), V3(1, 0, 0)});
    Line({V3(1, 0, 0), V3(2, 1, 0)});
    Line({V3(2, 1, 0), V3(3, 1, 0)});
    ProfTool tool(obj);
    ProfileZone z(tool, 0, CurPick<double>(0, 0, -1, 0.5), *valueType);
    ASSERT_EQ(z.AddPick(CurPick<double>(1, 0, -1, 0.5)), 1);
    struct Case {
        double r[3];
        bool ok;
        double out[3];
    };
    const Case cases[] = {
        {{2, 0, 4}, true, {2, 3, 4}},
        {{0, 2, 4}, false, {}},
        {{2, 4, 0}, false, {}},
        {{1, 5, 2}, true, {1, 5, 2}},
    };
    for (const Case& c : cases) {
        SetRadAng(z.Chain()[0]->Start(), c.r[0], 10 * c.r[0]);
        SetRadAng(z.Chain()[0]->End(), c.r[1], 10 * c.r[1]);
        SetRadAng(z.Chain()[1]->End(), c.r[2], 10 * c.r[2]);
        VectorArray<Vec2<double>, double> out;
        EXPECT_EQ(z.ExportRadAng(out), c.ok) << c.r[0] << c.r[1] << c.r[2];
        ASSERT_EQ(out.Count(), c.ok ? 3 : 0);
        for (int i = 0; i < out.Count(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].x, c.out[i]);
            EXPECT_DOUBLE_EQ(out[i].y, 10 * c.out[i]);
        }
    }
    // Four pairs, the middle two zero: thirds of the way.
    ASSERT_EQ(z.AddPick(CurPick<double>(2, 0, -1, 0.5)), 2);
    SetRadAng(z.Chain()[0]->Start(), 3, 0);
    SetRadAng(z.Chain()[0]->End(), 0, 0);
    SetRadAng(z.Chain()[1]->End(), 0, 0);
    SetRadAng(z.Chain()[2]->End(), 6, 0);
    VectorArray<Vec2<double>, double> out;
    ASSERT_TRUE(z.ExportRadAng(out));
    ASSERT_EQ(out.Count(), 4);
    EXPECT_DOUBLE_EQ(out[1].x, 4);
    EXPECT_DOUBLE_EQ(out[2].x, 5);
    // The far end takes the values of the chain's last end.
    EXPECT_DOUBLE_EQ(dynamic_cast<ProfileHPick*>(z.Chain()[2]->End())->Radius(), 6);
    dynamic_cast<ProfileHPick*>(z.Chain()[2]->End())->HndM()->enabled = false;
    EXPECT_FALSE(z.ExportRadAng(out));
}

// "Placement" 1 hides the handle of a straight joint and shows a turning
// one; 2 shows only the first start and the open chain's last end; 0 all.
// With "Placement" 2 the values go to the end handles by "EndMode".
TEST_F(ZoneFixture, HandlePlacement) {
    Line({V3(0, 0, 0), V3(1, 0, 0)});
    Line({V3(1, 0, 0), V3(2, 0, 0)});
    Line({V3(2, 0, 0), V3(2, 1, 0)});
    ProfTool tool(obj);
    tool.Set(ProfileZone::kToolPlacement, 1);
    ProfileZone z(tool, 0, CurPick<double>(0, 0, -1, 0.5), *valueType);
    z.AddPick(CurPick<double>(1, 0, -1, 0.5));
    z.AddPick(CurPick<double>(2, 0, -1, 0.5));
    auto shown = [&](PosHPick* p) { return dynamic_cast<ProfileHPick*>(p)->Hnd()->enabled; };
    EXPECT_FALSE(shown(z.Chain()[0]->End())) << "straight joint";
    EXPECT_TRUE(shown(z.Chain()[1]->End())) << "right-angle joint";
    tool.Set(ProfileZone::kToolPlacement, 2);
    z.RefreshPlacement();
    EXPECT_TRUE(shown(z.Chain()[0]->Start()));
    EXPECT_FALSE(shown(z.Chain()[1]->End()));
    EXPECT_TRUE(shown(z.Chain()[2]->End()));
    EXPECT_EQ(z.HndCount(), 6);
    const int modes[] = {0, 1, 2};
    for (int mode : modes) {
        tool.Set(ProfileZone::kToolEndMode, mode);
        for (int i = 0; i < z.HndCount(); ++i)
            z.HndM(i)->val.SetValLimitDirt(0);
        z.SetValues(7);
        for (int i = 0; i < z.HndCount(); ++i) {
            double v = -1;
            ASSERT_TRUE(z.HndM(i)->val.Value(v));
            const bool expect = (i == 0 && mode != 1) || (i == z.HndCount() - 1 && mode != 0);
            EXPECT_EQ(v, expect ? 7 : 0) << mode << " " << i;
        }
    }
    tool.Set(ProfileZone::kToolPlacement, 0);
    z.RefreshPlacement();
    for (int i = 0; i < z.Positions().Count(); ++i)
        EXPECT_TRUE(shown(z.Positions()[i]));
    // Without a handle type there are no handles.
    SetType(0);
    ProfileZone bare(tool, 0, CurPick<double>(0, 0, -1, 0.5), *valueType);
    EXPECT_EQ(bare.HndCount(), 0);
}

namespace {

// Two curves meeting at the origin: A along +x into the corner, B leaving
// it at the angle given; A picked at its end, B at its start.
struct RoundFixture : ZoneFixture {
    HCell tags;
    Tag* valueOpt = nullptr;
    Tag* rayOpt = nullptr;
    ec_RoundMode mode;
    fwtest::ViewEvent view;

    void SetUp() override {
        ZoneFixture::SetUp();
        valueOpt = tags.AddTag("ValueOpt", new ValType);
        rayOpt = tags.AddTag("RayOpt", new ValType);
        view.View(e_PAxis_Persp, 1.0, fwtest::kWorld);
    }
    static void Corner(GObj& o, double angle) {
        ASSERT_TRUE(o.AllocObjectTopo(false));
        const V3 a[] = {V3(-5, 0, 0), V3(0, 0, 0)};
        const V3 b[] = {V3(0, 0, 0), V3(5 * std::cos(angle), 5 * std::sin(angle), 0)};
        for (const V3* pts : {a, b}) {
            VectorArray<V3, double> arr;
            arr.Add(pts[0], 2);
            arr.Add(pts[1], 2);
            o.Geom()->curs.AddPolyLine(arr, false, -1, 4);
        }
    }
};

}  // namespace

// With the two rays at right angles a ray drag sets the radius to the
// setback term a (a fillet), a·√2 (a chamfer), or leaves it (a blend); at
// other angles a·tan(θ/2) and 2a·sin(θ/2), θ between the rays.
TEST_F(RoundFixture, RayDragSetsTheRadius) {
    const double kPi = std::numbers::pi;
    struct Case {
        double corner;  // direction of B
        int mode;
        double factor;  // of a; negative: the radius stays
    };
    const double right = kPi / 2;
    const Case cases[] = {
        {right, kRoundFillet, 1},
        {right, kRoundChamfer, std::sqrt(2.0)},
        {right, kRoundBlend, -1},
        // B at 60 degrees from +x: the rays (+x and B reversed) are 120 apart.
        {kPi / 3, kRoundFillet, std::tan(kPi / 3)},
        {kPi / 3, kRoundChamfer, 2 * std::sin(kPi / 3)},
        {2.5, kRoundFillet, std::tan((kPi - 2.5) / 2)},
    };
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.5, 3.0);
    for (const Case& c : cases) {
        meshtest::NoElems cornerElems;
        GObj corner(cornerElems);
        Corner(corner, c.corner);
        *mode.IntM() = c.mode;
        ProfTool tool(corner);
        RoundZone z(tool, 0, mode, e_FilletHnd_Rays, CurPick<double>(0, 0, 1, kU),
                    CurPick<double>(1, 0, 0, kU), *valueOpt, *rayOpt);
        auto* ray0 = dynamic_cast<RoundRayHnd*>(z.RayHndAtM(0));
        auto* ray1 = dynamic_cast<RoundRayHnd*>(z.RayHndAtM(1));
        ASSERT_TRUE(ray0 && ray1);
        ExpectV3(ray0->ray.o, V3(0, 0, 0));
        ExpectV3(ray0->ray.d, V3(1, 0, 0));
        ExpectV3(ray1->ray.d, V3(-std::cos(c.corner), -std::sin(c.corner), 0), 1e-12);
        EXPECT_EQ(z.HndCount(), 3);
        double v = 0;
        ASSERT_TRUE(ray0->val.Value(v));
        EXPECT_EQ(v, 1) << "both rays start at 1";
        z.ValueHndM()->pos = V3(-u(rng), u(rng), 0);
        z.ValueHndM()->val.SetValLimitDirt(0.25);
        // The cursor over x = t on ray 0.
        const double t = u(rng);
        view.Ray(V3(t, 0, 10), V3(0, 0, -1));
        ray0->MoveHnd_leg(view.ev);
        ASSERT_TRUE(ray0->val.Value(v));
        EXPECT_NEAR(v, t, 1e-9);
        const double a = z.ValueHnd()->pos.Length() - t;
        double r = 0;
        ASSERT_TRUE(z.ValueHnd()->val.Value(r));
        EXPECT_NEAR(r, c.factor < 0 ? 0.25 : a * c.factor, 1e-9) << c.corner << " mode " << c.mode;
        // The corner: the curve picks at the corner's two ends belong, the
        // same segments' other ends do not.
        e_Bool use = e_Bool_Unset;
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 0, 1, kU), use), e_ZoneUse_Own);
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(1, 0, 0, kU), use), e_ZoneUse_Own);
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 0, 0, kU), use), e_ZoneUse_Other);
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(1, 0, -1, kU), use), e_ZoneUse_Other);
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 0, -1, -4.0), use), e_ZoneUse_Other)
            << "near the start";
        EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 0, -1, 0.9), use), e_ZoneUse_Own) << "near the end";
        EXPECT_EQ(z.RemPick(CurPick<double>(1, 0, -1, 0.5)), 0);
        EXPECT_EQ(z.RemPick(CurPick<double>(7, 0, -1, 0.5)), -1);
        VectorArray<V3, double> cp;
        EXPECT_FALSE(z.ExportCP(cp));
        Container<GeomPick<double>> picks;
        EXPECT_TRUE(z.ExportPicks(picks));
        EXPECT_EQ(picks.Count(), 2);
        EXPECT_EQ(z.CalcThreshAngle().second, std::numeric_limits<double>::max());
    }
}

// The corner mode's angle is between the first segment's end tangent and
// the second's start tangent; its value handle sits at the second pick's
// point.
TEST_F(RoundFixture, CornerAngle) {
    Corner(obj, std::numbers::pi / 3);
    *mode.IntM() = kRoundFillet;
    ProfTool tool(obj);
    RoundZone z(tool, 0, mode, e_FilletHnd_Corner, CurPick<double>(0, 0, 1, kU), CurPick<double>(1, 0, 1, kU),
                *valueOpt, *rayOpt);
    EXPECT_EQ(z.HndCount(), 1);
    ExpectV3(z.ValueHnd()->pos, V3(5 * std::cos(std::numbers::pi / 3), 5 * std::sin(std::numbers::pi / 3), 0),
             1e-12);
    const auto [hndMode, angle] = z.CalcThreshAngle();
    EXPECT_EQ(hndMode, e_FilletHnd_Corner);
    EXPECT_NEAR(angle, std::numbers::pi / 3, 1e-12);
}

}  // namespace ProfileRoundZoneTest
