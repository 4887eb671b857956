#pragma once
// The Floor tool: floor or ceiling slabs under or over the geometry of the
// current layers (FloorObj). The first press fixes the ground view; a drag
// sets "Offset" (sideways) and "Thickness" (up and down) from their values
// at the press; every build writes the slabs anew.

#include <cstdint>

#include "servers/walls/GroundTool.h"

class FloorObj;

struct st_FloorData : LwGroundToolRecord {
    st_FloorData();

    FloorObj& Floor();
    HostXPanelID Panel() override;

    // "Offset" and "Thickness" at the last press.
    double downOffset = 0;
    double downThickness = 0;

protected:
    void OnDown(const HostToolEvent* e) override;
    void OnMove(const HostToolEvent* e) override;
    bool MakeObject(const CSys<double>& frame) override;
    const char* WriteError() const override;
};

int Activate_q_FloorTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// The drag's sideways and upward amounts: the drag vector along the view's
// pixel directions (right, and down the screen for the second).
void FloorDragAmounts(const HostToolEvent& e, double& across, double& down);
// "Count" cut back into its range (a value read from the option file may lie
// outside), the user told when it was.
void FloorCountCheck(FloorObj& floor);

// ---- the panel (panelFloor.cpp)

HostXPanelID PanelFloor(st_FloorData& data);
void* GetFloor(void* inst, uint32_t vid);
int SetFloor(void* inst, uint32_t vid, void* value);
