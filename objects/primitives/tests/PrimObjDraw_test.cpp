// The generator object's writer and the object writer's flat treatment: a
// plain write makes every point anew with its UV maps and surfaces; a flat
// shape slices the background in mode 1 and cuts a prism through its whole
// depth in the other modes, wherever along the frame's K it was drawn;
// reduce writes no surface; a solid of surfaces alone is written plainly;
// a refused write removes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/volumes/CVolumes.h"
#include "geometry/volumes/tests/CVolumesTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"

namespace PrimObjDrawTest {

using V = Vec3<double>;

// The shared scene, also counting the UV maps handed to each face write.
class MapScene : public gobjtest::CoreScene {
public:
    std::vector<int> mapCounts;
    int WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) override {
        mapCounts.push_back(maps.Count());
        return CoreScene::WritePolys(pols, maps, list);
    }
};

// The faces the scene keeps (not removed) with those written: the solid a
// build leaves.
std::vector<cvoltest::Face> Result(const MapScene& s) {
    const std::set<int> gone(s.removed.begin(), s.removed.end());
    std::vector<cvoltest::Face> all = s.written;
    for (int e = 0; e < s.ElemCount(); ++e) {
        if (gone.count(e) || !s.IsFace(e))
            continue;
        cvoltest::Face f;
        for (int k = 0; k < s.ElemPntCount(e); ++k)
            f.push_back(s.points[s.elements[e][k]]);
        all.push_back(f);
    }
    return all;
}

// The frame of a shape drawn flat at height h of the world's XY plane.
CSys<double> FrameAt(double h) {
    return CSys<double>(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, h));
}

// A polyline in o's own curves at height h.
void AddPolyLine(_PrimObj& o, std::initializer_list<V> xy, double h, bool closed) {
    Curs::V3Arr pts;
    for (const V& p : xy)
        pts.Add(V(p.x, p.y, h), 4);
    ASSERT_GE(o.GeomM()->curs.AddPolyLine(pts, closed, 0, 4), 0);
}

void AddSquare(_PrimObj& o, double h) {
    AddPolyLine(o, {V(0.5, 0.5, 0), V(1.5, 0.5, 0), V(1.5, 1.5, 0), V(0.5, 1.5, 0)}, h, true);
}

// The background box [0, 2]^3 read as volumes from the scene.
struct BoxScene {
    MapScene s;
    GObj bg;
    BoxScene() : bg(s) {
        s.Box(V(0, 0, 0), V(2, 2, 2));
        s.Users();
        bg.AllocVolumesUV(false, false);
    }
};

bool DrawOn(_PrimObj& o, e_RTBOOL mode, GObj* bg, double h, bool slicePolyLine = false, int reduce = 0) {
    return o.Draw(true, mode, 1e-3, reduce, bg, FrameAt(h), slicePolyLine, 1e-6, nullptr);
}

TEST(PrimObjDraw, PlainWriteCarriesMapsAndSurfaces) {
    const struct {
        bool boolean;
        e_RTBOOL mode;
    } cases[] = {{true, e_RTBOOL_Off},  {false, e_RTBOOL_Off}, {false, e_RTBOOL_Add},
                 {false, e_RTBOOL_Sub}, {false, e_RTBOOL_Int}, {false, e_RTBOOL_Cut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boolean << " " << c.mode);
        MapScene s;
        const int a = s.AddPnt(V(0, 0, 0)), b = s.AddPnt(V(1, 0, 0)), d = s.AddPnt(V(1, 1, 0)),
                  e = s.AddPnt(V(0, 1, 0));
        s.Elem({a, b, d, e});
        s.Elem({a, d, e});
        s.Users();
        _PrimObj o(s);
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Polys));
        Polys& p = o.Geom()->polys;
        p.uvMaps.AddEmptyMap("1", p.pols.Count());
        p.PolysToFSurf(nullptr);
        ASSERT_EQ(p.surfs.Count(), 2);
        BoxScene bg;
        ASSERT_TRUE(o.Draw(c.boolean, c.mode, 1.0, 1, &bg.bg, FrameAt(0), false, 1e-6, nullptr));
        EXPECT_EQ(s.written.size(), 2u);
        ASSERT_EQ(s.mapCounts.size(), 1u);
        EXPECT_EQ(s.mapCounts[0], 1);
        EXPECT_EQ(s.surfsWritten, 2);
        // The points read from the host are written anew, each once.
        EXPECT_EQ(s.newPnts, 4);
        EXPECT_TRUE(s.removed.empty());
        EXPECT_TRUE(bg.s.written.empty());
        EXPECT_TRUE(bg.s.removed.empty());
    }
}

