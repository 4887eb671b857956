#pragma once
// The Line Roof, Rect Roof and NGon Roof tools: a chain, a rectangle or a
// circle drawn with its sketch tool and roofed on every build (RoofBuild.h),
// over the classic tool shell. Their viewport buttons choose the roof type
// ("gab", "hip", "side"), the chain's side ("left", "right", "cent") and
// "add", which unites the roof with the selection's volumes.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class CircTool;
class NetTool;
class RectTool;

struct st_RoofLineData : LwToolRecord {
    st_RoofLineData();
    NetTool& Net();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The chain's labels by the legacy show switches.
    void DrawHelpers(Viewport& vpt) override;
};

struct st_RoofRectangleData : LwToolRecord {
    st_RoofRectangleData();
    RectTool& Rect();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The sizes by the legacy show-dimension switch.
    void DrawHelpers(Viewport& vpt) override;
};

struct st_RoofCircleData : LwToolRecord {
    st_RoofCircleData();
    CircTool& Circ();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The radius by the cylinder's "ShowDim".
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_RoofLineTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_RoofRectangleTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_RoofCircleTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panels (panelRoofLine.cpp, panelRoofRectangle.cpp, panelRoofCircle.cpp)

HostXPanelID PanelRoofLine(st_RoofLineData& data);
void* GetRoofLine(void* inst, uint32_t vid);
int SetRoofLine(void* inst, uint32_t vid, void* value);

HostXPanelID PanelRoofRectangle(st_RoofRectangleData& data);
void* GetRoofRectangle(void* inst, uint32_t vid);
int SetRoofRectangle(void* inst, uint32_t vid, void* value);

HostXPanelID PanelRoofCircle(st_RoofCircleData& data);
void* GetRoofCircle(void* inst, uint32_t vid);
int SetRoofCircle(void* inst, uint32_t vid, void* value);
