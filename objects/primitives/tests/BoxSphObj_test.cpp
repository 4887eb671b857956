// The parametric box and sphere: their tags and class records, builds from
// the tags on refresh (the box below its base, the sphere's faces turned),
// library kinds and an unplaced circle building nothing, the write through
// the element set, defaults, and the drawing of the owned sketch tool.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "servers/table/CellClasses.h"
#include "objects/primitives/BoxObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimKinds.h"
#include "objects/primitives/PrimSketch.h"
#include "objects/primitives/SphObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/framework/RecordVpt.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"

namespace BoxSphObjTest {

using gobjtest::CoreScene;
using namespace primtest;

// The tool's tag by name, for modification.
Cell* ToolTag(Cell* tool, const char* name) {
    // Returns null for an unknown name, which SetDbl and SetInt then report as a test failure. The
    // tool must be an HCell, since the cast does not check it.
    auto* h = static_cast<HCell*>(tool);
    const int i = h->FindTag(name);
    return i >= 0 ? h->GetTagM(i)->GetM() : nullptr;
}

// A failed ASSERT leaves only this helper, not the calling test, so the bad cell is never written
// but the test runs on. The value is stored directly, without marking the owner dirty.
void SetDbl(Cell* c, double v) {
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->IsInherited(DblCell::kCellKey));
    static_cast<DblCell*>(c)->m_val = v;
}

// Integer options live in two cell classes, each with its own m_val, so the class decides the
// cast; a cell that is not an EnumICell must be an IntCell.
void SetInt(Cell* c, int v) {
    ASSERT_NE(c, nullptr);
    if (c->IsInherited(EnumICell::kCellKey))
        static_cast<EnumICell*>(c)->m_val = v;
    else
        static_cast<IntCell*>(c)->m_val = v;
}