// In mode 1 a flat square adds nothing of its own: the background faces it
// crosses are replaced by their pieces and the box stays whole. Its prism
// runs through the whole box (both caps split); along its curves it
// splits only the face it lies on.
TEST(PrimObjDraw, FlatSquareSlicesTheBackground) {
    const struct {
        bool polyLine;
        double h;
        std::set<double> cut;  // heights of the split faces
    } cases[] = {{false, 1, {0, 2}}, {false, 2, {0, 2}}, {false, -3, {0, 2}}, {true, 2, {2}}, {true, 1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.polyLine << " " << c.h);
        BoxScene b;
        _PrimObj o(b.s);
        AddSquare(o, c.h);
        ASSERT_TRUE(DrawOn(o, e_RTBOOL_Add, &b.bg, c.h, c.polyLine));
        std::set<double> cut;
        for (int e : b.s.removed) {
            const V& p0 = b.s.points[b.s.elements[e][0]];
            cut.insert(p0.z);
            for (int k = 0; k < b.s.ElemPntCount(e); ++k)
                EXPECT_EQ(b.s.points[b.s.elements[e][k]].z, p0.z);
        }
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(b.s.removed.size(), c.cut.size());
        // Every written piece lies in a split face's plane: nothing of the
        // square's own.
        for (const auto& f : b.s.written)
            for (const V& p : f)
                EXPECT_TRUE(c.cut.count(p.z)) << p.z;
        EXPECT_GE(b.s.written.size(), 2 * c.cut.size());
        const auto all = Result(b.s);
        EXPECT_NEAR(cvoltest::Volume(all), 8.0, 1e-9);
        EXPECT_NEAR(cvoltest::Area(all), 24.0, 1e-9);
    }
}

// Modes 2 to 4 take a prism of the flat shape through the whole depth of
// the background, at whatever height the shape was drawn.
TEST(PrimObjDraw, FlatPrismThroughTheBackgroundAtAnyHeight) {
    const struct {
        e_RTBOOL mode;
        double volume;
    } modes[] = {{e_RTBOOL_Sub, 6}, {e_RTBOOL_Int, 2}, {e_RTBOOL_Cut, 8}};
    for (const auto& m : modes)
        for (double h : {-40.0, 0.0, 1.0, 2.0, 1e3}) {
            for (bool legacy : {false, true}) {
                SCOPED_TRACE(testing::Message() << m.mode << " at " << h << (legacy ? " legacy" : ""));
                BoxScene b;
                _PrimObj o(b.s);
                AddSquare(o, h);
                const bool ok =
                    legacy ? o.WriteLegacy(m.mode, true, 1e-3, 0, &b.bg, FrameAt(h), false, 1e-6, nullptr)
                           : DrawOn(o, m.mode, &b.bg, h);
                ASSERT_TRUE(ok);
                EXPECT_FALSE(b.s.removed.empty());
                EXPECT_NEAR(cvoltest::Volume(Result(b.s)), m.volume, 1e-9);
                for (const auto& f : b.s.written)
                    for (const V& p : f)
                        EXPECT_TRUE(p.z > -1e-9 && p.z < 2 + 1e-9) << p.z;
            }
        }
}

// Open curves are closed by a line first; an open one-segment arc is left
// out; without background volumes the prism is empty.
TEST(PrimObjDraw, FlatPrismOfOpenCurves) {
    {
        BoxScene b;
        _PrimObj o(b.s);
        AddPolyLine(o, {V(0.5, 0.5, 0), V(1.5, 0.5, 0), V(1.5, 1.5, 0)}, 1, false);
        ASSERT_TRUE(DrawOn(o, e_RTBOOL_Sub, &b.bg, 1));
        EXPECT_NE(o.Geom()->curs.CurAt(0)->closed, 0);
        EXPECT_NEAR(cvoltest::Volume(Result(b.s)), 7.0, 1e-9);
    }
    {
        BoxScene b;
        _PrimObj o(b.s);
        ASSERT_GE(o.GeomM()->curs.AddArc(1.0, std::acos(-1.0) / 2, 0, 4), 0);
        ASSERT_EQ(o.Geom()->curs.CurAt(0)->SegCount(), 1);
        ASSERT_TRUE(DrawOn(o, e_RTBOOL_Sub, &b.bg, 0));
        EXPECT_TRUE(b.s.written.empty());
        EXPECT_TRUE(b.s.removed.empty());
    }
    for (e_RTBOOL mode : {e_RTBOOL_Sub, e_RTBOOL_Int, e_RTBOOL_Cut}) {
        MapScene s;
        GObj bg(s);
        _PrimObj o(s);
        AddSquare(o, 0);
        ASSERT_TRUE(DrawOn(o, mode, &bg, 0));
        EXPECT_TRUE(s.written.empty());
        EXPECT_TRUE(s.removed.empty());
    }
}

