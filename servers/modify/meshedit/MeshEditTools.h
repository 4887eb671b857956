#pragma once
// The mesh edit tools of the classic shell (host/shell/LwToolRecord.h):
// "Trim" and "Extend" (CurveClickTools.cpp: each click one edit over the
// curve it picks), "Knife Tool" (KnifeTool.cpp: the selection cut along a
// drawn line and its side blades), "Jitter Tool" and "Uv Random"
// (RandomTools.cpp), "Extrude Tool" (ExtrudeTool.cpp). Panels:
// panelMeshEdit.cpp.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class ArrayTool;
class VectorTool;

// ---- Trim and Extend: no sub-tool, a click waits for the build

struct st_CurveClickData : LwToolRecord {
    explicit st_CurveClickData(LwViewport& vpt);
    int Down(const HostToolEvent* e);
    int pending = 0;

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
};

struct st_TrimData : st_CurveClickData {
    st_TrimData();
    // "trim curves": the picked piece between the nearest crossings goes;
    // "trim polygons": a click on no curve picks the face under it.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
};

struct st_ExtendData : st_CurveClickData {
    st_ExtendData();
    // Armed by a click (events 0 and 1 and the end disarm): the picked end
    // prolonged to the nearest crossing or plane; every build accepts.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    int Down(const HostToolEvent* e);
    void Event(int code);
    void End();
    // The host ends the edit after every build.
    int Test() const { return HOST_TOOL_TEST_ACCEPT; }
};

// ---- Knife: a vector with a centre handle, side blades

struct st_KnifeData : LwToolRecord {
    st_KnifeData();
    VectorTool& Vec();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // Side blades on each side (0 with "KnifeBlades" off) and their spacing.
    static int BladeCount();
    static double BladeDist();

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Jitter: the placement frame of an array sketcher

struct st_JitterData : LwToolRecord {
    st_JitterData();
    ArrayTool& Arr();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    void End();

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Uv Random: the active UV map of each piece moved, turned and scaled

struct st_UvRandData : LwToolRecord {
    st_UvRandData();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    int Down(const HostToolEvent*) { return 0; }
    void Event(int code);

protected:
    void ReadMesh(st_MeshEditOp* op) override;
};

// ---- Extrude Tool: a vector from the pivot to the direction handle

struct st_ExtrudeToolData : LwToolRecord {
    st_ExtrudeToolData();
    VectorTool& Vec();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Extrude: the pick tool's surface zones, each with its distance

class ExtrSurfTool;

struct st_ExtrudeData : LwToolRecord {
    st_ExtrudeData();
    ExtrSurfTool* Pick();
    // The distance of the first zone (its handle's, else its own); false
    // without a zone.
    bool ZoneValue(double& out);
    // Every zone's distance.
    void SetZoneValue(double v);
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    int Down(const HostToolEvent* e);

protected:
    // The host's selected surfaces become the first zone.
    void ReadMesh(st_MeshEditOp* op) override;
    f_ToolDrawFlag DrawFlags() const override;
};

// ---- Convert Curvs: no sub-tool; every build converts

struct st_CurveConvertData : LwToolRecord {
    st_CurveConvertData();
    // "Conversion Mode" 0 NURBS curves, 1 host curve polygons, 2 polygon
    // lines, sampled with "Segment Divisions" per span.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The points the last build made.
    static const DynamicArray<Vec3<double>>& Preview();

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
    void DrawHelpers(Viewport& vpt) override;

private:
    bool WriteRun(st_MeshEditOp* op, const DynamicArray<Vec3<double>>& pts, bool curve, bool closed);
};

// ---- activations: 1 for any interface version but 4, else 0

int Activate_q_TrimTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ExtendTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_KnifeTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_JitterTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_UvRandom(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ExtrudeTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_Extrude(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_CurveConvert(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- panels (panelMeshEdit.cpp)

HostXPanelID PanelTrim(st_TrimData& data);
void* GetTrim(void* inst, uint32_t vid);
int SetTrim(void* inst, uint32_t vid, void* value);
HostXPanelID PanelExtend(st_ExtendData& data);
void* GetExtend(void* inst, uint32_t vid);
int SetExtend(void* inst, uint32_t vid, void* value);
HostXPanelID PanelKnife(st_KnifeData& data);
void* GetKnife(void* inst, uint32_t vid);
int SetKnife(void* inst, uint32_t vid, void* value);
HostXPanelID PanelJitter(st_JitterData& data);
void* GetJitter(void* inst, uint32_t vid);
int SetJitter(void* inst, uint32_t vid, void* value);
HostXPanelID PanelUvRand(st_UvRandData& data);
void* GetSpray(void* inst, uint32_t vid);
int SetSpray(void* inst, uint32_t vid, void* value);
HostXPanelID PanelExtrudeTool(st_ExtrudeToolData& data);
void* GetExtrude(void* inst, uint32_t vid);
int SetExtrude(void* inst, uint32_t vid, void* value);
HostXPanelID PanelExtrude(st_ExtrudeData& data);
void* GetMassExtrude(void* inst, uint32_t vid);
int SetMassExtrude(void* inst, uint32_t vid, void* value);
HostXPanelID PanelCurveToLWCurve(st_CurveConvertData& data);
void* GetCurveToLWCurve(void* inst, uint32_t vid);
int SetCurveToLWCurve(void* inst, uint32_t vid, void* value);
