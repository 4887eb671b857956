// The parametric cylinder and arc section: their tags, the build from the
// sketcher's values (the cylinder downwards from its frame), refresh, the
// write-out, and the arc section's wait for a valid arc.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "servers/table/CellClasses.h"
#include "objects/primitives/ArcsecObj.h"
#include "objects/primitives/CylObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimSketch.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/framework/RecordVpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"

namespace PrimParamObjTest {

using gobjtest::CoreScene;
using primtest::V;

// Builds the two parametric primitives from values written into their tag cells and checks the
// resulting polygons, NURBS surfaces and scene output. A scene struct pairs a CoreScene with one
// object; its Set fills the sketcher's cells, and AllocCylinder, AllocArcsec or Refresh then turns
// them into geometry, which Write passes on to the scene. Polygon solids are judged by edge
// pairing and signed volume, while NURBS results are first turned into polygons or asked for a
// normal. Each test registers the cell classes before it makes an object.
constexpr double kPi = std::numbers::pi;

// Writes through the tag's dirty access. The inheritance check, rather than a compare for the
// exact key, lets cells derived from DblCell through, such as the DistCell under "Offset". A
// failed ASSERT returns from this helper only; the calling test goes on.
void SetDbl(HCell* set, int i, double v) {
    Cell* c = set->GetTagM(i)->GetDirt();
    ASSERT_TRUE(c && c->IsInherited(DblCell::kCellKey));
    static_cast<DblCell*>(c)->m_val = v;
}

// Goes through IntDirt so that the object notices the change: the refresh test relies on the next
// Refresh rebuilding after such a write.
void SetInt(HCell* set, int i, int v) {
    int* p = set->GetTagM(i)->IntDirt();
    ASSERT_NE(p, nullptr);
    *p = v;
}

const char* TagName(const HCell& c, int i) {
    return c.GetTag(i)->Name().GetString();
}

TEST(CylObj, TagsAndClass) {
    ASSERT_TRUE(RegisterCellClasses());
    const s_CellDesc* d = Cell::FindDesc(CylObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, BoolObj::kCellKey);
    // The class has a descriptor, yet its key alone makes no object; the constructor needs a
    // scene.
    EXPECT_EQ(Cell::CreateByKey(CylObj::kCellKey), nullptr);
    CoreScene s;
    CylObj o(s);
    ASSERT_EQ(o.TagCount(), CylObj::kTagCount);
    const char* names[] = {"UV", "BoolOpt", "CirT", "Prim", "Sides", "Offset", "ShowDim"};
    for (int i = 0; i < CylObj::kTagCount; ++i)
        EXPECT_STREQ(TagName(o, i), names[i]);
    ASSERT_NE(o.ToolC(), nullptr);
    EXPECT_EQ(o.ToolC()->CellSKey(), CircTool::kCellKey);
    EXPECT_EQ(o.GetTag(CylObj::kTagPrim)->Get()->CellSKey(), ec_CylPrim::kCellKey);
    EXPECT_EQ(o.GetTag(CylObj::kTagPrim)->Int(), 0);
    EXPECT_EQ(o.GetTag(CylObj::kTagSides)->Int(), 4);
    EXPECT_EQ(o.GetTag(CylObj::kTagOffset)->Get()->CellSKey(), DistCell::kCellKey);
    EXPECT_EQ(o.GetTag(CylObj::kTagShowDim)->Int(), 0);
    EXPECT_STREQ(o.CellName(), "CylObj");
    EXPECT_STREQ(o.ChoiceName(), "Cylinder");
    EXPECT_TRUE(o.IsTool());
    EXPECT_EQ(o.CSysOwner(), 0);
    // The constructor has already added the tags, so a second call must not append them again.
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), CylObj::kTagCount);

    // All three values are moved off their defaults first, otherwise the checks after DefaultTags
    // would pass even if it did nothing.
    SetInt(&o, CylObj::kTagSides, 9);
    SetInt(&o, CylObj::kTagPrim, 2);
    SetDbl(&o, CylObj::kTagOffset, 5);
    o.DefaultTags();
    EXPECT_EQ(o.GetTag(CylObj::kTagSides)->Int(), 4);
    EXPECT_EQ(o.GetTag(CylObj::kTagPrim)->Int(), 0);
    // The expected offset is read from a fresh DistCell given 0.1, so the test does not assume
    // which m_val Ini leaves.
    const DistCell fresh = [] {
        DistCell c;
        c.Ini(0.1);
        return c;
    }();
    EXPECT_EQ(static_cast<const DistCell*>(o.GetTag(CylObj::kTagOffset)->Get())->m_val, fresh.m_val);
}

