// The library tools' panel: "add shape", "Shape Type", the browser rows and
// the entry and folder buttons.

#include "servers/library/LibShapeTools.h"
#include "servers/library/LibPanelButtons.h"
#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"

namespace LibShapePanel {

using namespace toolpanel;
using namespace libpanel;

// Only the ids of this panel's own rows are set here. kCtlShape, kCtlLibrary and kCtlThumb are
// shared names, which is why the get and set functions below can pass those rows on to common
// helpers.
constexpr uint32_t kCtlAdd = 0x8501, kCtlShapeType = 0x8502, kCtlRename = 0x8514, kCtlDelShape = 0x8515,
                   kCtlNewLib = 0x8522, kCtlDelLib = 0x8523;

constexpr PanelRow kRows[] = {
    {kCtlAdd, "add shape", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlShapeType, "Shape Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    kRowThumb,
    {kCtlShape, "shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlRename, "rename shape", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlDelShape, "delete shape", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlLibrary, "library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlNewLib, "create library", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlDelLib, "delete library", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    kRowRows,
};
// The controls and data tables both come from kRows, and the panel's opening, reading and writing
// all use them, so a new row needs adding in one place only.
constexpr PanelTables kTables{kRows};

// The closing nullptr ends each list, since ChoicesHint is given no count.
const char* const kTypes1d[] = {"Aligned", "Freeform", nullptr};
const char* const kTypes[] = {"Single", "Multiple", nullptr};

// A button on the record riding on "add shape".
template <class F>
void Press(HostXPanelID panel, F own) {
    // The id named here must be the one OpenPanel gets as its last argument in PanelLibShape,
    // because the record is found through that control.
    PressLibButton<st_LibShapeData>(panel, kCtlAdd, own);
}

}  // namespace LibShapePanel

HostXPanelID PanelLibShape(st_LibShapeData& d) {
    using namespace LibShapePanel;
    const BrowserHints lib = BrowserHintsOf(false);
    // The "Shape Type" names are picked once, while the panel opens: a record of kind 0 offers
    // Aligned and Freeform, any other kind Single and Multiple.
    const HostXPanelHint hints[] = {
        ButtonHint(kCtlAdd, Btn_addLIB),
        ChoicesHint(kCtlShapeType, d.Kind() == 0 ? kTypes1d : kTypes),
        ButtonHint(kCtlDelShape, Btn_delLIB),
        ButtonHint(kCtlNewLib, Btn_newlibLIB),
        ButtonHint(kCtlDelLib, Btn_dellibLIB),
        lib.thumbDraw,
        lib.thumbZoom,
        lib.shape,
        lib.library,
        DividerHint(kCtlShapeType),
        EndHint(),
    };
    ShowLibs(d.lib.GetM(), nullptr);
    return OpenPanel(d, kTables.controls, kTables.data, GetLibShapePanel, SetLibShapePanel, hints, kCtlAdd);
}

void* GetLibShapePanel(void* inst, uint32_t vid) {
    using namespace LibShapePanel;
    return PanelGet<st_LibShapeData>(inst, vid, kTables.controls, [&](st_LibShapeData& d) -> void* {
        switch (vid) {
            case kCtlShapeType:
                return IntOut(d.ShapeType());
            // Buttons hold no value, so they answer nullptr here instead of falling through to the
            // browser rows.
            case kCtlAdd:
            case kCtlRename:
            case kCtlDelShape:
            case kCtlNewLib:
            case kCtlDelLib:
                return nullptr;
            default:
                return LibRowGet(d.lib.Get(), vid, kCtlShape);
        }
    });
}

int SetLibShapePanel(void* inst, uint32_t vid, void* value) {
    using namespace LibShapePanel;
    return LibPanelSet<st_LibShapeData>(inst, vid, kTables.controls, [&](st_LibShapeData& d) {
        int v = 0;
        switch (vid) {
            case kCtlShapeType:
                // A value that does not convert leaves the shape type as it was and reports the
                // set as not done.
                if (!IntIn(value, v))
                    return false;
                d.SetShapeType(v);
                return true;
            // The thumbnail row is accepted without changing the record, and so never reaches
            // LibRowSet.
            case kCtlThumb:
                return true;
            default:
                return LibRowSet(d.lib.GetM(), vid, kCtlShape, value);
        }
    });
}

// Each button has its own callback, so the control id is not needed to tell them apart.
void Btn_addLIB(HostXPanelID panel, uint32_t /*cid*/) {
    LibShapePanel::Press(panel, [](st_LibShapeData& d) { d.AddShape(); });
}

void Btn_delLIB(HostXPanelID panel, uint32_t /*cid*/) {
    LibShapePanel::Press(panel, [](st_LibShapeData& d) { d.lib->delPreset_LOCK(); });
}

void Btn_newlibLIB(HostXPanelID panel, uint32_t /*cid*/) {
    LibShapePanel::Press(panel, [](st_LibShapeData& d) { d.lib->AddLibDir_LOCK(); });
}

void Btn_dellibLIB(HostXPanelID panel, uint32_t /*cid*/) {
    LibShapePanel::Press(panel, [](st_LibShapeData& d) { d.lib->DelLibDir_LOCK(); });
}
