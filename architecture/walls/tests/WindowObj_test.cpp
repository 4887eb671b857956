// The window object: where its parts lie along Z by the options, the
// volumes of glass and frame against the panes' areas, closed solids in
// either hand of frame, materials, curves, and the drill solid.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowShape.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "data_structures/cell/BMaterial.h"
#include "geometry/polys/Polys.h"
#include "servers/table/CellClasses.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace WindowObjTest {

using namespace wintest;
using cvoltest::Face;
constexpr double kTol = 1e-9;

// A window drawn at (2, 1.2) on the front of the straight 0.3 m wall.
struct Fixture {
    bool registered = RegisterCellClasses();
    WallScene scene;
    Options o;
    WallDepthEdge probe;
    WindowObj* obj = nullptr;
    CSys<double> tool = FrontFrame(V(2, 1.2, 0));

    explicit Fixture(double x = 1.2, double y = 1.5) {
        EXPECT_TRUE(registered);
        scene.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        scene.Read();
        o.SetSize(x, y);
    }
    Fixture(const Fixture&) = delete;
    ~Fixture() { delete obj; }
    WindowOpt& W() { return o.Win(); }
    WindowObj& Build(double offset = 0) {
        probe = WallDepthEdge(scene.obj->Geom()->vols, tool, o.obj, o.Size(), 1e-6);
        delete obj;
        obj = new WindowObj(scene.elems);
        obj->AllocWindow(o.Win(), o.Size(), offset, probe, kTol);
        return *obj;
    }
    Polys& P() { return obj->Geom()->polys; }
};

// The box of every control point of the surfaces of one material (any
// material for -2).
Box3<double> SurfBox(const Polys& p, int mat = -2) {
    Box3<double> b;
    for (int i = 0; i < p.surfs.Count(); ++i) {
        const Surf& s = *p.surfs[i];
        if (mat != -2 && s.mat != mat)
            continue;
        for (int l = 0; l < s.IhCount(); ++l)
            for (int e = 0; e < s.EdgCount(l); ++e)
                for (int k = 0; k < s[l][e]->Count(); ++k) {
                    V c;
                    s[l][e]->CalcCp(c, k);
                    b += c;
                }
    }
    return b;
}

// The faces of each material.
std::map<int, std::vector<Face>> FacesByMat(const Polys& p) {
    std::map<int, std::vector<Face>> out;
    for (int i = 0; i < p.pols.Count(); ++i)
        if (const Pol* f = p.pols[i])
            out[f->mat].push_back(cvoltest::FaceOf(*f));
    return out;
}

// The faces of each connected solid.
std::vector<std::vector<Face>> Solids(Polys& p) {
    p.polTopo.AllocPntPolI();
    DynamicArray<int> all;
    for (int i = 0; i < p.pols.Count(); ++i)
        all.Add(i, p.pols.Count());
    Container<DynamicArray<int>> groups;
    p.CalculateConnectedGroups(groups, all);
    std::vector<std::vector<Face>> out(groups.Count());
    for (int g = 0; g < groups.Count(); ++g)
        for (int k = 0; k < groups[g]->Count(); ++k)
            out[g].push_back(cvoltest::FaceOf(*p.pols[(*groups[g])[k]]));
    return out;
}

int MatIndex(const Elements& es, const char* name) {
    for (int i = 0; i < es.materials.Count(); ++i)
        if (std::string(es.materials[i]->Str().GetString()) == name)
            return i;
    return -1;
}

TEST(WindowObj, DefaultWindowLiesInTheFrontOfTheWall) {
    Fixture f;
    WindowObj& w = f.Build();
    EXPECT_NEAR(f.W().CalcMaxThick(), 0.08, 1e-15);
    // Glass in the middle of the inner frame's depth.
    const Polys& p = f.P();
    ASSERT_GT(p.surfs.Count(), 0);
    EXPECT_EQ(p.pols.Count(), 0);
    Box3<double> all = SurfBox(p);
    EXPECT_NEAR(all.min.z, 0, 1e-12);
    EXPECT_NEAR(all.max.z, 0.08, 1e-12);
    int glass = 0;
    Box3<double> panes;
    for (int i = 0; i < p.surfs.Count(); ++i) {
        const Box3<double> b = p.surfs[i]->Box();
        if (b.max.z < 0.05 && b.min.z > 0.03) {
            panes += b;
            ++glass;
        }
    }
    EXPECT_NEAR(panes.min.z, 0.038, 1e-12);
    EXPECT_NEAR(panes.max.z, 0.042, 1e-12);
    EXPECT_EQ(glass, 6) << "one pane of glass, a box of six faces";
    // The drill outline is the drawn rectangle.
    const WindowObj::Chain& d = w.DrillOutline();
    ASSERT_EQ(d.Count(), 4);
    for (int k = 0; k < 4; ++k) {
        V a;
        d[k]->CalcStartPos(a);
        EXPECT_NEAR(std::fabs(a.x), 0.6, 1e-12);
        EXPECT_NEAR(std::fabs(a.y), 0.75, 1e-12);
    }
}

