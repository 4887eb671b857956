// The profile sketcher: its tags and what they drive (handle value kind,
// handle placement through a bound option), the zone factory, the curve
// list and the rail export checked against the picked curves, the pick a
// panel edits and the values a panel may set.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/snap/CSnap.h"
#include "tools/sketch/ProfileTool.h"
#include "view/ESurPick.h"

namespace ProfileToolTest {

namespace {

using V3 = Vec3<double>;
constexpr double kU = CurPick<double>::kUnsetT;

int TagInt(const HCell& c, int i) {
    return c.GetTag(i)->Int();
}

void SetInt(HCell& c, int i, int v) {
    *c.GetTagM(i)->IntDirt() = v;
}

const HCell& ValTypeOf(const ProfileTool& t) {
    return *static_cast<const HCell*>(t.GetTag(ProfileTool::kProfValType)->Get());
}

ProfileHPick* Prof(PosHPick* p) {
    return dynamic_cast<ProfileHPick*>(p);
}

void SetRadAng(PosHPick* p, double r, double a) {
    ProfileHPick* h = Prof(p);
    ASSERT_NE(h, nullptr);
    static_cast<DblCell*>(h->GetTagTM(ProfileHPick::kRadius)->GetM())->m_val = r;
    static_cast<DblCell*>(h->GetTagTM(ProfileHPick::kAngle)->GetM())->m_val = a;
}

struct ProfileToolFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    meshtest::NoElems elems;
    SnapLw snap{elems};

    void SetUp() override {
        RegisterCellModelClasses();
        ASSERT_TRUE(snap.AllocObjectTopo(false));
    }
    int Line(const std::vector<V3>& pts, bool closed = false) {
        VectorArray<V3, double> a;
        for (const V3& p : pts)
            a.Add(p, 4);
        return snap.Geom()->curs.AddPolyLine(a, closed, -1, 4);
    }
    // As at activation: the reset marks "HndMode", the refresh gives the
    // handles their value kind.
    static void Ready(ProfileTool& t) {
        t.Reset();
        t.Refresh();
    }
    ProfileZone* ZoneAt(ProfileTool& t, int z) { return dynamic_cast<ProfileZone*>(t.GroupM(0)[z]); }
    int Add(ProfileTool& t, const GeomPick<double>& pick) {
        e_Bool use = e_Bool_Unset;
        return t.AddPickToZones(0, pick, use, 4);
    }
};

}  // namespace

// Tags after the edit tool's six, in order, with their values; a second
// AllocTags adds nothing; DefaultTags restores them and Reset puts
// "HndMode" back to 0 and empties the zones.
TEST_F(ProfileToolFixture, TagsDefaultsAndReset) {
    ProfileTool t(snap);
    ASSERT_EQ(t.TagCount(), ProfileTool::kProfTagCount);
    struct Row {
        const char* name;
        uint64_t key;
        int value;
    };
    const Row rows[] = {{"HndMode", ec_RadAngMode::kCellKey, 0},
                        {"Placement", ec_ProfHndPlace::kCellKey, 0},
                        {"EndMode", ec_ProfEndMode::kCellKey, 2},
                        {"ProfValType", ValType::kCellKey, -1}};
    for (int i = 0; i < 4; ++i) {
        const BTag* tag = t.GetTag(ProfileTool::kHndMode + i);
        EXPECT_STREQ(tag->Name().GetString(), rows[i].name);
        EXPECT_EQ(tag->Get()->CellSKey(), rows[i].key) << rows[i].name;
        if (rows[i].value >= 0) {
            EXPECT_EQ(tag->Int(), rows[i].value) << rows[i].name;
        }
    }
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), ProfileTool::kProfTagCount);
    EXPECT_EQ(ProfileTool::kCellKey, CellKeyOf("ProfileTool"));
    EXPECT_EQ(t.BaseCellSKey(), EditTool::kCellKey);
    EXPECT_EQ(t.PickMask(), 0x1400u);

    SetInt(t, ProfileTool::kHndMode, 1);
    SetInt(t, ProfileTool::kPlacement, 2);
    SetInt(t, ProfileTool::kEndMode, 0);
    SetInt(t, 0, 1);
    t.DefaultTags();
    EXPECT_EQ(TagInt(t, ProfileTool::kHndMode), 0);
    EXPECT_EQ(TagInt(t, ProfileTool::kPlacement), 0);
    EXPECT_EQ(TagInt(t, ProfileTool::kEndMode), 2);
    EXPECT_EQ(TagInt(t, 0), 0) << "Fix";

    Line({V3(0, 0, 0), V3(1, 0, 0)});
    ASSERT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.5)), 0);
    SetInt(t, ProfileTool::kHndMode, 1);
    t.Reset();
    EXPECT_EQ(TagInt(t, ProfileTool::kHndMode), 0);
    EXPECT_EQ(t.ZoneCount(), 0);

    ProfileTool* made = ProfileTool::Create();
    EXPECT_EQ(made->CellSKey(), ProfileTool::kCellKey);
    EXPECT_EQ(made->ZoneGroupCount(), 0);
    delete made;
}

