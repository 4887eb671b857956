/*
 * Reads and writes panel values through a small table and prepares the model and tool for the
 * smart edge servers. A get or set finds the control by id, checks that the panel has it, then
 * goes to the tool's zone value or to the tag CtlTag resolves. SmartModelDefer has to run before a
 * tool is made, as the tools are constructed over its model, and BindToolTags then ties the tool
 * to the option tags. The remaining helpers pick a view axis and add viewport buttons.
 */
#include "servers/smart/SmartPanel.h"

#include <cmath>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/LwNurbs.h"
#include "tools/framework/ButKinds.h"

namespace smartsrv {

namespace {

// The first match wins, so a second entry with the same id would never be reached.
const SmartCtl* FindSmartCtl(const SmartCtl* ctls, int n, uint32_t vid) {
    for (int i = 0; i < n; ++i)
        if (ctls[i].vid == vid)
            return &ctls[i];
    return nullptr;
}

// The tag holding a control's value; null without one.
BTag* CtlTag(int opt, const SmartCtl& c, EditTool* tool) {
    switch (c.src) {
        case CtlSrc::kOpt:
            return toolpanel::SetTag(opt, c.tag);
        case CtlSrc::kNested: {
            Tag* t = toolpanel::SetTag(opt, c.tag);
            auto* set = t ? dynamic_cast<HCell*>(t->GetM()) : nullptr;
            // The default sub of -1 fails this range test, so a nested control declared without a
            // sub tag resolves to null.
            return set && c.sub >= 0 && c.sub < set->TagCount() ? set->GetTagM(c.sub) : nullptr;
        }
        case CtlSrc::kToolTag:
            return tool && c.tag < tool->TagCount() ? tool->GetTagM(c.tag) : nullptr;
        // The zone value is a plain double, not a tag; get and set handle it before or instead of
        // calling here.
        case CtlSrc::kToolValue:
            break;
    }
    return nullptr;
}

}  // namespace

int OptIntAt(int opt, int tag) {
    return toolpanel::OptInt(opt, tag);
}

int NestedIntAt(int opt, int tag, int sub) {
    // A temporary control lets the nested lookup be reused; its id of 0 is not looked at.
    const SmartCtl c{0, CtlSrc::kNested, tag, sub};
    const BTag* t = CtlTag(opt, c, nullptr);
    return t ? t->Int() : 0;
}

void* GetSmartCtl(int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls, EditTool* tool,
                  uint32_t vid) {
    const SmartCtl* c = FindSmartCtl(ctls, n, vid);
    // Visibility is tested for a get but not in SetSmartCtl, so a hidden control can still be set.
    if (!c || !toolpanel::InTable(controls, vid) || (c->shown && !c->shown()))
        return nullptr;
    if (c->src == CtlSrc::kToolValue) {
        const double* v = tool ? tool->ValueP() : nullptr;
        return v ? toolpanel::DblOut(*v) : nullptr;
    }
    const BTag* t = CtlTag(opt, *c, tool);
    return c->dbl ? static_cast<void*>(toolpanel::TagDblOut(t)) : static_cast<void*>(toolpanel::TagIntOut(t));
}

bool SetSmartCtl(int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls, EditTool* tool,
                 uint32_t vid, const void* value) {
    const SmartCtl* c = FindSmartCtl(ctls, n, vid);
    if (!c || !toolpanel::InTable(controls, vid))
        return false;
    if (c->dbl) {
        double v = 0;
        if (!toolpanel::DblIn(value, v))
            return false;
        // A negative is raised to 0 and accepted, not refused: -2.5 is stored as 0 and the set
        // succeeds.
        if (c->nonNeg && v < 0)
            v = 0;
        if (c->src == CtlSrc::kToolValue) {
            if (!tool)
                return false;
            tool->SetValues(v);
            return true;
        }
        BTag* t = CtlTag(opt, *c, tool);
        return t && toolpanel::WriteDbl(t, v);
    }
    int v = 0;
    if (!toolpanel::IntIn(value, v))
        return false;
    BTag* t = CtlTag(opt, *c, tool);
    if (!t)
        return false;
    // For integers, 3 choices use the given count, -1 leaves the count to the cell, and 0 stores
    // the number as it is.
    if (c->choices > 0)
        return toolpanel::WriteChoiceOf(t, v, c->choices);
    if (c->choices < 0)
        return toolpanel::WriteChoice(t, v);
    return toolpanel::WriteInt(t, v);
}

LwNurbs& SmartModelDefer(SObject<LwNurbs>& model, HostGlobalFunc* global, st_MeshEditOp* op, int layers,
                         bool quantise) {
    // Once a model exists, the layers and quantise arguments have no effect; another layer choice
    // needs the model emptied first.
    if (model.IsNull()) {
        model.MoveObj(new LwNurbs(op, global, layers, true));
        LwNurbs& m = *model.GetM();
        m.AllocPntTopo();
        m.AllocUV(op, global);
        if (quantise)
            for (Element<double>* e : m.elems)
                if (e)
                    e->QuantizeIso();
    }
    return *model.GetM();
}

void BindToolTags(EditTool& t, int opt, int angleTag, int showHndTag, int showDimTag) {
    if (Tag* a = angleTag >= 0 ? toolpanel::SetTag(opt, angleTag) : nullptr)
        t.BindExTag(EditTool::kTagAngleThresh, *a);
    if (Tag* h = showHndTag >= 0 ? toolpanel::SetTag(opt, showHndTag) : nullptr)
        t.SetShowHnd(*h);
    if (Tag* d = showDimTag >= 0 ? toolpanel::SetTag(opt, showDimTag) : nullptr)
        t.SetShowHndVal(*d);
    // Comes last so that the tags bound above are already in place.
    t.FocusOptTags();
}

int DownViewAxis() {
    const LwScene* scene = lw_scene.Get();
    const LwEvent* ev = scene ? scene->EventC() : nullptr;
    const Vpt<double>* v = ev ? ev->VptDC() : nullptr;
    if (!v)
        return 1;
    const int axis = v->PAxis();
    if (axis >= 0 && axis <= 5)
        return axis;
    // The principal axis of the view direction: looking down -y is Top.
    const Vec3<double>& d = v->CamRay().d;
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // The largest component decides, and y wins ties. A direction of (0.3, -0.9, 0.2) gives 1;
    // (0.7, -0.7, 0) also gives 1, and (0, 0, 1) gives 2. Opposite directions differ by 3.
    if (ay >= ax && ay >= az)
        return d.y <= 0 ? 1 : 4;
    if (ax >= az)
        return d.x <= 0 ? 0 : 3;
    return d.z >= 0 ? 2 : 5;
}

bool HasZone(const EditTool& t) {
    // The order matters: Group(0) is read only once a group is known to exist.
    return t.ZoneGroupCount() > 0 && t.Group(0).Count() > 0;
}

void AddButtonGroup(EditTool& t, But<double>* button) {
    if (!button)
        return;
    ButGroup<double>& grp = t.ButtonsM().AddGrpM(1, e_Cage9(4), e_Cage9(6), Vec2<int>(0, -30));
    grp.Add(button, 4);
}

void AddAxisButton(EditTool& t, int opt, int axisTag) {
    // The button is created only when the tag exists, since it is built on a reference to it.
    if (Tag* axis = toolpanel::SetTag(opt, axisTag))
        AddButtonGroup(t, new PAxisBut(*axis, Vec2<int>(0, 0)));
}

}  // namespace smartsrv
