#pragma once
// The Point tool: one point placed with the mouse (a snapped handle drawn as
// a cross, moved by dragging or typed on the panel) and built into the
// primary layer, inserted into the curves and face and surface edges under
// it or written alone. Its record is the older tool style's.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

struct st_PointData : LwToolRecord {
    // Panel control and value of the position.
    static constexpr uint32_t kCtlPosition = 0x8000;
    // What a build adds the point with: curves, surface edges, face edges.
    static constexpr uint32_t kPickMask = 0x80 | 0x400 | 0x800;
    // The cross drawn at the handle: its size in pixels and its colour.
    static constexpr int kCrossSize = 6;
    static constexpr int kCrossColour = 3;

    st_PointData();

    // The placed point, null before a press and after a reset.
    const HndLeg* Hnd() const;
    HndLeg* HndM();

    // The record's slots the tool changes: a dirty record always asks for a
    // redraw, the drawing is the snap result and the cross, the end also
    // drops the edit engine's geometry.
    int Dirty() const { return dirtyCode != 0 ? kDirtyRedraw : kDirtyNothing; }
    void Draw(HostWireDraw* access);
    void End();
    // The point added at the handle through the edit engine; an error text
    // when the element set refused a write (the host drops the edit).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
};

int Activate_q_PointTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelPoint.cpp): one "distance3" control, "Position"

// The view panel over the record; null when the host makes none.
HostXPanelID PanelPoint(st_PointData& data);
// The handle's position (three doubles), null without a handle.
void* GetPoint(void* inst, uint32_t vid);
// The typed position moves the handle; the options are saved on every
// change. 2 (the panel redraws) for the position, 0 for other values and
// for a position that is not finite (nothing changes).
int SetPoint(void* inst, uint32_t vid, void* value);