// The objects make their sketch tools by class key, so the classes have to be registered before a
// test constructs one. The two aliases below give the box and sphere tests separate suite names.
struct Registered : testing::Test {
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

using BoxObjTest = Registered;
using SphObjTest = Registered;

TEST_F(BoxObjTest, TagsAndClassRecord) {
    const s_CellDesc* d = Cell::FindDesc(BoxObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, BoolObj::kCellKey);
    EXPECT_EQ(Cell::CreateByKey(BoxObj::kCellKey), nullptr);
    CoreScene s;
    BoxObj o(s);
    ASSERT_EQ(o.TagCount(), BoxObj::kTagCount);
    const char* names[] = {"UV", "BoolOpt", "RecT", "Size", "Data"};
    for (int i = 0; i < BoxObj::kTagCount; ++i)
        EXPECT_TRUE(o.GetTag(i)->IsName(names[i])) << i;
    EXPECT_STREQ(o.CellName(), "BoxObj");
    EXPECT_STREQ(o.ChoiceName(), "Box");
    EXPECT_TRUE(o.IsTool());
    EXPECT_EQ(o.CSysOwner(), 0);
    ASSERT_NE(o.ToolC(), nullptr);
    EXPECT_EQ(o.ToolC(), o.GetTag(BoxObj::kTagRecT)->Get());
    EXPECT_TRUE(o.IsCsTool());
    // The tool's rectangle is the object's size.
    auto* rect = static_cast<RectTool*>(o.ToolM());
    // Written through SizeM and read back through the tool, which shows that both reach the same
    // cell and no copy has to be kept in step.
    SetDbl(o.SizeM()->At<DblCell>(RectToolSize::kX), 2.5);
    EXPECT_EQ(rect->SizeX(), 2.5);
    o.AllocTags();
    EXPECT_EQ(o.TagCount(), BoxObj::kTagCount);
}

TEST_F(BoxObjTest, BuildsFromItsTagsBelowTheBase) {
    CoreScene s;
    BoxObj o(s);
    Cell* tool = o.ToolM();
    SetDbl(o.SizeM()->At<DblCell>(RectToolSize::kX), -2);
    SetDbl(o.SizeM()->At<DblCell>(RectToolSize::kY), 3);
    SetInt(ToolTag(tool, "DepthType"), 1);
    SetDbl(ToolTag(tool, "Depth"), 4);
    // The setters above bypass the dirty mark, so without this call Refresh would keep the old
    // geometry.
    o.Dirty();
    o.Refresh();
    EXPECT_FALSE(o.IsDirty());
    ASSERT_NE(o.Geom(), nullptr);
    const Polys& p = o.Geom()->polys;
    ASSERT_EQ(p.pnts.Count(), 8);
    ASSERT_EQ(p.pols.Count(), 6);
    for (int i = 0; i < 8; ++i) {
        // The box is centred on the origin in x and y, so sides of -2 and 3 give corners at 1 and
        // 1.5 either way; the sign of a side does not matter. Halves of these values are exact in
        // binary, hence the exact comparison.
        EXPECT_EQ(std::fabs(p.pnts.Pos(i).x), 1);
        EXPECT_EQ(std::fabs(p.pnts.Pos(i).y), 1.5);
        EXPECT_EQ(p.pnts.Pos(i).z, i < 4 ? 0 : -4);
    }
    // 2 * 3 * 4 = 24, and the positive sign says that the faces look outwards in the host.
    EXPECT_NEAR(HostVolume(p), 24, 1e-12);
    EXPECT_EQ(OpenEdges(p), 0);

    // A pyramid once "Data" says so; flat with the depth type at "2D".
    SetInt(o.DataM()->At<EnumICell>(BoxObjOpt::kPrim), e_BoxPrim_Pyr);
    o.Dirty();
    o.Refresh();
    EXPECT_EQ(o.Geom()->polys.pols.Count(), 5);
    // A third of the box with the same base and height: 24 / 3 = 8.
    EXPECT_NEAR(HostVolume(o.Geom()->polys), 8, 1e-12);
    // The "Depth" of 4 stays in its tag, but SketchDepth gives 0 for this type, so even the
    // pyramid shrinks to its four-cornered base.
    SetInt(ToolTag(tool, "DepthType"), 0);
    o.Dirty();
    o.Refresh();
    EXPECT_EQ(o.Geom()->polys.pnts.Count(), 4);
    EXPECT_EQ(o.Geom()->polys.pols.Count(), 1);

    // Library kinds build nothing.
    for (const int kind : {e_BoxPrim_Lib2d, e_BoxPrim_Lib3d}) {
        SetInt(o.DataM()->At<EnumICell>(BoxObjOpt::kPrim), kind);
        o.Dirty();
        o.Refresh();
        EXPECT_FALSE(o.AllocBox());
        EXPECT_TRUE(o.Geom() == nullptr || o.Geom()->polys.pols.Count() == 0);
    }
}

TEST_F(BoxObjTest, GeneratorCopyRefusesDegenerateSides) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double X, Y, Z;
        // Expected result for both the polygon and the NURBS build. A side of 1e-10 is refused by
        // its size whatever its sign, while 2e-10 passes; a zero Z is allowed, an infinite one is
        // not.
        bool built;
    } cases[] = {{1e-10, 1, 1, false}, {1, -1e-10, 1, false}, {2e-10, 2e-10, 1, true},
                 {inf, 1, 1, false},   {1, 1, -inf, false},   {1, 1, 0, true}};
    for (const Case& c : cases) {
        CoreScene s;
        BoxObj o(s);
        st_UV_OPTIONS uv;
        for (const int type : {e_PolysType_Polygons, e_PolysType_Nurbs})
            EXPECT_EQ(o.AllocBox(type, e_BoxPrim_Box, c.X, c.Y, c.Z, 4, nullptr, uv), c.built)
                << c.X << " " << c.Y << " " << c.Z << " " << type;
        // The sides are valid here, so only the unknown type can cause the refusal.
        EXPECT_FALSE(o.AllocBox(2, e_BoxPrim_Box, 1, 1, 1, 4, nullptr, uv));
    }
}

TEST_F(BoxObjTest, WritesFacesAndSurfacesThroughItsSet) {
    CoreScene s;
    BoxObj o(s);
    st_UV_OPTIONS uv;
    uv.Active = 1;
    ASSERT_TRUE(o.AllocBox(e_PolysType_Polygons, e_BoxPrim_Box, 1, 2, 3, -1, nullptr, uv));
    // Adds to the same geometry as the polygon build, so a single Write has six faces and six
    // surfaces to deliver.
    ASSERT_TRUE(o.AllocBox(e_PolysType_Nurbs, e_BoxPrim_Box, 1, 2, 3, -1, nullptr, uv));
    o.Write();
    EXPECT_EQ(s.written.size(), 6u);
    EXPECT_EQ(s.surfsWritten, 6);
    for (const auto& f : s.written)
        for (const V& c : f)
            EXPECT_LE(c.z, 0);
}