// A circle sketcher of radius 1.5 and depth 2 (3D).
struct CylScene {
    // Must stay declared before the object: members are built in this order and destroyed in
    // reverse, and the object is constructed from the scene.
    CoreScene s;
    CylObj o{s};
    CircTool& Tool() { return *static_cast<CircTool*>(o.ToolM()); }
    // The second radius is half the first, so a build that reads the wrong one gives a visibly
    // different shape. A depthType of 0 makes the build flat whatever the depth; the solids here
    // use 1.
    void Set(double r, double depth, int depthType) {
        CircTool& t = Tool();
        SetDbl(t.SizeM(), CircToolSize::kRadiusA, r);
        SetDbl(t.SizeM(), CircToolSize::kRadiusB, r / 2);
        SetDbl(&t, CsTool::kDepth, depth);
        SetInt(&t, CsTool::kDepthType, depthType);
    }
};

TEST(CylObj, BuildsDownwardsFromTheTags) {
    ASSERT_TRUE(RegisterCellClasses());
    for (const int kind : {PrimCyl::kCylinder, PrimCyl::kCone, PrimCyl::kTube})
        for (const double depth : {2.0, -2.0}) {
            CylScene c;
            c.Set(1.5, depth, 1);
            SetInt(&c.o, CylObj::kTagPrim, kind);
            SetDbl(&c.o, CylObj::kTagOffset, -0.5);
            SetInt(&c.o, CylObj::kTagSides, 3);
            ASSERT_TRUE(c.o.AllocCylinder());
            const Polys& m = c.o.Geom()->polys;
            // Both limits start at the frame plane, z = 0. Depth 2 must then give lo = -2 and hi =
            // 0, with no point above the plane; depth -2 gives hi = 2 and lo = 0.
            double lo = 0;
            double hi = 0;
            for (int i = 0; i < m.pnts.Count(); ++i) {
                lo = std::min(lo, m.pnts.Pos(i).z);
                hi = std::max(hi, m.pnts.Pos(i).z);
            }
            // The top lies at -depth.
            EXPECT_EQ(depth > 0 ? lo : hi, -depth);
            EXPECT_EQ(depth > 0 ? hi : lo, 0.0);
            EXPECT_TRUE(primtest::IsClosedOriented(m)) << kind;
            // Expected for both signs of the depth: building the other way must also turn the
            // faces, or the volume would come out negative.
            EXPECT_GT(primtest::SignedVolume(m), 0) << kind;
            for (int f = 0; f < m.pols.Count(); ++f)
                EXPECT_EQ(m.pols[f]->sketch, -1);
        }
    // "DepthType" 2D: the flat section.
    CylScene flat;
    // The depth of 3 has to be ignored here, leaving a single polygon without sides or a second
    // cap.
    flat.Set(1.0, 3.0, 0);
    ASSERT_TRUE(flat.o.AllocCylinder());
    EXPECT_EQ(flat.o.Geom()->polys.pols.Count(), 1);
}

