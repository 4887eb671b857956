// "Refine" and "Refine Edge": knots inserted by angle into every curve and
// surface edge of the model, or into the picked edges and rows, automatically
// or by the knots clicked in "Add Knot" and "Remove Knot".

#include <iterator>
#include <string>

#include "data_structures/cell/EnumCells.h"
#include "foundation/system/SysIO.h"
#include "modify/edit/RefineNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

// The panel functions below use these two objects by name wherever they need an adapter, and
// ignore the inst or panel they are handed.
RefineLwPlugin Refine_lw_plugin;
EdgeRefineLwPlugin EdgeRefine_lw_plugin;

namespace {

using namespace nurbsedit;
using RefineCallbacks = LwPluginCallbacks<RefineLwPlugin, &Refine_lw_plugin>;
using EdgeRefineCallbacks = LwPluginCallbacks<EdgeRefineLwPlugin, &EdgeRefine_lw_plugin>;

// A control answers a get or set through the option table only if its id has a row here as well as
// an entry in kRefineCtls. The vault button has no row, since a hint alone binds it.
constexpr toolpanel::PanelRow kRefineRows[] = {
    {kRefineCtlAngle, "Max Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kRefineCtlMinimal, "Set Minimal", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kRefineCtlMinimal + 1, "Set Low", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kRefineCtlMinimal + 2, "Set Medium", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kRefineCtlMinimal + 3, "Set High", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kRefineCtlMinimal + 4, "Set Ultra", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kRefineCtlNormalize, "Normalize Knot(s)", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kRefineCtlShowKnots, "Show Knots", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kRefineCtlShowKnotsVal, "Show Knots Value", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
// A namespace constant, so the control and data arrays handed to the host stay valid for as long
// as the module is loaded.
constexpr toolpanel::PanelTables kRefineTables(kRefineRows);

constexpr toolpanel::PanelRow kEdgeRefineRows[] = {
    kRowSelectAll,
    {kEdgeRefineCtlMode, " Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER, "Mode"},
    {kEdgeRefineCtlManual, "Manual Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlAngle, "Max Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kEdgeRefineCtlMinimal, "Set Minimal", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlMinimal + 1, "Set Low", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlMinimal + 2, "Set Medium", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlMinimal + 3, "Set High", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlMinimal + 4, "Set Ultra", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlShowKnots, "Show Knots", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kEdgeRefineCtlShowKnotsVal, "Show Knots Value", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kEdgeRefineTables(kEdgeRefineRows);

// The position in the list is the stored value: "Adaptive" is item 1, which is what
// RefineAdaptive() compares with. Reordering the items would change the meaning of saved options.
// The null ends the list.
const char* const kRefineModeItems[] = {"Manual", "Adaptive", nullptr};
// The item index goes straight to RefineTool::SetMode and comes back from Mode(), so the order
// here has to follow the tool's mode values.
const char* const kRefineManualItems[] = {"Select Edge", "Add Knot", "Remove Knot", nullptr};

// "Max Angle" is held to 1 degree .. 180 degrees.
double ClampRefineAngle(double v) {
    // Values equal to a bound pass unchanged. A NaN would fail both comparisons and come back as
    // it is, so this relies on SetOptCtl refusing values that are not finite before it calls the
    // clamp.
    return v < RefineNurbs<double>::kMinAngle
               ? RefineNurbs<double>::kMinAngle
               : (v > RefineNurbs<double>::kMaxAngle ? RefineNurbs<double>::kMaxAngle : v);
}
// Without the option tree the switch reads as 0, so the "Show Knots Value" control is then hidden.
bool RefineKnotsOn() {
    return OptIntAt(Opt::kRefine, RefineOpt::kShowKnots) != 0;
}
// Without the option tree the mode reads as 0, which counts as "Manual".
bool RefineAdaptive() {
    return OptIntAt(Opt::kRefine, RefineOpt::kMode) == 1;
}

// One table serves both panels, and entries of the two may name the same tag: both angle controls
// write RefineOpt::kAngle, so an angle set in one panel is also the angle of the other. They
// differ in shown, as the edge tool offers its angle only while adaptive. "Normalize Knot(s)" and
// "Manual Mode" have no entry because SetRefine, GetEdgeRefine and SetEdgeRefine handle them by
// id.
constexpr OptCtl kRefineCtls[] = {
    {kRefineCtlAngle, RefineOpt::kAngle, 0, true, nullptr, nullptr, ClampRefineAngle},
    {kRefineCtlShowKnots, RefineOpt::kShowKnots},
    {kRefineCtlShowKnotsVal, RefineOpt::kShowKnotsVal, 0, false, RefineKnotsOn},
    {kEdgeRefineCtlMode, RefineOpt::kMode, ec_RefMode::kCnt},
    {kEdgeRefineCtlAngle, RefineOpt::kAngle, 0, true, RefineAdaptive, nullptr, ClampRefineAngle},
    {kEdgeRefineCtlShowKnots, RefineOpt::kShowKnots},
    {kEdgeRefineCtlShowKnotsVal, RefineOpt::kShowKnotsVal, 0, false, RefineKnotsOn},
};
constexpr int kRefineCtlCount = int(std::size(kRefineCtls));

// Null without the tree, which BuildRefine allows for. The cast itself is not checked, so the set
// stored at Opt::kRefine has to be a RefineOpt.
const RefineOpt* RefineOpts() {
    return static_cast<const RefineOpt*>(OptSetAt(Opt::kRefine));
}

// The level buttons: the angle written, then as a set of the panel.
template <class T>
void SetLevel(LwPlugin<T>& p, int level) {
    GuardEntry([&] {
        Tag* t = toolpanel::TreeTag(Opt::kRefine);
        // The cell's type is tested with IsInherited before the static_cast. If there is no tree,
        // the cell is of another type or SetLevel returns false, the function leaves without
        // ending a set, so no update is asked for.
        Cell* c = t ? t->GetDirt() : nullptr;
        if (!c || !c->IsInherited(RefineOpt::kCellKey) || !static_cast<RefineOpt*>(c)->SetLevel(level))
            return;
        // PanelSetEnd saves the options and asks for the update. The refresh is needed as well
        // because the angle changed without the user typing in its field, which would otherwise go
        // on showing the old value.
        p.PanelSetEnd();
        toolpanel::RefreshView(p.panel);
    });
}

// The rows the angle rule stopped at its round limit, told once per count.
int s_roundsShown = 0;
std::string s_roundsText;
// Called after every build, also with 0, because the last count is what silences repeats. Counts
// of 2, 2, 0, 2 warn at the first and the last: the second equals the remembered 2, and the 0
// clears it. Both refine tools share this memory. The count is remembered even when SysM() gives
// null and nothing could be shown.
void TellRounds(int rows) {
    if (rows > 0 && rows != s_roundsShown)
        if (SysIO* sys = SysM()) {
            s_roundsText = std::to_string(rows);
            s_roundsText += rows == 1 ? " row of surfaces keeps bending: refined "
                                      : " rows of surfaces keep bending: refined ";
            s_roundsText += std::to_string(RefineDataCell<double>::kMaxGridRounds);
            s_roundsText += " rounds and left as they are.";
            sys->MessageWarning(s_roundsText.c_str(), nullptr);
        }
    s_roundsShown = rows;
}

// The common build of both tools: it feeds a new RefineNurbs with the model, the options and the
// picked data, runs it and passes it to WriteKeep. A null data stands for the whole model, as
// RefineLwPlugin passes it; the edge tool gives the edges and rows of its zones. The return value
// is that of WriteKeep, so a text means the write was refused.
template <class T>
const char* BuildRefine(LwPlugin<T>& p, st_MeshEditOp* op, const LwNurbs& m,
                        const RefineDataCell<double>* data, const char* name) {
    const RefineOpt* o = RefineOpts();
    auto* r = new RefineNurbs<double>;
    r->tol = kEditTol;
    r->ProcessObj(m).ReleaseFromRef();
    // Without an option set the operation runs on the settings it was constructed with.
    if (o)
        r->ProcessObj(*o).ReleaseFromRef();
    if (data)
        r->ProcessObj(*data).ReleaseFromRef();
    // Alloc does the work, so the tolerance and all inputs have to be in place before it.
    r->Alloc();
    // roundsCut is read before WriteKeep, which takes ownership of r and deletes it when the write
    // is refused.
    TellRounds(r->roundsCut);
    return WriteKeep(p.result, op, r, name);
}

}  // namespace

int RefineActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    // local is not passed on; the callbacks get the version, the global function, and serverData.
    return RefineCallbacks::Activate(version, global, local, serverData);
}

int EdgeRefineActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return EdgeRefineCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID RefineLwPlugin::Panel() {
    // Each button id is tied here to its function, and the offsets 0 to 4 from kRefineCtlMinimal
    // must run in the same order as the labels in kRefineRows. EndHint closes the list and has to
    // stay last.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kRefineCtlMinimal, Btn_RefineSetLevelMinimal),
                                    toolpanel::ButtonHint(kRefineCtlMinimal + 1, Btn_RefineSetLevelLow),
                                    toolpanel::ButtonHint(kRefineCtlMinimal + 2, Btn_RefineSetLevelMedium),
                                    toolpanel::ButtonHint(kRefineCtlMinimal + 3, Btn_RefineSetLevelHigh),
                                    toolpanel::ButtonHint(kRefineCtlMinimal + 4, Btn_RefineSetLevelUltra),
                                    toolpanel::ButtonHint(kCtlVault, RefineSaveToValutFnc),
                                    toolpanel::DividerHint(kRefineCtlMinimal + 4),
                                    toolpanel::DividerHint(kRefineCtlNormalize),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kRefineTables.controls, kRefineTables.data, GetRefine, SetRefine, hints);
}

HostXPanelID EdgeRefineLwPlugin::Panel() {
    // The choice hints give the two choice controls their item lists; the level offsets must match
    // kEdgeRefineRows in the same way as in the other panel.
    const HostXPanelHint hints[] = {
        toolpanel::ChoicesHint(kEdgeRefineCtlMode, kRefineModeItems),
        toolpanel::ChoicesHint(kEdgeRefineCtlManual, kRefineManualItems),
        toolpanel::ButtonHint(kCtlSelectAll, EdgeRefineSelectAllEditToolFnc),
        toolpanel::ButtonHint(kEdgeRefineCtlMinimal, Btn_EdgRefineSetLevelMinimal),
        toolpanel::ButtonHint(kEdgeRefineCtlMinimal + 1, Btn_EdgRefineSetLevelLow),
        toolpanel::ButtonHint(kEdgeRefineCtlMinimal + 2, Btn_EdgRefineSetLevelMedium),
        toolpanel::ButtonHint(kEdgeRefineCtlMinimal + 3, Btn_EdgRefineSetLevelHigh),
        toolpanel::ButtonHint(kEdgeRefineCtlMinimal + 4, Btn_EdgRefineSetLevelUltra),
        toolpanel::ButtonHint(kCtlVault, EdgeRefineSaveToValutFnc),
        toolpanel::DividerHint(kCtlSelectAll),
        toolpanel::DividerHint(kEdgeRefineCtlMode),
        toolpanel::DividerHint(kEdgeRefineCtlManual),
        toolpanel::DividerHint(kEdgeRefineCtlMinimal + 4),
        toolpanel::EndHint()};
    return OpenToolPanel(*this, kEdgeRefineTables.controls, kEdgeRefineTables.data, GetEdgeRefine,
                         SetEdgeRefine, hints);
}

const char* RefineLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // The model must exist before ToolDefer, which constructs the tool over it. The tool returned
    // is not used here, since the whole model is refined whatever is picked; the call is made for
    // the tool it leaves in the adapter.
    LwNurbs& m = ModelDefer(*this, op);
    ToolDefer(*this);
    if (m.elems.Count() == 0) {
        // An empty model is no error: the kept result is dropped, so no earlier one is left for
        // drawing or the vault button, and null is returned.
        result.ResetObj();
        return nullptr;
    }
    return BuildRefine(*this, op, m, nullptr, "Refine");
}

const char* EdgeRefineLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    const RefineTool& t = ToolDefer(*this);
    // The group count is tested before Group(0) is touched. With nothing picked the mesh is left
    // alone and the last result is dropped, so clearing the selection also clears what was drawn
    // from it.
    if (t.ZoneGroupCount() < 1 || t.Group(0).Count() == 0) {
        result.ResetObj();
        return nullptr;
    }
    // Gathers what is picked in zone group 0 afresh at every update. It is a local passed by
    // address, so it has to stay alive until BuildRefine returns.
    RefineDataCell<double> data;
    t.ExportRefData(0, data);
    return BuildRefine(*this, op, m, &data, "Refine Edge");
}

void* GetRefine(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kRefine, kRefineCtls, kRefineCtlCount, kRefineTables.controls, vid);
}

