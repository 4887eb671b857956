// The Engraver's panel: the sweep's switches and tolerance in the legacy
// record, the repetitions, the 1-D library browser, the plate choice and
// its depth, the two buttons and the helper switches.

#include <algorithm>
#include <cmath>

#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/EngraverTool.h"
#include "servers/walls/LibPanel.h"

namespace EngraverPanel {

using namespace toolpanel;

// The ids tie together the rows, the hints and the switches of GetEngraver and SetEngraver, so a
// new control needs an entry in each that applies.
constexpr uint32_t kCtlClosed = 0x8000, kCtlBase = 0x8001, kCtlFreeze = 0x8002, kCtlCount = 0x8003,
                   kCtlMode = 0x8004, kCtlOffset = 0x8005, kCtlRot90 = 0x8006, kCtlRatio = 0x8007,
                   kCtlHelpers = 0x8008, kCtlDims = 0x8009;

// The rows taken from libpanel have no case in the switches below. LibRowGet and LibRowSet answer
// for them first.
constexpr PanelRow kEngraverRows[] = {
    {kCtlClosed, "closed ends", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlBase, "base polygons", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlFreeze, "max freeze error", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlCount, "count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    libpanel::kRowThumb,
    libpanel::kRowShape,
    libpanel::kRowLibrary,
    libpanel::kRowRows,
    {kCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlRot90, "Rotate 90", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlRatio, "set original ratio", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlHelpers, "show helpers", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlDims, "Show Dimensions", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kEngraverTables{kEngraverRows};

// The position in the list is the stored number, 0 for "align" and 1 for "remove", so reordering
// changes the meaning of saved values.
const char* const kBaseItems[] = {"align", "remove", nullptr};
// This choice has no field of its own. It is derived from the record's selected plate, where a
// negative index stands for "all".
const char* const kModeItems[] = {"single", "all", nullptr};

// The freeze error raised to a tenth of the view's pixel.
double FreezeErr() {
    // With a pixel of 0.02 units the floor is 0.002, so a stored 0.001 is returned as 0.002 and
    // 0.05 is returned unchanged. Without a scene the floor is 0. A value that is not finite gives
    // the floor.
    const LwScene* scene = lw_scene.Get();
    const double px = scene ? scene->EventC()->ScrPixSizeUnits() / 10 : 0;
    const double v = modsrv::LegDbl(OptLeg::kEngFreezeErr);
    return std::isfinite(v) && v > px ? v : px;
}

// The cast is unchecked, so the panel must be one opened by PanelEngraver. The callers test the
// result for null.
st_EngraverData* RecordOf(HostXPanelID panel, uint32_t cid) {
    return static_cast<st_EngraverData*>(AttachedRecord(panel, cid));
}

void Rotate90Click(HostXPanelID panel, uint32_t cid) {
    GuardEntry([&] {
        if (st_EngraverData* d = RecordOf(panel, cid))
            d->Rotate90();
    });
}

// The record rides on "Rotate 90" only.
void RatioClick(HostXPanelID panel, uint32_t /*cid*/) {
    GuardEntry([&] {
        // The button's own id would not lead to the record, so the id of "Rotate 90" is used
        // instead.
        if (st_EngraverData* d = RecordOf(panel, kCtlRot90))
            d->OriginalRatio();
        // Runs whether or not a record was found.
        RefreshView(panel);
    });
}

}  // namespace EngraverPanel

HostXPanelID PanelEngraver(st_EngraverData& data) {
    using namespace EngraverPanel;
    libpanel::ShowLibs(data.lib.GetM(), nullptr);
    const libpanel::BrowserHints b = libpanel::BrowserHintsOf(false);
    const HostXPanelHint hints[] = {ChoicesHint(kCtlBase, kBaseItems),
                                    ChoicesHint(kCtlMode, kModeItems),
                                    ButtonNotifyHint(kCtlRot90, Rotate90Click),
                                    ButtonNotifyHint(kCtlRatio, RatioClick),
                                    b.thumbDraw,
                                    b.thumbZoom,
                                    b.shape,
                                    b.library,
                                    EndHint()};
    // The last argument names the control that carries the record, and RatioClick looks it up
    // there. Changing one means changing the other.
    return OpenPanel(data, kEngraverTables.controls, kEngraverTables.data, GetEngraver, SetEngraver, hints,
                     kCtlRot90);
}

void* GetEngraver(void* inst, uint32_t vid) {
    using namespace EngraverPanel;
    return PanelGet<st_EngraverData>(inst, vid, kEngraverTables.controls, [&](st_EngraverData& d) -> void* {
        void* lib = nullptr;
        // True means that the browser owns this id. Its answer is then returned as it stands,
        // without a look at the switch.
        if (libpanel::LibRowGet(d.lib.Get(), vid, libpanel::kCtlShape, lib))
            return lib;
        switch (vid) {
            case kCtlClosed:
                return modpanel::LegIntGet(OptLeg::kEngClosedEnds);
            case kCtlBase:
                return modpanel::LegIntGet(OptLeg::kEngBasePolygons);
            case kCtlFreeze:
                return DblOut(FreezeErr());
            case kCtlCount:
                return IntOut(d.count);
            case kCtlMode:
                // A negative selection is "all", item 1; a plate index is "single", item 0.
                return IntOut(d.selected < 0 ? 1 : 0);
            case kCtlOffset: {
                // With "all" the first plate's depth stands for the rest. Without plates, or with
                // an index past the last one, there is no value to show.
                const int j = d.selected < 0 ? 0 : d.selected;
                return j < d.plateCount ? DblOut(d.depth[j]) : nullptr;
            }
            case kCtlHelpers:
                return modpanel::LegIntGet(OptLeg::kEngShowHelpers);
            case kCtlDims:
                return modpanel::LegIntGet(OptLeg::kEngShowDims);
            default:
                return nullptr;
        }
    });
}

// Cases that write a legacy field return at once, while those that change the record break out of
// the switch and reach the activation at its end.
int SetEngraver(void* inst, uint32_t vid, void* value) {
    using namespace EngraverPanel;
    return libpanel::LibPanelSet<st_EngraverData>(
        inst, vid, kEngraverTables.controls, [&](st_EngraverData& d) {
            bool ok = false;
            // The return value tells whether the browser owns the id, and ok whether it took the
            // value. The two must not be confused.
            if (libpanel::LibRowSet(d.lib.GetM(), vid, libpanel::kCtlShape, value, ok))
                return ok;
            int n = 0;
            double v = 0;
            switch (vid) {
                case kCtlClosed:
                    return modpanel::LegIntSet(OptLeg::kEngClosedEnds, value, true);
                case kCtlBase:
                    // The comma yields true after the write. If no integer can be read, the &&
                    // stops before the field is touched.
                    return IntIn(value, n) &&
                           (modsrv::SetLegInt(OptLeg::kEngBasePolygons, WrapIndex(n, 2)), true);
                case kCtlFreeze:
                    if (!DblIn(value, v) || !std::isfinite(v))
                        return false;
                    // Written twice on purpose, as FreezeErr reads the field back. An entry of 0
                    // with a pixel of 0.02 is first stored as 0, then raised to 0.002, so the
                    // field holds the value that the panel shows.
                    modsrv::SetLegDbl(OptLeg::kEngFreezeErr, std::max(v, 0.0));
                    modsrv::SetLegDbl(OptLeg::kEngFreezeErr, FreezeErr());
                    return true;
                case kCtlCount:
                    // Below 2 is 1; held to what a sweep can take.
                    if (!IntIn(value, n))
                        return false;
                    d.count = std::clamp(n, 1, 10000);
                    break;
                case kCtlMode:
                    if (!IntIn(value, n))
                        return false;
                    // "single" goes to plate 0, whichever plate was selected before.
                    d.selected = WrapIndex(n, 2) == 1 ? -1 : 0;
                    break;
                case kCtlOffset: {
                    // Without plates any entry is accepted and dropped, which also keeps depth[0]
                    // below from being read. With plates, an unreadable value or one that is not
                    // finite is refused.
                    if (!DblIn(value, v) || !std::isfinite(v) || d.plateCount == 0)
                        return d.plateCount == 0;
                    if (d.selected >= 0 && d.selected < d.plateCount) {
                        d.depth[d.selected] = v;
                    } else {
                        // All plates move by the change of the first one's depth.
                        const double shift = v - d.depth[0];
                        // The shift is fixed before the loop because the loop changes depth[0]
                        // too. Depths 2, 5 and 7 with an entry of 3 give a shift of 1 and end as
                        // 3, 6 and 8, so their spacing is kept.
                        for (int j = 0; j < d.plateCount; ++j)
                            d.depth[j] += shift;
                    }
                    break;
                }
                case kCtlHelpers:
                    return modpanel::LegIntSet(OptLeg::kEngShowHelpers, value, true);
                case kCtlDims:
                    return modpanel::LegIntSet(OptLeg::kEngShowDims, value, true);
                default:
                    return false;
            }
            // Reached after a change of the count, the mode or a depth, all of which live in the
            // record.
            d.active = 1;
            return true;
        });
}
