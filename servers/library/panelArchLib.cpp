// The "add to RariVid" panel: the library, the element's variant, "add
// shape", the browser rows and the entry and folder buttons.

#include "servers/library/ArchLib.h"
#include "servers/library/LibPanelButtons.h"
#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"

namespace ArchLibPanel {

using namespace toolpanel;
using namespace libpanel;

// Builds the add-to-library panel and links its controls to an st_ARCHLIB record. PanelArchLib
// pairs the rows with hints and opens the panel; from then on GetARCHLIBPanel and SetARCHLIBPanel
// answer by control id and leave the ids they do not handle to the shared browser rows. The
// buttons go through Press, which finds the record through the "add shape" control, so that id
// must stay the one given last to OpenPanel.
constexpr uint32_t kCtlLibType = 0x8010, kCtlShapeType = 0x8011, kCtlAdd = 0x8501, kCtlDelShape = 0x8515,
                   kCtlNewLib = 0x8522, kCtlDelLib = 0x8523;

constexpr PanelRow kRows[] = {
    {kCtlLibType, "Lib Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlShapeType, "Shape Type", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlAdd, "add shape", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    kRowThumb,
    {kCtlShape, "shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlDelShape, "delete shape", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlLibrary, "library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlNewLib, "create library", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlDelLib, "delete library", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    kRowRows,
};
constexpr PanelTables kTables{kRows};

// A name's position is the slot index that the get and set callbacks exchange: "Window" is 0,
// "Column" 3, "Furniture" 6. Another order would put names on other slots. The null ends the list.
const char* const kLibTypes[] = {"Window",  "Door",    "Fence",     "Column",
                                 "Shingle", "Element", "Furniture", nullptr};

// A button on the record riding on "add shape".
template <class F>
void Press(HostXPanelID panel, F own) {
    // After own, the browser choices are stored and a build is asked for, whatever own returned.
    PressLibButton<st_ARCHLIB>(panel, kCtlAdd, own);
}

}  // namespace ArchLibPanel

// Called through the popup hint with the record as data. The count follows the browser's current
// kind; with no record or no browser the popup is empty.
int get_subtype_count(void* data) {
    const st_ARCHLIB* d = static_cast<const st_ARCHLIB*>(data);
    return d && d->lib.Get() ? ArchLibSubtypeCount(d->lib->Kind()) : 0;
}

const char* get_subtype_name(void* data, int i) {
    const st_ARCHLIB* d = static_cast<const st_ARCHLIB*>(data);
    return d && d->lib.Get() ? ArchLibSubtypeName(d->lib->Kind(), i) : nullptr;
}

HostXPanelID PanelArchLib(st_ARCHLIB& d) {
    using namespace ArchLibPanel;
    const BrowserHints lib = BrowserHintsOf(false);
    const HostXPanelHint hints[] = {
        ChoicesHint(kCtlLibType, kLibTypes),
        PopupHint(kCtlShapeType, get_subtype_count, get_subtype_name, &d),
        ButtonHint(kCtlAdd, Btn_addARCHLIB),
        ButtonHint(kCtlDelShape, Btn_delARCHLIB),
        ButtonHint(kCtlNewLib, Btn_newlibARCHLIB),
        ButtonHint(kCtlDelLib, Btn_dellibARCHLIB),
        lib.thumbDraw,
        lib.thumbZoom,
        lib.shape,
        lib.library,
        DividerHint(kCtlAdd),
        EndHint(),
    };
    // Gives the browser rows this record's library before the panel opens, as their hints were
    // made without the record.
    ShowLibs(d.lib.GetM(), nullptr);
    return OpenPanel(d, kTables.controls, kTables.data, GetARCHLIBPanel, SetARCHLIBPanel, hints, kCtlAdd);
}

void* GetARCHLIBPanel(void* inst, uint32_t vid) {
    using namespace ArchLibPanel;
    return PanelGet<st_ARCHLIB>(inst, vid, kTables.controls, [&](st_ARCHLIB& d) -> void* {
        switch (vid) {
            case kCtlLibType:
                return IntOut(d.SlotIndex());
            case kCtlShapeType:
                return IntOut(d.Subtype());
            case kCtlAdd:
            // Buttons hold no value; without these cases their ids would reach the browser rows.
            case kCtlDelShape:
            case kCtlNewLib:
            case kCtlDelLib:
                return nullptr;
            default:
                return LibRowGet(d.lib.Get(), vid, kCtlShape);
        }
    });
}

int SetARCHLIBPanel(void* inst, uint32_t vid, void* value) {
    using namespace ArchLibPanel;
    return LibPanelSet<st_ARCHLIB>(inst, vid, kTables.controls, [&](st_ARCHLIB& d) {
        int v = 0;
        switch (vid) {
            case kCtlLibType:
                // A value that does not read as an integer is refused before the record changes.
                if (!IntIn(value, v))
                    return false;
                d.SetSlotIndex(v);
                return true;
            case kCtlShapeType:
                if (!IntIn(value, v))
                    return false;
                d.SetSubtype(v);
                return true;
            // Accepted without effect, so the thumbnail does not reach LibRowSet.
            case kCtlThumb:
                return true;
            default:
                return LibRowSet(d.lib.GetM(), vid, kCtlShape, value);
        }
    });
}

void Btn_addARCHLIB(HostXPanelID panel, uint32_t /*cid*/) {
    ArchLibPanel::Press(panel, [](st_ARCHLIB& d) { d.AddShape(); });
}

void Btn_delARCHLIB(HostXPanelID panel, uint32_t /*cid*/) {
    // The slots are stored after the deletion, so they hold the choice the browser is left with.
    ArchLibPanel::Press(panel, [](st_ARCHLIB& d) { d.lib->delPreset_LOCK(); });
}

void Btn_newlibARCHLIB(HostXPanelID panel, uint32_t /*cid*/) {
    ArchLibPanel::Press(panel, [](st_ARCHLIB& d) { d.lib->AddLibDir_LOCK(); });
}

void Btn_dellibARCHLIB(HostXPanelID panel, uint32_t /*cid*/) {
    ArchLibPanel::Press(panel, [](st_ARCHLIB& d) { d.lib->DelLibDir_LOCK(); });
}