int SetRefine(void* /*inst*/, uint32_t vid, void* value) {
    // "Normalize Knot(s)" carries no setting: every refined edge's knots are
    // normalised anyway.
    if (vid == kRefineCtlNormalize)
        return HOST_XSET_REFUSED;
    return PanelSetOpt(Refine_lw_plugin, Opt::kRefine, kRefineCtls, kRefineCtlCount, kRefineTables.controls,
                       vid, value);
}

void* GetEdgeRefine(void* /*inst*/, uint32_t vid) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        // The manual mode lives in the tool and not in the option set, so it is answered here
        // before the table lookup. It gives null, meaning not shown, while adaptive and also
        // before the first update has made a tool.
        if (vid == kEdgeRefineCtlManual) {
            const RefineTool* t = EdgeRefine_lw_plugin.tool.Get();
            return t && !RefineAdaptive() ? toolpanel::IntOut(t->Mode()) : nullptr;
        }
        return GetOptCtl(Opt::kRefine, kRefineCtls, kRefineCtlCount, kEdgeRefineTables.controls, vid);
    });
}

int SetEdgeRefine(void* /*inst*/, uint32_t vid, void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        EdgeRefineLwPlugin& p = EdgeRefine_lw_plugin;
        // Null until the first update has built the tool. The cases below test it, so option
        // values can be stored earlier than that.
        RefineTool* t = p.tool.GetM();
        int v = 0;
        switch (vid) {
            case kEdgeRefineCtlManual:
                // Held back while "Adaptive"; the set still answers a refresh.
                if (t && !RefineAdaptive() && toolpanel::IntIn(value, v))
                    t->SetMode(v);
                return p.PanelSetEnd();
            case kEdgeRefineCtlAngle:
                // SetOptCtl would store the angle even while its control is hidden, so the mode is
                // tested here. In "Manual" the value is dropped, yet the set still ends normally
                // and is not reported as refused.
                if (RefineAdaptive())
                    SetOptCtl(Opt::kRefine, kRefineCtls, kRefineCtlCount, kEdgeRefineTables.controls, vid,
                              value);
                return p.PanelSetEnd();
            case kEdgeRefineCtlMode:
                // The mode is stored first because RefineAdaptive() below reads it back from the
                // options. Storing 1 makes it true: the tool is put into its select mode and its
                // buttons are hidden. Storing 0 shows the buttons again and leaves the tool's mode
                // as it is. A refused value returns before the tool is touched.
                if (!SetOptCtl(Opt::kRefine, kRefineCtls, kRefineCtlCount, kEdgeRefineTables.controls, vid,
                               value))
                    return int(HOST_XSET_REFUSED);
                if (t) {
                    const bool adaptive = RefineAdaptive();
                    if (adaptive)
                        t->SetMode(e_RefToolMode_Select);
                    t->ShowButtons(!adaptive);
                }
                return p.PanelSetEnd();
            default:
                // The remaining controls, such as the two knot display switches, are plain option
                // values; here a value that is not taken is reported as refused.
                return SetOptCtl(Opt::kRefine, kRefineCtls, kRefineCtlCount, kEdgeRefineTables.controls, vid,
                                 value)
                           ? p.PanelSetEnd()
                           : int(HOST_XSET_REFUSED);
        }
    });
}

void RefineSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Works on the result kept by the last update, so it stores what that build wrote and does not
    // build anew.
    VaultButton(Refine_lw_plugin);
}

void EdgeRefineSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(EdgeRefine_lw_plugin);
}

void RefineSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(Refine_lw_plugin);
}

void EdgeRefineSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Does nothing until an update has created the tool.
    SelectAllButton(EdgeRefine_lw_plugin);
}

// The level buttons of both panels write the same option set, so a level chosen here is also the
// edge tool's angle. The adapter passed decides which tool is updated and which panel is
// refreshed.
void Btn_RefineSetLevelMinimal(HostXPanelID, uint32_t) {
    SetLevel(Refine_lw_plugin, RefineOpt::kMinimal);
}
void Btn_RefineSetLevelLow(HostXPanelID, uint32_t) {
    SetLevel(Refine_lw_plugin, RefineOpt::kLow);
}
void Btn_RefineSetLevelMedium(HostXPanelID, uint32_t) {
    SetLevel(Refine_lw_plugin, RefineOpt::kMedium);
}
void Btn_RefineSetLevelHigh(HostXPanelID, uint32_t) {
    SetLevel(Refine_lw_plugin, RefineOpt::kHigh);
}
void Btn_RefineSetLevelUltra(HostXPanelID, uint32_t) {
    SetLevel(Refine_lw_plugin, RefineOpt::kUltra);
}
// SetLevel does not ask for the mode, so these buttons write the angle in "Manual" too, where the
// angle control is hidden; it then counts once the mode is "Adaptive".
void Btn_EdgRefineSetLevelMinimal(HostXPanelID, uint32_t) {
    SetLevel(EdgeRefine_lw_plugin, RefineOpt::kMinimal);
}
void Btn_EdgRefineSetLevelLow(HostXPanelID, uint32_t) {
    SetLevel(EdgeRefine_lw_plugin, RefineOpt::kLow);
}
void Btn_EdgRefineSetLevelMedium(HostXPanelID, uint32_t) {
    SetLevel(EdgeRefine_lw_plugin, RefineOpt::kMedium);
}
void Btn_EdgRefineSetLevelHigh(HostXPanelID, uint32_t) {
    SetLevel(EdgeRefine_lw_plugin, RefineOpt::kHigh);
}
void Btn_EdgRefineSetLevelUltra(HostXPanelID, uint32_t) {
    SetLevel(EdgeRefine_lw_plugin, RefineOpt::kUltra);
}
