// The host scene's event and viewport filled from host tool events, and the
// viewport's drawing through the wire-draw access.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/PAxis.h"
#include "servers/table/CellClasses.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "host/mesh/LwElements.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/tests/HndTestUtil.h"

namespace LwEventTest {

namespace {

unsigned s_keys = 0;
int KeyDown(int key) {
    return key >= 0 && key < 32 && ((s_keys >> key) & 1u) != 0;
}
const HostKeyState kKeys = {KeyDown};

void* Global(const char* name, int) {
    return std::string(name) == HOST_SVC_KEY_STATE ? const_cast<HostKeyState*>(&kKeys) : nullptr;
}

void Set(double out[3], const Vec3<double>& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// A down in axis view a (0 to 2): pixel vectors across the view.
HostToolEvent AxisEvent(int a, const Vec3<double>& raw, const Vec3<double>& snapped) {
    HostToolEvent e{};
    Set(e.posRaw, raw);
    Set(e.posSnap, snapped);
    Vec3<double> h, v, ax;
    h[s_xpaxis[a]] = 0.01;
    v[s_ypaxis[a]] = -0.01;
    ax[a] = 1;
    Set(e.pixelH, h);
    Set(e.pixelV, v);
    Set(e.axis, ax);
    Set(e.view, ax);
    e.portAxis = a;
    return e;
}

// A perspective down at p whose depth axis points back at the eye.
HostToolEvent PerspEvent(const Vec3<double>& p, const Vec3<double>& eye, double pix = 0.01) {
    HostToolEvent e{};
    Set(e.posRaw, p);
    Set(e.posSnap, p);
    Set(e.pixelH, Vec3<double>(pix, 0, 0));
    Set(e.pixelV, Vec3<double>(0, -pix, 0));
    Set(e.axis, eye - p);
    Set(e.view, Vec3<double>(0, 0, -1));
    e.portAxis = -1;
    return e;
}

struct Scene : ::testing::Test {
    void SetUp() override {
        globalm = Global;
        s_keys = 0;
        g_opt_leg.MoveObj(new OptLeg);
        lw_scene.MoveObj(new LwScene);
        g_sys.ResetObj();
    }
    void TearDown() override {
        lw_scene.ResetObj();
        g_opt_leg.ResetObj();
        g_sys.ResetObj();
        globalm = nullptr;
    }
    LwEvent& Ev() { return *lw_scene->EventM(); }
    LwViewport& Vp() { return *lw_scene->ViewportM(); }
    double Factor() const { return g_opt_leg->GetDouble(OptLeg::kPerspective); }
};

void ExpectNear(const Vec3<double>& a, const Vec3<double>& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(Scene, OwnsEventViewportAndEmptyClipboard) {
    ASSERT_NE(lw_scene->EventM(), nullptr);
    ASSERT_NE(lw_scene->ViewportM(), nullptr);
    EXPECT_EQ(lw_scene->ClipboardM().Kind(), -1);
    EXPECT_TRUE(lw_scene->ClipboardM().IsEmpty());
    EXPECT_EQ(lw_scene->Snap(), nullptr);
    EXPECT_EQ(lw_scene->GetSelMode(), -1);
    EXPECT_FALSE(lw_scene->IsUndoActive());
    // Undo calls are accepted silently; nothing is made or deleted.
    lw_scene->UndoBegin("a", "b");
    lw_scene->UndoEnd("a", "b");
    lw_scene->UndoCancel();
    EXPECT_EQ(lw_scene->CreatePlatfObj(1, "x", CSys<double>(), nullptr, 0).Get(), nullptr);
    EXPECT_FALSE(lw_scene->DeleteNode(SSlave<BWrap>(), 0));
    EXPECT_DOUBLE_EQ(Vp().ScrPixSizeUnits(), 1.0 / 6300.0);
    // The snap link reads empty once its engine is gone.
    {
        LwElements elems;
        CSnap snap(elems, LegSnapOptions());
        lw_scene->SnapSL() = snap;
        EXPECT_EQ(lw_scene->Snap(), &snap);
    }
    EXPECT_EQ(lw_scene->Snap(), nullptr);
}

TEST_F(Scene, WrapIsValidOnlyOverALiveObject) {
    LwWrap startup(lw_scene.GetM());
    EXPECT_FALSE(startup.IsValidGeom());
    auto* obj = new GObj;
    LwWrap wrap(lw_scene.GetM(), *obj);
    EXPECT_TRUE(wrap.IsValidGeom());
    const CSys<double> cs = wrap.GetPlatfObjCSys();
    EXPECT_EQ(cs.I, Vec3<double>(1, 0, 0));
    EXPECT_EQ(cs.K, Vec3<double>(0, 0, 1));
    delete obj;
    EXPECT_FALSE(wrap.IsValidGeom());
}

// An axis-view down gives that axis as the camera direction, the view's
// axis and pixel size, and the position on the view plane.
TEST_F(Scene, AxisViewDown) {
    for (int a = 0; a < 3; ++a) {
        const Vec3<double> raw(1.5, -2, 3.25);
        const HostToolEvent e = AxisEvent(a, raw, raw);
        ASSERT_TRUE(Ev().Down(&e, Vp()));
        Vec3<double> unit;
        unit[a] = 1;
        EXPECT_EQ(Ev().phase, 0);
        EXPECT_EQ(Ev().EventRay().d, unit) << a;
        EXPECT_EQ(Ev().EventRay().o, raw);
        EXPECT_EQ(Ev().axis, a);
        EXPECT_EQ(Ev().VptDC(), &Vp());
        EXPECT_EQ(Vp().PAxis(), a);
        EXPECT_NEAR(Vp().ScrPixSizeUnits(), 0.01, 1e-15);
        // The plane position: raw projected into the view's frame.
        Vec2<double> expect;
        Vp().RCSysC().IntersectPerspEventCSysCsFast(expect, BRay3<double>(raw, unit));
        EXPECT_NEAR(Ev().EventVpt().x, expect.x, 1e-12);
        EXPECT_NEAR(Ev().EventVpt().y, expect.y, 1e-12);
        EXPECT_EQ(Ev().DownVpt(), Ev().EventVpt());
        EXPECT_EQ(Vp().ScrAxisX()[s_xpaxis[a]], 1);
        EXPECT_EQ(Vp().ScrAxisY()[s_ypaxis[a]], 1);
        // Other views give the threshold, not a projection point.
        Vec3<double> proj;
        EXPECT_FALSE(Vp().ProjPnt(proj));
    }
    EXPECT_FALSE(Ev().Down(nullptr, Vp()));
}

// Grid mode 1 (the host grid) hands the snapped position to the legacy
// tools, any other mode the raw one; drags follow the same rule.
TEST_F(Scene, GridModeChoosesTheDownPosition) {
    const Vec3<double> raw(0.12, 0, 0.37), snapped(0.1, 0, 0.4);
    struct Case {
        int mode;
        bool snappedWins;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        g_opt_leg->SetInt(OptLeg::kGridMode, c.mode);
        HostToolEvent e = AxisEvent(1, raw, snapped);
        Ev().Down(&e, Vp());
        EXPECT_EQ(Ev().CalcSnapOut_leg(), c.snappedWins ? snapped : raw) << c.mode;
        EXPECT_EQ(Ev().EventRay().o, raw);
        Set(e.posRaw, raw + Vec3<double>(1, 0, 0));
        Set(e.posSnap, snapped + Vec3<double>(1, 0, 0));
        Ev().Adjust(&e);
        EXPECT_EQ(Ev().phase, 2);
        EXPECT_EQ(Ev().CalcSnapOut_leg(), (c.snappedWins ? snapped : raw) + Vec3<double>(1, 0, 0));
    }
}

// A held Shift gives the modifier bit, the host's constrain flag the
// constraint bit; drags keep the down's keys.
TEST_F(Scene, KeysAtTheDown) {
    struct Case {
        unsigned held;
        int flags;
        uint32_t keys;
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {0, HOST_TOOLF_CONSTRAIN, 2}, {1, HOST_TOOLF_CONSTRAIN, 3},
        {0, 8, 0},
    };
    for (const Case& c : cases) {
        s_keys = c.held;
        HostToolEvent e = AxisEvent(2, Vec3<double>(), Vec3<double>());
        e.flags = c.flags;
        Ev().Down(&e, Vp());
        EXPECT_EQ(Ev().keys, c.keys) << c.held << " " << c.flags;
        EXPECT_EQ(Ev().IsAdjustCloneKey(), (c.keys & 1u) != 0);
        s_keys = 0;
        Ev().Adjust(&e);
        EXPECT_EQ(Ev().keys, c.keys);
    }
    // The system services were made by the down when missing.
    EXPECT_FALSE(g_sys.IsNull());
}

// The view kind comes from the viewport's projection: a perspective view
// looking exactly along a world axis stays a perspective one; an axis view
// takes its axis and the sign of its view vector along it (a view vector
// that names no axis leaves the port's axis, looking along +).
TEST_F(Scene, ViewKindFromTheProjection) {
    for (const Vec3<double>& view : {Vec3<double>(0, 0, -1), Vec3<double>(0, 0, 1), Vec3<double>(1, 0, 0),
                                     Vec3<double>(0, -1, 0), Vec3<double>(0.3, 0.4, -0.5)}) {
        HostToolEvent e = PerspEvent(Vec3<double>(1, 2, 0), Vec3<double>(1, 2, 10));
        Set(e.view, view);
        ASSERT_TRUE(Ev().Down(&e, Vp()));
        EXPECT_EQ(Ev().axis, e_PAxis_Persp) << view.x << " " << view.y << " " << view.z;
    }
    struct AxisCase {
        int port;
        Vec3<double> view;
        int kind;
    };
    const AxisCase cases[] = {
        {0, Vec3<double>(1, 0, 0), e_PAxis_Right}, {0, Vec3<double>(-1, 0, 0), e_PAxis_Left},
        {1, Vec3<double>(0, 1, 0), e_PAxis_Top},   {1, Vec3<double>(0, -1, 0), e_PAxis_Bottom},
        {2, Vec3<double>(0, 0, 1), e_PAxis_Front}, {2, Vec3<double>(0, 0, -1), e_PAxis_Back},
        {2, Vec3<double>(0, 0, 0), e_PAxis_Front}, {1, Vec3<double>(0.2, -0.9, 0.4), e_PAxis_Bottom},
    };
    for (const AxisCase& c : cases) {
        HostToolEvent e = AxisEvent(c.port, Vec3<double>(0.5, 1, 2), Vec3<double>(0.5, 1, 2));
        Set(e.view, c.view);
        ASSERT_TRUE(Ev().Down(&e, Vp()));
        EXPECT_EQ(Ev().axis, c.kind) << c.port << " " << c.view.x << " " << c.view.y << " " << c.view.z;
    }
}

// Two perspective downs of one view with different rays give the factor:
// the depth of their rays' meeting point in pixels. The camera then stands
// at the eye and the event ray comes from it.
TEST_F(Scene, PerspectiveFactorFromTwoDowns) {
    const Vec3<double> eye(0, 0, 10);
    const HostToolEvent a = PerspEvent(Vec3<double>(1, 0, 0), eye);
    const HostToolEvent b = PerspEvent(Vec3<double>(0, 2, 0), eye);
    const double before = Factor();
    Ev().Down(&a, Vp());
    EXPECT_EQ(Factor(), before);
    Ev().Down(&b, Vp());
    EXPECT_NEAR(Factor(), 1000, 1e-6);
    ExpectNear(Vp().CamRay().o, eye, 1e-9);
    ExpectNear(Ev().EventRay().d, (Vec3<double>(0, 2, 0) - eye).Normalized());
    // Looking exactly along -z, the view is still a perspective one.
    EXPECT_EQ(Ev().axis, e_PAxis_Persp);
    // Later downs keep the factor and place the camera with it.
    const HostToolEvent c = PerspEvent(Vec3<double>(-3, 1, 0), eye);
    const double t = Vp().RefreshDown(&c);
    ExpectNear(Vp().CamRay().o, eye, 1e-9);
    EXPECT_NEAR(t, (eye - Vec3<double>(-3, 1, 0)).Length(), 1e-9);
    Vec3<double> proj;
    ASSERT_TRUE(Vp().ProjPnt(proj));
    ExpectNear(proj, Vec3<double>(-3, 1, 0), 1e-9);
}

// Factors stay as they are when the downs cannot give one: equal rays,
// another view between them, or a zero pixel size (which would divide by
// zero).
TEST_F(Scene, PerspectiveFactorLeftAlone) {
    const Vec3<double> eye(0, 0, 10);
    struct Case {
        const char* what;
        HostToolEvent a, b;
    };
    HostToolEvent otherView = PerspEvent(Vec3<double>(0, 2, 0), eye);
    Set(otherView.view, Vec3<double>(0, 0.6, -0.8));
    const Case cases[] = {
        {"same ray", PerspEvent(Vec3<double>(1, 0, 0), eye), PerspEvent(Vec3<double>(1, 0, 0), eye)},
        {"other view", PerspEvent(Vec3<double>(1, 0, 0), eye), otherView},
        {"zero pixel", PerspEvent(Vec3<double>(1, 0, 0), eye, 0), PerspEvent(Vec3<double>(0, 2, 0), eye, 0)},
    };
    for (const Case& c : cases) {
        g_opt_leg->SetDouble(OptLeg::kPerspective, 123);
        lw_scene.MoveObj(new LwScene);
        Ev().Down(&c.a, Vp());
        Ev().Down(&c.b, Vp());
        EXPECT_EQ(Factor(), 123) << c.what;
        EXPECT_TRUE(std::isfinite(Vp().CamRay().o.x)) << c.what;
    }
}

// With the event position at the camera (a factor of 0) the direction is
// zero.
TEST_F(Scene, PerspectiveDownAtTheCamera) {
    g_opt_leg->SetDouble(OptLeg::kPerspective, 0);
    const HostToolEvent a = PerspEvent(Vec3<double>(1, 2, 3), Vec3<double>(1, 2, 13));
    Ev().Down(&a, Vp());
    EXPECT_EQ(Ev().EventRay().d, Vec3<double>());
    EXPECT_EQ(Vp().CamRay().o, Vec3<double>(1, 2, 3));
}

namespace {

// Every call of the wire drawing as text.
struct WireLog {
    std::vector<std::string> lines;
    HostWireDraw draw{};
    static std::string P(const double p[3]) {
        char b[96];
        std::snprintf(b, sizeof b, "%g %g %g", p[0], p[1], p[2]);
        return b;
    }
    static void MoveTo(void* d, const double p[3], int s) {
        static_cast<WireLog*>(d)->lines.push_back("move " + P(p) + " " + std::to_string(s));
    }
    static void LineTo(void* d, const double p[3], int c) {
        static_cast<WireLog*>(d)->lines.push_back("line " + P(p) + " " + std::to_string(c));
    }
    static void Circle(void* d, const double p[3], double r, int m) {
        char b[64];
        std::snprintf(b, sizeof b, " %g %d", r, m);
        static_cast<WireLog*>(d)->lines.push_back("circle " + P(p) + b);
    }
    static void Text(void* d, const double p[3], const char* t, int j) {
        static_cast<WireLog*>(d)->lines.push_back("text " + P(p) + " " + t + " " + std::to_string(j));
    }
    WireLog(double scale, int axis) {
        draw.data = this;
        draw.moveTo = MoveTo;
        draw.lineTo = LineTo;
        draw.circle = Circle;
        draw.text = Text;
        draw.pxScale = scale;
        draw.axis = axis;
    }
};

}  // namespace

TEST_F(Scene, DrawingThroughTheAccess) {
    WireLog log(0, -1);
    Vp().RefreshDraw(&log.draw, nullptr);
    EXPECT_DOUBLE_EQ(Vp().ScrPixSizeUnits(), 1.0 / 6300.0);
    EXPECT_EQ(Vp().PAxis(), e_PAxis_Persp);
    const Vec3<double> p(1, 2, 3), q(4, 5, 6);
    Vp().DRAW_LINE(p, q, e_Col(2));
    Vp().DRAW_LINE_BOLD(p, q, e_Col(8));
    Vp().DRAW_LINE(p, q, e_Col(3));
    const std::vector<std::string> lines = {"move 1 2 3 1", "line 4 5 6 0", "move 1 2 3 1",
                                            "line 4 5 6 0", "move 1 2 3 0", "line 4 5 6 0"};
    EXPECT_EQ(log.lines, lines);
    // Point markers by brush size: 1 and sizes past 4 draw nothing.
    struct Case {
        int brush;
        const char* radius;
    };
    const Case cases[] = {{0, "0.05"}, {1, nullptr}, {2, "0.1"},   {3, "0.2"},
                          {4, "0.4"},  {5, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        log.lines.clear();
        Vp().DRAW_PNT(p, e_BrushSize(c.brush), e_Col(0));
        if (!c.radius) {
            EXPECT_TRUE(log.lines.empty()) << c.brush;
            continue;
        }
        ASSERT_EQ(log.lines.size(), 2u) << c.brush;
        EXPECT_EQ(log.lines[1], std::string("circle 1 2 3 ") + c.radius + " 101");
    }
    // The pixel primitives draw nothing in this host.
    log.lines.clear();
    Vp().DRAW_LINE_PIX(Vec2<double>(), Vec2<double>(1, 1), e_Col(0));
    Vp().DRAW_PNT_PIX(Vec2<double>(), e_BrushSize(2), e_Col(0));
    Vp().DRAW_TEXT_PIX(Vec2<double>(), e_Cage9(0), "x", 0, e_Col(0));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Vp().BoxPix(), nullptr);
    EXPECT_FALSE(Vp().TestPnt(Vec2<double>()));
}

namespace {

// Pixel drawing of a window, as text.
struct PixLog : WireLog {
    explicit PixLog(const HostViewWindow* w) : WireLog(0.5, -1) {
        draw.window = w;
        draw.linePix = Line;
        draw.pntPix = Pnt;
        draw.textPix = Text;
    }
    static void Line(void* d, const double a[2], const double b[2], int col, int dash, int gap) {
        char t[128];
        std::snprintf(t, sizeof t, "linePix %g %g %g %g %d %d %d", a[0], a[1], b[0], b[1], col, dash, gap);
        static_cast<PixLog*>(d)->lines.push_back(t);
    }
    static void Pnt(void* d, const double p[2], int brush, int col) {
        char t[96];
        std::snprintf(t, sizeof t, "pntPix %g %g %d %d", p[0], p[1], brush, col);
        static_cast<PixLog*>(d)->lines.push_back(t);
    }
    static void Text(void* d, const double p[2], const char* s, int anchor, int col) {
        char t[160];
        std::snprintf(t, sizeof t, "textPix %g %g %s %d %d", p[0], p[1], s, anchor, col);
        static_cast<PixLog*>(d)->lines.push_back(t);
    }
};

// A 200 x 100 window of a front view (-X right, Y up) centred on (1, 2, 3),
// half a unit a pixel.
HostViewWindow FrontWindow() {
    HostViewWindow w{};
    w.box[2] = 200;
    w.box[3] = 100;
    Set(w.center, Vec3<double>(1, 2, 3));
    Set(w.right, Vec3<double>(-0.5, 0, 0));
    Set(w.down, Vec3<double>(0, -0.5, 0));
    w.axis = e_PAxis_Front;
    return w;
}

}  // namespace

// Where the host knows the window, the viewport takes the whole view from
// it (axis, pixel size, reference system centred on the window, the boxes)
// and draws pixels through the access; world points land on the pixels the
// host shows them at.
TEST_F(Scene, WindowGivesTheViewAndPixelDrawing) {
    const HostViewWindow w = FrontWindow();
    PixLog log(&w);
    Vp().RefreshDraw(&log.draw, nullptr);
    EXPECT_EQ(Vp().PAxis(), e_PAxis_Front);
    EXPECT_EQ(Vp().ScrPixSizeUnits(), 0.5);
    ExpectNear(Vp().RCSysC().I, Vec3<double>(-1, 0, 0));
    ExpectNear(Vp().RCSysC().J, Vec3<double>(0, 1, 0));
    ExpectNear(Vp().RCSysC().O, Vec3<double>(1, 2, 3));
    ASSERT_NE(Vp().BoxPix(), nullptr);
    ASSERT_NE(Vp().BoxVpt(), nullptr);
    EXPECT_EQ(Vp().BoxVpt()->max.x, 50);
    EXPECT_EQ(Vp().BoxVpt()->min.y, -25);
    EXPECT_TRUE(Vp().IsBoxPix());
    EXPECT_TRUE(Vp().TestPnt(Vec2<double>(200, 100)));
    EXPECT_FALSE(Vp().TestPnt(Vec2<double>(200.5, 50)));
    // The centre is the window's middle; 10 units left of it in the front
    // view (+X) is 20 pixels left; 5 up is 10 pixels up.
    const Vec2<double> c = Vp().CalcPntWorldToPix(Vec3<double>(1, 2, -40));
    EXPECT_NEAR(c.x, 100, 1e-12);
    EXPECT_NEAR(c.y, 50, 1e-12);
    const Vec2<double> q = Vp().CalcPntWorldToPix(Vec3<double>(11, 7, 3));
    EXPECT_NEAR(q.x, 80, 1e-12);
    EXPECT_NEAR(q.y, 40, 1e-12);
    Vp().DRAW_LINE_PIX(Vec2<double>(1, 2), Vec2<double>(3, 4), e_Col(5));
    Vp().DRAW_LINE_DASH_PIX(Vec2<double>(1, 2), Vec2<double>(3, 4), 8, 4, e_Col(1));
    Vp().DRAW_LINE_DOT_PIX(Vec2<double>(1, 2), Vec2<double>(3, 4), 0, e_BrushSize(2), e_Col(1));
    Vp().DRAW_PNT_PIX(Vec2<double>(5, 6), e_BrushSize(3), e_Col(9));
    Vp().DRAW_TEXT_PIX(Vec2<double>(7, 8), e_Cage9(4), "hi", 0, e_Col(4));
    const std::vector<std::string> want = {"linePix 1 2 3 4 5 0 0", "linePix 1 2 3 4 1 8 4",
                                           "linePix 1 2 3 4 1 1 1", "pntPix 5 6 3 9", "textPix 7 8 hi 4 4"};
    EXPECT_EQ(log.lines, want);
    // A refresh without a window forgets it.
    WireLog plain(0.25, 1);
    Vp().RefreshDraw(&plain.draw, nullptr);
    EXPECT_EQ(Vp().BoxPix(), nullptr);
    EXPECT_EQ(Vp().PAxis(), 1);
    Vp().DRAW_PNT_PIX(Vec2<double>(5, 6), e_BrushSize(3), e_Col(9));
    EXPECT_TRUE(plain.lines.empty());
}

// A down in a window: the event gets the cursor's pixel and the viewport
// point of the view the window describes; in perspective the eye is the
// window's, so the camera needs no second down.
TEST_F(Scene, WindowedDowns) {
    HostViewWindow w = FrontWindow();
    HostToolEvent e = AxisEvent(2, Vec3<double>(11, 7, 3), Vec3<double>(11, 7, 3));
    Set(e.pixelH, Vec3<double>(-0.5, 0, 0));
    Set(e.pixelV, Vec3<double>(0, -0.5, 0));
    e.window = &w;
    e.pixel[0] = 80;
    e.pixel[1] = 40;
    ASSERT_TRUE(Ev().Down(&e, Vp()));
    EXPECT_EQ(Ev().EventPix(), Vec2<double>(80, 40));
    EXPECT_EQ(Ev().axis, e_PAxis_Front);
    EXPECT_NEAR(Ev().EventVpt().x, -10, 1e-12);
    EXPECT_NEAR(Ev().EventVpt().y, 5, 1e-12);
    e.pixel[0] = 60;
    Set(e.posRaw, Vec3<double>(21, 7, 3));
    ASSERT_TRUE(Ev().Adjust(&e));
    EXPECT_EQ(Ev().EventPix(), Vec2<double>(60, 40));
    EXPECT_NEAR(Ev().EventVpt().x, -20, 1e-12);

    HostViewWindow p{};
    p.box[2] = 100;
    p.box[3] = 100;
    Set(p.eye, Vec3<double>(0, 0, 10));
    Set(p.right, Vec3<double>(0.1, 0, 0));
    Set(p.down, Vec3<double>(0, -0.1, 0));
    p.axis = e_PAxis_Persp;
    HostToolEvent d = PerspEvent(Vec3<double>(1, 1, -10), Vec3<double>(0, 0, 10), 0.1);
    d.window = &p;
    d.pixel[0] = 55;
    d.pixel[1] = 45;
    const double before = Factor();
    EXPECT_NEAR(Vp().RefreshDown(&d), 20, 1e-12);
    ExpectNear(Vp().CamRay().o, Vec3<double>(0, 0, 10));
    ExpectNear(Vp().CamRay().d, Vec3<double>(0, 0, -1));
    ASSERT_TRUE(Ev().Down(&d, Vp()));
    EXPECT_EQ(Ev().axis, e_PAxis_Persp);  // the window is a perspective one, looking along -Z
    EXPECT_NEAR(Ev().EventVpt().x, 0.5, 1e-12);
    EXPECT_NEAR(Ev().EventVpt().y, 0.5, 1e-12);
    EXPECT_EQ(Factor(), before);
    // Without a window, no pixel.
    HostToolEvent plain = AxisEvent(1, Vec3<double>(1, 2, 3), Vec3<double>(1, 2, 3));
    ASSERT_TRUE(Ev().Down(&plain, Vp()));
    EXPECT_EQ(Ev().EventPix(), Vec2<double>());
    EXPECT_EQ(Vp().BoxPix(), nullptr);
}

// Weights are labelled with the digits they are dragged in, kept to 0..15.
TEST_F(Scene, WeightDigitsFollowTheDragPrecision) {
    EXPECT_EQ(Vp().WghtDigits(), 2);
    RegisterCellClasses();
    g_opt.MoveObj(new Opt);
    IntCell* prec = g_opt->At<SnapOpt>(Opt::kSnap)->At<IntCell>(SnapOpt::kDeltaWeightPrec);
    for (auto [v, want] : {std::pair<int, int>{4, 4}, {40, 15}, {-3, 0}}) {
        prec->m_val = v;
        EXPECT_EQ(Vp().WghtDigits(), want) << v;
    }
    g_opt.ResetObj();
}

// Text up and right moves along the view's world axes in axis views.
TEST_F(Scene, TextBesideAPoint) {
    for (int a = 0; a < 3; ++a) {
        WireLog log(0.5, a);
        Vp().RefreshDraw(&log.draw, nullptr);
        Vp().DRAW_TEXT_UP(Vec3<double>(), 4, "up", e_Col(0));
        Vp().DRAW_TEXT_RIGHT(Vec3<double>(), 2, "right", e_Col(0));
        double up[3] = {0, 0, 0}, right[3] = {0, 0, 0};
        up[s_ypaxis[a]] = 2;
        right[s_xpaxis[a]] = 1;
        ASSERT_EQ(log.lines.size(), 4u);
        EXPECT_EQ(log.lines[1], "text " + WireLog::P(up) + " up 1") << a;
        EXPECT_EQ(log.lines[3], "text " + WireLog::P(right) + " right 1") << a;
    }
}

// The tool framework's grip test on the host's event.
TEST_F(Scene, HandlesUnderTheCursor) {
    fwtest::ListTool tool;
    const HostToolEvent e = AxisEvent(2, Vec3<double>(1, 1, 0), Vec3<double>(1, 1, 0));
    Ev().Down(&e, Vp());
    const double g = Vp().GripSize();
    // Depth does not count in an axis view.
    tool.Add(new HndLeg(Vec3<double>(5, 5, 0), 0));
    EXPECT_EQ(HndLeg::CalcSnapToHnd(tool, Ev(), 2).Get(), nullptr);
    const HndLeg& hit = tool.Add(new HndLeg(Vec3<double>(1 + 0.9 * g, 1 - 0.9 * g, 40), 0));
    tool.Add(new HndLeg(Vec3<double>(1, 1, 0), 0));
    EXPECT_EQ(HndLeg::CalcSnapToHnd(tool, Ev(), 2).Get(), &hit);
}

TEST_F(Scene, CornerLabels) {
    WireLog log(0.1, 2);
    EXPECT_FALSE(
        drawDistanceToCorner(&log.draw, Vec3<double>(1, 0, 0), Vec3<double>(), Vec3<double>(0, 1, 0), 0));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(
        drawDistanceToCorner(&log.draw, Vec3<double>(1, 0, 0), Vec3<double>(), Vec3<double>(0, 1, 0), 2));
    ASSERT_EQ(log.lines.size(), 2u);
    // 20 pixels away from the corner, opposite its sides.
    const double d = -2 / std::sqrt(2.0);
    double at[3] = {d, d, 0};
    for (double& v : at)
        v = static_cast<float>(v);
    EXPECT_EQ(log.lines[0], "move " + WireLog::P(at) + " 0");
    // A straight corner has no side to move away from.
    log.lines.clear();
    drawTextToCorner(&log.draw, Vec3<double>(1, 0, 0), Vec3<double>(), Vec3<double>(-1, 0, 0), "x");
    EXPECT_EQ(log.lines[1], "text 0 0 0 x 1");
}

}  // namespace LwEventTest
