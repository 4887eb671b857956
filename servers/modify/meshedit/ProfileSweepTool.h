#pragma once
// "Profile" (ProfileSweepTool.cpp, panel panelProfile.cpp): a 1-D or 2-D
// library shape swept along rails picked with the profile sketcher (the
// host's selected curves and surfaces become the first rails), each handle
// giving its section's diameter and turn; written as polygons (UV maps, end
// caps) or NURBS surfaces (ProfileSweep.h), the picked curves removed after
// a whole write unless "Keep Curves".

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"
#include "servers/stairs/EdgePickTool.h"

class ProfileTool;

struct st_ProfileData : EdgePickRecord {
    st_ProfileData();

    ProfileTool& Pick();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    void End();

    // "Set Default": the chosen shape's stored width as the diameter of the
    // selected profile handles; "Rotate 90": a quarter turn added to their
    // angles. Both switch the handle mode first.
    void SetDefaultDiameter();
    void Rotate90();
    // The chosen shape's height over its width; 0 without a valid shape.
    double ShapeProportion();
    // The library kind "Lib Type" names (0 "LIB1D", 1 "LIB2D"), the browser
    // switched to it.
    void SwitchLibrary();
    // The browser's choices written into the legacy record.
    void StoreSlots();

    SObject<CShapeLibrary> lib;
    int32_t flipH = 0;
    int32_t flipV = 0;

protected:
    // The primary layer whole; its selected curves and surfaces (faces as
    // flat surfaces) become the first zones.
    void ReadMesh(st_MeshEditOp* op) override;
    void DrawHelpers(Viewport& vpt) override;
    f_ToolDrawFlag DrawFlags() const override;

private:
    LibSlot m_slots[2];
};

// The frames of the last build ("Show Profiles XY").
const DynamicArray<CSys<double>>& ProfileFrames();

int Activate_q_ProfileTool(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelProfile(st_ProfileData& data);
void* GetProfile(void* inst, uint32_t vid);
int SetProfile(void* inst, uint32_t vid, void* value);
