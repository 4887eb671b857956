#pragma once
// The solid tools of the Primitives group: box, arc section, cylinder,
// sphere and pipe. Each sketches with its sub-tool (rectangle, arc, circle
// or chain sketcher) on the shell of PrimTool.h; the box keeps a
// shape-library browser and its edit set's materials across an end.
//
// BuildBox .. BuildArcSection (PrimSolidBuild.cpp) and BuildPipe
// (PrimSolidBuildPipe.cpp) write the solid plainly or combined with the
// selection.

#include "servers/primitives/AutoBool.h"
#include "servers/primitives/PrimTool.h"

class ArcTool;
class CircTool;
class NetTool;
class RectTool;

struct st_BoxData : PrimToolRecord {
    SObject<AutoBool_pol> autoBool;

    st_BoxData();
    ~st_BoxData() override;
    RectTool& Rect();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // The helpers, then the materials of a valid chosen preset written to
    // the host's surfaces.
    void DrawHelpers(Viewport& vpt) override;
};

struct st_ArcSectionData : PrimToolRecord {
    SObject<AutoBool_pol> autoBool;

    st_ArcSectionData();
    ArcTool& Arc();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_CylinderData : PrimToolRecord {
    SObject<AutoBool_pol> autoBool;

    st_CylinderData();
    CircTool& Circ();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_SphereData : PrimToolRecord {
    SObject<AutoBool_pol> autoBool;

    st_SphereData();
    CircTool& Circ();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_PipeData : PrimToolRecord {
    SObject<AutoBool_pol> autoBool;

    // The rail mode buttons in row 2: "Line", "Cur", "Rnd".
    static constexpr const char* kModeLabels[] = {"Line", "Cur", "Rnd"};

    st_PipeData();
    NetTool& Net();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_BoxTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ArcSectionTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_CylinderTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_SphereTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_PipeTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// The pipe sketch's value handles follow the rail mode: when the global
// "Pipe" "Mode" is dirty it is refreshed and, for modes 0 to 2, the chain's
// value kind becomes mode - 1 with adjust and range -1, 1, 1 by mode; the
// chain is refreshed in every case.
void PipeRefreshToolVal(st_PipeData& data);

// The buttons follow the selection; all hidden for NURBS output.
void RefreshAutoBoolPol(PrimToolRecord& rec, AutoBool_pol& autoBool);

// Why a solid build wrote nothing, as the host shows it (the edit dropped).
inline constexpr const char* kSolidTooSmall = "The box is smaller than the view tolerance: nothing was built";
inline constexpr const char* kSolidNoShape = "The library shows no shape to build: choose a shape file";
inline constexpr const char* kSolidPastTurns = "The arc section sweeps past 32 turns: nothing was built";
inline constexpr const char* kSolidFoldsBack = "The pipe's rail folds back on itself: nothing was built";

// The builds of the solid primitives: the solid written by "BoolMode" (off
// without a selection); kDrawnWriteError when the mesh refused a write,
// nothing removed then, and one of the texts above when the sketch was
// refused.
const char* BuildBox(st_BoxData& data, st_MeshEditOp* op);
const char* BuildArcSection(st_ArcSectionData& data, st_MeshEditOp* op);
const char* BuildCylinder(st_CylinderData& data, st_MeshEditOp* op);
const char* BuildSphere(st_SphereData& data, st_MeshEditOp* op);
const char* BuildPipe(st_PipeData& data, st_MeshEditOp* op);

// The panels of the solid tools (panelPrimSolid.cpp): made at activation,
// their values read and written through the get and set callbacks over the
// tool's record. The box's "Size Preset" items come from boxsize_popupcount
// and boxsize_popupname; the pipe's "Close" and "Delete" act on the record
// attached to "Delete" and do nothing without one.
HostXPanelID PanelBox(st_BoxData& data);
void* GetBox(void* inst, uint32_t vid);
int SetBox(void* inst, uint32_t vid, void* value);
HostXPanelID PanelCylinder(st_CylinderData& data);
void* GetCylinder(void* inst, uint32_t vid);
int SetCylinder(void* inst, uint32_t vid, void* value);
HostXPanelID PanelSphere(st_SphereData& data);
void* GetSphere(void* inst, uint32_t vid);
int SetSphere(void* inst, uint32_t vid, void* value);
HostXPanelID PanelArcSection(st_ArcSectionData& data);
void* GetArcSection(void* inst, uint32_t vid);
int SetArcSection(void* inst, uint32_t vid, void* value);
HostXPanelID PanelPipe(st_PipeData& data);
void* GetPipe(void* inst, uint32_t vid);
int SetPipe(void* inst, uint32_t vid, void* value);
int boxsize_popupcount(void* data);
const char* boxsize_popupname(void* data, int index);
void BtnPipeCloseClickFunc(HostXPanelID panel, uint32_t cid);
void BtnPipeUndoClickFunc(HostXPanelID panel, uint32_t cid);
