/*
 * Builds the Extend Roof tool's panel and moves values between its controls and the tool's roof
 * object. One row table feeds both the opening of the panel and the get and set callbacks, which
 * find the record through the instance pointer. Each callback offers the id to the shared ground
 * view code first and then handles the object's own tags. A tag that cannot be reached gives an
 * empty control on reading and a refusal on writing.
 */
#include "architecture/roofs/ExtendRoofObj.h"
#include "servers/roofs/ExtendRoofTool.h"
#include "host/shell/ToolPanel.h"
#include "options/building/RoofOpt.h"

namespace ExtendRoofPanel {

using namespace toolpanel;

// The ground view has an id of its own here, so kGroundView must go along with each groundpanel
// call; without it the call would work with that helper's defaults.
constexpr uint32_t kCtlGroundView = 0x8010, kCtlExtend = 0x8011, kCtlThickness = 0x8012, kCtlReduce = 0x8013;

constexpr PanelRow kExtendRows[] = {
    kRowSurface,
    {kCtlGroundView, "Ground Viewport", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlExtend, "Extend", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlThickness, "Thickness", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlReduce, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kExtendTables{kExtendRows};

// Only the six axis views are ground views.
constexpr groundpanel::GroundView kGroundView{kCtlGroundView, 6};

// Null when the object has no data block. The result goes straight into TagDblOut, WriteDbl and
// their integer twins, so no caller tests it first.
Tag* DataTag(st_ExtendRoofData& d, int i) {
    ExtendRoofObjOpt* data = d.Roof().DataM();
    return data ? data->GetTagTM(i) : nullptr;
}

}  // namespace ExtendRoofPanel

HostXPanelID PanelExtendRoof(st_ExtendRoofData& data) {
    using namespace ExtendRoofPanel;
    const HostXPanelHint hints[] = {
        SurfaceHint(),
        ChoicesHint(kCtlGroundView, toolpanel::kAxisViewNames),
        DividerHint(kCtlGroundView),
        EndHint(),
    };
    return OpenPanel(data, kExtendTables.controls, kExtendTables.data, GetExtendRoof, SetExtendRoof, hints);
}

void* GetExtendRoof(void* inst, uint32_t vid) {
    using namespace ExtendRoofPanel;
    return PanelGet<st_ExtendRoofData>(inst, vid, kExtendTables.controls, [&](st_ExtendRoofData& d) -> void* {
        void* out = nullptr;
        if (groundpanel::Get(d, vid, out, kGroundView))
            return out;
        switch (vid) {
            case kCtlExtend:
                return TagDblOut(DataTag(d, ExtendRoofObjOpt::kExtend));
            case kCtlThickness:
                return TagDblOut(DataTag(d, ExtendRoofObjOpt::kThickness));
            case kCtlReduce:
                return TagIntOut(DataTag(d, ExtendRoofObjOpt::kReduce));
            default:
                return nullptr;
        }
    });
}

int SetExtendRoof(void* inst, uint32_t vid, void* value) {
    using namespace ExtendRoofPanel;
    return PanelSet<st_ExtendRoofData>(inst, vid, kExtendTables.controls, [&](st_ExtendRoofData& d) {
        bool ok = true;
        if (groundpanel::Set(d, vid, value, ok, kGroundView))
            return ok;
        int i = 0;
        double v = 0;
        switch (vid) {
            // The two distances share one path and differ in the tag alone; a value that DblIn
            // cannot read leaves the tag untouched.
            case kCtlExtend:
            case kCtlThickness:
                return DblIn(value, v) &&
                       WriteDbl(DataTag(d, vid == kCtlExtend ? ExtendRoofObjOpt::kExtend
                                                             : ExtendRoofObjOpt::kThickness),
                                v);
            case kCtlReduce:
                // The switch is stored as 0 or 1, so an incoming 5 is written as 1.
                return IntIn(value, i) && WriteInt(DataTag(d, ExtendRoofObjOpt::kReduce), i != 0 ? 1 : 0);
            default:
                return false;
        }
    });
}
