#pragma once
// The railing tools over the classic tool shell: the Railing tool draws a
// chain that becomes a rail line ("Line", "Curve" or "Spline" by the global
// "LineRailing" "Mode"); the Edge To Railing tool picks chains of edges and
// curves in the mesh, each a rail line, the railing rising along the depth
// axis of the ground viewport. Both build with the global "Railing" options
// (RailingToolBuild.h). Panels: RailingPanels.cpp.

#include "servers/stairs/EdgePickTool.h"
#include "host/shell/LwToolRecord.h"

class BTag;
class NetTool;
class ProfileTool;

struct st_RailingData : LwToolRecord {
    st_RailingData();
    NetTool& Net();
    // The chain's value kinds from the line type: (0, 1, 1) for "Curve" (the
    // weights), (-1, -1, -1) else; then the chain refreshed.
    void RefreshValType();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // Distances, angles and (for "Curve") weights of the chain as the
    // "LineRailing" switches ask.
    void DrawHelpers(Viewport& vpt) override;
};

struct st_EdgToRailingData : EdgePickRecord {
    st_EdgToRailingData();
    ProfileTool& Pick();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
};

// The ground frame of a view axis (0 "Right" .. 5 "Back"), origin 0, K the
// railing's up; "Top" for any other value.
CSys<double> RailingGroundFrame(int axis);
// The global "PickPortAxis" "PortAxis" (1 "Top" without options), its tag
// (null without options), and the "Ground Viewport" popup's items ("Right"
// .. "Back", stored modulo 6) as control cid's hint.
int RailingPortAxis();
BTag* PickPortAxisTag();
HostXPanelHint GroundViewportHint(uint32_t cid);

HostXPanelID PanelRailing(st_RailingData& d);
void* GetRailing(void* inst, uint32_t vid);
int SetRailing(void* inst, uint32_t vid, void* value);
HostXPanelID PanelEdgToRailing(st_EdgToRailingData& d);
void* GetEdgToRailing(void* inst, uint32_t vid);
int SetEdgToRailing(void* inst, uint32_t vid, void* value);

int Activate_q_Railing(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_EdgToRailing(int version, HostGlobalFunc* global, void* local, void* serverData);
