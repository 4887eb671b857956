#pragma once
// Parameters of windows and doors: one window's shape, frames, sill and
// glass; the window and door-and-window objects. The window options of the
// NURBS-model kind, which keep model caches, are architecture/walls/
// WindowsNurbsOpt.h.

#include "foundation/DynamicArray.h"
#include "options/OptSet.h"
#include "options/PresetOpt.h"
#include "options/building/WinDoorView.h"

#define WINDOWSHAPEOPT_TAGS(F) F(HCount) F(VCount) F(TopType) F(TopSlope)

class WindowShapeOpt : public OptSet {
    OPT_SET_BODY(WindowShapeOpt, WINDOWSHAPEOPT_TAGS)

    // Most pane rows and columns a window is built with, whatever a panel
    // or an option file holds: every pane is a solid of its own.
    static constexpr int kMaxCount = 32;

    // Whether "VCount" applies: always for a flat top, else with more than
    // one pane across.
    bool IsVCount() const;
};

// clang-format off
#define WINDOWOPT_TAGS(F) \
    F(GeomType)           \
    F(Sides)              \
    F(Materials)          \
    F(FrameMat)           \
    F(GlassMat)           \
    F(WindowShape)        \
    F(InFrame)            \
    F(InFrameSize)        \
    F(InFrameDepth)       \
    F(OutFrame)           \
    F(OutFrameLeft)       \
    F(OutFrameRight)      \
    F(OutFrameDown)       \
    F(OutFrameUp)         \
    F(OutFrameSize)       \
    F(OutFrameDepth)      \
    F(OutFrameDepthFrom)  \
    F(Sill)               \
    F(SillWall)           \
    F(SillHeight)         \
    F(SillDepth)          \
    F(SillExtend)         \
    F(SillDepthFrom)      \
    F(Glass)              \
    F(GlassThick)
// clang-format on

class WindowOpt : public OptSet {
    OPT_SET_BODY(WindowOpt, WINDOWOPT_TAGS)

    // Most polygon divisions per surface span ("Sides"), as the display's
    // NURBS divisions.
    static constexpr int kMaxSides = 256;

    bool PopupIniName(DynamicString<char>& name) const override {
        name.AddString("Window1");
        return true;
    }

    // The outer frame is on with at least one of its sides.
    bool IsOutFrame() const;
    // Offsets of the outline: left, bottom, right, top.
    void CalcDrifts(double drifts[4]) const;
    // The thickest of glass, inner frame and a window-aligned outer frame.
    double CalcMaxThick() const;
    double CalcOutFrameDrift(double d) const;
    // Whether an outline segment of that kind gets an outer frame.
    bool IsOutSegFrame(int kind) const;
    // Per segment kind its index when it gets an outer frame, else -1.
    void CalcOutFrameSegI(DynamicArray<int>& out, const DynamicArray<int>& kinds) const;

private:
    int Switch(int tag) const;
    double Number(int tag) const;
};

// A window offered with the presets of the "Window" folder.
class PopupWindowOpt : public WindowOpt {
    CELL_DECLARE_KEYS(WindowOpt, "PopupWindowOpt")
    static PopupWindowOpt* Create() { return new PopupWindowOpt; }
    PopupWindowOpt() = default;
    OptSet* NewBlank() const override { return new PopupWindowOpt; }
    PRESET_POPUP_BODY("Window")
};

#define WINDOWOBJOPT_TAGS(F) F(Name) F(DrillMode) F(DrillDepth) F(Offset) F(Size) F(ShowDim) F(Preset)

class WindowObjOpt : public OptSet {
    OPT_SET_BODY(WindowObjOpt, WINDOWOBJOPT_TAGS)
};

// clang-format off
#define WINDOOROBJOPT_TAGS(F) \
    F(DrillMode)              \
    F(DrillDepth)             \
    F(Size)                   \
    F(ShowDim)                \
    F(Enabled0)               \
    F(View0)                  \
    F(Offset0)                \
    F(Rot0)                   \
    F(Enabled1)               \
    F(View1)                  \
    F(Offset1)                \
    F(Rot1)                   \
    F(Enabled2)               \
    F(View2)                  \
    F(Offset2)                \
    F(Rot2)
// clang-format on

class WinDoorObjOpt : public OptSet {
    OPT_SET_BODY(WinDoorObjOpt, WINDOOROBJOPT_TAGS)

    // One more quarter turn of placement i (0 to 2), modulo 4; other
    // placement numbers change nothing.
    void Rotate90(int placement);
};

#define FRAMELINESOPT_TAGS(F) F(Width) F(WidthMin) F(WallGap) F(WinGap) F(Bottom) F(Height)

class FrameLinesOpt : public OptSet {
    OPT_SET_BODY(FrameLinesOpt, FRAMELINESOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};
