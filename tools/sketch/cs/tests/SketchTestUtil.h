#pragma once
// Shared pieces of the sketch tool tests: a scene without geometry, a view
// and an event with a snapped point.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/cs/CsTool.h"
#include "view/BScene.h"
#include "view/Ucs.h"

namespace sketchtest {

// A scene whose UCS is its own and whose grid is the world.
class PlainScene : public BScene {
public:
    BUcs ucs;
    BUcs* SceneUcsM() override { return &ucs; }
};

// A tree of options, a legacy record, a view and an event in it.
struct SketchView {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    RecordVpt vpt;
    BEvent ev;
    PlainScene scene;
    Vec3<double> depth{0, 0, -1};

    // Axis view a (0..5) or the perspective (6) over the world system.
    void View(int axis) {
        CSys<double> cs;
        if (axis < 6)
            cs.AllocRCSysInLeft(e_PAxis(axis));
        else
            cs = fwtest::kWorld;
        depth = cs.K * -1.0;
        vpt.SetView(axis, 0.01, cs);
        ev.ChangeViewport(vpt);
        ev.axis = axis;
    }
    // The event at a snapped point, its ray along the view's depth through it.
    BEvent& At(const Vec3<double>& p, uint32_t keys = 0) {
        ev.snapOutLeg = p;
        ev.eventRay = BRay3<double>(p - depth * 100.0, depth);
        ev.keys = keys;
        return ev;
    }
    // The middle of a tool button's frame in this view.
    Vec3<double> ButtonMiddle(const UcsBut& b) {
        DynamicArray<Vec3<double>> f;
        EXPECT_TRUE(b.GenerateFrame(f, vpt));
        return f.Count() < 4 ? Vec3<double>() : (f[0] + f[2]) * 0.5;
    }
};

// A scene with a test snap engine: the cursor onto the plane when one is
// given (along its normal), then every coordinate rounded to a multiple of
// step (none for 0). It counts its calls and the ones with a plane.
class SnapScene : public PlainScene {
public:
    double step = 0;
    int calls = 0;
    int onPlane = 0;
    bool SnapEvent(Event<double>& event, const CSys<double>* plane) override {
        BEvent& ev = static_cast<BEvent&>(event);
        ++calls;
        Vec3<double> p = ev.snapOutLeg;
        if (plane) {
            ++onPlane;
            const Vec3<double> k = plane->K.Normalized();
            p = p - k * (p - plane->O).Dot(k);
        }
        if (step > 0)
            for (int i = 0; i < 3; ++i)
                p[i] = std::round(p[i] / step) * step;
        ev.snapOutLeg = p;
        return true;
    }
};

// Every link IterHnd hands out from the first, empty ones included.
inline std::vector<const HndLeg*> HandedHnds(const Tool<double>& t) {
    SSlave<HndLeg> link;
    Vec3<int> id;
    std::vector<const HndLeg*> out;
    while (t.IterHnd(link, id, 0))
        out.push_back(link.Get());
    return out;
}

// The handles among them.
inline int CountHnds(const Tool<double>& t) {
    int n = 0;
    for (const HndLeg* h : HandedHnds(t))
        n += h != nullptr;
    return n;
}

// An outline drawn in col: something drawn, lines exactly when solid, and
// every end of every primitive on the plane of cs (within tol), handed as an
// offset from cs.O to check. False when nothing was drawn.
template <class F>
bool ExpectOutline(const RecordVpt& vpt, int col, bool dotted, const CSys<double>& cs, double tol, F check) {
    EXPECT_FALSE(vpt.prims.empty());
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line) == 0, dotted);
    for (const VptPrim& p : vpt.prims) {
        EXPECT_EQ(p.col, col);
        for (int e = 0; e < (p.kind == e_VptPrim::Line ? 2 : 1); ++e) {
            const Vec3<double> d = (e == 0 ? p.a : p.b) - cs.O;
            EXPECT_NEAR(d.Dot(cs.K), 0, tol);
            check(d);
        }
    }
    return !vpt.prims.empty();
}

// The ground plane X-Z, K up along y (the default frame).
inline CSys<double> GroundFrame() {
    return CSys<double>::Ground();
}

// A frame of orthonormal axes with J = I x K (the host's handedness) at o.
inline CSys<double> ObliqueFrame(std::mt19937& rng, const Vec3<double>& o) {
    std::normal_distribution<double> n(0, 1);
    // Drawn last to first: the frames g++ made when these were one call's arguments.
    const double iz = n(rng), iy = n(rng), ix = n(rng), kz = n(rng), ky = n(rng), kx = n(rng);
    Vec3<double> i(ix, iy, iz), k(kx, ky, kz);
    i = i.Normalized();
    k = (k - i * k.Dot(i)).Normalized();
    return CSys<double>(i, i.Cross(k), k, o);
}

