// The Instance Manager's panel: the three buttons, the library choice and
// the browser rows.

#include "servers/library/InstManager.h"
#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"

namespace InstManagerPanel {

using namespace toolpanel;
using namespace libpanel;

// Builds the Instance Manager's panel and ties it to an st_InstManagerData record.
// PanelInstManager opens it with the get and set callbacks, which handle the library type
// themselves and pass the browser rows on. The three buttons each run one method of the record and
// then refresh the view. They find the record through the "Rotate 90" control, so the id in Press
// and the last one given to OpenPanel must stay the same.
constexpr uint32_t kCtlRotate = 0x8000, kCtlFlipH = 0x8001, kCtlFlipV = 0x8002, kCtlLibType = 0x8010;

constexpr PanelRow kRows[] = {
    {kCtlRotate, "Rotate 90", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlFlipH, "Flip Horizontal", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlFlipV, "Flip Vertical", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlLibType, "Lib Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    kRowThumb,
    kRowShape,
    kRowLibrary,
    kRowRows,
};
constexpr PanelTables kTables{kRows};

// A name's position is the value passed to SetSlotIndex, so "Door" is 1 and "Shingle" 4; the null
// ends the list.
const char* const kLibTypes[] = {"Window",  "Door",    "Fence",     "Column",
                                 "Shingle", "Element", "Furniture", nullptr};

// A button on the record riding on "Rotate 90": build and redraw.
template <class F>
void Press(HostXPanelID panel, F own) {
    // Unlike the add-to-library buttons, these do not store the browser choices.
    PanelButton<st_InstManagerData>(panel, kCtlRotate, [&](st_InstManagerData& d) {
        // Runs before the refresh, so the view is redrawn with its result.
        own(d);
        RefreshView(panel);
    });
}

}  // namespace InstManagerPanel

HostXPanelID PanelInstManager(st_InstManagerData& d) {
    using namespace InstManagerPanel;
    const BrowserHints lib = BrowserHintsOf(false);
    const HostXPanelHint hints[] = {
        ButtonHint(kCtlRotate, BtnInstRotate),
        ButtonHint(kCtlFlipH, BtnInstFlipH),
        ButtonHint(kCtlFlipV, BtnInstFlipV),
        ChoicesHint(kCtlLibType, kLibTypes),
        lib.thumbDraw,
        lib.thumbZoom,
        lib.shape,
        lib.library,
        EndHint(),
    };
    // Names the browser the shared rows work on before the panel can ask for them.
    ShowLibs(d.lib.GetM(), nullptr);
    return OpenPanel(d, kTables.controls, kTables.data, GetInstManager, SetInstManager, hints, kCtlRotate);
}

void* GetInstManager(void* inst, uint32_t vid) {
    using namespace InstManagerPanel;
    return PanelGet<st_InstManagerData>(inst, vid, kTables.controls, [&](st_InstManagerData& d) -> void* {
        switch (vid) {
            case kCtlLibType:
                return IntOut(d.SlotIndex());
            // Listed to keep the button ids away from LibRowGet, as buttons have no value to show.
            case kCtlRotate:
            case kCtlFlipH:
            case kCtlFlipV:
                return nullptr;
            default:
                return LibRowGet(d.lib.Get(), vid, kCtlShape);
        }
    });
}

int SetInstManager(void* inst, uint32_t vid, void* value) {
    using namespace InstManagerPanel;
    return LibPanelSet<st_InstManagerData>(inst, vid, kTables.controls, [&](st_InstManagerData& d) {
        int v = 0;
        switch (vid) {
            case kCtlLibType:
                // A failed read leaves the slot as it was and reports false.
                if (!IntIn(value, v))
                    return false;
                d.SetSlotIndex(v);
                return true;
            // The thumbnail row takes no value, yet the set counts as done.
            case kCtlThumb:
                return true;
            default:
                return LibRowSet(d.lib.GetM(), vid, kCtlShape, value);
        }
    });
}

void BtnInstRotate(HostXPanelID panel, uint32_t /*cid*/) {
    InstManagerPanel::Press(panel, [](st_InstManagerData& d) { d.Rotate90(); });
}

void BtnInstFlipH(HostXPanelID panel, uint32_t /*cid*/) {
    InstManagerPanel::Press(panel, [](st_InstManagerData& d) { d.FlipH(); });
}

void BtnInstFlipV(HostXPanelID panel, uint32_t /*cid*/) {
    InstManagerPanel::Press(panel, [](st_InstManagerData& d) { d.FlipV(); });
}
