#include "tools/framework/EditTool.h"

#include "data_structures/cell/Tag.h"

namespace {

const char* const kExTagNames[] = {"AngleThresh", "EditAllSketch", "ShowZone", "ShowHnd", "ShowHndVal"};

}  // namespace

EditTool::EditTool() {
    EditTool::AllocTags();
}

EditTool::EditTool(Nurbs<double>& model) : EditTool() {
    m_model = model;
    m_zoneGroups = 1;
}

EditTool::~EditTool() {
    m_event.ReleaseFromRef();
    m_obj.ReleaseFromRef();
    m_model.ReleaseFromRef();
}

void EditTool::AllocTags() {
    if (TagCount() == 0)
        BTool::AllocTags();
    if (TagCount() > 5)
        return;
    for (const char* name : kExTagNames)
        AddExTag(name);
}

void EditTool::ConnectExTagsOpt(HCell& opt) {
    for (int i = 0; i < TagCount(); ++i) {
        BTag* t = GetTagM(i);
        if (!t->IsExTag())
            continue;
        const int at = opt.FindTag(t->Name().GetString());
        Tag* target = at >= 0 ? opt.GetTagTM(at) : nullptr;
        if (target)
            static_cast<ExTag*>(t)->SetForward(*target);
    }
}

int EditTool::BoundInt(int tag) const {
    if (tag >= TagCount())
        return -1;
    const BTag* t = GetTag(tag);
    return t->IsData() ? t->Int() : -1;
}

void EditTool::Reset() {
    // Zones live in their groups; the groups themselves stay.
    BTool::Reset();
}

bool EditTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& /*id*/, int /*mode*/) const {
    link.ReleaseFromRef();
    return false;
}

int EditTool::MouseHover(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseHover(event, scene))
        return r;
    m_event = event;
    m_pickMarker = kPickUndecided;
    return 0;
}

int EditTool::MouseDown(BEvent& event, BScene& /*scene*/) {
    m_pickMarker = kPickUndecided;
    m_changed = 0;
    m_event = event;
    ReleaseCurHnd();
    // A handle under the cursor (without the adjust and constraint keys)
    // would become current here; zones carry the handles.
    if (CurHnd())
        return 6;
    if (!event.IsAdjustCloneKey())
        ProcessingMouse(event);
    return 6;
}

int EditTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    m_event = event;
    if (event.selMode == e_MouseSelect_Box || event.selMode == e_MouseSelect_Lasso)
        m_changed = 0;
    if (CurHnd())
        return 8;
    if (!event.IsAdjustCloneKey())
        ProcessingMouse(event);
    return 8;
}

int EditTool::MouseUp(BEvent& event, BScene& scene) {
    const int r = BTool::MouseUp(event, scene);
    m_pickMarker = kPickNone;
    m_event.ReleaseFromRef();
    return r;
}

void EditTool::ProcessingMouse(BEvent& /*event*/) {
    // The picks of the model or object come from the snap evaluation; with
    // none there is nothing to decide and the marker stays undecided.
}

void EditTool::ProcessingAll() {
    m_pickMarker = kPickUndecided;
}

const char* EditTool::MarkerText(int32_t marker, bool constraint) {
    switch (marker) {
        case kPickUndecided:
            return constraint ? " ??" : " ?";
        case kPickAdd:
            return constraint ? " ++" : " +";
        case kPickRemove:
            return constraint ? " --" : " -";
        default:
            return nullptr;
    }
}

void EditTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    const int showHnd = BoundInt(kTagShowHnd);
    const int showVal = BoundInt(kTagShowHndVal);
    if (showHnd >= 0)
        flags = showHnd ? (flags | f_ToolDraw_Hnd) : (flags & ~f_ToolDraw_Hnd);
    if (showVal >= 0)
        flags = showVal ? (flags | f_ToolDraw_HndVal) : (flags & ~f_ToolDraw_HndVal);
    if (const BEvent* ev = m_event.Get()) {
        if (const HndLeg* cur = CurHnd()) {
            vpt.DRAW_PNT(cur->Pos(), e_BrushSize(4), e_Col(3));
        } else if (!ev->IsAdjustCloneKey()) {
            const char* text = MarkerText(m_pickMarker, ev->IsConstraintKey());
            if (text && ev->axis == vpt.PAxis())
                vpt.DRAW_TEXT_UP(ev->CalcSnapOut_leg(), 8, text, e_Col(3));
        }
    }
    BTool::Draw(vpt, flags);
}
