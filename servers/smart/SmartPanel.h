#pragma once
// What the smart edge servers share: the tolerance of their edits, the
// model read at the first update, the tool's forwarding tags bound to the
// options, the panel controls over option tags, nested option tags, the
// tool's value or a tool tag, and the set's end.

#include <cstdint>

#include "foundation/system/EntryGuard.h"
#include "host/shell/LwPlugin.h"
#include "host/shell/ToolPanel.h"
#include "sdk/HostSdk.h"
#include "tools/framework/EditTool.h"

class BTag;
template <class T>
class But;

namespace smartsrv {

// Every operation runs with 1e-5 taken in single precision.
inline constexpr double kSmartTol = double(float(1e-5));
inline constexpr uint32_t kCtlSelectAll = 0x8000;
// The layers of the tools that read the selected layers.
inline constexpr int kSelectedLayers = 3;

// Where a control's value lives: a tag of the server's option set, a tag of
// a set nested in it, the tool's zone value (the distance) or a tag of the
// tool.
enum class CtlSrc { kOpt, kNested, kToolValue, kToolTag };

struct SmartCtl {
    uint32_t vid;
    CtlSrc src;
    int tag = 0;       // the set's (or the tool's) tag
    int sub = -1;      // kNested: the tag inside the nested set
    int choices = 0;   // a choice of that many items, stored wrapped into range (-1: the cell's count)
    bool dbl = false;  // a double (distance, angle, percent)
    bool nonNeg = false;
    bool (*shown)() = nullptr;  // null: always shown
};

// The value a get shows for vid: null when vid is no control of ctls or of
// the panel, while it is not shown, or without its value.
void* GetSmartCtl(int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls, EditTool* tool,
                  uint32_t vid);
// Stores a set's value by the control's rules; false when vid is no control,
// the value is refused or there is nothing to hold it.
bool SetSmartCtl(int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls, EditTool* tool,
                 uint32_t vid, const void* value);

// An int or switch of the tree's set at opt, or of a set nested in it.
int OptIntAt(int opt, int tag);
int NestedIntAt(int opt, int tag, int sub);

template <class T>
void* SmartPanelGet(LwPlugin<T>& p, int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls,
                    uint32_t vid) {
    return GuardEntry<void*>(nullptr,
                             [&] { return GetSmartCtl(opt, ctls, n, controls, p.tool.GetM(), vid); });
}
// The set, then the panel shown again and the set's end (options saved, an
// update asked for): 2; 0 when not taken.
template <class T>
int SmartPanelSet(LwPlugin<T>& p, int opt, const SmartCtl* ctls, int n, const HostXPanelControl* controls,
                  uint32_t vid, const void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (!SetSmartCtl(opt, ctls, n, controls, p.tool.GetM(), vid, value))
            return int(HOST_XSET_REFUSED);
        if (p.panel)
            toolpanel::RefreshView(p.panel);
        return p.PanelSetEnd();
    });
}

// The model of the layers (HOST_LAYER_* or kSelectedLayers), its corner
// table and UV maps, read at the first update and kept; with quantise every
// element's iso lines quantised once.
LwNurbs& SmartModelDefer(SObject<LwNurbs>& model, HostGlobalFunc* global, st_MeshEditOp* op, int layers,
                         bool quantise);
// The tool's "AngleThresh", "ShowHnd" and "ShowHndVal" bound to the set's
// tags (-1: left unbound), then its option tags focused.
void BindToolTags(EditTool& t, int opt, int angleTag, int showHndTag, int showDimTag);
// The axis view of the scene's last mouse-down: its own when it is one,
// else the principal axis of its view direction (1, Top, without one).
int DownViewAxis();
// Whether the tool's first zone group holds a zone: the updates build
// nothing without one.
bool HasZone(const EditTool& t);
// The tool's one viewport button group (kind 1, cage cells 4 and 6, 30
// pixels down) holding button, which it takes; a null button adds nothing.
void AddButtonGroup(EditTool& t, But<double>* button);
// The group holding an axis button bound to the set's tag (none without it).
void AddAxisButton(EditTool& t, int opt, int axisTag);

}  // namespace smartsrv