// "HndMode" sets the value kind of the handles: 0 radius (Type 1, Range 1),
// 1 angle (Type 2, Range 0); a zone's handles follow the new kind.
TEST_F(ProfileToolFixture, HndModeSetsValueKind) {
    Line({V3(0, 0, 0), V3(1, 0, 0)});
    ProfileTool t(snap);
    struct Case {
        int mode;
        int type, adjust, range;
        int handleTag;
    };
    const Case cases[] = {{0, 1, 0, 1, ProfileHPick::kRadius},
                          {1, 2, 0, 0, ProfileHPick::kAngle},
                          {0, 1, 0, 1, ProfileHPick::kRadius}};
    bool zoneMade = false;
    for (const Case& c : cases) {
        SetInt(t, ProfileTool::kHndMode, c.mode);
        t.Refresh();
        const HCell& vt = ValTypeOf(t);
        EXPECT_EQ(TagInt(vt, 0), c.type) << c.mode;
        EXPECT_EQ(TagInt(vt, 1), c.adjust) << c.mode;
        EXPECT_EQ(TagInt(vt, 2), c.range) << c.mode;
        if (!zoneMade) {
            ASSERT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.5)), 0);
            zoneMade = true;
            continue;
        }
        ProfileHPick* p = t.ProfileHPickP();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->Hnd(), nullptr);
        EXPECT_EQ(p->Hnd()->val.valTag.Get(), p->GetTagTM(c.handleTag)) << c.mode;
    }
}

// The three-argument form binds "Placement" to the outside option: the
// tool takes its value, a change of the tool's tag reaches the option, and
// the zones' handles are placed again (a straight joint hides its handle
// with 1).
TEST_F(ProfileToolFixture, PlacementFollowsBoundOption) {
    Line({V3(0, 0, 0), V3(1, 0, 0)});
    Line({V3(1, 0, 0), V3(2, 0, 0)});
    Line({V3(2, 0, 0), V3(2, 1, 0)});
    HCell opts;
    Tag* placement = opts.AddTag("Placement", new ec_ProfHndPlace, true);
    Tag* unused = opts.AddTag("Other", new IntCell(0), true);
    static_cast<ec_ProfHndPlace*>(placement->GetM())->m_val = 2;
    ProfileTool t(snap, *placement, *unused);
    EXPECT_EQ(TagInt(t, ProfileTool::kPlacement), 2);
    Ready(t);
    ASSERT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.5)), 0);
    ProfileZone* z = ZoneAt(t, 0);
    ASSERT_GE(z->AddPick(CurPick<double>(1, 0, -1, 0.5)), 0);
    ASSERT_GE(z->AddPick(CurPick<double>(2, 0, -1, 0.5)), 0);
    auto shown = [&](PosHPick* p) { return Prof(p)->Hnd()->enabled; };
    EXPECT_TRUE(shown(z->Chain()[0]->Start()));
    EXPECT_FALSE(shown(z->Chain()[0]->End()));
    EXPECT_FALSE(shown(z->Chain()[1]->End()));
    EXPECT_TRUE(shown(z->Chain()[2]->End()));

    t.GetTagTM(ProfileTool::kPlacement)->FocusOptRecur();
    SetInt(t, ProfileTool::kPlacement, 1);
    t.Refresh();
    EXPECT_FALSE(shown(z->Chain()[0]->End())) << "straight joint";
    EXPECT_TRUE(shown(z->Chain()[1]->End())) << "right-angle joint";
    opts.Refresh();
    EXPECT_EQ(placement->Int(), 1) << "the option follows the tool";

    SetInt(t, ProfileTool::kPlacement, 0);
    t.Refresh();
    for (int i = 0; i < z->Positions().Count(); ++i)
        EXPECT_TRUE(shown(z->Positions()[i])) << i;
}

