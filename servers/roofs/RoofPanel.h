#pragma once
// What the roof tools' panels share beyond the shell's panel pieces: the
// roof's shape controls ("Roof Type", "Side Slope", "Custom Front-Back",
// "Front Slope", "Back Slope") over the roof options, and the legacy show
// switches. Slopes are stored held to 0 .. pi/2, the type modulo 3.

#include <cstdint>

#include "host/shell/ToolPanel.h"

class RoofOpt;

namespace roofpanel {

// The roof options of the option tree; null without them.
RoofOpt* RoofOptM();

inline constexpr uint32_t kCtlRoofType = 0x8100;
inline constexpr uint32_t kCtlSideSlope = 0x8101;
inline constexpr uint32_t kCtlCustFrontBack = 0x8102;
inline constexpr uint32_t kCtlFrontSlope = 0x8103;
inline constexpr uint32_t kCtlBackSlope = 0x8104;

inline constexpr toolpanel::PanelRow kRowRoofType{kCtlRoofType, "Roof Type", HOST_XCTL_CHOICE,
                                                  HOST_XCTL_INTEGER};
inline constexpr toolpanel::PanelRow kRowSideSlope{kCtlSideSlope, "Side Slope", HOST_XCTL_ANGLE,
                                                   HOST_XCTL_ANGLE};
inline constexpr toolpanel::PanelRow kRowCustFrontBack{kCtlCustFrontBack, "Custom Front-Back",
                                                       HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr toolpanel::PanelRow kRowFrontSlope{kCtlFrontSlope, "Front Slope", HOST_XCTL_ANGLE,
                                                    HOST_XCTL_ANGLE};
inline constexpr toolpanel::PanelRow kRowBackSlope{kCtlBackSlope, "Back Slope", HOST_XCTL_ANGLE,
                                                   HOST_XCTL_ANGLE};

// "gabled", "hipped", "side", ended by a null.
extern const char* const kRoofTypes[];

// The shape controls: true when vid is one; out its value, or null while it
// does not apply ("Custom Front-Back" while the type is 0, the end slopes
// unless the type is not 0 and the switch is on). A set: ok false for a
// value refused (not finite); the end slopes and the switch are written
// whenever a value comes.
bool ShapeGet(uint32_t vid, void*& out);
bool ShapeSet(uint32_t vid, const void* value, bool& ok);

// The controls every roof panel shows alike: "Sketch Color", "Surface" and
// the UV controls over the roofs' UV block; as ShapeGet and ShapeSet.
bool CommonGet(uint32_t vid, void*& out);
bool CommonSet(uint32_t vid, void* value, bool& ok);

// A show switch of the legacy record at byte at, as a panel's integer, and
// its set (any value but 0 is on); null or false without the record.
void* LegSwitchGet(int at);
bool LegSwitchSet(int at, const void* value);

}  // namespace roofpanel