TEST(WindowObj, PartsAlongZByTheirOptions) {
    // A part's switch, its depth measured from the window (0) or the wall
    // (1, the default) and its depth (0: the default kept).
    struct Part {
        int on = 0, from = 1;
        double depth = 0;
    };
    struct Case {
        const char* what;
        Part casing, sill;
        double offset;
        double zmin, zmax;
    };
    const Case cases[] = {
        {"offset", {}, {}, 0.1, 0.1, 0.18},
        {"casing on the wall", {1, 1, 0.02}, {}, 0, -0.02, 0.32},
        {"casing on the window", {1, 0, 0.12}, {}, 0, 0, 0.12},
        {"sill on the wall", {}, {1, 1, 0.05}, 0, -0.05, 0.35},
        {"sill on the window", {}, {1, 0, 0}, 0, -0.05, 0.13},
    };
    auto apply = [](Options& o, const Part& p, int on, int from, int depth) {
        if (!p.on)
            return;
        SetInt(o.Win(), on, 1);
        if (p.from == 0)
            SetInt(o.Win(), from, 0);
        if (p.depth > 0)
            SetDbl(o.Win(), depth, p.depth);
    };
    for (const Case& c : cases) {
        Fixture f;
        apply(f.o, c.casing, WindowOpt::kOutFrame, WindowOpt::kOutFrameDepthFrom, WindowOpt::kOutFrameDepth);
        apply(f.o, c.sill, WindowOpt::kSill, WindowOpt::kSillDepthFrom, WindowOpt::kSillDepth);
        f.Build(c.offset);
        const Box3<double> b = SurfBox(f.P());
        EXPECT_NEAR(b.min.z, c.zmin, 1e-12) << c.what;
        EXPECT_NEAR(b.max.z, c.zmax, 1e-12) << c.what;
    }
}

TEST(WindowObj, GlassAndFrameVolumesAreThePanesAreas) {
    // 2 rows of 3 panes, 1.2 by 1.5, frame 0.08: the openings leave the
    // frame on the outside and half of it along every mullion and transom.
    const double W = 1.2, H = 1.5, fr = 0.08;
    // The NURBS type builds surfaces, the polygon type its rectangle panes as
    // faces straight away: both give the same solids.
    for (int geom : {2, 1})
        for (bool leftHanded : {false, true}) {
            SCOPED_TRACE(geom);
            Fixture f(W, H);
            SetInt(f.W(), WindowOpt::kGeomType, geom);
            if (leftHanded)
                f.tool = CSys<double>(V(-1, 0, 0), V(0, 1, 0), V(0, 0, -1), V(2, 1.2, 0));
            SetInt(f.W(), WindowOpt::kMaterials, 1);
            SetInt(f.o.Shape(), WindowShapeOpt::kHCount, 2);
            SetInt(f.o.Shape(), WindowShapeOpt::kVCount, 3);
            WindowObj& w = f.Build();
            w.TransfToWorld(WindowFrame(f.tool));
            w.SurfacesToPolygons(8);
            EXPECT_EQ(f.P().surfs.Count(), 0);
            const int glassMat = MatIndex(f.scene.elems, "glass"),
                      frameMat = MatIndex(f.scene.elems, "frame");
            ASSERT_GE(glassMat, 0);
            ASSERT_GE(frameMat, 0);
            auto faces = FacesByMat(f.P());
            const double glass = (W - 4 * fr) * (H - 3 * fr);
            cvoltest::ExpectClosed(faces[glassMat], "glass");
            cvoltest::ExpectClosed(faces[frameMat], "frame");
            EXPECT_NEAR(cvoltest::Volume(faces[glassMat]), glass * 0.004, 1e-12) << leftHanded;
            EXPECT_NEAR(cvoltest::Volume(faces[frameMat]), (W * H - glass) * 0.08, 1e-12) << leftHanded;
            // In the world the window stands in front of the wall at x = 2.
            Box3<double> b;
            for (const Face& q : faces[frameMat])
                for (const V& v : q)
                    b += v;
            EXPECT_NEAR(b.min.x, 2 - W / 2, 1e-12);
            EXPECT_NEAR(b.max.z, 0.08, 1e-12);
            EXPECT_NEAR(b.min.z, 0, 1e-12);
        }
}

