#pragma once
// The Extend Roof tool: the sloped faces among the selected polygons (of the
// primary layer, or of every layer while snapping reaches the background)
// made into a slab with thickness and overhang (ExtendRoofObj), which
// replaces them. It has no sketch, handles or preview: the first press
// fixes the ground view (its viewport's axis, "Top" for a perspective one)
// and starts it, every press, move and panel change builds again.

#include <cstdint>

#include "servers/walls/GroundTool.h"
#include "foundation/DynamicArray.h"
#include "sdk/HostSdk.h"

class ExtendRoofObj;

struct st_ExtendRoofData : LwGroundToolRecord {
    st_ExtendRoofData();

    ExtendRoofObj& Roof();
    HostXPanelID Panel() override;

protected:
    // The slab of the background's sloped faces, the faces it takes kept.
    bool MakeObject(const CSys<double>& frame) override;
    // The slab written, then the faces it replaces removed: only once the
    // whole slab is in.
    const char* WriteObject() override;
    const char* WriteError() const override;

private:
    DynamicArray<int> m_used;
};

int Activate_q_ExtendRoof(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelExtendRoof.cpp)

HostXPanelID PanelExtendRoof(st_ExtendRoofData& data);
void* GetExtendRoof(void* inst, uint32_t vid);
int SetExtendRoof(void* inst, uint32_t vid, void* value);