TEST_F(BoxObjTest, DefaultTagsResetEverySet) {
    CoreScene s;
    BoxObj o(s);
    // Each value set here differs from the default expected below, so a set that DefaultTags
    // skipped would show.
    SetInt(o.DataM()->At<EnumICell>(BoxObjOpt::kPrim), 1);
    SetInt(o.DataM()->At<IntCell>(BoxObjOpt::kShowDim), 1);
    SetDbl(o.SizeM()->At<DblCell>(RectToolSize::kY), 7);
    SetInt(ToolTag(o.ToolM(), "DepthType"), 1);
    o.DefaultTags();
    EXPECT_EQ(o.DataM()->GetTag(BoxObjOpt::kPrim)->Int(), 0);
    EXPECT_EQ(o.DataM()->GetTag(BoxObjOpt::kShowDim)->Int(), 0);
    EXPECT_EQ(o.SizeM()->At<DblCell>(RectToolSize::kY)->m_val, 1);
    // The tool's own default: no depth type chosen.
    EXPECT_EQ(SketchInt(o.ToolC(), "DepthType"), -1);
}

// Records what it was asked to draw.
struct FakeDriver : PrimSketchDriver {
    int calls = 0;
    const Cell* tool = nullptr;
    bool dims = false;
    bool IsValidArc(const Cell& /*tool*/) const override { return false; }
    void DrawSketch(Cell& t, Vpt<double>& /*vpt*/, bool d, bool /*angle*/) override {
        ++calls;
        tool = &t;
        dims = d;
    }
};

TEST_F(BoxObjTest, DrawsItsToolWithTheDimensionsSwitch) {
    // The driver is global, so it is kept here and put back before the test ends: fake lives on
    // the stack and must not stay installed. No fatal assertion may stand between the two
    // SetPrimSketchDriver calls, as it would skip the restoring one.
    PrimSketchDriver* installed = PrimSketchDriverM();
    ASSERT_NE(installed, nullptr) << "the sketch layer installs one";
    FakeDriver fake;
    SetPrimSketchDriver(&fake);
    CoreScene s;
    BoxObj o(s);
    RecordVpt vpt;
    o.Draw(vpt, nullptr);
    EXPECT_FALSE(fake.dims);
    SetInt(o.DataM()->At<IntCell>(BoxObjOpt::kShowDim), 1);
    o.Draw(vpt, nullptr);
    EXPECT_TRUE(fake.dims);
    EXPECT_EQ(fake.tool, o.ToolC());
    SphObj sph(s);
    sph.Draw(vpt, nullptr);
    SetPrimSketchDriver(installed);
    // Two draws of the box and one of the sphere.
    EXPECT_EQ(fake.calls, 3);
    EXPECT_EQ(fake.tool, sph.ToolC());
    // The last box draw left true here, so false must come from the sphere's own "ShowRad", which
    // is 0 by default.
    EXPECT_FALSE(fake.dims);
    // The installed driver takes the real tools, placed or not.
    SetInt(ToolTag(o.ToolM(), "Phase"), 2);
    o.Draw(vpt, nullptr);
    sph.Draw(vpt, nullptr);
}

TEST_F(SphObjTest, TagsAndClassRecord) {
    const s_CellDesc* d = Cell::FindDesc(SphObj::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, BoolObj::kCellKey);
    CoreScene s;
    SphObj o(s);
    ASSERT_EQ(o.TagCount(), SphObj::kTagCount);
    const char* names[] = {"UV", "BoolOpt", "CirT", "Sides", "ShowRad"};
    for (int i = 0; i < SphObj::kTagCount; ++i)
        EXPECT_TRUE(o.GetTag(i)->IsName(names[i])) << i;
    EXPECT_EQ(o.Sides(), 4);
    EXPECT_EQ(o.ShowRad(), 0);
    EXPECT_STREQ(o.CellName(), "SphObj");
    EXPECT_STREQ(o.ChoiceName(), "Sphere");
    EXPECT_TRUE(o.IsTool());
    EXPECT_TRUE(o.IsCsTool());
    // Asked through a base reference, so the answer comes by virtual dispatch, as callers holding
    // a plain GObj get it.
    const GObj& g = o;
    EXPECT_FALSE(g.Is2d()) << "never flat, whatever the depth type";
    SetInt(o.GetTagTM(SphObj::kTagSides)->GetM(), 9);
    SetInt(o.GetTagTM(SphObj::kTagShowRad)->GetM(), 1);
    o.DefaultTags();
    EXPECT_EQ(o.Sides(), 4);
    EXPECT_EQ(o.ShowRad(), 0);
}

