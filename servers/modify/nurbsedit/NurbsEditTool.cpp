/*
 * Builds the model and pick tool that an edit adapter works with, writes a finished edit into the
 * host's mesh operation, and moves option values between the tree and a panel. An update calls
 * ModelDefer first and a ToolDefer after it, since each tool is constructed over *p.model; both
 * keep what they made in the adapter, so later updates reuse it. The finished edit goes through
 * WriteKeep, which leaves it in the adapter's result or reports the failure. Panels come in by
 * GetOptCtl and SetOptCtl, which look up a control id in a table of OptCtl rows and reach the tag
 * it names.
 */
#include "servers/modify/nurbsedit/NurbsEditTool.h"

#include <string>

#include "options/OptSet.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"
#include "options/Opt.h"

namespace nurbsedit {

namespace {

template <class T>
LwNurbs& ModelOf(LwPlugin<T>& p, st_MeshEditOp* op) {
    // Only the first call reads the mesh. While p.model is set, a later op is not looked at, so
    // the model stays as it was first read.
    if (p.model.IsNull()) {
        p.model.MoveObj(new LwNurbs(op, p.global, HOST_LAYER_PRIMARY, true));
        p.model.GetM()->AllocPntTopo();
        p.model.GetM()->AllocUV(op, p.global);
    }
    return *p.model.GetM();
}

// The error text of the last write the host refused: read by the host after
// the build returns.
std::string s_writeError;

}  // namespace

LwNurbs& ModelDefer(LwPlugin<EditTool>& p, st_MeshEditOp* op) {
    return ModelOf(p, op);
}

LwNurbs& ModelDefer(LwPlugin<EdgTool>& p, st_MeshEditOp* op) {
    return ModelOf(p, op);
}

LwNurbs& ModelDefer(LwPlugin<RefineTool>& p, st_MeshEditOp* op) {
    return ModelOf(p, op);
}

RefineTool& ToolDefer(LwPlugin<RefineTool>& p) {
    if (p.tool.IsNull()) {
        p.tool.MoveObj(new RefineTool(*p.model.GetM()));
        p.tool.GetM()->FocusOptTags();
    }
    return *p.tool.GetM();
}

EditTool& ToolDefer(LwPlugin<EditTool>& p) {
    if (p.tool.IsNull()) {
        p.tool.MoveObj(new EditTool(*p.model.GetM()));
        p.tool.GetM()->FocusOptTags();
    }
    return *p.tool.GetM();
}

EditTool& EdgToolDefer(LwPlugin<EditTool>& p) {
    if (p.tool.IsNull()) {
        p.tool.MoveObj(new EdgTool(*p.model.GetM()));
        p.tool.GetM()->FocusOptTags();
    }
    return *p.tool.GetM();
}

EdgTool& ToolDefer(LwPlugin<EdgTool>& p, int opt, int cur, int sur) {
    if (p.tool.IsNull()) {
        auto* t = new EdgTool(*p.model.GetM());
        p.tool.MoveObj(t);
        // The switches are bound before FocusOptTags and only when the tool is created: opt, cur
        // and sur of later calls have no effect while it lives.
        if (EdgSelect* s = t->SelectM()) {
            if (Tag* c = cur >= 0 ? toolpanel::SetTag(opt, cur) : nullptr)
                s->SetCurEdg(*c);
            if (Tag* c = sur >= 0 ? toolpanel::SetTag(opt, sur) : nullptr)
                s->SetSurEdg(*c);
        }
        t->FocusOptTags();
    }
    return *p.tool.GetM();
}

bool ZoneEdges(const EditTool& tool, DynamicArray<EdgTopo>& out, bool exactlyOne) {
    // Emptied before the first test, so a false return does not leave the edges of an earlier call
    // in out.
    out.Reset();
    if (tool.ZoneGroupCount() < 1)
        return false;
    const EditTool::ZoneGroup& g = tool.Group(0);
    if (g.Count() == 0 || (exactlyOne && g.Count() != 1))
        return false;
    const auto* z = dynamic_cast<const EdgZone*>(g[0]);
    if (!z)
        return false;
    out = z->Edges();
    return true;
}

const char* WriteKeep(SObject<BaseNurbs<double>>& result, st_MeshEditOp* op, EditNurbs<double>* edit,
                      const char* tool) {
    // The earlier result is dropped before the write, so a refused write leaves result null
    // instead of the previous edit.
    result.ResetObj();
    if (LwNurbs::WriteRemove(op, *edit)) {
        result.MoveObj(edit);
        return nullptr;
    }
    delete edit;
    // With tool "Refine" the text reads "Refine could not write its result: nothing was changed."
    s_writeError = tool;
    s_writeError += " could not write its result: nothing was changed.";
    if (SysIO* sys = SysM())
        sys->MessageError(s_writeError.c_str(), nullptr);
    return s_writeError.c_str();
}

const OptSet* OptSetAt(int opt) {
    const Tag* t = toolpanel::TreeTag(opt);
    return t ? dynamic_cast<const OptSet*>(t->Get()) : nullptr;
}

int OptIntAt(int opt, int tag) {
    return toolpanel::OptInt(opt, tag);
}

double OptDblAt(int opt, int tag, double def) {
    const OptSet* set = OptSetAt(opt);
    const DblCell* c = set ? set->At<DblCell>(tag) : nullptr;
    return c ? c->m_val : def;
}

namespace {

const OptCtl* FindCtl(const OptCtl* ctls, int n, uint32_t vid) {
    for (int i = 0; i < n; ++i)
        if (ctls[i].vid == vid)
            return &ctls[i];
    return nullptr;
}

}  // namespace

void* GetOptCtl(int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls, uint32_t vid) {
    const OptCtl* c = FindCtl(ctls, n, vid);
    if (!c || !toolpanel::InTable(controls, vid) || (c->shown && !c->shown()))
        return nullptr;
    const Tag* t = toolpanel::SetTag(opt, c->tag);
    return c->dbl ? static_cast<void*>(toolpanel::TagDblOut(t)) : static_cast<void*>(toolpanel::TagIntOut(t));
}

bool SetOptCtl(int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls, uint32_t vid,
               const void* value) {
    // Unlike GetOptCtl, this does not ask shown(), so a hidden control's value is still stored. A
    // caller that must hold such a value back has to test for it first, as SetEdgeRefine does for
    // its angle.
    const OptCtl* c = FindCtl(ctls, n, vid);
    Tag* t = c && toolpanel::InTable(controls, vid) ? toolpanel::SetTag(opt, c->tag) : nullptr;
    if (!t)
        return false;
    if (c->dbl) {
        double v = 0;
        if (!toolpanel::DblIn(value, v))
            return false;
        return toolpanel::WriteDbl(t, c->clampDbl ? c->clampDbl(v) : v);
    }
    int v = 0;
    if (!toolpanel::IntIn(value, v))
        return false;
    if (c->choices > 0)
        return toolpanel::WriteChoiceOf(t, v, c->choices);
    return toolpanel::WriteInt(t, c->clampInt ? c->clampInt(v) : v);
}

}  // namespace nurbsedit
