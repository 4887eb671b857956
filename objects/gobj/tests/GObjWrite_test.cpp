// The object writer: a plain write makes every point anew, a solid boolean
// against a background box keeps the hand volume and removes only the
// replaced background faces, reduce writes faces and no surface, and a
// refused write removes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"

namespace GObjWriteTest {

using gobjtest::CoreScene;
using V = Vec3<double>;

bool Write(GObj& o, e_RTBOOL mode, GObj* bg, int reduce = 0, bool flat = false) {
    return o.WriteLegacy(mode, flat, 1e-3, reduce, bg, CSys<double>(), false, 1e-6, nullptr);
}

// The box [1, 3]^3 of the tool's set over the background box [0, 2]^3 of
// its own; Read gives the tool its faces and the background its volumes.
struct CrossingBoxes {
    CoreScene bs, ts;
    GObj bg{bs}, tool{ts};
    CrossingBoxes() {
        bs.Box(V(0, 0, 0), V(2, 2, 2));
        bs.Users();
        ts.Box(V(1, 1, 1), V(3, 3, 3));
        ts.Users();
    }
    bool Read() { return bg.AllocVolumesUV(false, false) && tool.Alloc(f_ObjAlloc_Polys); }
};

TEST(GObjWrite, PlainWriteMakesEveryPointAnew) {
    CoreScene s;
    s.Box(V(0, 0, 0), V(1, 1, 1));
    s.Users();
    GObj o(s);
    ASSERT_TRUE(o.Alloc(f_ObjAlloc_Polys));
    const Points<double>& t = o.Geom()->polys.pnts;
    ASSERT_EQ(t.Count(), 8);
    for (int i = 0; i < t.Count(); ++i)
        ASSERT_EQ(t[i].state, e_PntState_Host);

    ASSERT_TRUE(Write(o, e_RTBOOL_Off, nullptr));
    EXPECT_EQ(s.written.size(), 6u);
    // The eight shared corners, each made once.
    EXPECT_EQ(s.newPnts, 8);
    EXPECT_EQ(s.surfCalls, 1);
    EXPECT_TRUE(s.removed.empty());
    EXPECT_NEAR(cvoltest::Volume(s.written), 1.0, 1e-12);

    // An object that read nothing writes nothing and succeeds.
    CoreScene e;
    GObj empty(e);
    EXPECT_TRUE(Write(empty, e_RTBOOL_Off, nullptr));
    EXPECT_TRUE(e.written.empty());
    EXPECT_EQ(e.surfCalls, 0);
}

// The box [1, 3]^3 against the background box [0, 2]^3 by mode: the faces
// written and the background faces left make the hand volume; only
// background faces are removed, each once.
TEST(GObjWrite, SolidBooleanKeepsTheHandVolume) {
    struct Case {
        e_RTBOOL mode;
        int reduce;
        double volume;
    };
    const Case cases[] = {
        {e_RTBOOL_Add, 0, 15}, {e_RTBOOL_Sub, 0, 7},  {e_RTBOOL_Int, 0, 1},
        {e_RTBOOL_Cut, 0, 8},  {e_RTBOOL_Add, 1, 15}, {e_RTBOOL_Sub, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reduce " << c.reduce);
        CrossingBoxes x;
        CoreScene& bs = x.bs;
        ASSERT_TRUE(x.Read());
        ASSERT_TRUE(Write(x.tool, c.mode, &x.bg, c.reduce));

        // The tool's own set gets nothing.
        EXPECT_TRUE(x.ts.written.empty());
        const std::set<int> gone(bs.removed.begin(), bs.removed.end());
        EXPECT_EQ(gone.size(), bs.removed.size());
        EXPECT_FALSE(gone.empty());
        std::vector<cvoltest::Face> all = bs.written;
        for (int e = 0; e < bs.ElemCount(); ++e) {
            ASSERT_TRUE(!gone.count(e) || e < 6);
            if (gone.count(e))
                continue;
            cvoltest::Face f;
            for (int k = 0; k < bs.ElemPntCount(e); ++k)
                f.push_back(bs.points[bs.elements[e][k]]);
            all.push_back(f);
        }
        EXPECT_NEAR(cvoltest::Volume(all), c.volume, 1e-9);
        EXPECT_EQ(bs.surfCalls, c.reduce ? 0 : 1);
    }
}

// Reduced, the union's cut faces merge: the three cut background faces and
// the tool's six (three of them cut) become one face each.
TEST(GObjWrite, ReduceMergesTheUnionsPieces) {
    CrossingBoxes x;
    ASSERT_TRUE(x.Read());
    ASSERT_TRUE(Write(x.tool, e_RTBOOL_Add, &x.bg, 1));
    EXPECT_EQ(x.bs.written.size(), 9u);
    EXPECT_EQ(x.bs.removed.size(), 3u);
}

// With no volumes a cut passes the tool through whole, surfaces too: the
// plain boolean writes its surface, the reduced one faces only.
TEST(GObjWrite, ReduceWritesNoSurface) {
    for (int reduce : {0, 1}) {
        SCOPED_TRACE(reduce);
        CoreScene bs, ts;
        const int a = ts.AddPnt(V(0, 0, 0)), b = ts.AddPnt(V(1, 0, 0)), c = ts.AddPnt(V(1, 1, 0)),
                  d = ts.AddPnt(V(0, 1, 0));
        ts.Elem({a, b, c, d});
        ts.Users();
        GObj bg(bs), tool(ts);
        ASSERT_TRUE(tool.Alloc(f_ObjAlloc_Polys));
        tool.Geom()->polys.PolysToFSurf(nullptr);
        ASSERT_EQ(tool.Geom()->polys.surfs.Count(), 1);
        ASSERT_TRUE(Write(tool, e_RTBOOL_Cut, &bg, reduce));
        EXPECT_EQ(bs.written.size(), 1u);
        EXPECT_EQ(bs.surfCalls, reduce ? 0 : 1);
        EXPECT_EQ(bs.surfsWritten, reduce ? 0 : 1);
    }
}

// A refused write, a missing background or a mode out of range: false, and
// no background face removed (a flat shape's: PrimObjDraw_test).
TEST(GObjWrite, FailuresRemoveNothing) {
    struct Case {
        const char* what;
        e_RTBOOL mode;
        bool refuse, flat, background;
    };
    const Case cases[] = {
        {"refused boolean", e_RTBOOL_Sub, true, false, true},
        {"refused plain", e_RTBOOL_Off, true, false, true},
        {"no background", e_RTBOOL_Add, false, false, false},
        {"mode 5", e_RTBOOL(5), false, false, true},
        {"mode -1", e_RTBOOL(-1), false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrossingBoxes x;
        x.bs.refuse = x.ts.refuse = c.refuse;
        ASSERT_TRUE(x.Read());
        EXPECT_FALSE(Write(x.tool, c.mode, c.background ? &x.bg : nullptr, 0, c.flat));
        EXPECT_TRUE(x.bs.removed.empty());
        EXPECT_TRUE(x.bs.written.empty());
        EXPECT_TRUE(x.ts.written.empty());
    }
}

}  // namespace GObjWriteTest
