#pragma once
// The Window tool: a rectangle drawn on the front face of a wall becomes a
// parametric window there, whose opening is cut into that wall. It stands
// on the classic tool shell with both element sets, a geometry object over
// the object set (its volumes are the walls) and the rectangle sketcher,
// whose size is the "Window" option's and whose edge switches are the outer
// frame's sides. Its panel (panelWindow.cpp) edits the "Window" options and
// offers the window and size presets.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class PopupWindowOpt;
class RectCorn;
class RectTool;
class WindowObjOpt;

struct st_WindowData : LwToolRecord {
    st_WindowData();
    RectTool& Rect();
    RectCorn* Corn();
    // Places the window and cuts its opening (see WindowTool.cpp).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // The size marks when "ShowDim" is on; the object set's materials while
    // the rectangle is placed.
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_WindowTool(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelWindow(st_WindowData& data);
void* GetWindowPanel(void* inst, uint32_t vid);
int SetWindowPanel(void* inst, uint32_t vid, void* value);

// The "Window" option set and its "Preset", from the option tree; null
// without a tree.
WindowObjOpt* WindowOptM();
PopupWindowOpt* WindowPresetM();

// Tells the user that a count or a division read as value is held to
// limit, and answers the value the window is built with.
int HeldToLimit(const char* what, int value, int limit);
