#pragma once
// What the ten NURBS edit tools share: each is one static adapter over the
// tool adapter (host/shell/LwPlugin.h) that reads the layer's model at its
// first update, makes its pick tool over it, rebuilds its edit operation at
// every update from that model and the global option set, writes the result
// in place of the sources it replaces and keeps it for drawing and the vault
// button. Their panels are view panels over the option set in the tree.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/system/EntryGuard.h"
#include "foundation/Topo.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "host/shell/LwPlugin.h"
#include "host/shell/VaultHook.h"
#include "host/shell/ToolPanel.h"
#include "sdk/HostSdk.h"
#include "modify/edit/RefineTool.h"
#include "tools/framework/EdgTool.h"

class OptSet;

namespace nurbsedit {

// The tolerance every edit of these tools runs with: 1e-5 in single
// precision.
inline constexpr double kEditTol = double(float(1e-5));
// Control ids the panels share: "Select All <ctrl-LMB>" and the vault
// button, which only a hint binds.
inline constexpr uint32_t kCtlSelectAll = 0x8000;
inline constexpr uint32_t kCtlVault = 0x840e;
inline constexpr toolpanel::PanelRow kRowSelectAll{kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON,
                                                   HOST_XCTL_INTEGER};

// The model, read from the primary layer (only the selected polygons when
// some are) with its corner table and UV maps at the first update of an
// activation, and kept until the adapter is reset.
LwNurbs& ModelDefer(LwPlugin<EditTool>& p, st_MeshEditOp* op);
LwNurbs& ModelDefer(LwPlugin<EdgTool>& p, st_MeshEditOp* op);
LwNurbs& ModelDefer(LwPlugin<RefineTool>& p, st_MeshEditOp* op);

// The tool over the model, its tags bound to the global options. An edge
// tool's "CurEdg" and "SurEdg" forward to tags cur and sur of the tree's
// option set at opt (-1 leaves a switch unbound, so it counts as on).
EditTool& ToolDefer(LwPlugin<EditTool>& p);
// The same with an edge tool (unbound switches: every edge kind).
EditTool& EdgToolDefer(LwPlugin<EditTool>& p);
EdgTool& ToolDefer(LwPlugin<EdgTool>& p, int opt, int cur, int sur);
RefineTool& ToolDefer(LwPlugin<RefineTool>& p);

// The edges picked in zone group 0: those of its one zone (exactlyOne: false
// when it holds none or more than one), or of its first zone; false without
// a zone.
bool ZoneEdges(const EditTool& tool, DynamicArray<EdgTopo>& out, bool exactlyOne);

// Writes the edit in place of the sources it replaces and keeps it as the
// adapter's result (null, the edit written). When the host refuses part of
// it nothing is kept, the user is told, and the text is returned so the
// host drops the whole edit. Takes ownership of edit.
const char* WriteKeep(SObject<BaseNurbs<double>>& result, st_MeshEditOp* op, EditNurbs<double>* edit,
                      const char* tool);

// The tree's option set at opt, for reading; null without the tree.
const OptSet* OptSetAt(int opt);
// An int or switch of that set (0 without it).
int OptIntAt(int opt, int tag);
// A double of that set (def without it).
double OptDblAt(int opt, int tag, double def);

// A panel control over one tag of a global option set: an int or switch,
// a choice of choices items (stored modulo their count) or a double; shown
// only while shown() holds (null: always); a set's value held by the clamp
// (null: as typed).
struct OptCtl {
    uint32_t vid;
    int tag;
    int choices = 0;
    bool dbl = false;
    bool (*shown)() = nullptr;
    int (*clampInt)(int) = nullptr;
    double (*clampDbl)(double) = nullptr;
};

// The value a get shows for vid (null: not a control of ctls, not in the
// panel's control list, or not shown now).
void* GetOptCtl(int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls, uint32_t vid);
// Stores a set's value; false when vid is no such control or the value is
// refused (not finite, no number).
bool SetOptCtl(int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls, uint32_t vid,
               const void* value);
// The adapter's set: SetOptCtl, then the end of a set (the options saved,
// an update asked for); HOST_XSET_REFUSED when not taken.
template <class T>
int PanelSetOpt(LwPlugin<T>& p, int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls,
                uint32_t vid, const void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        return SetOptCtl(opt, ctls, n, controls, vid, value) ? p.PanelSetEnd() : int(HOST_XSET_REFUSED);
    });
}
inline void* PanelGetOpt(int opt, const OptCtl* ctls, int n, const HostXPanelControl* controls,
                         uint32_t vid) {
    return GuardEntry<void*>(nullptr, [&] { return GetOptCtl(opt, ctls, n, controls, vid); });
}

// The vault button: the kept result's case stored (host/shell/VaultHook.h).
template <class T>
void VaultButton(LwPlugin<T>& p) {
    GuardEntry([&] { SaveResultToVault(p.result.Get()); });
}
// "Select All": every element picked into the tool's zones.
template <class T>
void SelectAllButton(LwPlugin<T>& p) {
    GuardEntry([&] {
        if (T* t = p.tool.GetM())
            t->ProcessingAll();
    });
}

// The panel of an adapter: a view panel over inst from the control list,
// described by data, with get and set and the hints; the service and panel
// kept in the adapter. Null when the host makes none.
template <class T>
HostXPanelID OpenToolPanel(LwPlugin<T>& p, const HostXPanelControl* controls, const HostXPanelData* data,
                           HostXPanelGetFunc* get, HostXPanelSetFunc* set, const HostXPanelHint* hints) {
    p.panelFuncs = toolpanel::PanelFuncs();
    p.panel = toolpanel::OpenView(&p, controls, data, get, set, hints);
    return p.panel;
}

}  // namespace nurbsedit