TEST_F(SphObjTest, BuildsOnlyOnceTheCircleIsPlaced) {
    CoreScene s;
    SphObj o(s);
    Cell* tool = o.ToolM();
    // The first tag of "Size" is the radius that the points are measured against below. A missing
    // "Size" passes null, which SetDbl reports.
    SetDbl(ToolTag(tool, "Size") ? static_cast<HCell*>(ToolTag(tool, "Size"))->GetTagM(0)->GetM() : nullptr,
           2);
    o.Dirty();
    o.Refresh();
    EXPECT_FALSE(o.AllocSph());
    EXPECT_TRUE(o.Geom() == nullptr || o.Geom()->polys.pols.Count() == 0);

    SetInt(ToolTag(tool, "Phase"), 1);
    SetInt(o.GetTagTM(SphObj::kTagSides)->GetM(), 3);
    o.Dirty();
    o.Refresh();
    ASSERT_NE(o.Geom(), nullptr);
    const Polys& p = o.Geom()->polys;
    // Three sides a quarter make 4 * 3 = 12 points around and 2 * 3 = 6 bands from pole to pole,
    // so 5 rings of 12 lie between the 2 poles: 62 points and 12 * 6 = 72 faces.
    ASSERT_EQ(p.pnts.Count(), 2 + 12 * 5);
    ASSERT_EQ(p.pols.Count(), 72);
    for (int i = 0; i < p.pnts.Count(); ++i)
        EXPECT_NEAR(p.pnts.Pos(i).Length(), 2, 1e-14);
    // The generator's faces turned: inward in the host.
    EXPECT_LT(HostVolume(p), 0);
    EXPECT_EQ(OpenEdges(p), 0);

    // An ellipse with a depth: semi-axes (2, 0.5, 3).
    auto* size = static_cast<HCell*>(ToolTag(tool, "Size"));
    SetDbl(size->GetTagM(CircToolSize::kRadiusB)->GetM(), 0.5);
    SetInt(static_cast<HCell*>(ToolTag(tool, "Opt"))->GetTagM(CircToolOpt::kMode)->GetM(),
           e_TCirMode_Elliptic);
    // The depth counts by its size only: -3 gives the semi-axis 3, hence the division by 9 below.
    SetDbl(ToolTag(tool, "Depth"), -3);
    o.Dirty();
    o.Refresh();
    // Fetched again, because the refresh dropped the geometry that p refers to; p must not be used
    // from here on.
    const Polys& e = o.Geom()->polys;
    ASSERT_EQ(e.pols.Count(), 72);
    for (int i = 0; i < e.pnts.Count(); ++i) {
        const V q = e.pnts.Pos(i);
        EXPECT_NEAR(q.x * q.x / 4 + q.y * q.y / 0.25 + q.z * q.z / 9, 1, 1e-13);
    }
}

TEST_F(SphObjTest, GeneratorCopyTurnsFacesAndPatches) {
    CoreScene s;
    SphObj o(s);
    st_UV_OPTIONS uv;
    const double r2 = 1;
    ASSERT_TRUE(o.AllocSph(e_PolysType_Polygons, 0, 1, &r2, 0, 2, 7, nullptr, uv));
    ASSERT_TRUE(o.AllocSph(e_PolysType_Nurbs, 0, 1, &r2, 0, 2, 7, nullptr, uv));
    const Polys& p = o.Geom()->polys;
    // Eight patches, one for each octant of the sphere.
    EXPECT_EQ(p.surfs.Count(), 8);
    for (const Surf* sf : p.surfs)
        EXPECT_EQ(sf->sketch, 7);
    // Patch normals point out of the centre, against the generator's.
    for (int k = 0; k < 8; ++k) {
        V at;
        CSys<double> cs;
        // On a sphere about the origin the outward normal runs along the point itself. K is a unit
        // vector, so the check holds the angle between the two under about 2.6 degrees and fails
        // for a normal pointing inwards.
        ASSERT_TRUE(SurfAt(Net(p, k), 0.4, 0.6, at, &cs));
        EXPECT_GT(cs.K.Dot(at), 0.999 * at.Length()) << k;
    }
    // Each call changes one argument of the accepted build: a radius too small, no sides, an
    // unknown type. They must return false although the object already holds geometry from the
    // builds above.
    EXPECT_FALSE(o.AllocSph(e_PolysType_Polygons, 0, 1e-6, &r2, 0, 2, 7, nullptr, uv));
    EXPECT_FALSE(o.AllocSph(e_PolysType_Polygons, 0, 1, &r2, 0, 0, 7, nullptr, uv));
    EXPECT_FALSE(o.AllocSph(5, 0, 1, &r2, 0, 2, 7, nullptr, uv));
}

}  // namespace BoxSphObjTest
