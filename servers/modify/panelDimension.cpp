// The Distance and Angle panels: the measure colour, the measured value,
// the unit system and the permanent dimension.

#include <algorithm>

#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyPanel.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/VectorTool.h"

namespace DimensionPanel {

using namespace toolpanel;

// kCtlSketchColor comes in with kRowSketchColor and is a case in the same switches as these ids.
// An id that gets a case must therefore differ from it as well, since two equal case labels do not
// compile.
constexpr uint32_t kCtlFlip = 0x8001, kCtlOffset = 0x8002, kCtlDist = 0x8003, kCtlTotal = 0x8004,
                   kCtlUnit = 0x8005, kCtlPermanent = 0x8006;
// The Angle panel numbers its rows separately: kCtlTurn equals kCtlOffset (0x8002) and
// kCtlAngPermanent equals kCtlDist (0x8003). An id has a meaning only together with its own
// panel's table and handlers, so the two sets cannot share a switch.
constexpr uint32_t kCtlTurn = 0x8002, kCtlAngPermanent = 0x8003;

constexpr PanelRow kDistanceRows[] = {
    kRowSketchColor,
    {kCtlOffset, "Offset", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kCtlDist, "Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlFlip, "flip side", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlTotal, "Total Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlUnit, "dimension unit", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlPermanent, "permanent dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER, "Show Distance"},
};
constexpr PanelTables kDistanceTables{kDistanceRows};

constexpr PanelRow kAngleRows[] = {
    kRowSketchColor,
    {kCtlTurn, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlAngPermanent, "permanent dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kAngleTables{kAngleRows};

// The selected two-point dimensions' total length.
double SelectedTotal(const st_DistanceData& d) {
    // Summed afresh on each call, so the get and the set of the total both work from the selection
    // as it stands at that moment.
    return d.elems.CalculateTotalDistance();
}

// A press on the button arrives here through the notify hint in PanelDistance. GetDistance and
// SetDistance have no case for kCtlFlip, which falls to their defaults.
void FlipClick(HostXPanelID panel, uint32_t /*cid*/) {
    PanelButton<st_DistanceData>(panel, kCtlFlip, [](st_DistanceData& d) {
        d.Vec().FlipOrientation();
        // The click does not pass through SetDistance, so the record is marked here, once the
        // vector has turned.
        d.dirtyCode = 1;
    });
}

}  // namespace DimensionPanel

HostXPanelID PanelDistance(st_DistanceData& data) {
    using namespace DimensionPanel;
    const HostXPanelHint hints[] = {SketchColorHint(),
                                    ChoicesHint(kCtlUnit, measure::kUnitItems),
                                    ButtonNotifyHint(kCtlFlip, FlipClick),
                                    DividerHint(kCtlSketchColor),
                                    DividerHint(kCtlFlip),
                                    DividerHint(kCtlTotal),
                                    EndHint()};
    return OpenPanel(data, kDistanceTables.controls, kDistanceTables.data, GetDistance, SetDistance, hints,
                     kCtlFlip);
}

void* GetDistance(void* inst, uint32_t vid) {
    using namespace DimensionPanel;
    // The return type is spelled out because the default returns nullptr, whose type a lambda
    // cannot deduce together with that of the other results.
    return PanelGet<st_DistanceData>(inst, vid, kDistanceTables.controls, [&](st_DistanceData& d) -> void* {
        VectorTool& t = d.Vec();
        switch (vid) {
            case kCtlSketchColor:
                // Read without the record or its tool. GetAngle calls the same function, so the
                // two panels share one colour rather than keeping one each.
                return measure::ColourGet();
            case kCtlOffset:
                return modpanel::OffsetGet(t);
            case kCtlDist:
                return TagDblOut(t.GetTagM(VectorTool::kDist));
            case kCtlTotal:
                // The total is the selected dimensions plus the tool's own vector: 30 selected and
                // a vector of 20 read 50. It is computed and has no tag of its own, so the set has
                // to turn it back into a vector length.
                return DblOut(SelectedTotal(d) + (t.Dist() != 0 ? t.Dist() : 0.0));
            case kCtlUnit:
                return measure::UnitGet();
            case kCtlPermanent:
                return modpanel::LegIntGet(OptLeg::kDistPermanent);
            default:
                return nullptr;
        }
    });
}

int SetDistance(void* inst, uint32_t vid, void* value) {
    using namespace DimensionPanel;
    return PanelSet<st_DistanceData>(inst, vid, kDistanceTables.controls, [&](st_DistanceData& d) {
        VectorTool& t = d.Vec();
        double v = 0;
        switch (vid) {
            case kCtlSketchColor:
                return measure::ColourSet(value);
            case kCtlOffset:
                return modpanel::OffsetSet(t, value);
            case kCtlDist:
                // The && stops at a value DblIn cannot read, so the tag is not written and the set
                // returns false. Without that order the initial 0 in v would become the distance.
                return DblIn(value, v) && WriteDbl(t.GetTagM(VectorTool::kDist), v);
            // With 30 selected, a typed total of 50 writes 20 to the vector. A typed 10 would give
            // -20, so max writes 0 instead; the selected dimensions are not changed, and the total
            // cannot be brought below their sum this way.
            case kCtlTotal:
                // The vector takes what the selected dimensions lack.
                return DblIn(value, v) &&
                       WriteDbl(t.GetTagM(VectorTool::kDist), std::max(0.0, v - SelectedTotal(d)));
            case kCtlUnit:
                return measure::UnitSet(value);
            case kCtlPermanent:
                return modpanel::LegIntSet(OptLeg::kDistPermanent, value, true);
            default:
                return false;
        }
    });
}

HostXPanelID PanelAngle(st_AngleData& data) {
    using namespace DimensionPanel;
    const HostXPanelHint hints[] = {SketchColorHint(), DividerHint(kCtlSketchColor), DividerHint(kCtlTurn),
                                    EndHint()};
    return OpenPanel(data, kAngleTables.controls, kAngleTables.data, GetAngle, SetAngle, hints);
}

void* GetAngle(void* inst, uint32_t vid) {
    using namespace DimensionPanel;
    return PanelGet<st_AngleData>(inst, vid, kAngleTables.controls, [&](st_AngleData& d) -> void* {
        switch (vid) {
            case kCtlSketchColor:
                return measure::ColourGet();
            case kCtlTurn:
                // No unit conversion is done here or in SetAngle. If one is ever added, it has to
                // go into both, or a value read from the panel and written back would change.
                return TagDblOut(d.Ang().GetTagM(AngleTool::kAngle));
            case kCtlAngPermanent:
                return modpanel::LegIntGet(OptLeg::kAnglePermanent);
            default:
                return nullptr;
        }
    });
}

int SetAngle(void* inst, uint32_t vid, void* value) {
    using namespace DimensionPanel;
    return PanelSet<st_AngleData>(inst, vid, kAngleTables.controls, [&](st_AngleData& d) {
        double v = 0;
        switch (vid) {
            case kCtlSketchColor:
                return measure::ColourSet(value);
            case kCtlTurn:
                return DblIn(value, v) && WriteDbl(d.Ang().GetTagM(AngleTool::kAngle), v);
            case kCtlAngPermanent:
                // Stored under its own option, apart from kDistPermanent, so the two panels switch
                // their permanent dimensions independently.
                return modpanel::LegIntSet(OptLeg::kAnglePermanent, value, true);
            default:
                return false;
        }
    });
}
