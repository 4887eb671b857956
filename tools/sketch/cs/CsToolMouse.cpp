// The mouse protocol of the sketch tool base: tool buttons take a press
// first, the first click puts the tool system on the automatic UCS at the
// snapped point, later clicks pick a handle; drags move one handle or, with
// "Fix" or a pivot, the whole set.

#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/sketch/cs/CsTool.h"
#include "view/BScene.h"

void CsTool::SnapEvent(BEvent& event, BScene& scene, bool onPlane) {
    // With the global UCS off the plane is the view's, through the world
    // origin: an axis view keeps the host's depth instead.
    const BUcs* ucs = onPlane && SnapOptOfTree().IsUcs() ? WorkUcsC() : nullptr;
    scene.SnapEvent(event, ucs && ucs->PAxis() != -1 ? &ucs->RCSysC() : nullptr);
}

int CsTool::MouseDown(BEvent& event, BScene& scene) {
    ReleaseCurHnd();
    BButGroup& buts = ToolButsM();
    if (buts.buts.Count() > 0) {
        buts.pressed = -1;
        if (buts.MouseDownButton(event)) {
            Dirty();
            Refresh();
            return 0;
        }
    }
    if (IsPhased()) {
        NextMouseClick(event, scene);
        return 7;
    }
    FirstMouseClick(event, scene);
    return 6;
}

void CsTool::FirstMouseClick(BEvent& event, BScene& scene) {
    DirtyRecur();
    BUcs* ucs = WorkUcsM();
    if (!ucs)
        return;
    ucs->SetPAxis(-1);
    ucs->AllocAutoLw_leg(event, scene, SnapOptOfTree().Int(SnapOpt::kAutoCorner));
    SnapEvent(event, scene, true);
    if (GetTag(kFix)->Int() == 0)
        if (BRay3<double>* r = ToolRayDirt())
            r->d = Vec3<double>(1, 0, 0);
    ToolCSysOriginModif(event.CalcSnapOut_leg());
    CloneKeySwitch(event);
}

void CsTool::CloneKeySwitch(const BEvent& event) {
    CsCloned* c = CloneM();
    if (!c || !event.IsAdjustCloneKey() || c->GetTag(CsCloned::kEnabled)->Int() == 0)
        return;
    if (int* v = c->GetTagM(CsCloned::kCloned)->IntDirt())
        *v = 1;
}

void CsTool::NextMouseClick(BEvent& event, BScene& scene) {
    if (const BUcs* ucs = WorkUcsC()) {
        SSlave<HndLeg> hit = HndLeg::CalcSnapHnd(*this, event, *ucs);
        if (HndLeg* h = hit.Get()) {
            SetCurHnd(h);
            h->DownHnd();
        }
    }
    SnapEvent(event, scene, false);
    CloneKeySwitch(event);
}

int CsTool::MouseHover(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseHover(event, scene))
        return r;
    if (const BUcs* ucs = WorkUcsC())
        SetCurHnd(HndLeg::CalcSnapHnd(*this, event, *ucs).Get());
    return 0;
}

int CsTool::MouseMove(BEvent& event, BScene& scene) {
    const int r = BTool::MouseMove(event, scene);
    HndLeg* h = CurHndM();
    if (r != 0 || !h)
        return r;
    if (h->val.IsValAdjust(event.IsAdjustCloneKey() ? 1 : 0)) {
        h->AdjustValue(event);
        return r;
    }
    SnapEvent(event, scene, false);
    if (GetTag(kFix)->Int() == 0 && !h->IsPivot()) {
        h->MoveHnd_leg(event);
        return r;
    }
    // The whole set moves by one vector; the pivot carries the system's
    // origin with it.
    const Vec3<double> d = event.CalcSnapOut_leg() - h->Pos();
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (IterHnd(link, id, 0))
        if (HndLeg* o = link.Get(); o && o->CanBeMoveByPivot()) {
            o->pos = o->pos + d;
            if (o->IsPivot())
                ToolCSysOriginModif(o->Pos());
        }
    return r;
}

int CsTool::MouseUp(BEvent& event, BScene& scene) {
    return BTool::MouseUp(event, scene);
}