// Only curve segments and surface edges make zones; a pick a zone holds
// goes to that zone; a segment no zone holds makes a new one.
TEST_F(ProfileToolFixture, ZoneFactory) {
    Line({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    ProfileTool t(snap);
    EXPECT_EQ(Add(t, CurPick<double>(0, -1, 0, kU)), -1) << "a point pick";
    EXPECT_EQ(t.ZoneCount(), 0);
    EXPECT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.3)), 0);
    EXPECT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.7)), 0) << "the same segment again";
    EXPECT_EQ(t.ZoneCount(), 1);
    EXPECT_EQ(Add(t, CurPick<double>(0, 1, -1, 0.5)), 1);
    EXPECT_EQ(t.ZoneCount(), 2);
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(t.AddPickToZones(3, CurPick<double>(0, 0, -1, 0.5), use, 4), -1) << "no such set";
    ProfileTool bare;
    EXPECT_EQ(bare.AddPickToZones(0, CurPick<double>(0, 0, -1, 0.5), use, 4), -1);

    // Surface edges: an edge makes a zone, a surface point does not.
    GObjGeom& g = *snap.Geom();
    g.polys.surfs.Add(nsurftest::MakePlane(g.polys.pnts, 1, 1, 2, 2), 4);
    EXPECT_EQ(Add(t, ESurPick<double>(0, 0, -1, 0, kU)), -1);
    EXPECT_EQ(Add(t, ESurPick<double>(0, 0, 1, -1, kU)), 2);
    EXPECT_EQ(Add(t, ESurPick<double>(0, 0, 1, -1, kU)), 2);
    EXPECT_EQ(ZoneAt(t, 2)->Chain().Count(), 1);
}

// Zones on curves 7, 3 and 7 export 3, 7, merged into what out held.
TEST_F(ProfileToolFixture, ExportCurIndices) {
    for (int i = 0; i < 8; ++i)
        Line({V3(i, 0, 0), V3(i, 1, 0), V3(i, 2, 0)});
    ProfileTool t(snap);
    ASSERT_EQ(Add(t, CurPick<double>(7, 0, -1, 0.5)), 0);
    ASSERT_EQ(Add(t, CurPick<double>(3, 1, -1, 0.5)), 1);
    ASSERT_EQ(Add(t, CurPick<double>(7, 1, -1, 0.5)), 2);
    DynamicArray<int> out;
    t.ExportCurI(out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 7);
    DynamicArray<int> held;
    held.Add(9, 4);
    held.Add(3, 4);
    t.ExportCurI(held);
    ASSERT_EQ(held.Count(), 3);
    EXPECT_EQ(held[0], 3);
    EXPECT_EQ(held[1], 7);
    EXPECT_EQ(held[2], 9);
}

