#pragma once
// Shared pieces of the sketch tool tests: a scene without geometry, a view
// and an event with a snapped point.

#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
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
};

}  // namespace sketchtest
