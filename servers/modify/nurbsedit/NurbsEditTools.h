/*
 * Declares the static adapters of the NURBS edit tools together with the plain functions through
 * which the host reaches them. An activation function connects the host to an adapter, whose
 * Panel() opens the view panel and whose UpdateMesh() rebuilds the edit. Get and set functions
 * carry control values by id, and button functions start a single action; they are free functions
 * because the panel is given function pointers. The template argument of each adapter's base fixes
 * the pick tool it holds: EditTool for the whole-model tools, EdgTool or RefineTool for the edge
 * tools.
 */
#pragma once
// The NURBS edit tools on the tool adapter, one static adapter each: "Join"
// and "Join Edge" (JoinTools.cpp), "Explode" and "Explode Edge"
// (ExplodeTools.cpp), "Refine" and "Refine Edge" (RefineTools.cpp),
// "Minimize" and "Minimize Edge" (MinimizeTools.cpp), "Divide" and "Divide
// Edge" (DivideTools.cpp). Each has its activation, its panel's get and
// set, the vault button and, on the edge tools, "Select All".

#include <cstdint>

#include "host/shell/LwPlugin.h"
#include "modify/edit/RefineTool.h"
#include "sdk/HostSdk.h"
#include "tools/framework/EdgTool.h"

// ---- Join and Join Edge

class JoinLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    // Null means the update went through or had nothing to do. Any text makes the host drop the
    // whole edit, and it must outlive the call, as the static string behind WriteKeep does.
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class EdgeJoinLwPlugin : public LwPlugin<EdgTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern JoinLwPlugin Join_lw_plugin;
extern EdgeJoinLwPlugin EdgeJoin_lw_plugin;

// One set of ids for both join tools. The values start at 0x8001 and so keep clear of the shared
// kCtlSelectAll, 0x8000, and of kCtlVault, 0x840e; a new id has to do the same.
enum e_JoinCtl : uint32_t {
    kJoinCtlMergePnt = 0x8001,
    kJoinCtlThresh = 0x8002,
    kJoinCtlValue = 0x8003,
    kJoinCtlCurves = 0x8011,
    kJoinCtlMergeSeg = 0x8013,
    kJoinCtlIntCur = 0x8014,
    kJoinCtlSurfaces = 0x8015,
    kJoinCtlMergeSur = 0x8016,
};

int JoinActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int EdgeJoinActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetJoin(void* inst, uint32_t vid);
int SetJoin(void* inst, uint32_t vid, void* value);
void* GetEdgeJoin(void* inst, uint32_t vid);
int SetEdgeJoin(void* inst, uint32_t vid, void* value);
void JoinSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void EdgeJoinSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void JoinSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
void EdgeJoinSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Explode and Explode Edge

class ExplodeLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class EdgeExplodeLwPlugin : public LwPlugin<EdgTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
// This pair, like Join and Refine, puts "Edge" in front of the tool name, while Minimize and
// Divide put it behind; a search by name has to try both.
extern ExplodeLwPlugin Explode_lw_plugin;
extern EdgeExplodeLwPlugin EdgeExplode_lw_plugin;

// These ids repeat values of e_JoinCtl, such as 0x8001. An id has a meaning only together with the
// panel it came from.
enum e_ExplodeCtl : uint32_t {
    kExplodeCtlCurves = 0x8001,
    kExplodeCtlTo = 0x8002,
    kExplodeCtlSurfaces = 0x8003,
};

int ExplodeActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int EdgeExplodeActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetExplode(void* inst, uint32_t vid);
int SetExplode(void* inst, uint32_t vid, void* value);
void* GetEdgeExplode(void* inst, uint32_t vid);
int SetEdgeExplode(void* inst, uint32_t vid, void* value);
void ExplodeSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void EdgeExplodeSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void ExplodeSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
void EdgeExplodeSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Refine and Refine Edge

class RefineLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
// Built on RefineTool and not on EdgTool, because its update and panel need the knot modes, the
// buttons and the ExportRefData of that class.
class EdgeRefineLwPlugin : public LwPlugin<RefineTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
// Each adapter is one object for the whole process, holding the model, tool, result and panel of
// its activation. The callbacks in RefineTools.cpp are bound to these addresses at compile time.
extern RefineLwPlugin Refine_lw_plugin;
extern EdgeRefineLwPlugin EdgeRefine_lw_plugin;