// An open rail of a line, a rational quarter arc (weights other than 1) and
// a line, picked out of order: one curve whose segments run end to end
// through the picked vertices and whose arc stays on the input circle; four
// handle points at the vertices with the profile's interpolated radii and
// angles. Closing a rail exports one point per segment.
TEST_F(ProfileToolFixture, RailsExportAgainstInput) {
    const V3 v[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(2, 3, 0)};
    Line({v[0], v[1]});
    ASSERT_EQ(snap.Geom()->curs.AddArc(v[1], V3(2, 0, 0), v[2], -1, 4), 1);
    Line({v[3], v[2]});
    ProfileTool t(snap);
    Ready(t);
    ASSERT_EQ(Add(t, CurPick<double>(1, 0, -1, 0.5)), 0);
    ProfileZone* z = ZoneAt(t, 0);
    ASSERT_GE(z->AddPick(CurPick<double>(2, 0, -1, 0.5)), 0);
    ASSERT_GE(z->AddPick(CurPick<double>(0, 0, -1, 0.5)), 0);
    ASSERT_EQ(z->Chain().Count(), 3);
    // The chain now runs from v[3] to v[0]: radii 2, 0, 0, 8 give 2, 4, 6, 8.
    SetRadAng(z->Chain()[0]->Start(), 2, 0.2);
    SetRadAng(z->Chain()[0]->End(), 0, 0);
    SetRadAng(z->Chain()[1]->End(), 0, 0);
    SetRadAng(z->Chain()[2]->End(), 8, 0.8);

    Curs curs;
    VectorArray<V3, double> pts;
    DynamicArray<double> radii, angles;
    Container<DynamicArray<int>> idx;
    ASSERT_TRUE(t.ExportRailsLegacy(curs, pts, radii, angles, idx));
    ASSERT_EQ(curs.CurCount(), 1);
    const Cur& cur = *curs.CurAt(0);
    EXPECT_EQ(cur.closed, 0);
    ASSERT_EQ(cur.SegCount(), 3);
    const V3 along[4] = {v[3], v[2], v[1], v[0]};
    for (int j = 0; j < 3; ++j) {
        const BaseSeg<double>& s = *cur.SegAt(j);
        V3 a, b;
        s.CalcPnt(a, s.StartT());
        s.CalcPnt(b, s.EndT());
        EXPECT_LT((a - along[j]).Length(), 1e-12) << j;
        EXPECT_LT((b - along[j + 1]).Length(), 1e-12) << j;
        if (j + 1 < 3) {
            EXPECT_TRUE(BaseSeg<double>::IsLock(s, *cur.SegAt(j + 1)))
                << "joint " << j << " shares its point";
        }
    }
    std::mt19937 rng(51);
    std::uniform_real_distribution<double> u(0, 1);
    const BaseSeg<double>& arc = *cur.SegAt(1);
    for (int k = 0; k < 50; ++k) {
        V3 p;
        arc.CalcPnt(p, arc.StartT() + u(rng) * (arc.EndT() - arc.StartT()));
        EXPECT_NEAR((p - V3(1, 1, 0)).Length(), 1, 1e-12);
    }
    ASSERT_EQ(pts.Count(), 4);
    ASSERT_EQ(idx.Count(), 1);
    ASSERT_EQ(idx[0]->Count(), 4);
    const double wantR[4] = {2, 4, 6, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*idx[0])[i], i);
        EXPECT_LT((pts[i] - along[i]).Length(), 1e-12) << i;
        EXPECT_DOUBLE_EQ(radii[i], wantR[i]);
        EXPECT_DOUBLE_EQ(angles[i], wantR[i] / 10);
    }

    // A closed triangle as a second rail: three points, the curve closed;
    // its radii are the handles' own (the profile has no set radius).
    const int tri = Line({V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0)}, true);
    ASSERT_EQ(Add(t, CurPick<double>(tri, 0, -1, 0.5)), 1);
    ProfileZone* zc = ZoneAt(t, 1);
    ASSERT_GE(zc->AddPick(CurPick<double>(tri, 1, -1, 0.5)), 0);
    ASSERT_GE(zc->AddPick(CurPick<double>(tri, 2, -1, 0.5)), 0);
    ASSERT_TRUE(ChainHPick::IsClosed(zc->Chain()));
    SetRadAng(zc->Chain()[1]->Start(), 0.5, 0);
    Curs curs2;
    pts.Reset();
    radii.Reset();
    angles.Reset();
    idx.Reset();
    ASSERT_TRUE(t.ExportRailsLegacy(curs2, pts, radii, angles, idx));
    ASSERT_EQ(curs2.CurCount(), 2);
    EXPECT_EQ(curs2.CurAt(1)->closed, 1);
    ASSERT_EQ(idx.Count(), 2);
    ASSERT_EQ(idx[1]->Count(), 3);
    EXPECT_EQ((*idx[1])[0], 4);
    EXPECT_EQ(pts.Count(), 7);
    EXPECT_EQ(radii[5], 0.5);
    EXPECT_TRUE(BaseSeg<double>::IsLock(*curs2.CurAt(1)->SegAt(2), *curs2.CurAt(1)->SegAt(0)))
        << "a closed rail shares its seam";
}