// A sketch tool over the base: the first click makes a pivot at the tool
// origin, a UCS handle 2 along I and a plain handle 1 along J (which the
// pivot cannot carry); every click counts a phase.
class HndSketchTool : public CsTool {
public:
    using CsTool::kDepth;
    using CsTool::kDepthButt;
    using CsTool::kDepthType;
    using CsTool::kToolRayCs;
    using CsTool::ToolRay;
    using CsTool::ToolRayDirt;

    SObject<CsHnd> piv;
    SObject<CsHnd> far;
    SObject<HndLeg> plain;

    ~HndSketchTool() override {
        plain.ResetObj();
        far.ResetObj();
        piv.ResetObj();
    }
    bool IsPivotHnd() const override { return piv.Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return piv.Get(); }
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int first) const override {
        return IterHndOf(link, id, first, {piv.Get(), far.Get(), plain.Get(), m_origin.Get(), m_depth.Get()});
    }
    void FirstMouseClick(BEvent& event, BScene& scene) override {
        CsTool::FirstMouseClick(event, scene);
        CSys<double> cs;
        if (!CalcToolRCSys(cs))
            return;
        piv.MoveObj(new CsHnd(cs.O, 2, this, kCsHnd_Cross | kCsHnd_Pivot));
        far.MoveObj(new CsHnd(cs.O + cs.I * 2.0, 3, this, kCsHnd_Cross));
        plain.MoveObj(new HndLeg(cs.O + cs.J, 4));
        *GetTagM(kPhase)->IntDirt() = 1;
    }
    void NextMouseClick(BEvent& event, BScene& scene) override {
        CsTool::NextMouseClick(event, scene);
        ++*GetTagM(kPhase)->IntDirt();
    }
    void Reset() override {
        plain.ResetObj();
        far.ResetObj();
        piv.ResetObj();
        CsTool::Reset();
    }
    int Phase() const { return GetTag(kPhase)->Int(); }
    void SetInt(int tag, int v) { *GetTagM(tag)->IntDirt() = v; }
    Vec3<double> Frame(Vec3<double> CSys<double>::*axis) {
        CSys<double> cs;
        CalcToolRCSys(cs);
        return cs.*axis;
    }
};

// A view over a scene with the test snap engine.
struct SnapFixture : ::testing::Test {
    SketchView view;
    SnapScene scene;

    // A fixed work UCS (mode 2) taken from the scene's.
    void FixedUcs(const CSys<double>& cs) {
        view.tree.SetSnapInt(SnapOpt::kMode, 2);
        scene.ucs.RCSysM() = cs;
        scene.ucs.SetPAxis(6);
    }
    Vec3<double> ButtonMiddle(const UcsBut& b) { return view.ButtonMiddle(b); }
};

// A sketch tool driven through its mouse protocol on a fixed work plane: the
// ground, or an oblique plane at a tiny, unit or huge scale by round.
struct PlaneFixture : SnapFixture {
    using V3 = Vec3<double>;

    CSys<double> u;
    double scale = 1;

    void FixedUcs(const CSys<double>& cs) {
        SnapFixture::FixedUcs(cs);
        u = cs;
    }
    void Ground() {
        FixedUcs(GroundFrame());
        view.View(6);
    }
    // An oblique work plane for round r, at scales tiny, 1 and huge in turn.
    void Oblique(std::mt19937& rng, int r, double tiny = 1e-6) {
        view.View(6);
        scale = r % 3 == 0 ? tiny : (r % 3 == 1 ? 1.0 : 1e6);
        // Tiny shapes are looked at closely, so that handles keep apart on
        // the screen.
        if (scale < 1) {
            const BRay3<double> cam(V3(0, 0, 1000 * scale), V3(0, 0, -1));
            view.vpt.SetView(6, 0.01 * scale, fwtest::kWorld, &cam);
            view.ev.ChangeViewport(view.vpt);
        }
        FixedUcs(ObliqueFrame(rng, V3(2, -1, 3) * scale));
    }
    // The plane point (x, y), lifted h along the normal.
    V3 At(double x, double y, double h = 0) const { return u.O + (u.I * x + u.J * y + u.K * h) * scale; }
    BEvent& Ev(const V3& p) { return view.At(p); }
    int Click(CsTool& t, const V3& p) {
        const int r = t.MouseDown(Ev(p), scene);
        t.Refresh();
        return r;
    }
    static int Phase(const CsTool& t) { return t.GetTag(CsTool::kPhase)->Int(); }
    template <class Tool>
    static V3 Pos(const Tool& t, int slot) {
        return t.HndAt(slot) ? t.HndAt(slot)->Pos() : V3(NAN, 0, 0);
    }
    static CSys<double> Frame(CsTool& t) {
        CSys<double> cs;
        EXPECT_TRUE(t.CalcToolRCSys(cs));
        return cs;
    }
    double Tol() const { return 1e-9 * scale; }
};

}  // namespace sketchtest