TEST(CylObj, EllipticModeReadsTheSecondRadius) {
    ASSERT_TRUE(RegisterCellClasses());
    CylScene c;
    // Gives half-axes 2 and 1. If the first radius served for both, ring point 4 would lie at y =
    // 2.
    c.Set(2.0, 1.0, 1);
    SetInt(c.Tool().OptM(), CircToolOpt::kMode, CircTool::kModeElps);
    ASSERT_TRUE(c.o.AllocCylinder());
    const Polys& m = c.o.Geom()->polys;
    // Ring point n/4 lies on +y at the second radius.
    EXPECT_NEAR(m.pnts.Pos(4).y, 1.0, 1e-12);
    EXPECT_NEAR(m.pnts.Pos(4).x, 0.0, 1e-12);
}

TEST(CylObj, RefreshRebuildsAndWriteHandsOverTheFaces) {
    ASSERT_TRUE(RegisterCellClasses());
    CylScene c;
    c.Set(1.0, 1.0, 1);
    c.o.Refresh();
    ASSERT_NE(c.o.Geom(), nullptr);
    // "Sides" counts per quarter turn: the default 4 gives 4 * 4 = 16 side faces, plus two caps.
    // With 1 it is 4 + 2 = 6, the number Write later hands over.
    EXPECT_EQ(c.o.Geom()->polys.pols.Count(), 16 + 2);
    // Not dirty: nothing changes.
    c.o.Refresh();
    EXPECT_EQ(c.o.Geom()->polys.pols.Count(), 18);
    SetInt(&c.o, CylObj::kTagSides, 1);
    c.o.Refresh();
    EXPECT_EQ(c.o.Geom()->polys.pols.Count(), 4 + 2);
    c.o.Write();
    EXPECT_EQ(c.s.written.size(), 6u);
    EXPECT_EQ(c.s.surfCalls, 1);
}

TEST(CylObj, NurbsObjectFormBelowItsFrame) {
    ASSERT_TRUE(RegisterCellClasses());
    for (const int kind : {PrimCyl::kCylinder, PrimCyl::kCone})
        for (const double h : {2.0, -2.0}) {
            CylScene c;
            st_UV_OPTIONS uv;
            // The leading 1 asks for the NURBS form. Radius and height come in as arguments, so
            // the sketcher's cells are left unset.
            ASSERT_TRUE(c.o.AllocCylinder(1, kind, 0, 1.0, nullptr, h, 0, 4, -1, nullptr, uv));
            Polys& m = c.o.GeomM()->polys;
            // SurfToPolys appends its polygons, so only those from this index on belong to the
            // converted surfaces.
            const int before = m.pols.Count();
            m.SurfToPolys(16);
            std::vector<cvoltest::Face> f;
            for (int i = before; i < m.pols.Count(); ++i)
                f.push_back(cvoltest::FaceOf(*m.pols[i]));
            cvoltest::ExpectClosed(f, "nurbs");
            // The radius is 1, so the volume is pi * 2, about 6.28, for the cylinder and a third
            // of that, about 2.09, for the cone. The 2% allows for flat polygons standing in for
            // curved surfaces.
            const double want = kPi * std::fabs(h) / (kind == PrimCyl::kCone ? 3 : 1);
            EXPECT_NEAR(cvoltest::Volume(f), want, want * 0.02) << kind << " " << h;
            // The product is at most zero when each point lies on the side of the frame opposite
            // to the height's sign.
            for (const auto& face : f)
                for (const V& p : face)
                    EXPECT_LE(p.z * h, 1e-12);
        }
    // Flat (h exactly 0): the face turned to -z.
    CylScene flat;
    st_UV_OPTIONS uv;
    ASSERT_TRUE(flat.o.AllocCylinder(1, 0, 0, 1.0, nullptr, 0, 0, 4, -1, nullptr, uv));
    V n;
    ASSERT_TRUE(flat.o.Geom()->polys.surfs[0]->CalcNorm(n));
    EXPECT_LT(n.z, -0.999);
}

