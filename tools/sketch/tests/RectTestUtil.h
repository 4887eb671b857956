#pragma once
// The rectangle sketcher's tests: a plane fixture with an outside size set
// bound to the tool, drags of the current or a chosen handle, panel writes
// of the size, and the check that every handle stands where the centre, the
// size and the signs put it.

#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace sketchtest {

struct RectFixture : PlaneFixture {
    HCell owner;
    RectToolSize* size = RectToolSize::Create();
    Tag* sizeTag = owner.AddTag("RectSize", size);

    void Bind(RectTool& t) { t.SetSize(*sizeTag); }
    void Drag(RectTool& t, const V3& p) {
        EXPECT_EQ(t.MouseMove(Ev(p), scene), 8);
        t.Refresh();
    }
    // Makes slot current and drags it to p.
    void DragHnd(RectTool& t, int slot, const V3& p) {
        ASSERT_NE(t.HndAt(slot), nullptr);
        t.SetCurHnd(t.HndAt(slot));
        Drag(t, p);
    }
    // A panel's write: the value, then every tool bound to the set told.
    void SetSize(int tag, double v) {
        SetDblDirtSynap(*size, tag, v);
        sizeTag->Dirty();
        if (Synapser* s = sizeTag->SynM())
            s->DirtyTargets();
    }
    static void SetMode(RectTool& t, int m) { *t.GetTagM(RectTool::kMode)->IntDirt() = m; }
    // A Corn-mode rectangle from the plane point (x0, y0) to (x1, y1).
    void Draw(RectTool& t, double x0, double y0, double x1, double y1) {
        Bind(t);
        Click(t, At(x0, y0));
        Drag(t, At(x1, y1));
    }
    // Every handle stands where the centre, the size and the signs put it.
    void ExpectPlaced(RectTool& t) {
        const CSys<double> cs = Frame(t);
        const V3 p = Pos(t, RectTool::kPivot);
        const V3 hx = cs.I.Normalized() * (t.SizeOrientX() / 2),
                 hy = cs.J.Normalized() * (t.SizeOrientY() / 2);
        fwtest::ExpectV3(Pos(t, RectTool::kC0), p - hx - hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kC1), p + hx - hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kC2), p + hx + hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kC3), p - hx + hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kE0), p - hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kE1), p + hx, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kE2), p + hy, Tol());
        fwtest::ExpectV3(Pos(t, RectTool::kE3), p - hx, Tol());
        fwtest::ExpectV3(cs.O, p, Tol());
    }
    // Turns step snapping on for the tool: steps of dist along X ("OrientHV"
    // 0) or Y (1). The set lives in the fixture.
    void StepSnap(RectTool& t, double dist, int orient) {
        if (!steps.TagCount()) {
            steps.AddTag("Step", new IntCell(1));
            steps.AddTag("StepDist", new DblCell(0));
        }
        static_cast<DblCell*>(steps.GetTagM(1)->GetDirt())->m_val = dist;
        t.SetStepSnap(*steps.GetTagTM(0), *steps.GetTagTM(1), Vec2<int>(0, 0));
        *t.GetTagM(CsTool::kOrientHV)->IntDirt() = orient;
    }
    HCell steps;
};

}  // namespace sketchtest
