// The Auto Roof tool's panel: the surface, the ground view, and the
// object's own slope and cycle limit.

#include "servers/roofs/AutoRoofTool.h"
#include "host/shell/ToolPanel.h"
#include "options/building/RoofOpt.h"

namespace AutoRoofPanel {

using namespace toolpanel;
using groundpanel::kCtlGroundView;

// The ground view's id is not here: its row, hint and access come from groundpanel, and a new id
// must differ from that one too.
constexpr uint32_t kCtlSlope = 0x8001, kCtlMaxCycles = 0x8002;

constexpr PanelRow kAutoRoofRows[] = {
    kRowSurface,
    groundpanel::kRowGroundView,
    {kCtlSlope, "Slope", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlMaxCycles, "Max. Cycles", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
};
constexpr PanelTables kAutoRoofTables{kAutoRoofRows};

// Null when the object has no option data; the getter then shows no value and the setter refuses.
IntCell* MaxIter(st_AutoRoofData& d) {
    AutoRoofObjOpt* o = d.Roof().DataOptM();
    return o ? o->At<IntCell>(AutoRoofObjOpt::kMaxIter) : nullptr;
}

}  // namespace AutoRoofPanel

HostXPanelID PanelAutoRoof(st_AutoRoofData& data) {
    using namespace AutoRoofPanel;
    const HostXPanelHint hints[] = {
        SurfaceHint(),
        groundpanel::GroundViewHint(),
        DividerHint(kCtlGroundView),
        EndHint(),
    };
    return OpenPanel(data, kAutoRoofTables.controls, kAutoRoofTables.data, GetAutoRoof, SetAutoRoof, hints);
}

void* GetAutoRoof(void* inst, uint32_t vid) {
    using namespace AutoRoofPanel;
    // The ground view is asked first. When groundpanel::Get claims the id, out is the answer even
    // if it is null, and the switch below is not reached.
    return PanelGet<st_AutoRoofData>(inst, vid, kAutoRoofTables.controls, [&](st_AutoRoofData& d) -> void* {
        void* out = nullptr;
        if (groundpanel::Get(d, vid, out))
            return out;
        switch (vid) {
            case kCtlSlope: {
                const RoofOpt* r = d.Roof().RoofOptM();
                return r ? DblOut(r->Slope(RoofOpt::kSideSlope)) : nullptr;
            }
            case kCtlMaxCycles: {
                const IntCell* c = MaxIter(d);
                return c ? IntOut(c->m_val) : nullptr;
            }
            default:
                return nullptr;
        }
    });
}

int SetAutoRoof(void* inst, uint32_t vid, void* value) {
    using namespace AutoRoofPanel;
    // As in the getter, the ground view comes first; a true answer from groundpanel::Set means the
    // id was its own, while ok tells whether the value was taken. Slope and cycle limit are
    // written straight to the object's own options, so each needs a null check before the value is
    // read.
    return PanelSet<st_AutoRoofData>(inst, vid, kAutoRoofTables.controls, [&](st_AutoRoofData& d) {
        bool ok = true;
        if (groundpanel::Set(d, vid, value, ok))
            return ok;
        int i = 0;
        double v = 0;
        switch (vid) {
            case kCtlSlope: {
                RoofOpt* r = d.Roof().RoofOptM();
                return r && DblIn(value, v) && r->SetSlope(RoofOpt::kSideSlope, v);
            }
            case kCtlMaxCycles: {
                // A limit below 1 is raised, not refused: 0 and -5 are both stored as 1, and 7
                // stays 7.
                IntCell* c = MaxIter(d);
                if (!c || !IntIn(value, i))
                    return false;
                // No cycle would leave the roof without faces.
                c->m_val = i < 1 ? 1 : i;
                return true;
            }
            default:
                return false;
        }
    });
}