TEST(ArcsecObj, TagsAndClass) {
    ASSERT_TRUE(RegisterCellClasses());
    const s_CellDesc* d = Cell::FindDesc(ArcsecObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, BoolObj::kCellKey);
    EXPECT_EQ(Cell::CreateByKey(ArcsecObj::kCellKey), nullptr);
    CoreScene s;
    ArcsecObj o(s);
    ASSERT_EQ(o.TagCount(), ArcsecObj::kTagCount);
    const char* names[] = {"UV", "BoolOpt", "ArcT", "Data"};
    for (int i = 0; i < ArcsecObj::kTagCount; ++i)
        EXPECT_STREQ(TagName(o, i), names[i]);
    EXPECT_EQ(o.ToolC()->CellSKey(), ArcTool::kCellKey);
    EXPECT_EQ(o.GetTag(ArcsecObj::kTagData)->Get()->CellSKey(), ArcsecObjOpt::kCellKey);
    EXPECT_STREQ(o.ChoiceName(), "Arc");
    EXPECT_STREQ(o.CellName(), "ArcsecObj");
    EXPECT_EQ(o.CSysOwner(), 0);
    auto* data = static_cast<ArcsecObjOpt*>(o.GetTagM(ArcsecObj::kTagData)->GetM());
    // The value sits in the nested option set, so DefaultTags must reach through the "Data" tag.
    // The pointer is used again afterwards, which requires a reset in place.
    SetInt(data, ArcsecObjOpt::kSides, 7);
    o.DefaultTags();
    EXPECT_EQ(data->GetTag(ArcsecObjOpt::kSides)->Int(), 4);
}

struct ArcScene {
    CoreScene s;
    ArcsecObj o{s};
    ArcTool& Tool() { return *static_cast<ArcTool*>(o.ToolM()); }
    HCell* Data() { return static_cast<HCell*>(o.GetTagM(ArcsecObj::kTagData)->GetM()); }
    // The depth type is fixed at 1 so that the depth counts. The phase decides whether the
    // sketcher holds a finished arc: 2 is accepted, 0 is not.
    void Set(double r, double a, double depth, int phase) {
        ArcTool& t = Tool();
        SetDbl(t.SizeM(), ArcToolSize::kRadius, r);
        SetDbl(t.SizeM(), ArcToolSize::kAngle, a);
        SetDbl(&t, CsTool::kDepth, depth);
        SetInt(&t, CsTool::kDepthType, 1);
        SetInt(&t, CsTool::kPhase, phase);
    }
};

TEST(ArcsecObj, BuildsOnlyFromAValidArc) {
    ASSERT_TRUE(RegisterCellClasses());
    {
        ArcScene c;
        // Radius, angle and depth are all usable; the phase alone makes the build fail, and Write
        // then has nothing to hand over.
        c.Set(1.0, 1.0, 1.0, 0);
        EXPECT_FALSE(c.o.AllocArcsec());
        c.o.Write();
        EXPECT_TRUE(c.s.written.empty());
        EXPECT_EQ(c.s.surfCalls, 0);
    }
    for (const double depth : {1.5, -1.5})
        for (const int invert : {0, 1}) {
            ArcScene c;
            c.Set(2.0, -kPi / 3, depth, 2);
            SetInt(c.Data(), ArcsecObjOpt::kInvert, invert);
            // Set in both passes, but it may matter only when inverted: the inner radius is then 2
            // - 0.5 = 1.5, whose square is the 2.25 below.
            SetDbl(c.Data(), ArcsecObjOpt::kInvRad, -0.5);
            SetInt(c.Data(), ArcsecObjOpt::kSides, 2);
            ASSERT_TRUE(c.o.AllocArcsec());
            const Polys& m = c.o.Geom()->polys;
            // The height is the sketcher's depth, upwards.
            EXPECT_TRUE(primtest::IsClosedOriented(m));
            // Two chords of 30 degrees each.
            const double area = std::sin(kPi / 6) * (invert ? 4 - 2.25 : 4);
            EXPECT_NEAR(primtest::SignedVolume(m), area * 1.5, 1e-12) << depth << " " << invert;
            c.o.Write();
            EXPECT_EQ(int(c.s.written.size()), m.pols.Count());
        }
    // The entry takes the sketcher's depth whatever its fourth value says.
    ArcScene c;
    c.Set(1.0, 1.0, 0.0, 2);
    st_UV_OPTIONS uv;
    ASSERT_TRUE(c.o.AllocArcsec(0, 1.0, 1.0, 0, 5.0, 2, -1, nullptr, uv));
    // One polygon shows that the sketcher's 0 was used; a height of 5 would have added side faces.
    EXPECT_EQ(c.o.Geom()->polys.pols.Count(), 1);
}

