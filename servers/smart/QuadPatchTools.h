#pragma once
// "Quad To Patch" (an older-style tool on the classic shell) and "Patch To
// Quad" (a command): quads of the primary layer into NURBS surfaces and
// back (QuadPatchTools.cpp).

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

// The tool's one panel control, bound to the legacy record's conversion
// mode (0 "Control Points", 1 "Interpolated").
inline constexpr uint32_t kQuadNurbsCtlMode = 0x8000;

// No sub-tool: the snap engine over the element set keeps the selected
// faces read, and every build while build is 1 converts them.
struct st_QuadNurbsData : LwToolRecord {
    st_QuadNurbsData();
    // The regular quad grids become surfaces; only their faces go. A write
    // the host refused answers the error text (the edit is dropped).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // A press converts again from now on.
    int Down(const HostToolEvent* e);
    // The sketch surfaces' colours, then the shell's drawing.
    void Draw(HostWireDraw* access);
    // The shell's end; no build converts until the next press.
    void End();

    // 1 from the activation or a press until the end: builds convert.
    int build = 1;

protected:
    // The primary layer's selected "FACE" polygons, copied into the snap
    // engine's polygon set with their point-to-face table.
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
};

int QuadToPatchActivate(int version, HostGlobalFunc* global, void* local, void* serverData);
int PatchToQuadActivate(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelQuadNurbs(st_QuadNurbsData& data);
void* GetQuadNurbs(void* inst, uint32_t vid);
int SetQuadNurbs(void* inst, uint32_t vid, void* value);