// Without a zone in set 0 nothing is written.
TEST_F(ProfileToolFixture, RailsExportEmpty) {
    ProfileTool t(snap);
    Curs curs;
    VectorArray<V3, double> pts;
    pts.Add(V3(1, 2, 3), 1);
    DynamicArray<double> radii, angles;
    radii.Add(4, 1);
    Container<DynamicArray<int>> idx;
    EXPECT_FALSE(t.ExportRailsLegacy(curs, pts, radii, angles, idx));
    EXPECT_EQ(curs.CurCount(), 0);
    EXPECT_EQ(pts.Count(), 1);
    EXPECT_EQ(radii.Count(), 1);
    EXPECT_EQ(angles.Count(), 0);
    EXPECT_EQ(idx.Count(), 0);
    ProfileTool bare;
    EXPECT_FALSE(bare.ExportRailsLegacy(curs, pts, radii, angles, idx));
}

// The panel edits the last pick only with "Placement" 2 and "EndMode" 1;
// values that are not finite change nothing; "HndMode" says whether the
// radius or the angle is set.
TEST_F(ProfileToolFixture, PanelPickAndValues) {
    Line({V3(0, 0, 0), V3(1, 0, 0)});
    Line({V3(1, 0, 0), V3(1, 1, 0)});
    ProfileTool t(snap);
    Ready(t);
    EXPECT_EQ(t.ProfileHPickP(), nullptr);
    EXPECT_FALSE(t.SetProfileValue(1));
    ASSERT_EQ(Add(t, CurPick<double>(0, 0, -1, 0.5)), 0);
    ASSERT_GE(ZoneAt(t, 0)->AddPick(CurPick<double>(1, 0, -1, 0.5)), 0);
    const ProfileZone& z = *ZoneAt(t, 0);
    ProfileHPick* first = Prof(z.Chain()[0]->Start());
    ProfileHPick* last = Prof(z.Chain().Last()->End());
    struct Case {
        int placement, endMode;
        bool wantLast;
    };
    const Case cases[] = {{2, 1, true}, {2, 0, false}, {2, 2, false}, {0, 1, false}, {1, 1, false}};
    for (const Case& c : cases) {
        SetInt(t, ProfileTool::kPlacement, c.placement);
        SetInt(t, ProfileTool::kEndMode, c.endMode);
        EXPECT_EQ(t.ProfileHPickP(), c.wantLast ? last : first) << c.placement << c.endMode;
    }
    SetInt(t, ProfileTool::kPlacement, 0);
    ASSERT_TRUE(t.SetProfileValue(1.5));
    EXPECT_EQ(first->Radius(), 1.5);
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        EXPECT_FALSE(t.SetProfileValue(v));
        EXPECT_EQ(first->Radius(), 1.5);
        EXPECT_EQ(first->Angle(), 0);
    }
    SetInt(t, ProfileTool::kHndMode, 1);
    t.Refresh();
    ASSERT_TRUE(t.SetProfileValue(0.25));
    EXPECT_EQ(first->Angle(), 0.25);
    EXPECT_EQ(first->Radius(), 1.5);
}

}  // namespace ProfileToolTest
