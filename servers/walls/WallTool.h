#pragma once
// The Wall tool: a chain of points drawn with the chain sketcher, built on
// every build into a wall along it (Wall, architecture/walls/Wall.h): width,
// side and height from the wall options, an automatic boolean against the
// selected background, the long faces optionally named "Left Wall" and
// "Right Wall". The classic tool shell's record (host/shell/LwToolRecord.h) with
// the wall's shape: two sets, a GObj, a snap engine, no refresh in adjust.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class NetTool;

struct st_WallPanData : LwToolRecord {
    // The side buttons of group 1 and the boolean switch of group 2.
    static constexpr const char* kSideLabels[] = {"left", "right", "cent"};
    // The fixed names of the long faces while "Side Surfaces" is on.
    static constexpr const char* kLeftSurface = "Left Wall";
    static constexpr const char* kRightSurface = "Right Wall";
    // What a build answers when the mesh refused a write (the host drops it).
    static constexpr const char* kWriteError = "The wall could not be written into the mesh";

    st_WallPanData();

    NetTool& Net();
    // The chain's points in world coordinates (the first again at the end
    // of a closed chain), its end directions, width, side and height; the
    // wall made over the object set and written (with the boolean of
    // "BoolMode" against the background), its surfaces made. Nothing to
    // write without a ready chain or with width 0.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // The chain's labels, then the surfaces of the set's materials while
    // the chain is placed and "Side Surfaces" is on.
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_WallTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelWall.cpp)

// Control ids of the wall's own controls (the shared ones: host/shell/ToolPanel.h).
inline constexpr uint32_t kCtlWallSideSurfaces = 0x8000;
inline constexpr uint32_t kCtlWallWidth = 0x8004;
inline constexpr uint32_t kCtlWallWidthPreset = 0x8005;
inline constexpr uint32_t kCtlWallSide = 0x8006;
inline constexpr uint32_t kCtlWallDepthType = 0x8007;
inline constexpr uint32_t kCtlWallHeight = 0x8008;
inline constexpr uint32_t kCtlWallShowDist = 0x8020;
inline constexpr uint32_t kCtlWallShowAng = 0x8021;
inline constexpr uint32_t kCtlWallShowId = 0x8022;

// The view panel over the record; null when the host makes none.
HostXPanelID PanelWall(st_WallPanData& data);
// The value of a control, null for an unknown one and for one that does
// not apply now ("Width" without a value, "Height" in 2D, the UV sizes
// while their switches are off, the chain's values without a chain).
void* GetWall(void* inst, uint32_t vid);
// Writes the value (choices modulo their count, widths as their size, UV
// sizes at least 0), then saves the options, refreshes the chain and raises
// both codes: 2. 0 for an unknown control and a value that is not finite.
int SetWall(void* inst, uint32_t vid, void* value);
// "Width preset": the presets' count after their names are rebuilt, and
// each name (empty for an unnamed one, null outside the list).
int WallWidthPresetCount(void* data);
const char* WallWidthPresetName(void* data, int index);
// "Close" and "Delete": the chain closed, or its last point deleted, on the
// record attached to "Delete".
void BtnWallCloseClickFunc(HostXPanelID panel, uint32_t cid);
void BtnWallDeleteClickFunc(HostXPanelID panel, uint32_t cid);
