#pragma once
// The Extend Roof tool: the sloped faces among the selected polygons (of the
// primary layer, or of every layer while snapping reaches the background)
// made into a slab with thickness and overhang (ExtendRoofObj), which replaces them. It has no
// sketch, handles or preview: the first press fixes the ground view (its
// viewport's axis, "Top" for a perspective one) and starts it, every press,
// move and panel change builds again.

#include <cstdint>

#include "foundation/SRef.h"
#include "host/LwToolRecord.h"
#include "host/sdk/HostSdk.h"

class ExtendRoofObj;

struct st_ExtendRoofData : LwToolRecord {
    // The ground view before a press.
    static constexpr int kDefaultView = 1;

    st_ExtendRoofData();
    ~st_ExtendRoofData() override;

    ExtendRoofObj& Roof();

    // The callbacks it has of its own.
    int Down(const HostToolEvent* e);
    void Move(const HostToolEvent* e);
    void Event(int code);
    void Draw(HostWireDraw* access);
    const char* Build(st_MeshEditOp* op);
    void End();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // Not started, the set emptied with its materials, no geometry.
    void Reset();

    SObject<ExtendRoofObj> roof;
    int groundView = kDefaultView;
    bool started = false;
};

int Activate_q_ExtendRoof(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelExtendRoof.cpp)

HostXPanelID PanelExtendRoof(st_ExtendRoofData& data);
void* GetExtendRoof(void* inst, uint32_t vid);
int SetExtendRoof(void* inst, uint32_t vid, void* value);
