#pragma once
// The "Rect Stair" tool: a rectangle drawn with the rectangle sketch tool
// and one straight flight over it, climbing from one end to the other. Its
// record is the stair tools' (StairTool.h).

#include <cstdint>

#include "servers/stairs/StairTool.h"
#include "sdk/HostSdk.h"

class RectTool;

struct st_RectangleStairData : StairToolRecord {
    st_RectangleStairData();

    RectTool& Rect();
    const RectTool& Rect() const;

    // Both sizes above tol, the rectangle placed and framed: the flight
    // over it in the rectangle's frame.
    bool LayoutStair(Stair& stair, double tol) override;
    // Planar NURBS surfaces (hanging rails) become flat before the faces;
    // curves, faces, then surfaces.
    Writes WriteSteps() const override;
    HostXPanelID Panel() override;

protected:
    // The rectangle's dimensions while the panel's "Show Dimension" is on.
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_RectangleStairTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelRectangleStair.cpp)

HostXPanelID PanelRectangleStair(st_RectangleStairData& data);
void* GetRectangleStair(void* inst, uint32_t vid);
int SetRectangleStair(void* inst, uint32_t vid, void* value);
// The presets of the tool's size set for "Size Preset".
int rectstarsize_popupcount(void* data);
const char* rectstarsize_popupname(void* data, int index);