// 32 by 32 panes in the polygon type: every pane built once (a glass box
// and a frame ring of quads a pane, walls only on the window's boundary),
// one closed frame of the hand volume. Panes narrower than twice the frame
// would turn their glass and frame inside out: such a window is refused.
TEST(WindowObj, ManyPanesAreBuiltOncePerPaneAndNarrowOnesRefused) {
    const double W = 3.0, H = 2.4, fr = 0.02;
    const int n = WindowShapeOpt::kMaxCount;
    Fixture f(W, H);
    SetInt(f.W(), WindowOpt::kGeomType, 1);
    SetInt(f.W(), WindowOpt::kMaterials, 1);
    SetDbl(f.W(), WindowOpt::kInFrameSize, fr);
    SetInt(f.o.Shape(), WindowShapeOpt::kHCount, n);
    SetInt(f.o.Shape(), WindowShapeOpt::kVCount, n);
    WindowObj& w = f.Build();
    EXPECT_STREQ(w.Refusal(), "");
    EXPECT_EQ(f.P().surfs.Count(), 0);
    EXPECT_EQ(f.P().pols.Count(), n * n * (6 + 12) + 4 * n);
    w.SurfacesToPolygons(8);
    auto faces = FacesByMat(f.P());
    const int glassMat = MatIndex(f.scene.elems, "glass"), frameMat = MatIndex(f.scene.elems, "frame");
    cvoltest::ExpectClosed(faces[glassMat], "glass");
    cvoltest::ExpectClosed(faces[frameMat], "frame");
    const double glass = (W - (n + 1) * fr) * (H - (n + 1) * fr);
    EXPECT_NEAR(cvoltest::Volume(faces[glassMat]), glass * 0.004, 1e-9);
    EXPECT_NEAR(cvoltest::Volume(faces[frameMat]), (W * H - glass) * 0.08, 1e-9);
    // 16 by 16 panes of 6 by 7.5 cm under the default 8 cm frame.
    for (int geom : {0, 1, 2}) {
        SCOPED_TRACE(geom);
        Fixture g(1.0, 1.2);
        SetInt(g.W(), WindowOpt::kGeomType, geom);
        SetInt(g.o.Shape(), WindowShapeOpt::kHCount, 16);
        SetInt(g.o.Shape(), WindowShapeOpt::kVCount, 16);
        WindowObj& narrow = g.Build();
        EXPECT_STREQ(narrow.Refusal(), "The panes are too narrow for the inner frame: nothing is built.");
        EXPECT_TRUE(!narrow.Geom() || (g.P().pols.Count() == 0 && g.P().surfs.Count() == 0 &&
                                       narrow.Geom()->curs.CurCount() == 0));
    }
}

