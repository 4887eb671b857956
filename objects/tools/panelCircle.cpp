/*
 * Builds the circle tool's panel and carries values between its controls and the tool's tags.
 * PanelCircle hands the static tables, the two callbacks and the circle data to OpenView.
 * GetCircle and SetCircle then receive that data as inst with a control id. Both turn away an id
 * that ctlCircle lacks, handle the circle's own ids and pass the rest to GetDrawShared and
 * SetDrawShared. A set that gets past this check ends in EndSet, whether or not a value was
 * stored.
 */
#include "foundation/EntryGuard.h"
#include "objects/tools/PrimPanel.h"
#include "objects/tools/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/PrimOpt.h"
#include "options/SketchOpt.h"
#include "tools/sketch/CircleTool.h"

namespace CirclePanel {

using namespace primpanel;

// These ids share one table and one switch with the primpanel ids, so a new one must differ from
// all of those and from 0, which ends the table.
constexpr uint32_t kCtlBaseMode = 0x8010, kCtlCenter = 0x8011, kCtlRadiusA = 0x8012, kCtlRadiusB = 0x8013,
                   kCtlShowDim = 0x8015;

const HostXPanelControl ctlCircle[] = {
    {kCtlSketchColor, "Sketch Color", HOST_XCTL_POPUP, nullptr},
    {kCtlBoolGeom, "Boolean Geometry", HOST_XCTL_CHOICE, nullptr},
    {kCtlBoolMode, "Boolean Mode", HOST_XCTL_CHOICE, nullptr},
    {kCtlPolygon, "Polygon", HOST_XCTL_BOOLEAN, nullptr},
    {kCtlBaseMode, "Base Mode", HOST_XCTL_CHOICE, nullptr},
    {kCtlFreezeErr, "max freeze error", HOST_XCTL_DISTANCE, nullptr},
    {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, nullptr},
    {kCtlRadiusA, "Radius A", HOST_XCTL_DISTANCE, nullptr},
    {kCtlRadiusB, "Radius B", HOST_XCTL_DISTANCE, nullptr},
    {kCtlShowDim, "show radius (diameter)", HOST_XCTL_BOOLEAN, nullptr},
    {0, nullptr, nullptr, nullptr},
};
// The type given here must match the pointer used by the callbacks: int for INTEGER, one double
// for DISTANCE, three doubles for DISTANCE3.
const HostXPanelData cdataCircle[] = {
    {kCtlSketchColor, "Sketch Color", HOST_XCTL_INTEGER},
    {kCtlBoolGeom, "Boolean Geometry", HOST_XCTL_INTEGER},
    {kCtlBoolMode, "Boolean Mode", HOST_XCTL_INTEGER},
    {kCtlPolygon, "Polygon", HOST_XCTL_INTEGER},
    {kCtlBaseMode, "Base Mode", HOST_XCTL_INTEGER},
    {kCtlFreezeErr, "max freeze error", HOST_XCTL_DISTANCE},
    {kCtlCenter, "Center", HOST_XCTL_DISTANCE3},
    {kCtlRadiusA, "Radius A", HOST_XCTL_DISTANCE},
    {kCtlRadiusB, "Radius B", HOST_XCTL_DISTANCE},
    {kCtlShowDim, "Show Dimension", HOST_XCTL_INTEGER},
    {0, nullptr, nullptr},
};
const HostXPanelHint hintsCircle[] = {
    ChoicesHint(kCtlSketchColor, kSketchColors),
    ChoicesHint(kCtlBoolGeom, kBoolGeoms),
    ChoicesHint(kCtlBoolMode, kDrawBoolModes),
    ChoicesHint(kCtlBaseMode, kCircleModes),
    DividerHint(kCtlPolygon),
    DividerHint(kCtlFreezeErr),
    DividerHint(kCtlRadiusB),
    EndHint(),
};

Tag* SizeTag(CircTool& t, int i) {
    CircToolSize* s = t.SizeM();
    return s ? s->GetTagTM(i) : nullptr;
}

}  // namespace CirclePanel

HostXPanelID st_CircleData::Panel() {
    return PanelCircle(*this);
}

HostXPanelID PanelCircle(st_CircleData& data) {
    using namespace CirclePanel;
    // &data travels as void*, so both callbacks must cast it back to exactly st_CircleData*.
    return OpenView(&data, ctlCircle, cdataCircle, GetCircle, SetCircle, hintsCircle);
}

void* GetCircle(void* inst, uint32_t vid) {
    using namespace CirclePanel;
    // The return type is spelled out because the branches yield int*, double*, void* and nullptr,
    // from which a lambda cannot deduce one type.
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        if (!inst || !InTable(ctlCircle, vid))
            return nullptr;
        st_CircleData& d = *static_cast<st_CircleData*>(inst);
        CircTool& t = d.Circ();
        switch (vid) {
            case kCtlBaseMode: {
                CircToolOpt* opt = t.OptM();
                return opt ? TagIntOut(opt->GetTagTM(CircToolOpt::kMode)) : nullptr;
            }
            case kCtlCenter:
                return CenterGet(t);
            case kCtlRadiusA: {
                const double* r = t.RadiusA_MP();
                return r ? DblOut(*r) : nullptr;
            }
            case kCtlRadiusB: {
                const double* r = t.RadiusB_MP();
                return r ? DblOut(*r) : nullptr;
            }
            case kCtlShowDim:
                // The circle shows its dimensions by the cylinder's option.
                return TagIntOut(SetTag(Opt::kCyl, CylObjOpt::kShowDim));
            default: {
                bool known = false;
                return GetDrawShared(d, d.autoBool.GetM(), vid, true, known);
            }
        }
    });
}

int SetCircle(void* inst, uint32_t vid, void* value) {
    using namespace CirclePanel;
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        if (!inst || !InTable(ctlCircle, vid))
            return int(HOST_XSET_REFUSED);
        st_CircleData& d = *static_cast<st_CircleData*>(inst);
        CircTool& t = d.Circ();
        // Both views of value are prepared here, but a case may read only the one that fits its
        // control's data type; either is null when value is null.
        const int* iv = static_cast<const int*>(value);
        const double* dv = static_cast<const double*>(value);
        switch (vid) {
            case kCtlBaseMode:
                if (iv)
                    t.ChangeMode(*iv);
                break;
            case kCtlCenter:
                if (t.PivotHnd())
                    CenterSet(t, dv);
                break;
            case kCtlRadiusA:
            case kCtlRadiusB:
                // SizeTag may give null, which WriteDbl refuses just like a non-finite number; the
                // tool is marked dirty only after a real write.
                if (dv &&
                    WriteDbl(SizeTag(t, vid == kCtlRadiusA ? CircToolSize::kRadiusA : CircToolSize::kRadiusB),
                             *dv))
                    t.Dirty();
                break;
            case kCtlShowDim:
                if (iv)
                    WriteInt(SetTag(Opt::kCyl, CylObjOpt::kShowDim), *iv != 0 ? 1 : 0);
                break;
            default:
                SetDrawShared(d, d.autoBool.GetM(), vid, value);
                break;
        }
        // With a null view RefreshView does nothing; the redraw is requested through the returned
        // code.
        return EndSet(d, nullptr);
    });
}
