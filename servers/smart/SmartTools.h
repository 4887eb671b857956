#pragma once
// The smart edge servers on the tool adapter, one static adapter each:
// "Offset Curve" and "Offset Edge" (OffsetTools.cpp), "Round Corner" and
// "Round Edge" (RoundTools.cpp), "Topology TR" (TopologyTool.cpp), "Patch"
// and "Flat Patch" (PatchTools.cpp). Each reads the layer's model at its
// first update, makes its pick tool over it, rebuilds its operation at every
// update and writes the result in place of the sources it replaces
// (Topology TR writes nothing). The panels are view panels over the option
// sets in the tree (SmartPanel.h).

#include <cstdint>

#include "host/shell/LwPlugin.h"
#include "modify/smart/CornTool.h"
#include "modify/smart/OffsetTool.h"
#include "modify/smart/PatchTool.h"
#include "sdk/HostSdk.h"
#include "tools/framework/EdgTool.h"

// ---- Offset TR and Offset Edge TR

class OffsetTRLwPlugin : public LwPlugin<OffsetTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class OffsetEdgeTRLwPlugin : public LwPlugin<OffsetTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern OffsetTRLwPlugin OffsetTR_lw_plugin;
extern OffsetEdgeTRLwPlugin OffsetEdgeTR_lw_plugin;

int OffsetTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int OffsetEdgeTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetOffsetTR(void* inst, uint32_t vid);
int SetOffsetTR(void* inst, uint32_t vid, void* value);
void* GetOffsetEdgeTR(void* inst, uint32_t vid);
int SetOffsetEdgeTR(void* inst, uint32_t vid, void* value);
void OffsetTRSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Round Corner TR and Round Edge TR

class RoundCornTRLwPlugin : public LwPlugin<CornTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class RoundEdgeTRLwPlugin : public LwPlugin<OffsetTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern RoundCornTRLwPlugin RoundCornTR_lw_plugin;
extern RoundEdgeTRLwPlugin RoundEdgeTR_lw_plugin;

int RoundCornTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int RoundEdgeTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetRoundCornTR(void* inst, uint32_t vid);
int SetRoundCornTR(void* inst, uint32_t vid, void* value);
void* GetRoundEdgeTR(void* inst, uint32_t vid);
int SetRoundEdgeTR(void* inst, uint32_t vid, void* value);
void RoundCornTRSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
void RoundEdgeTRSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Topology TR

class TopologyTRLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern TopologyTRLwPlugin TopologyTR_lw_plugin;

int TopologyTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetTopologyTR(void* inst, uint32_t vid);
int SetTopologyTR(void* inst, uint32_t vid, void* value);

// ---- Patch and Flat Patch

class PatchLwPlugin : public LwPlugin<PatchTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class FlatPatchLwPlugin : public LwPlugin<EdgTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern PatchLwPlugin Patch_lw_plugin;
extern FlatPatchLwPlugin FlatPatch_lw_plugin;

int PatchActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int FlatPatchActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetPatch(void* inst, uint32_t vid);
int SetPatch(void* inst, uint32_t vid, void* value);
void* GetFlatPatch(void* inst, uint32_t vid);
int SetFlatPatch(void* inst, uint32_t vid, void* value);
void FlatPatchSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Road TR (RoadTool.cpp)

class RoadTRLwPlugin : public LwPlugin<OffsetTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern RoadTRLwPlugin RoadTR_lw_plugin;

int RoadTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetRoadTR(void* inst, uint32_t vid);
int SetRoadTR(void* inst, uint32_t vid, void* value);
void RoadTRSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
// The sketch-colour popup: the colours among the tool's zones (0 without a
// tool) and the name of entry i, the (i + 1)-th of them in index order
// (null outside the list).
int RoadTR_SketchColorCount(void* data);
const char* RoadTR_SketchColorName(void* data, int i);