TEST(WindowObj, EveryShapeAndFrameMakesClosedSolids) {
    struct Case {
        const char* what;
        int type, h, v;
        bool out, down, sill, inner;
    };
    const Case cases[] = {
        {"flat framed", 0, 2, 2, true, true, false, true},
        {"U frame", 0, 1, 1, true, false, true, true},
        {"arch", 2, 2, 2, true, true, true, true},
        {"half circle", 2, 1, 1, false, true, false, true},
        {"triangle right", 3, 3, 2, true, true, true, true},
        {"arch left", 6, 2, 1, true, false, false, true},
        {"no inner frame", 1, 2, 3, true, true, true, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        SetInt(f.W(), WindowOpt::kMaterials, 1);
        SetInt(f.o.Shape(), WindowShapeOpt::kTopType, c.type);
        SetInt(f.o.Shape(), WindowShapeOpt::kHCount, c.h);
        SetInt(f.o.Shape(), WindowShapeOpt::kVCount, c.v);
        SetInt(f.W(), WindowOpt::kOutFrame, c.out);
        SetInt(f.W(), WindowOpt::kOutFrameDown, c.down);
        SetInt(f.W(), WindowOpt::kSill, c.sill);
        SetInt(f.W(), WindowOpt::kInFrame, c.inner);
        WindowObj& w = f.Build();
        ASSERT_GT(f.P().surfs.Count(), 0) << c.what;
        w.SurfacesToPolygons(8);
        // Every solid closes; glass and frame each have volume.
        const std::vector<std::vector<Face>> solids = Solids(f.P());
        ASSERT_FALSE(solids.empty()) << c.what;
        for (size_t g = 0; g < solids.size(); ++g) {
            cvoltest::ExpectClosed(solids[g], std::string(c.what) + " solid " + std::to_string(g));
            EXPECT_GT(cvoltest::Volume(solids[g]), 0) << c.what << " solid " << g;
        }
        // The drill outline closes round the whole window.
        EXPECT_TRUE(WindowShape::IsConnected(w.DrillOutline(), true)) << c.what;
    }
}

TEST(WindowObj, UFrameIsOneSolidAndTheSillMeetsIt) {
    Fixture f;
    SetInt(f.W(), WindowOpt::kMaterials, 1);
    SetInt(f.W(), WindowOpt::kInFrame, 0);
    SetInt(f.W(), WindowOpt::kGlass, 0);
    SetInt(f.W(), WindowOpt::kOutFrame, 1);
    SetInt(f.W(), WindowOpt::kOutFrameDown, 0);
    WindowObj& w = f.Build();
    w.SurfacesToPolygons(8);
    const std::vector<std::vector<Face>> solids = Solids(f.P());
    ASSERT_EQ(solids.size(), 1u);
    // 0.1 of frame on three sides of the 1.2 x 1.5 rectangle, 0.34 deep.
    EXPECT_NEAR(cvoltest::Volume(solids[0]), (1.2 * 1.5 - 1.0 * 1.4) * 0.34, 1e-12);
}

TEST(WindowObj, SillLiftsTheFrameLinesAndTheDrillReachesUnder) {
    Fixture f;
    SetInt(f.W(), WindowOpt::kSill, 1);
    SetDbl(f.W(), WindowOpt::kSillHeight, 0.02);
    WindowObj& w = f.Build();
    Box3<double> glass;
    for (int i = 0; i < f.P().surfs.Count(); ++i) {
        const Box3<double> b = f.P().surfs[i]->Box();
        if (b.max.z < 0.05 && b.min.z > 0.03)
            glass += b;
    }
    // The frame lines start 0.02 up: the glass 0.08 above that.
    EXPECT_NEAR(glass.min.y, -0.75 + 0.02 + 0.08, 1e-12);
    Box3<double> drill;
    for (int k = 0; k < w.DrillOutline().Count(); ++k) {
        V a, b;
        w.DrillOutline()[k]->CalcStartPos(a);
        w.DrillOutline()[k]->CalcEndPos(b);
        drill += a;
        drill += b;
    }
    EXPECT_NEAR(drill.min.y, -0.75, 1e-12);
    EXPECT_NEAR(drill.max.y, 0.75, 1e-12);
    EXPECT_EQ(w.DrillOutline().Count(), 4);
}

TEST(WindowObj, MaterialsNamedFixedOrCleared) {
    {
        Fixture f;
        SetInt(f.W(), WindowOpt::kMaterials, 1);
        f.Build();
        const Elements& es = f.scene.elems;
        const int g = MatIndex(es, "glass"), fr = MatIndex(es, "frame");
        ASSERT_GE(g, 0);
        ASSERT_GE(fr, 0);
        EXPECT_LT(es.materials[g]->m_color.Dist(V(200, 225, 255) / 255.0), 1e-15);
        EXPECT_LT(es.materials[fr]->m_color.Dist(V(200, 175, 130) / 255.0), 1e-15);
        EXPECT_EQ(es.materials.Count(), 2);
    }
    {
        // Named materials are the parts' own.
        Fixture f;
        SetInt(f.W(), WindowOpt::kMaterials, 1);
        f.W().At<BMaterial>(WindowOpt::kGlassMat)->Ini("Pane");
        f.Build();
        EXPECT_GE(MatIndex(f.scene.elems, "Pane"), 0);
        EXPECT_GE(MatIndex(f.scene.elems, "frame"), 0);
        EXPECT_LT(MatIndex(f.scene.elems, "glass"), 0);
    }
    {
        // Without "Materials" the parts take none and the names go.
        Fixture f;
        f.W().At<BMaterial>(WindowOpt::kGlassMat)->Ini("Pane");
        f.Build();
        EXPECT_EQ(f.scene.elems.materials.Count(), 0);
        EXPECT_EQ(f.W().At<BMaterial>(WindowOpt::kGlassMat)->Str().Length(), 0);
        for (int i = 0; i < f.P().surfs.Count(); ++i) {
            EXPECT_EQ(f.P().surfs[i]->mat, -1);
        }
    }
}

TEST(WindowObj, CurvesOnlyAndNoOpening) {
    struct Case {
        bool inner, out;
        int h, v;
        int closed, open;
    };
    // Inner frame: the boundary and the glass openings; none: every frame
    // line; an outer frame without the inner one: boundary, inner lines and
    // the frame.
    const Case cases[] = {{true, false, 1, 1, 2, 0}, {false, false, 2, 3, 0, 7}, {false, true, 2, 3, 2, 3}};
    for (const Case& c : cases) {
        Fixture f;
        SetInt(f.W(), WindowOpt::kGeomType, 0);
        SetInt(f.W(), WindowOpt::kInFrame, c.inner);
        SetInt(f.W(), WindowOpt::kOutFrame, c.out);
        SetInt(f.o.Shape(), WindowShapeOpt::kHCount, c.h);
        SetInt(f.o.Shape(), WindowShapeOpt::kVCount, c.v);
        WindowObj& w = f.Build();
        EXPECT_EQ(f.P().surfs.Count(), 0);
        EXPECT_EQ(f.P().pols.Count(), 0);
        const Curs& curs = w.Geom()->curs;
        int closed = 0, open = 0;
        for (int i = 0; i < curs.CurCount(); ++i)
            (curs.CurAt(i)->closed ? closed : open) += 1;
        EXPECT_EQ(closed, c.closed) << c.inner << c.out;
        EXPECT_EQ(open, c.open) << c.inner << c.out;
        EXPECT_EQ(w.DrillOutline().Count(), 0);
        RectTool tool;
        EXPECT_FALSE(w.AllocDrillPolys(f.probe, tool, 16, WindowFrame(f.tool)));
    }
}

// The drill solid's faces in the world.
std::vector<Face> DrillFaces(const WindowObj& w) {
    std::vector<Face> out;
    const Polys* p = w.DrillPolys();
    for (int i = 0; p && i < p->pols.Count(); ++i)
        if (p->pols[i])
            out.push_back(cvoltest::FaceOf(*p->pols[i]));
    return out;
}

TEST(WindowObj, DrillThroughTheProbedDepth) {
    struct Case {
        int mode;
        double user, zmin, zmax;
    };
    const Case cases[] = {{1, 0, -0.03, 0.33}, {2, 0.5, -0.05, 0.55}};
    for (const Case& c : cases) {
        Fixture f;
        SetInt(f.o.obj, WindowObjOpt::kDrillMode, c.mode);
        SetDbl(f.o.obj, WindowObjOpt::kDrillDepth, c.user);
        WindowObj& w = f.Build();
        RectTool tool;
        ASSERT_TRUE(w.AllocDrillPolys(f.probe, tool, 16, WindowFrame(f.tool)));
        const std::vector<Face> faces = DrillFaces(w);
        cvoltest::ExpectClosed(faces, "drill");
        Box3<double> b;
        for (const Face& q : faces)
            for (const V& v : q)
                b += v;
        EXPECT_NEAR(b.min.z, c.zmin, 1e-12);
        EXPECT_NEAR(b.max.z, c.zmax, 1e-12);
        EXPECT_NEAR(b.min.x, 1.4, 1e-12);
        EXPECT_NEAR(b.max.y, 1.95, 1e-12);
        EXPECT_NEAR(cvoltest::Volume(faces), 1.2 * 1.5 * (c.zmax - c.zmin), 1e-12);
    }
    // "Off": no depth, no drill.
    Fixture off;
    SetInt(off.o.obj, WindowObjOpt::kDrillMode, 0);
    WindowObj& w = off.Build();
    RectTool tool;
    EXPECT_FALSE(w.AllocDrillPolys(off.probe, tool, 16, WindowFrame(off.tool)));
    EXPECT_EQ(w.DrillPolys(), nullptr);
}

TEST(WindowObj, ValuesNotFiniteBuildNothing) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const char* what;
        int tag;  // of the window options, -1 for the offset
        double v;
        bool nothing;  // else the part is left out
    };
    const Case cases[] = {{"glass", WindowOpt::kGlassThick, nan, true},
                          {"inner depth", WindowOpt::kInFrameDepth, inf, true},
                          {"inner size", WindowOpt::kInFrameSize, nan, false},
                          {"outer size", WindowOpt::kOutFrameSize, nan, true},
                          {"sill", WindowOpt::kSillHeight, -inf, true},
                          {"offset", -1, nan, true}};
    for (const Case& c : cases) {
        Fixture f;
        SetInt(f.W(), WindowOpt::kOutFrame, 1);
        SetInt(f.W(), WindowOpt::kSill, 1);
        if (c.tag >= 0)
            SetDbl(f.W(), c.tag, c.v);
        WindowObj& w = f.Build(c.tag < 0 ? c.v : 0);
        EXPECT_TRUE(w.IsFiniteGeom()) << c.what;
        RectTool tool;
        if (c.nothing) {
            EXPECT_EQ(w.Geom() ? w.Geom()->polys.surfs.Count() : 0, 0) << c.what;
            EXPECT_EQ(w.DrillOutline().Count(), 0) << c.what;
            EXPECT_FALSE(w.AllocDrillPolys(f.probe, tool, 16, WindowFrame(f.tool))) << c.what;
        }
        EXPECT_EQ(w.WriteAll(), 0);
        for (const Face& q : f.scene.elems.written)
            for (const V& p : q)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
    }
    // A user depth that is not finite drills nothing.
    Fixture u;
    SetInt(u.o.obj, WindowObjOpt::kDrillMode, 2);
    SetDbl(u.o.obj, WindowObjOpt::kDrillDepth, nan);
    WindowObj& w = u.Build();
    RectTool tool;
    EXPECT_FALSE(w.AllocDrillPolys(u.probe, tool, 16, WindowFrame(u.tool)));
}

