/*
 * Ties each panel control of the two marking tools to a field of OptLeg, a kind that decides how
 * its value is held, and a condition for showing it. A control id leads through CrossRow or
 * RoadRow to its row, and functions such as LegInt, RowGet and RowSet then work from the row
 * alone. The conditions look at the style or line types stored in the record, so changing one
 * control can show or hide others. Item lists, enums and bit masks agree by position only and have
 * to be changed together.
 */
#pragma once
// The panel rows of "CrossWalk" and "Road Lines" over the legacy record, in
// panel order: the builds read their values through the same rows, so a
// value is held by one rule wherever it is used.

#include "foundation/ArrayHelpers.h"
#include "options/OptLeg.h"
#include "servers/smart/MarkingTools.h"

namespace markrows {

// The position in the list is the stored value, so "polygons" is 1. The null ends the list and is
// not part of the count given in the row.
inline constexpr const char* kGeomTypeItems[] = {"curves", "polygons", nullptr};
// Same order as CrossStyle: moving a name here without its enumerator would show one style and
// build another.
inline constexpr const char* kCrossStyleItems[] = {"solid", "standard", "continental", "dashed",
                                                   "zebra", "ladder",   nullptr};
inline constexpr const char* kRoadModeItems[] = {"single", "double", nullptr};
// Same order as RoadLine, whose values also serve as bit numbers in LinesUsed.
inline constexpr const char* kRoadLineItems[] = {"solid", "dash", "dot", "dash-dot", nullptr};

// ---- CrossWalk

enum CrossStyle { kSolid, kStandard, kContinental, kDashed, kZebra, kLadder, kCrossStyleCount };

// Wrapping turns whatever number the record holds into one of the six styles, so the shift in
// ForStyles stays within the mask.
inline int CrossStyleOf(const OptLeg& leg) {
    return WrapIndex(leg.GetInt(OptLeg::kCrossMode), kCrossStyleCount);
}
// Shown for the styles of mask (bit i: style i).
template <int Mask>
bool ForStyles(const OptLeg& leg) {
    // With kBarStyles, which is 4 + 16 + 32 = 52, the ladder style 5 gives 52 >> 5 = 1 and the row
    // shows; the dashed style 3 gives 52 >> 3 = 6, whose lowest bit is 0, and it stays hidden.
    return (Mask >> CrossStyleOf(leg)) & 1;
}

// Rows are found by these values, not by their place, so the table is free to follow the panel's
// order: the mode, 0x8003, comes before 0x8001. The numbering goes from 0x8009 straight to 0x8010.
// The length has a row but names no record field, and the build takes its two end points from the
// sketch's handles instead.
inline constexpr uint32_t kCtlCrossGeomType = 0x8000, kCtlCrossFit = 0x8001, kCtlCrossAlign = 0x8002,
                          kCtlCrossMode = 0x8003, kCtlCrossLength = 0x8004, kCtlCrossWidth = 0x8005,
                          kCtlCrossLineWidth = 0x8006, kCtlCrossLineSpace = 0x8007,
                          kCtlCrossZebraOffset = 0x8008, kCtlCrossSideWidth = 0x8009,
                          kCtlCrossSideSpace = 0x8010, kCtlCrossSideLength = 0x8011,
                          kCtlCrossShowDims = 0x8012;

// The styles whose rows offer a cross line width and space.
inline constexpr int kBarStyles = 1 << kContinental | 1 << kZebra | 1 << kLadder;
// The styles with a side line width; side length and space belong to the dashed style alone and
// have their own mask.
inline constexpr int kSideStyles = 1 << kStandard | 1 << kDashed | 1 << kZebra | 1 << kLadder;

// clang-format off
inline constexpr MarkRow kCrossRows[] = {
    {toolpanel::kRowSketchColor},
    {{kCtlCrossGeomType, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}, OptLeg::kCrossGeomType, Kind::kChoice, 2, kGeomTypeItems},
    {{kCtlCrossMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}, OptLeg::kCrossMode, Kind::kChoice, kCrossStyleCount, kCrossStyleItems},
    {{kCtlCrossFit, "Fit to Length", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}, OptLeg::kCrossFit, Kind::kSwitch},
    {{kCtlCrossAlign, "Align To Sidewalk", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}, OptLeg::kCrossAlign, Kind::kSwitch, 0, nullptr, ForStyles<0x3F & ~(1 << kZebra)>},
    {{kCtlCrossLength, "Length", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}},
    {{kCtlCrossWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossWidth, Kind::kSize},
    {{kCtlCrossLineWidth, "Cross Line Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossLineWidth, Kind::kSize, 0, nullptr, ForStyles<kBarStyles>},
    {{kCtlCrossLineSpace, "Cross Line Space", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossLineSpace, Kind::kSize, 0, nullptr, ForStyles<kBarStyles>},
    {{kCtlCrossZebraOffset, "Zebra Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossZebraOffset, Kind::kSigned, 0, nullptr, ForStyles<1 << kZebra>},
    {{kCtlCrossSideLength, "Side Line Length", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossSideLength, Kind::kSize, 0, nullptr, ForStyles<1 << kDashed>},
    {{kCtlCrossSideWidth, "Side Line Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossSideWidth, Kind::kSize, 0, nullptr, ForStyles<kSideStyles>},
    {{kCtlCrossSideSpace, "Side Line Space", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kCrossSideSpace, Kind::kSize, 0, nullptr, ForStyles<1 << kDashed>},
    {{kCtlCrossShowDims, "Show Dimensions", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}, OptLeg::kCrossShowDims, Kind::kSwitch},
};
// clang-format on
inline constexpr uint32_t kCrossDividers[] = {kCtlCrossGeomType, kCtlCrossMode, kCtlCrossWidth,
                                              kCtlCrossZebraOffset, kCtlCrossSideSpace};

// The rows the build reads, by control.
inline const MarkRow& CrossRow(uint32_t vid) {
    // The result of RowOf is dereferenced as it comes, so vid has to be an id that stands in
    // kCrossRows.
    return *RowOf(kCrossRows, vid);
}

// ---- Road Lines

enum RoadLine { kLineSolid, kLineDash, kLineDot, kLineDashDot, kRoadLineCount };

// Serves as the condition for the rows of the second line and also decides in LinesUsed whether
// that line counts.
inline bool IsDouble(const OptLeg& leg) {
    return WrapIndex(leg.GetInt(OptLeg::kRoadMode), 2) == 1;
}
// The line types in use, as bits.
inline int LinesUsed(const OptLeg& leg) {
    // Dash and dot in double mode give 2 | 4 = 6. In single mode the second type may still be
    // stored but is left out, which gives 2; two lines of one type share a bit.
    int used = 1 << WrapIndex(leg.GetInt(OptLeg::kRoadLine1), kRoadLineCount);
    if (IsDouble(leg))
        used |= 1 << WrapIndex(leg.GetInt(OptLeg::kRoadLine2), kRoadLineCount);
    return used;
}
// Shows a row when at least one line in use is in the mask, where ForStyles asks about a single
// style. For dash and dot, 6, the length row's mask 2 + 8 = 10 has bit 2 in common and shows; the
// dash-dot space, mask 8, does not.
template <int Mask>
bool ForLines(const OptLeg& leg) {
    return (LinesUsed(leg) & Mask) != 0;
}

// These repeat values from the crossing's panel, so an id has a meaning only together with its
// table: 0x8001 is the lines' space here and the fit switch there.
inline constexpr uint32_t kCtlRoadMode = 0x8000, kCtlRoadSpace = 0x8001, kCtlRoadLine1 = 0x8002,
                          kCtlRoadLine2 = 0x8003, kCtlRoadWidth = 0x8004, kCtlRoadLength = 0x8005,
                          kCtlRoadDashSpace = 0x8006, kCtlRoadDotSpace = 0x8007,
                          kCtlRoadDashDotSpace = 0x8008, kCtlRoadOffsetErr = 0x840a;

// clang-format off
inline constexpr MarkRow kRoadRows[] = {
    {toolpanel::kRowSketchColor},
    {{kCtlRoadMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}, OptLeg::kRoadMode, Kind::kChoice, 2, kRoadModeItems},
    {{kCtlRoadSpace, "Lines Space", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadLinesSpace, Kind::kSize, 0, nullptr, IsDouble},
    {{kCtlRoadOffsetErr, "max offset error", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kOffsetTolerance, Kind::kSize},
    {{kCtlRoadLine1, "Line 1", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}, OptLeg::kRoadLine1, Kind::kChoice, kRoadLineCount, kRoadLineItems},
    {{kCtlRoadLine2, "Line 2", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER}, OptLeg::kRoadLine2, Kind::kChoice, kRoadLineCount, kRoadLineItems, IsDouble},
    {{kCtlRoadWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadWidth, Kind::kSize},
    {{kCtlRoadLength, "Length", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadLength, Kind::kSize, 0, nullptr, ForLines<1 << kLineDash | 1 << kLineDashDot>},
    {{kCtlRoadDashSpace, "Dash Space", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadDashSpace, Kind::kSize, 0, nullptr, ForLines<1 << kLineDash>},
    {{kCtlRoadDotSpace, "DotSpace", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadDotSpace, Kind::kSize, 0, nullptr, ForLines<1 << kLineDot>},
    {{kCtlRoadDashDotSpace, "Dash-Dot Space", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE}, OptLeg::kRoadDashDotSpace, Kind::kSize, 0, nullptr, ForLines<1 << kLineDashDot>},
};
// clang-format on
inline constexpr uint32_t kRoadDividers[] = {toolpanel::kCtlSketchColor, kCtlRoadOffsetErr, kCtlRoadLine2};

// As with CrossRow, vid has to be in the table, here kRoadRows.
inline const MarkRow& RoadRow(uint32_t vid) {
    return *RowOf(kRoadRows, vid);
}

}  // namespace markrows
