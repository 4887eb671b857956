#pragma once
// The Freeze-NURBS tool: a mesh-edit tool on the adapter that freezes the
// NURBS curves and surfaces of the primary layer at every build, with a
// panel of the freeze options and three quality buttons.

#include <cstdint>
#include <string>

#include "host/shell/LwPlugin.h"
#include "sdk/HostSdk.h"
#include "tools/framework/EditTool.h"

class FreezeOpt;

class FreezeNurbsLwPlugin : public LwPlugin<EditTool> {
public:
    HostXPanelID Panel() override;
    // Freezes the model and writes it in place of its sources; the error
    // text, also shown to the user, when the result would pass
    // FreezeNurbs::kMaxOutPolys or could not be written whole.
    const char* UpdateMesh(st_MeshEditOp* op) override;
};

extern FreezeNurbsLwPlugin FreezeNurbs_lw_plugin;

// Panel controls.
enum e_FreezeNurbsCtl : uint32_t {
    kFreezeCtlMode = 0x8001,
    kFreezeCtlDiv = 0x8002,
    kFreezeCtlAngle = 0x8003,
    kFreezeCtlLow = 0x8011,
    kFreezeCtlMedium = 0x8012,
    kFreezeCtlHigh = 0x8013,
    kFreezeCtlShowIso = 0x8020,
    kFreezeCtlVault = 0x840e,  // bound by a hint only: the panel shows no button
};

// The server's activation (the adapter's, on the static instance).
int FreezeNurbsActivate(int version, HostGlobalFunc* global, void* local, void* serverData);

// The panel's value callbacks: a pointer to the shown value (null when the
// control does not apply to the current mode), and the store (2 handled, 0
// any other id).
void* GetFreezeNurbs(void* inst, uint32_t vid);
int SetFreezeNurbs(void* inst, uint32_t vid, void* value);

// The buttons.
void Btn_FreezeSetLevelLow(HostXPanelID panel, uint32_t cid);
void Btn_FreezeSetLevelMedium(HostXPanelID panel, uint32_t cid);
void Btn_FreezeSetLevelHigh(HostXPanelID panel, uint32_t cid);
// Stores the kept result's vault record as a case the user names
// (host/shell/VaultHook.h).
void FreezeNurbsSaveToValutFnc(HostXPanelID panel, uint32_t cid);
// Picks everything of the tool's pick kind; no control reaches it.
void FreezeNurbsSelectAllEditToolFnc(HostXPanelID panel, uint32_t cid);
