#pragma once
// The controls every stair tool's panel carries (steps, body, rails,
// stringers, the flat or solid switch and the height) and the two the arc
// and spiral panels add ("Geometry Type", "Sides per Seg"): their rows,
// hints, values and writes. A tool's panel lists its rows in its own order
// and hands the shared ids to StairGet and StairSet.
//
// "2D" below means that the sub-tool linked to the option tree's "Steps"
// draws flat (Stair::IsTool2d): the controls that only concern bodies then
// show disabled.

#include <cstdint>

#include "host/shell/ToolPanel.h"

class CsTool;

namespace stairpanel {

inline constexpr uint32_t kCtlGeometryType = 0x8B01;
inline constexpr uint32_t kCtlType = 0x8B02;
inline constexpr uint32_t kCtlReduce = 0x8B03;
inline constexpr uint32_t kCtlSidesPerSeg = 0x8B04;
inline constexpr uint32_t kCtlStepDepth = 0x8B05;
inline constexpr uint32_t kCtlStepSnap = 0x8B06;
inline constexpr uint32_t kCtlStepHeight = 0x8B07;
inline constexpr uint32_t kCtlThickness = 0x8B08;
inline constexpr uint32_t kCtlStepOffset = 0x8B09;
inline constexpr uint32_t kCtlRailing = 0x8B0A;
inline constexpr uint32_t kCtlRailPreset = 0x8B0B;
inline constexpr uint32_t kCtlHigh = 0x8B0C;
inline constexpr uint32_t kCtlLow = 0x8B0D;
inline constexpr uint32_t kCtlRailOffset = 0x8B0E;
inline constexpr uint32_t kCtlBeams = 0x8B0F;
inline constexpr uint32_t kCtlBeamCount = 0x8B10;
inline constexpr uint32_t kCtlBeamOffset = 0x8B11;
inline constexpr uint32_t kCtlDepthType = 0x8B12;
inline constexpr uint32_t kCtlHeight = 0x8B13;

using toolpanel::PanelRow;

inline constexpr PanelRow kRowGeometryType{kCtlGeometryType, "Geometry Type", HOST_XCTL_CHOICE,
                                           HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowType{kCtlType, "Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowReduce{kCtlReduce, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowSidesPerSeg{kCtlSidesPerSeg, "Sides per Seg", HOST_XCTL_INTEGER,
                                          HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowStepDepth{kCtlStepDepth, "Step Depth (aprox)", HOST_XCTL_DISTANCE,
                                        HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowStepSnap{kCtlStepSnap, "Step Snap", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowStepHeight{kCtlStepHeight, "Step Height", HOST_XCTL_DISTANCE,
                                         HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowThickness{kCtlThickness, "Step Thickness", HOST_XCTL_DISTANCE,
                                        HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowStepOffset{kCtlStepOffset, "Step Depth Offset", HOST_XCTL_DISTANCE,
                                         HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowRailing{kCtlRailing, "Railing", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowRailPreset{kCtlRailPreset, "Railing Preset", HOST_XCTL_POPUP,
                                         HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowHigh{kCtlHigh, "High", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowLow{kCtlLow, "Low", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowRailOffset{kCtlRailOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
inline constexpr PanelRow kRowBeams{kCtlBeams, "Beams", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowBeamCount{kCtlBeamCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowBeamOffset{kCtlBeamOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE,
                                         "Beam Offset"};
inline constexpr PanelRow kRowDepthType{kCtlDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER, "Depth Type"};
inline constexpr PanelRow kRowHeight{kCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};

// The run of rows every sketch-drawn stair's panel lists after its own
// first rows: step depth and snap, then the body, rail and stringer rows
// (the Edge To Stair panel lists the body rows without the snap).
#define STAIR_BODY_ROWS                                                                                 \
    stairpanel::kRowStepHeight, stairpanel::kRowThickness, stairpanel::kRowStepOffset,                  \
        stairpanel::kRowRailing, stairpanel::kRowRailPreset, stairpanel::kRowHigh, stairpanel::kRowLow, \
        stairpanel::kRowRailOffset, stairpanel::kRowBeams, stairpanel::kRowBeamCount,                   \
        stairpanel::kRowBeamOffset
#define STAIR_STEP_ROWS stairpanel::kRowStepDepth, stairpanel::kRowStepSnap, STAIR_BODY_ROWS

// The choice lists, each ended by a null.
extern const char* const kTypes[];
extern const char* const kRailings[];
extern const char* const kBeams[];
extern const char* const kDepthTypes[];
extern const char* const kGeometryTypes[];

// Which shared controls a panel lists besides the body rows.
struct SharedRows {
    // "Geometry Type" (and "Sides per Seg").
    bool geometry = false;
    // The flat or solid choice and "Height" of a sketch sub-tool.
    bool sketch = true;
};

// The hints of the shared controls a panel lists (choices, popups and the
// dividers after "Step Depth Offset", the rail "Offset" and the stringer
// "Offset"; with a sketch after "Surface" and "Height" too), written from
// out on; the count written.
int SharedHints(HostXPanelHint* out, SharedRows rows);

// Whether the sub-tool linked to "Steps" draws flat.
bool Is2d();

// The value of a shared control (null while it does not apply); false when
// vid is none of them. The flat or solid choice and "Height" are the
// sketch sub-tool's (none without one).
bool StairGet(CsTool* sketch, uint32_t vid, void*& out);
// A write to a shared control: ok tells whether it took the value; false
// when vid is none of them.
bool StairSet(CsTool* sketch, uint32_t vid, void* value, bool& ok);

}  // namespace stairpanel
