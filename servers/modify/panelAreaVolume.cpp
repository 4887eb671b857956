// The Area and Volume panels: the colour mode and colour, the area mode
// (Area), the unit system and the permanent-dimension switch.

#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"

namespace AreaVolumePanel {

using namespace toolpanel;

// Describes two measuring panels and moves their values between the host and the options. Each
// panel has its own row table and its own get and set pair, but the colour mode and the colour go
// first through SharedGet and SharedSet, which receive the panel's own colour mode option. Only a
// control those two do not know reaches the panel's own branch. The values sit in the legacy
// record or behind the measure functions, so the tool record is not read here.
constexpr uint32_t kCtlColorMode = 0x8001, kCtlAreaMode = 0x8002, kCtlAreaUnit = 0x8003,
                   kCtlAreaShow = 0x8004;
// The ids overlap with those of Area: 0x8002 is the area mode there and the unit here. An id
// therefore has a meaning only together with its panel's table and callbacks.
constexpr uint32_t kCtlVolUnit = 0x8002, kCtlVolShow = 0x8003;

// Both tables take this one row, because the shared functions recognise the colour mode by a
// single id.
constexpr PanelRow kRowColorMode{kCtlColorMode, "sketch color mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};

constexpr PanelRow kAreaRows[] = {
    kRowColorMode,
    kRowSketchColor,
    {kCtlAreaMode, "area mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlAreaUnit, "dimension unit", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlAreaShow, "permanent dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER, "show area"},
};
constexpr PanelTables kAreaTables{kAreaRows};

constexpr PanelRow kVolumeRows[] = {
    kRowColorMode,
    kRowSketchColor,
    {kCtlVolUnit, "dimension unit", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlVolShow, "permanent dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER, "show volume"},
};
constexpr PanelTables kVolumeTables{kVolumeRows};

// The position in the list is the stored value; SharedGet relies on "user" being 0 when it decides
// whether to show the colour.
const char* const kColorModes[] = {"user", "random", nullptr};
const char* const kAreaModes[] = {"polygon", "object", nullptr};

// A choice of two items of the legacy record, stored modulo 2.
bool LegChoiceSet(int at, const void* value) {
    int v = 0;
    if (!IntIn(value, v))
        return false;
    modsrv::SetLegInt(at, WrapIndex(v, 2));
    return true;
}

// The controls both panels share; known tells whether vid is one.
void* SharedGet(int colorMode, uint32_t vid, bool& known) {
    // A null result cannot tell a hidden colour from a control of another kind, so known carries
    // that answer separately.
    known = vid == kCtlColorMode || vid == kCtlSketchColor;
    if (vid == kCtlColorMode)
        return modpanel::LegIntGet(colorMode);
    // A random colour is drawn anew at every click.
    if (vid == kCtlSketchColor)
        return modsrv::LegInt(colorMode) != 0 ? nullptr : measure::ColourGet();
    return nullptr;
}

bool SharedSet(int colorMode, uint32_t vid, const void* value, bool& known) {
    // False comes back both for a refused value and for a control not handled here, so the caller
    // has to look at known first.
    known = vid == kCtlColorMode || vid == kCtlSketchColor;
    if (vid == kCtlColorMode)
        return LegChoiceSet(colorMode, value);
    return vid == kCtlSketchColor && measure::ColourSet(value);
}

}  // namespace AreaVolumePanel

HostXPanelID PanelArea(st_AreaVolumeData& data) {
    using namespace AreaVolumePanel;
    // The dividers split the panel into three blocks: colour, area mode, and the unit with the
    // dimension switch.
    const HostXPanelHint hints[] = {ChoicesHint(kCtlColorMode, kColorModes),
                                    SketchColorHint(),
                                    ChoicesHint(kCtlAreaMode, kAreaModes),
                                    ChoicesHint(kCtlAreaUnit, measure::kUnitItems),
                                    DividerHint(kCtlSketchColor),
                                    DividerHint(kCtlAreaMode),
                                    EndHint()};
    return OpenPanel(data, kAreaTables.controls, kAreaTables.data, GetArea, SetArea, hints);
}

void* GetArea(void* inst, uint32_t vid) {
    using namespace AreaVolumePanel;
    return PanelGet<st_AreaVolumeData>(inst, vid, kAreaTables.controls, [&](st_AreaVolumeData&) -> void* {
        bool known = false;
        void* out = SharedGet(OptLeg::kAreaColorMode, vid, known);
        // A shared control is finished here even when its answer is null, as for the colour in
        // "random" mode.
        if (known)
            return out;
        switch (vid) {
            case kCtlAreaMode:
                return modpanel::LegIntGet(OptLeg::kAreaMode);
            case kCtlAreaUnit:
                // The unit takes no panel argument: Area and Volume read and write the same
                // setting.
                return measure::UnitGet();
            case kCtlAreaShow:
                return modpanel::LegIntGet(OptLeg::kAreaPermanent);
            default:
                return nullptr;
        }
    });
}

int SetArea(void* inst, uint32_t vid, void* value) {
    using namespace AreaVolumePanel;
    return PanelSet<st_AreaVolumeData>(inst, vid, kAreaTables.controls, [&](st_AreaVolumeData&) {
        bool known = false;
        const bool ok = SharedSet(OptLeg::kAreaColorMode, vid, value, known);
        // The refusal of a shared control is passed on as it is, without trying the panel's own
        // controls.
        if (known)
            return ok;
        switch (vid) {
            case kCtlAreaMode:
                return LegChoiceSet(OptLeg::kAreaMode, value);
            case kCtlAreaUnit:
                return measure::UnitSet(value);
            case kCtlAreaShow:
                return modpanel::LegIntSet(OptLeg::kAreaPermanent, value, true);
            default:
                return false;
        }
    });
}

HostXPanelID PanelVolume(st_AreaVolumeData& data) {
    using namespace AreaVolumePanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlColorMode, kColorModes), SketchColorHint(),
                                    ChoicesHint(kCtlVolUnit, measure::kUnitItems),
                                    DividerHint(kCtlSketchColor), EndHint()};
    return OpenPanel(data, kVolumeTables.controls, kVolumeTables.data, GetVolume, SetVolume, hints);
}

void* GetVolume(void* inst, uint32_t vid) {
    using namespace AreaVolumePanel;
    return PanelGet<st_AreaVolumeData>(inst, vid, kVolumeTables.controls, [&](st_AreaVolumeData&) -> void* {
        bool known = false;
        void* out = SharedGet(OptLeg::kVolumeColorMode, vid, known);
        if (known)
            return out;
        if (vid == kCtlVolUnit)
            return measure::UnitGet();
        // The switch is the last control left; for other ids the panel shows nothing.
        return vid == kCtlVolShow ? modpanel::LegIntGet(OptLeg::kVolumePermanent) : nullptr;
    });
}

int SetVolume(void* inst, uint32_t vid, void* value) {
    using namespace AreaVolumePanel;
    return PanelSet<st_AreaVolumeData>(inst, vid, kVolumeTables.controls, [&](st_AreaVolumeData&) {
        bool known = false;
        const bool ok = SharedSet(OptLeg::kVolumeColorMode, vid, value, known);
        if (known)
            return ok;
        if (vid == kCtlVolUnit)
            return measure::UnitSet(value);
        // The id is tested first, so an unknown id is refused before the option can be written.
        return vid == kCtlVolShow && modpanel::LegIntSet(OptLeg::kVolumePermanent, value, true);
    });
}