// Holds two overlapping id sets, one for each panel: 0x8002 is kRefineCtlMinimal in the one and
// kEdgeRefineCtlManual in the other. The five level buttons take consecutive ids from the Minimal
// entry, so 0x8002 to 0x8006 and 0x8005 to 0x8009 are occupied although only the first of each run
// is named. kRefineCtlAngle has the value of kCtlSelectAll, so a "Select All" row cannot join the
// Refine panel without renumbering.
enum e_RefineCtl : uint32_t {
    kRefineCtlAngle = 0x8000,
    kRefineCtlMinimal = 0x8002,
    kRefineCtlNormalize = 0x8009,
    kRefineCtlShowKnots = 0x8010,
    kRefineCtlShowKnotsVal = 0x8011,
    kEdgeRefineCtlMode = 0x8001,
    kEdgeRefineCtlManual = 0x8002,
    kEdgeRefineCtlAngle = 0x8003,
    kEdgeRefineCtlMinimal = 0x8005,
    kEdgeRefineCtlShowKnots = 0x8012,
    kEdgeRefineCtlShowKnotsVal = 0x8013,
};

int RefineActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int EdgeRefineActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetRefine(void* inst, uint32_t vid);
// Returns HOST_XSET_REFUSED when the value is not taken, otherwise what PanelSetEnd returns.
int SetRefine(void* inst, uint32_t vid, void* value);
void* GetEdgeRefine(void* inst, uint32_t vid);
int SetEdgeRefine(void* inst, uint32_t vid, void* value);
void RefineSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void EdgeRefineSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void RefineSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
void EdgeRefineSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
// Each level function has its adapter and level fixed in its body and reads neither argument. The
// hint that binds it must therefore pair it with the matching button id.
void Btn_RefineSetLevelMinimal(HostXPanelID panel, uint32_t cid);
void Btn_RefineSetLevelLow(HostXPanelID panel, uint32_t cid);
void Btn_RefineSetLevelMedium(HostXPanelID panel, uint32_t cid);
void Btn_RefineSetLevelHigh(HostXPanelID panel, uint32_t cid);
void Btn_RefineSetLevelUltra(HostXPanelID panel, uint32_t cid);
void Btn_EdgRefineSetLevelMinimal(HostXPanelID panel, uint32_t cid);
void Btn_EdgRefineSetLevelLow(HostXPanelID panel, uint32_t cid);
void Btn_EdgRefineSetLevelMedium(HostXPanelID panel, uint32_t cid);
void Btn_EdgRefineSetLevelHigh(HostXPanelID panel, uint32_t cid);
void Btn_EdgRefineSetLevelUltra(HostXPanelID panel, uint32_t cid);

// ---- Minimize and Minimize Edge

class MinimizeLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class MinimizeEdgeLwPlugin : public LwPlugin<EdgTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern MinimizeLwPlugin Minimize_lw_plugin;
extern MinimizeEdgeLwPlugin MinimizeEdge_lw_plugin;

enum e_MinimizeCtl : uint32_t {
    kMinimizeCtlPoints = 0x8001,
    kMinimizeCtlAngle = 0x8002,
    kMinimizeCtlKnots = 0x8003,
    kMinimizeCtlThresh = 0x8004,
    kMinimizeCtlShowPnts = 0x8010,
    kMinimizeCtlShowKnots = 0x8011,
};

int MinimizeActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int MinimizeEdgeActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetMinimize(void* inst, uint32_t vid);
int SetMinimize(void* inst, uint32_t vid, void* value);
void* GetMinimizeEdge(void* inst, uint32_t vid);
int SetMinimizeEdge(void* inst, uint32_t vid, void* value);
void MinimizeSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void MinimizeEdgeSaveToValutFnc(HostXPanelID panel, uint32_t cid);
// Minimize declares "Select All" for its edge tool alone; the other four pairs declare it for both
// tools.
void MinimizeEdgeSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);

// ---- Divide and Divide Edge

class DivideLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
class DivideEdgeLwPlugin : public LwPlugin<EdgTool> {
public:
    HostXPanelID Panel() override;
    const char* UpdateMesh(st_MeshEditOp* op) override;
};
extern DivideLwPlugin Divide_lw_plugin;
extern DivideEdgeLwPlugin DivideEdge_lw_plugin;

// The values may have gaps, as at 0x8003 here: GetOptCtl and SetOptCtl search their table by id
// and do not index with it.
enum e_DivideCtl : uint32_t {
    kDivideCtlMode = 0x8001,
    kDivideCtlCount = 0x8002,
    kDivideCtlDistance = 0x8004,
    kDivideCtlShowCount = 0x8010,
    kDivideCtlShowDist = 0x8011,
};

int DivideActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int DivideEdgeActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
void* GetDivide(void* inst, uint32_t vid);
int SetDivide(void* inst, uint32_t vid, void* value);
void* GetDivideEdge(void* inst, uint32_t vid);
int SetDivideEdge(void* inst, uint32_t vid, void* value);
void DivideSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void DivideEdgeSaveToValutFnc(HostXPanelID panel, uint32_t cid);
void DivideSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
void DivideEdgeSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
