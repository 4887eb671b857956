// "Patch" and "Flat Patch": one NURBS surface from a net of picked curves,
// and flat surfaces filling the closed loops of picked edges.

#include <iterator>

#include "data_structures/cell/ContCells.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "modify/smart/PatchNurbs.h"
#include "options/Opt.h"
#include "options/drawing/PatchOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/smart/SmartPanel.h"
#include "servers/smart/SmartTools.h"
#include "tools/framework/ButKinds.h"

// Builds one NURBS surface from picked U and V curves, or flat surfaces from picked edge loops.
// Each tool is a global plugin whose UpdateMesh loads the model, creates the pick tool once, turns
// the picks into a calculation object and passes it to WriteKeep; too few picks clear the kept
// result instead. The panels read and write the option sets, and for the patch also the tags of
// its tool, through tables joined by control id. Some patch controls depend on the live tool and
// its zone, so their conditions have to cope with no tool yet.
PatchLwPlugin Patch_lw_plugin;
FlatPatchLwPlugin FlatPatch_lw_plugin;

namespace {

using namespace smartsrv;
using PatchCallbacks = LwPluginCallbacks<PatchLwPlugin, &Patch_lw_plugin>;
using FlatPatchCallbacks = LwPluginCallbacks<FlatPatchLwPlugin, &FlatPatch_lw_plugin>;

// ---- Patch

const char* const kUvSelItems[] = {"Manual", "Automatic", nullptr};
// Two names before the null, matching the count of 2 in the "Direction" entry.
const char* const kDirItems[] = {"U", "V", nullptr};

// The ids are not in rising order: 0x8000 comes third. Entries are matched by id, so a row's
// position says nothing about its number.
constexpr toolpanel::PanelRow kPatchRows[] = {
    {0x8001, "UV Selection", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8002, "Direction", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8000, "Closed U", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8010, "Curve Segments", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8011, "Surface Edges", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8012, "Open Edges Only", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8013, "Remove Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8021, "Show Index", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8022, "Show Orientation", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kPatchTables(kPatchRows);

// Null until the first build has created the tool, and possibly null after it, so callers test the
// result.
const PatchZone* PatchZoneNow() {
    const PatchTool* t = Patch_lw_plugin.tool.Get();
    return t ? t->ZoneOf(0) : nullptr;
}
// "Direction": in manual mode while the tool has a zone.
bool PatchDirShown() {
    // Mode 0 is "Manual", the first name in kUvSelItems. The tool is tested first because the
    // panel can ask before any build has made one.
    const PatchTool* t = Patch_lw_plugin.tool.Get();
    return t && t->Mode() == 0 && PatchZoneNow();
}
// "Closed U": while the one zone is a loft of three or more U edges.
bool PatchClosedShown() {
    // Three U edges and no V edge give true; two U edges, or three with one V edge, give false.
    const PatchZone* z = PatchZoneNow();
    return z && z->U().Count() >= 3 && z->V().Count() == 0;
}
// Condition of "Open Edges Only", which matters only while surface edges can be picked.
bool PatchSurfEdgOn() {
    return OptIntAt(Opt::kPatch, PatchOpt::kSurfEdg) != 0;
}

// The first two entries live in tags of the tool and the others in the option set. Moving one
// between them means changing both its source and its index.
constexpr SmartCtl kPatchCtls[] = {
    // The shared mode cell wraps by its own item count.
    {0x8001, CtlSrc::kToolTag, PatchTool::kTagMode, -1, -1},
    {0x8002, CtlSrc::kToolTag, PatchTool::kTagDir, -1, 2, false, false, PatchDirShown},
    {0x8000, CtlSrc::kOpt, PatchOpt::kClosed, -1, 0, false, false, PatchClosedShown},
    {0x8010, CtlSrc::kOpt, PatchOpt::kCurSeg},
    {0x8011, CtlSrc::kOpt, PatchOpt::kSurfEdg},
    {0x8012, CtlSrc::kOpt, PatchOpt::kOpenEdg, -1, 0, false, false, PatchSurfEdgOn},
    {0x8013, CtlSrc::kOpt, PatchOpt::kRemCur},
    {0x8021, CtlSrc::kOpt, PatchOpt::kShowIndex},
    {0x8022, CtlSrc::kOpt, PatchOpt::kShowOrient},
};
constexpr int kPatchCtlCount = int(std::size(kPatchCtls));

// ---- Flat Patch

constexpr toolpanel::PanelRow kFlatPatchRows[] = {
    {kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {0x8001, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {0x8002, "Make Holes", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8003, "Remove Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kFlatPatchTables(kFlatPatchRows);

// "Select All" is left out because it is a button with a callback and has no stored value.
constexpr SmartCtl kFlatPatchCtls[] = {
    {0x8001, CtlSrc::kOpt, FlatPatchOpt::kAxis},
    {0x8002, CtlSrc::kOpt, FlatPatchOpt::kHoles},
    {0x8003, CtlSrc::kOpt, FlatPatchOpt::kRemCur},
};
constexpr int kFlatPatchCtlCount = int(std::size(kFlatPatchCtls));

// The picks as edges: a curve segment on loop 0.
void PickEdges(DynamicArray<EdgTopo>& out, const PatchZone& z) {
    // Edges are appended to out, which is not cleared first. Null picks are skipped, so out can
    // gain fewer entries than there are picks.
    Container<GeomPick<double>> picks;
    z.ExportPicks(picks);
    for (const GeomPick<double>* p : picks)
        if (p)
            out.Add(EdgTopo{p->ItemI(), p->IsCurSegI() ? 0 : p->Ih(), p->EdgI()}, picks.Count());
}

}  // namespace

int PatchActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return PatchCallbacks::Activate(version, global, local, serverData);
}

int FlatPatchActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return FlatPatchCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID PatchLwPlugin::Panel() {
    // The names follow the stored values: 0 is "Manual" or "U", 1 is "Automatic" or "V".
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(0x8001, kUvSelItems),
                                    toolpanel::ChoicesHint(0x8002, kDirItems),
                                    toolpanel::DividerHint(0x8000),
                                    toolpanel::DividerHint(0x8012),
                                    toolpanel::DividerHint(0x8013),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kPatchTables.controls, kPatchTables.data, GetPatch, SetPatch,
                                    hints);
}

HostXPanelID FlatPatchLwPlugin::Panel() {
    // The button works only through the callback attached here, as its id has no entry in the
    // control table.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kCtlSelectAll, FlatPatchSelectAllEditToolFnc),
                                    toolpanel::ChoicesHint(0x8001, toolpanel::kAxisViewNames),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(0x8002),
                                    toolpanel::DividerHint(0x8003),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kFlatPatchTables.controls, kFlatPatchTables.data, GetFlatPatch,
                                    SetFlatPatch, hints);
}

const char* PatchLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = SmartModelDefer(model, global, op, kSelectedLayers, false);
    // The options are needed in two forms: the tag to construct the tool, and the typed set to
    // read values and to build a loft.
    Tag* optTag = toolpanel::TreeTag(Opt::kPatch);
    const auto* o = static_cast<const PatchOpt*>(nurbsedit::OptSetAt(Opt::kPatch));
    // Checked before the tool is created, because its constructor dereferences optTag.
    if (!optTag || !o) {
        result.ResetObj();
        return nullptr;
    }
    if (tool.IsNull()) {
        // The UV selection mode is the arc tool's first option, shared.
        tool.MoveObj(new PatchTool(m, *optTag, toolpanel::SetTag(Opt::kArc, 0)));
        PatchTool& fresh = *tool.GetM();
        // The tag count is checked before indexing, so a tool without a direction tag simply gets
        // no button for it.
        if (Tag* dir = fresh.TagCount() > PatchTool::kTagDir ? fresh.GetTagTM(PatchTool::kTagDir) : nullptr)
            AddButtonGroup(fresh, new PopChoiceBut(*dir, Vec2<int>(0, 0)));
        // Called once, after the direction button has been added to the new tool.
        fresh.ShowButtons();
        fresh.FocusOptTags();
    }
    PatchTool& t = *tool.GetM();
    // A surface is made only when group 0 holds exactly one zone. With no zone or several, z stays
    // null and both counts become 0.
    PatchZone* z = t.ZoneGroupCount() > 0 && t.Group(0).Count() == 1 ? t.ZoneOfM(0) : nullptr;
    const int nu = z ? z->U().Count() : 0, nv = z ? z->V().Count() : 0;
    // Stays null unless the counts fit a case below. Three U and no V edges make a loft, and two U
    // with two V a net. One U alone, or V edges without any U, make nothing.
    PatchNurbs* p = nullptr;
    if (nu >= 2 && nv == 0) {
        // The loft gets clones, leaving the zone's own segments in place for drawing and later
        // builds. Null edges are skipped, so u may hold fewer than nu.
        Container<BaseSeg<double>> u;
        for (const PatchEdg* e : z->U())
            if (e)
                u.Add(e->Seg().Clone(), nu);
        // Only the loft receives the options, which fits "Closed U" being offered for lofts alone;
        // the net constructor below takes none.
        p = new PatchNurbs(m, u, *o, kSmartTol);
    } else if (nu >= 1 && nv >= 1) {
        Container<BaseSeg<double>> u, v;
        DynamicGrid<Vec3<double>> grid;
        // A net that cannot be closed leaves the curves empty: no surface,
        // though the picked curves may still go.
        z->CalcPatchSeg(u, v, grid);
        p = new PatchNurbs(m, u, v, grid, kSmartTol);
    }
    // Clears the surface of an earlier pick set once the current picks no longer make one.
    if (!p) {
        result.ResetObj();
        return nullptr;
    }
    // The cell is tested for null before its value is read, so a missing option counts as off.
    if (o->At<IntCell>(PatchOpt::kRemCur) && o->At<IntCell>(PatchOpt::kRemCur)->m_val != 0) {
        DArEtpCell sel;
        // z can't be null here: p exists only when nu is at least 1, and that requires a zone.
        PickEdges(sel.m_arr, *z);
        // The picked edges go in as the selection first, because the two calls after this are
        // given no selection of their own.
        p->ProcessObj(sel).ReleaseFromRef();
        p->AllocElemEdgEtpI(f_Elem(3), false);
        p->AddRemUnSelEtpCurs();
    }
    return nurbsedit::WriteKeep(result, op, p, "Patch");
}

const char* FlatPatchLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = SmartModelDefer(model, global, op, kSelectedLayers, false);
    // Read before ToolDefer creates the tool, so the axis button is added on the first build only.
    const bool fresh = tool.IsNull();
    EdgTool& t = nurbsedit::ToolDefer(*this, Opt::kFlatPatch, -1, -1);
    if (fresh)
        AddAxisButton(t, Opt::kFlatPatch, FlatPatchOpt::kAxis);
    const OptSet* o = nurbsedit::OptSetAt(Opt::kFlatPatch);
    DArEtpCell sel;
    // Without options ZoneEdges is not called at all. When it returns false the kept result is
    // cleared and no error is reported.
    if (!o || !nurbsedit::ZoneEdges(t, sel.m_arr, true)) {
        result.ResetObj();
        return nullptr;
    }
    auto* f = new FlatPatchNurbs;
    f->tol = kSmartTol;
    // Edges, model and options are all supplied before Alloc, which takes no arguments.
    f->ProcessObj(sel).ReleaseFromRef();
    f->ProcessObj(m).ReleaseFromRef();
    f->ProcessObj(*o).ReleaseFromRef();
    f->Alloc();
    return nurbsedit::WriteKeep(result, op, f, "Flat Patch");
}

void* GetPatch(void* /*inst*/, uint32_t vid) {
    // Getter and setter have to pass the same tables, or the panel would show a different value
    // from the one it changes.
    return SmartPanelGet(Patch_lw_plugin, Opt::kPatch, kPatchCtls, kPatchCtlCount, kPatchTables.controls,
                         vid);
}

int SetPatch(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(Patch_lw_plugin, Opt::kPatch, kPatchCtls, kPatchCtlCount, kPatchTables.controls, vid,
                         value);
}

void* GetFlatPatch(void* /*inst*/, uint32_t vid) {
    // Uses the flat patch's own tables, since 0x8001 is the viewport axis here and the UV
    // selection mode in the other panel.
    return SmartPanelGet(FlatPatch_lw_plugin, Opt::kFlatPatch, kFlatPatchCtls, kFlatPatchCtlCount,
                         kFlatPatchTables.controls, vid);
}

int SetFlatPatch(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(FlatPatch_lw_plugin, Opt::kFlatPatch, kFlatPatchCtls, kFlatPatchCtlCount,
                         kFlatPatchTables.controls, vid, value);
}

void FlatPatchSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Selects through the global plugin, the same object the build and the panel functions use.
    nurbsedit::SelectAllButton(FlatPatch_lw_plugin);
}
