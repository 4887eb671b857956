#pragma once
// The Walls tool: a click in a viewport takes that view as the ground and
// starts the walls network; every build turns the NURBS centre curves of
// the selected layers (read once per activation) into closed walls of NURBS
// surfaces. A reduced classic tool: no element sets, snap engine or sketch.

#include <cstdint>

#include "host/mesh/LwNurbs.h"
#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

// Panel controls.
enum e_WallsCtl : uint32_t {
    kWallsCtlAxis = 0x8403,
    kWallsCtlGeomType = 0x8404,
    kWallsCtlType = 0x8000,
    kWallsCtlOut = 0x8010,
    kWallsCtlIn = 0x8011,
    kWallsCtlHeight = 0x8012,
};

struct st_WallsData : LwToolRecord {
    st_WallsData();

    // The click's view becomes "Axis" ("Top" for a perspective view); the
    // tool is active from here on.
    int Down(const HostToolEvent* e);
    void Move(const HostToolEvent* e);
    void Event(int code);
    void End();
    int Dirty() const { return dirtyCode != 0 ? kDirtyRedraw : kDirtyNothing; }
    void Draw(HostWireDraw*) {}
    // Nothing while inactive; the walls of the host model when the test
    // asks for an update.
    const char* Build(st_MeshEditOp* op);
    HostXPanelID Panel() override;

    SObject<LwNurbs> model;  // read at the first build
    bool active = false;

protected:
    bool IsMeshDirty() const override { return false; }
    void ReadMesh(st_MeshEditOp*) override {}
};

int Activate_q_Walls(int version, HostGlobalFunc* global, void* local, void* serverData);

void* GetWalls(void* inst, uint32_t vid);
int SetWalls(void* inst, uint32_t vid, void* value);
