// Refresh and drawing of the sketch tool base: the tool system, the button
// box from the UCS handles, the origin and depth handles with the depth
// buttons, and the work UCS drawn under the tool.

#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/sketch/cs/CsTool.h"

void CsTool::Refresh() {
    if (IsDirty() && IsPhased() && TagCount() >= kTagCount) {
        if (GetTag(kToolRayCs)->IsDirty())
            RefreshToolCsys();
        const BUcs* ucs = WorkUcsC();
        if (ucs && ucs->PAxis() != -1) {
            Box2<double>& box = ToolButsM().area;
            if (!CalcUcsHndsBoxCS(box))
                box.set = false;
        }
        if (m_origin.IsNull())
            m_origin.MoveObj(new OriginHnd(*this));
        if (GetTag(kDepthType)->Int() != -1)
            RefreshDepth();
        if (UcsBut* def = m_butDef.Get())
            def->shown = ShapeMP() != nullptr ? 1 : 0;
    }
    BTool::Refresh();
}

void CsTool::RefreshDepth() {
    const Cell* butt = GetTag(kDepthButt)->Get();
    if (butt && butt->CellSKey() == BoolCell::kCellKey && static_cast<const BoolCell*>(butt)->IsOn() &&
        !m_but2D.Get()) {
        m_but2D = AddBToolButton(0, 2, 0, 3, 0, "2D", *GetTagM(kDepthType));
        m_but3D = AddBToolButton(1, 2, 0, 3, 1, "3D", *GetTagM(kDepthType));
    }
    AllocDepthHnd();
    Tag* type = GetTagTM(kDepthType);
    if (type->IsDirty()) {
        type->Refresh();
        if (DepthHnd* d = m_depth.GetM())
            d->enabled = type->Int() == 1;
    }
    if (DepthHnd* d = m_depth.GetM())
        d->RefreshPos();
}

void CsTool::AllocDepthHnd() {
    if (m_depth.IsNull() && (m_hasCs || RefreshToolCsys()))
        m_depth.MoveObj(new DepthHnd(m_cs.O, *this));
}

void CsTool::RefreshOrigin(bool active) {
    if (OriginHnd* o = m_origin.GetM(); o && o->enabled != active)
        o->enabled = active;
}

void CsTool::SetDepthHndActive() {
    const DepthHnd* d = m_depth.Get();
    if (d && CurHnd() != d)
        SetCurHnd(d);
}

void CsTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    BTool::Draw(vpt, flags);
    const BUcs* ucs = WorkUcsC();
    if (SnapOptOfTree().IsUcs() && IsPhased() && ucs && ucs->PAxis() != -1) {
        // The tool draws without the scene; the UCS symbol needs no cursor.
        BEvent none;
        ucs->Draw(vpt, none);
    }
}
