#pragma once
// The drawing tools of the Primitives group: line, rectangle, arc, circle
// and polygon. Each sketches with its sub-tool (the chain, rectangle, arc or
// circle sketcher) on the shell of PrimTool.h; the line, rectangle, arc and
// circle keep the edit object's loops and their last curves, the rectangle a
// shape-library browser, the polygon a polygon set over the edit set.
//
// The builds (PrimDrawBuild*.cpp) write the sketch as curves, plainly or
// combined with the selection by the boolean buttons' mode, or the polygon
// as a face; one whose write the mesh refused answers an error text.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "servers/primitives/AutoBool.h"
#include "servers/primitives/PrimTool.h"

class ArcTool;
class CircTool;
class NetTool;
class RectTool;

// Where the last curve boolean of each drawn tool cut the selected curves,
// drawn with its new curves while the sketch is phased.
extern VectorArray<Vec3<double>, double> line_cuts;
extern VectorArray<Vec3<double>, double> rect_cuts;
extern VectorArray<Vec3<double>, double> arc_cuts;
extern VectorArray<Vec3<double>, double> circ_cuts;
// The line tool's sample points of its last one-segment curve, drawn as dots
// until the next line build.
extern VectorArray<Vec3<double>, double> newton_iso;
// The polygon tool's chain exported by its last build; two points draw as a
// line.
extern VectorArray<Vec3<double>, double> chain;

struct st_LineData : PrimToolRecord {
    SObject<AutoBool_cur> autoBool;

    // The line type buttons in row 2: "Line", "Cur", "Spl".
    static constexpr const char* kTypeLabels[] = {"Line", "Cur", "Spl"};

    st_LineData();
    NetTool& Net();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_RectangleData : PrimToolRecord {
    SObject<AutoBool_cur> autoBool;

    st_RectangleData();
    ~st_RectangleData() override;
    RectTool& Rect();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_ArcData : PrimToolRecord {
    SObject<AutoBool_cur> autoBool;

    st_ArcData();
    ArcTool& Arc();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_CircleData : PrimToolRecord {
    SObject<AutoBool_cur> autoBool;

    st_CircleData();
    CircTool& Circ();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_PolygonData : PrimToolRecord {
    st_PolygonData();
    NetTool& Net();
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawBefore(Viewport& vpt) override;
    void DrawHelpers(Viewport& vpt) override;
};

int Activate_q_LineTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_RectangleTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ArcTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_CircleTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_PolygonTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// The builds of the drawn primitives: null, or an error text when the mesh
// refused a write (nothing was removed then).
const char* BuildLine(st_LineData& data, st_MeshEditOp* op);
const char* BuildRectangle(st_RectangleData& data, st_MeshEditOp* op);
const char* BuildArc(st_ArcData& data, st_MeshEditOp* op);
const char* BuildCircle(st_CircleData& data, st_MeshEditOp* op);
const char* BuildPolygon(st_PolygonData& data, st_MeshEditOp* op);

// ---- the panels (panelLine.cpp, panelRectangle.cpp, panelArc.cpp,
// panelCircle.cpp, panelPolygon.cpp): each panel function makes the view
// panel over its record (null when the host makes none); each get answers
// a control's value or null when it has none now; each set answers 2 (the
// panel redraws) after the options are saved and the sketch refreshed, or 0
// for a control the panel lacks.

HostXPanelID PanelLine(st_LineData& data);
void* GetLine(void* inst, uint32_t vid);
int SetLine(void* inst, uint32_t vid, void* value);
HostXPanelID PanelRectangle(st_RectangleData& data);
void* GetRectangle(void* inst, uint32_t vid);
int SetRectangle(void* inst, uint32_t vid, void* value);
HostXPanelID PanelArc(st_ArcData& data);
void* GetArc(void* inst, uint32_t vid);
int SetArc(void* inst, uint32_t vid, void* value);
HostXPanelID PanelCircle(st_CircleData& data);
void* GetCircle(void* inst, uint32_t vid);
int SetCircle(void* inst, uint32_t vid, void* value);
HostXPanelID PanelPolygon(st_PolygonData& data);
void* GetPolP(void* inst, uint32_t vid);
int SetPolygon(void* inst, uint32_t vid, void* value);

// The chain buttons: close, and delete the current (else the last) point,
// on the record attached to the panel's "Delete"; nothing without one.
void BtnLineCloseClickFunc(HostXPanelID panel, uint32_t cid);
void BtnLineUndoClickFunc(HostXPanelID panel, uint32_t cid);
void BtnPolygonUndoClickFunc(HostXPanelID panel, uint32_t cid);

// The rectangle's "Size Preset" items: the presets of the size set the
// panel was last made over.
int rectsize_popupcount(void* data);
const char* rectsize_popupname(void* data, int index);
