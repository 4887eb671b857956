#pragma once
// The Auto Roof tool: a roof over the top outline of the geometry of the
// current layers (AutoRoofObj), its slope and cycle limit the object's own
// (defaults at every activation). The first press fixes the ground view;
// every build writes the roof and its underside anew.

#include <cstdint>

#include "architecture/roofs/AutoRoofObj.h"
#include "servers/walls/GroundTool.h"

struct st_AutoRoofData : LwGroundToolRecord {
    st_AutoRoofData();

    AutoRoofObj& Roof();
    HostXPanelID Panel() override;

    // What the last build told the user of a skeleton left open (so that
    // the builds of a drag do not repeat it).
    AutoRoofObj::Report told;

protected:
    bool MakeObject(const CSys<double>& frame) override;
    const char* WriteError() const override;
};

int Activate_q_AutoRoof(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panel (panelAutoRoof.cpp)

HostXPanelID PanelAutoRoof(st_AutoRoofData& data);
void* GetAutoRoof(void* inst, uint32_t vid);
int SetAutoRoof(void* inst, uint32_t vid, void* value);
