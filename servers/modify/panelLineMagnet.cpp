// The Line Magnet panel: the threshold of the legacy record.

#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"

namespace LineMagnetPanel {

using namespace toolpanel;

constexpr uint32_t kCtlThreshold = 0x8000;

constexpr PanelRow kMagnetRows[] = {{kCtlThreshold, "Threshold", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}};
constexpr PanelTables kMagnetTables{kMagnetRows};

}  // namespace LineMagnetPanel

HostXPanelID PanelLineMagnet(st_LineMagnetData& data) {
    using namespace LineMagnetPanel;
    // There is nothing to hint for a single plain row, but the list still closes with EndHint, as
    // the lists of the other panels do.
    const HostXPanelHint hints[] = {EndHint()};
    return OpenPanel(data, kMagnetTables.controls, kMagnetTables.data, GetLineMagnet, SetLineMagnet, hints);
}

void* GetLineMagnet(void* inst, uint32_t vid) {
    using namespace LineMagnetPanel;
    return PanelGet<st_LineMagnetData>(inst, vid, kMagnetTables.controls, [&](st_LineMagnetData&) {
        // The threshold comes from a static call and the record goes unused: the value is not kept
        // per tool.
        return DblOut(st_LineMagnetData::Threshold());
    });
}

int SetLineMagnet(void* inst, uint32_t vid, void* value) {
    using namespace LineMagnetPanel;
    return PanelSet<st_LineMagnetData>(inst, vid, kMagnetTables.controls, [&](st_LineMagnetData&) {
        double v = 0;
        // The option is written only after DblIn has read the value. An unreadable one returns
        // false and leaves the threshold alone, instead of storing the initial 0.
        if (!DblIn(value, v))
            return false;
        modsrv::SetLegDbl(OptLeg::kLineMagnetThreshold, v);
        return true;
    });
}