// A solid's faces against a background without volumes pass through a cut
// whole; reduced, no surface is written.
TEST(PrimObjDraw, ReduceWritesNoSurface) {
    for (int reduce : {0, 1}) {
        SCOPED_TRACE(reduce);
        MapScene s;
        const int a = s.AddPnt(V(0, 0, 0)), b = s.AddPnt(V(1, 0, 0)), c = s.AddPnt(V(1, 1, 0)),
                  d = s.AddPnt(V(0, 1, 0));
        s.Elem({a, b, c, d});
        s.Users();
        GObj bg(s);
        _PrimObj o(s);
        o.m_is2d = false;
        ASSERT_TRUE(o.Alloc(f_ObjAlloc_Polys));
        o.Geom()->polys.PolysToFSurf(nullptr);
        ASSERT_TRUE(DrawOn(o, e_RTBOOL_Cut, &bg, 0, false, reduce));
        EXPECT_EQ(s.written.size(), 1u);
        EXPECT_EQ(s.surfsWritten, reduce ? 0 : 1);
    }
}

// A solid made of surfaces alone gives a boolean no tool: it is written
// plainly in every mode and the background is left as it was.
TEST(PrimObjDraw, SurfaceSolidWrittenPlainlyInEveryMode) {
    for (e_RTBOOL mode : {e_RTBOOL_Add, e_RTBOOL_Sub, e_RTBOOL_Int, e_RTBOOL_Cut}) {
        SCOPED_TRACE(mode);
        BoxScene b;
        MapScene ts;
        ts.Box(V(1, 1, 1), V(3, 3, 3));
        ts.Users();
        GObj src(ts);
        ASSERT_TRUE(src.Alloc(f_ObjAlloc_Polys));
        _PrimObj o(b.s);
        o.m_is2d = false;
        // The box's faces as surfaces, the faces themselves gone.
        Polys& p = o.GeomM()->polys;
        p.Copy(src.Geom()->polys, true);
        p.PolysToFSurf(nullptr);
        DynamicArray<int> all;
        for (int i = 0; i < p.pols.Count(); ++i)
            all.Add(i, 8);
        p.SetPolNull(all);
        ASSERT_EQ(p.surfs.Count(), 6);
        ASSERT_TRUE(DrawOn(o, mode, &b.bg, 0));
        EXPECT_EQ(b.s.surfsWritten, 6);
        EXPECT_TRUE(b.s.written.empty());
        EXPECT_TRUE(b.s.removed.empty());
    }
}

// A refused write fails the build and removes nothing, whatever the path.
TEST(PrimObjDraw, RefusedWriteRemovesNothing) {
    const struct {
        const char* what;
        e_RTBOOL mode;
        bool flat, polyLine;
    } cases[] = {
        {"plain", e_RTBOOL_Off, true, false},      {"flat prism", e_RTBOOL_Sub, true, false},
        {"flat slice", e_RTBOOL_Add, true, false}, {"flat slice by curves", e_RTBOOL_Add, true, true},
        {"solid", e_RTBOOL_Add, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxScene b;
        _PrimObj o(b.s);
        o.m_is2d = c.flat;
        AddSquare(o, 2);
        if (!c.flat || c.mode == e_RTBOOL_Off) {
            MapScene ts;
            ts.Box(V(1, 1, 1), V(3, 3, 3));
            ts.Users();
            GObj src(ts);
            ASSERT_TRUE(src.Alloc(f_ObjAlloc_Polys));
            o.Geom()->polys.Copy(src.Geom()->polys, true);
        }
        b.s.refuse = true;
        EXPECT_FALSE(DrawOn(o, c.mode, &b.bg, 2, c.polyLine));
        EXPECT_TRUE(b.s.removed.empty());
        EXPECT_TRUE(b.s.written.empty());
    }
    // A mode out of range or no background: nothing is tried.
    BoxScene b;
    _PrimObj o(b.s);
    AddSquare(o, 1);
    EXPECT_FALSE(DrawOn(o, e_RTBOOL(5), &b.bg, 1));
    EXPECT_FALSE(DrawOn(o, e_RTBOOL(-1), &b.bg, 1));
    EXPECT_FALSE(DrawOn(o, e_RTBOOL_Sub, nullptr, 1));
    EXPECT_FALSE(o.WriteBoolean(b.s, e_RTBOOL_Off, true, 1e-3, 0, b.bg, FrameAt(1), false, 1e-6, nullptr));
    EXPECT_TRUE(b.s.removed.empty());
}

}  // namespace PrimObjDrawTest
