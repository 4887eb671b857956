// The object's reads by part and by flag word, the copy of its polygon
// model, and what a reset and a copy keep of its tags.

#include <gtest/gtest.h>

#include "servers/table/CellClasses.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/drawing/UvOpt.h"

namespace GObjAllocTest {

using gobjtest::CoreScene;
using V = Vec3<double>;

// A closed square curve at z 5 (element 6), a box whose faces 0 and 2 (sharing an edge) are
// selected, and an open two-point curve (element 7).
void MakeScene(CoreScene& s, bool anySel) {
    s.Box(V(0, 0, 0), V(1, 1, 1));
    const int a = s.AddPnt(V(0, 0, 5)), b = s.AddPnt(V(2, 0, 5)), c = s.AddPnt(V(2, 2, 5)),
              d = s.AddPnt(V(0, 2, 5));
    s.Elem({a, b, c, d, a}, true);
    s.Elem({s.AddPnt(V(4, 0, 5)), s.AddPnt(V(5, 0, 5))}, true);
    s.Users();
    s.sel[0] = s.sel[2] = true;
    s.anySel = anySel;
}

struct Read {
    int curs, groups, pols, uvReads, vols, volPols;
    bool pntPol, pntSurf;
};

Read ReadOf(const GObj& o, const CoreScene& s) {
    const GObjGeom& g = *o.Geom();
    int volPols = 0;
    for (int j = 0; j < g.vols.Count(); ++j)
        volPols += g.vols.objects[j]->pols.Count();
    return {g.curs.CurCount(),
            g.groups.groups.Count(),
            g.polys.pols.Count(),
            s.uvReads,
            g.vols.Count(),
            volPols,
            g.polys.polTopo.IsBuilt() && g.polys.pnts.Count() > 0,
            g.polys.surfTopo.pntSurfI.Count() == g.polys.pnts.Count() && g.polys.pnts.Count() > 0};
}

void ExpectRead(const Read& got, const Read& want) {
    EXPECT_EQ(got.curs, want.curs);
    EXPECT_EQ(got.groups, want.groups);
    EXPECT_EQ(got.pols, want.pols);
    EXPECT_EQ(got.uvReads, want.uvReads);
    EXPECT_EQ(got.vols, want.vols);
    EXPECT_EQ(got.volPols, want.volPols);
    EXPECT_EQ(got.pntPol, want.pntPol);
    EXPECT_EQ(got.pntSurf, want.pntSurf);
}

TEST(GObjAlloc, FlagBitsReadExactlyWhatTheySay) {
    struct Case {
        uint32_t flags;
        bool anySel;
        Read want;
    };
    const Case cases[] = {
        {0x00, true, {0, 0, 0, 0, 0, 0, false, false}},
        {0x01, true, {2, 0, 0, 0, 0, 0, false, false}},
        // Groups come with the curves only: the closed square and the open line.
        {0x02, true, {0, 0, 0, 0, 0, 0, false, false}},
        {0x03, true, {2, 2, 0, 0, 0, 0, false, false}},
        {0x04, true, {0, 0, 6, 0, 0, 0, false, false}},
        {0x08, true, {0, 0, 0, 0, 1, 6, false, false}},
        // The UV bit alone reads nothing.
        {0x10, true, {0, 0, 0, 0, 0, 0, false, false}},
        {0x14, true, {0, 0, 6, 1, 0, 0, false, false}},
        {0x18, true, {0, 0, 0, 1, 1, 6, false, false}},
        {0x24, true, {0, 0, 6, 0, 0, 0, true, true}},
        {0x20, true, {0, 0, 0, 0, 0, 0, false, false}},
        // Only the selected faces, when the set has a selection.
        {0x44, true, {0, 0, 2, 0, 0, 0, false, false}},
        {0x48, true, {0, 0, 0, 0, 1, 2, false, false}},
        {0x4c, false, {0, 0, 6, 0, 1, 6, false, false}},
        {0x7f, true, {2, 2, 2, 2, 1, 2, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        CoreScene s;
        MakeScene(s, c.anySel);
        GObj o(s);
        ASSERT_TRUE(o.Alloc(c.flags));
        ExpectRead(ReadOf(o, s), c.want);
    }
}

// The six-bool read takes every element, and AllocObjectTopo always builds
// the tables and the surface edges.
TEST(GObjAlloc, PartsAndTopologyReads) {
    struct Case {
        const char* what;
        bool (*read)(GObj&);
        Read want;
    };
    const Case cases[] = {
        {"all six",
         [](GObj& o) { return o.Alloc(true, true, true, true, true, true); },
         {2, 2, 6, 2, 1, 6, true, true}},
        {"polygons without topology",
         [](GObj& o) { return o.Alloc(false, false, true, false, false, false); },
         {0, 0, 6, 0, 0, 0, false, false}},
        {"object topology", [](GObj& o) { return o.AllocObjectTopo(false); }, {2, 0, 6, 0, 1, 6, true, true}},
        {"volumes with curves",
         [](GObj& o) { return o.AllocVolumesUV(true, true); },
         {2, 0, 0, 1, 1, 6, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreScene s;
        MakeScene(s, true);
        GObj o(s);
        ASSERT_TRUE(c.read(o));
        ExpectRead(ReadOf(o, s), c.want);
        // A second read replaces the first.
        ASSERT_TRUE(c.read(o));
        const Read again = ReadOf(o, s);
        EXPECT_EQ(again.pols, c.want.pols);
        EXPECT_EQ(again.vols, c.want.vols);
        EXPECT_EQ(again.groups, c.want.groups);
    }
    GObj none;
    EXPECT_FALSE(none.Alloc(0x0f));
    EXPECT_FALSE(none.AllocVolumesUV(false, true));
    EXPECT_EQ(none.Geom(), nullptr);
}

TEST(GObjAlloc, ResetDropsGeometryAndKeepsTags) {
    CoreScene s;
    MakeScene(s, false);
    GObj o(s);
    ASSERT_EQ(o.TagCount(), 1);
    ASSERT_TRUE(o.Alloc(true, true, true, false, true, true));
    o.ResetGeom();
    EXPECT_EQ(o.Geom(), nullptr);
    EXPECT_EQ(o.FindTag("UV"), 0);
    EXPECT_EQ(o.TagCount(), 1);
}

// The object's defaults are the "UV" set's own.
TEST(GObjAlloc, DefaultsAreTheUvSets) {
    ASSERT_TRUE(RegisterCellClasses());
    CoreScene s;
    GObj o(s);
    auto* uv = static_cast<UVOpt*>(o.GetTagTM(0)->GetM());
    ASSERT_TRUE(uv && uv->IsInherited(UVOpt::kCellKey));
    UVOpt fresh;
    fresh.DefaultTags();
    const int k = uv->FindTag("StretchMode");
    ASSERT_GE(k, 0);
    int* mode = uv->GetTagM(k)->IntM();
    ASSERT_NE(mode, nullptr);
    *mode = fresh.GetTag(k)->Int() + 1;
    o.DefaultTags();
    EXPECT_EQ(uv->GetTag(k)->Int(), fresh.GetTag(k)->Int());
}

// A copy holds src's faces on src's set and nothing else: no curves,
// groups, volumes or tags; as new, its points are new and its faces name
// no host element.
TEST(GObjAlloc, CopyTakesThePolygonModelOnly) {
    CoreScene s;
    MakeScene(s, false);
    GObj src(s);
    ASSERT_TRUE(src.Alloc(0x0f));
    for (bool asNew : {false, true}) {
        SCOPED_TRACE(asNew);
        GObj c(src, asNew);
        EXPECT_EQ(c.GeomSet(), &s);
        EXPECT_EQ(c.TagCount(), 0);
        EXPECT_LT(c.FindTag("UV"), 0);
        ASSERT_NE(c.Geom(), nullptr);
        const GObjGeom& g = *c.Geom();
        EXPECT_EQ(g.curs.CurCount(), 0);
        EXPECT_EQ(g.groups.groups.Count(), 0);
        EXPECT_EQ(g.vols.Count(), 0);
        ASSERT_EQ(g.polys.pols.Count(), 6);
        ASSERT_EQ(g.polys.pnts.Count(), 8);
        for (int i = 0; i < g.polys.pnts.Count(); ++i)
            EXPECT_EQ(g.polys.pnts[i].state, asNew ? e_PntState_New : e_PntState_Host);
        for (int i = 0; i < g.polys.pols.Count(); ++i) {
            EXPECT_EQ(g.polys.pols[i]->elem, asNew ? -1 : i);
            EXPECT_EQ(g.polys.pols[i]->points, &g.polys.pnts);
        }
    }
    // A source that read nothing copies into nothing.
    GObj empty(s);
    GObj c(empty, true);
    EXPECT_EQ(c.Geom(), nullptr);
}

}  // namespace GObjAllocTest