// The sketch layer installs the driver at registration: it knows an arc
// sketcher with a valid arc from other tools, and the objects draw through
// it (nothing while the sketcher has no frame).
TEST(PrimParamObj, SketchDriver) {
    ASSERT_TRUE(RegisterCellClasses());
    PrimSketchDriver* d = PrimSketchDriverM();
    ASSERT_NE(d, nullptr);
    ArcScene a;
    a.Set(1.0, 1.0, 1.0, 0);
    EXPECT_FALSE(d->IsValidArc(a.Tool()));
    // Only the phase changes, which is enough to make the same arc valid; an angle of zero below
    // makes it invalid again despite the phase.
    SetInt(&a.Tool(), CsTool::kPhase, 2);
    EXPECT_TRUE(d->IsValidArc(a.Tool()));
    SetDbl(a.Tool().SizeM(), ArcToolSize::kAngle, 0.0);
    EXPECT_FALSE(d->IsValidArc(a.Tool()));
    CircTool circ;
    EXPECT_FALSE(d->IsValidArc(circ));
    CylScene c;
    RecordVpt v;
    c.o.Draw(v, nullptr);
    a.o.Draw(v, nullptr);
    EXPECT_TRUE(v.prims.empty());
}

// The object's NURBS form never aligns and extrudes any height above 1e-10:
// a height of 1e-7 is a thin solid there and a flat face in the generator.
TEST(ArcsecObj, NurbsFormExtrudesThinHeights) {
    ASSERT_TRUE(RegisterCellClasses());
    ArcScene c;
    c.Set(1.0, 1.0, 1e-7, 2);
    st_UV_OPTIONS uv;
    ASSERT_TRUE(c.o.AllocArcsec(1, 1.0, 1.0, 0.5, 0, 2, -1, nullptr, uv));
    // More than two surfaces means there are side faces besides the caps.
    EXPECT_GT(c.o.Geom()->polys.surfs.Count(), 2);
    CoreScene s;
    _PrimObj gen(s);
    // The generator has no sketcher to ask, so the thin height goes in as an argument.
    ASSERT_TRUE(gen.AllocArcSection(1, 1.0, 1.0, 0.5, 1e-7, 2, -1, nullptr, uv));
    EXPECT_EQ(gen.Geom()->polys.surfs.Count(), 1);
    EXPECT_TRUE(gen.m_is2d);
    // Flat (depth 0): one face, towards +z.
    ArcScene flat;
    // The negative angle sweeps the arc clockwise, and the face must still look towards +z.
    flat.Set(1.0, -1.0, 0.0, 2);
    ASSERT_TRUE(flat.o.AllocArcsec(1, 1.0, -1.0, 0, 0, 2, -1, nullptr, uv));
    ASSERT_EQ(flat.o.Geom()->polys.surfs.Count(), 1);
    V n;
    ASSERT_TRUE(flat.o.Geom()->polys.surfs[0]->CalcNorm(n));
    EXPECT_GT(n.z, 0.999);
}

}  // namespace PrimParamObjTest