TEST(WindowObj, DrillMitredAtAWallEndWhenTheCornerIsOn) {
    ASSERT_TRUE(RegisterCellClasses());
    WallScene s;
    AddPrism(s.elems, {{0, 0}, {4, 0}, {4, 0.3}, {0.3, 0.3}}, 0, 2.6);
    AddPrism(s.elems, {{0, 0}, {0.3, 0.3}, {0.3, 3}, {0, 3}}, 0, 2.6);
    CVolumes& vols = s.Read();
    Options o;
    o.SetSize(1, 1.5);
    const CSys<double> cs = FrontFrame(V(0.5, 1.2, 0));
    const WallDepthEdge probe(vols, cs, o.obj, o.Size(), 1e-6);
    ASSERT_TRUE(probe.leftEnd);
    WindowObj w(s.elems);
    w.AllocWindow(o.Win(), o.Size(), 0, probe, kTol);
    RectTool tool;
    tool.SetSize(*o.obj.GetTagTM(WindowObjOpt::kSize));
    RectCorn& corn = *static_cast<RectCorn*>(tool.GetTagM(RectTool::kCorn)->GetM());
    SetIntDirt(corn, RectCorn::kEnabled, 1);
    SetIntDirt(corn, RectCorn::kLeftCorn, 1);
    ASSERT_TRUE(w.AllocDrillPolys(probe, tool, 16, WindowFrame(cs)));
    const std::vector<Face> faces = DrillFaces(w);
    cvoltest::ExpectClosed(faces, "mitred drill");
    // Its left side lies in the corner's bisecting plane x = z; the volume
    // is the square drill's less the wedge in front and plus the one behind.
    for (const Face& q : faces)
        for (const V& v : q)
            if (v.x < 0.5) {
                EXPECT_NEAR(v.x, v.z, 1e-12);
            }
    const double zf = -0.03, zb = 0.33, h = 1.5;
    EXPECT_NEAR(cvoltest::Volume(faces), h * (1.0 * (zb - zf) - (zb * zb - zf * zf) / 2), 1e-12);
}

}  // namespace WindowObjTest
