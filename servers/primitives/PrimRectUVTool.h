#pragma once
// The Rectangle UV tool (UV map group, offered while polygons are
// selected): a rectangle sketched on the selected polygons gives the frame
// and the tile size of a planar UV mapping. Its record keeps only the edit
// set (the selected polygons), the engine over it, which the scene snaps
// through, and the rectangle sketcher; the press refreshes the rectangle at
// once, and the end leaves the scene's UCS as it was.
//
// The build (PrimRectUVBuild.cpp) maps the chosen polygons and writes them
// back with their UVs.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "servers/primitives/PrimTool.h"

class BTag;
class RectTool;

// The outlines of the polygons the last build mapped, drawn while the
// sketch is phased.
extern ObjectArray<VectorArray<Vec3<double>, double>> m_draw_pol;

struct st_RectangleUVData : PrimToolRecord {
    // The tile points drawn about the rectangle's frame: 30 by 30.
    static constexpr int kGridHalf = 15;
    static constexpr int kOutlineColour = 2;
    static constexpr int kGridColour = 3;

    st_RectangleUVData();
    RectTool& Rect();
    int Down(const HostToolEvent* e);
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    bool IsMeshDirty() const override;
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
    void DrawHelpers(Viewport& vpt) override;
};

// The first two values (X, Y) of the rectangle size set a tag holds; false
// without one.
bool RectSizeXY(const BTag* t, double& x, double& y);
// The scene's view threshold, the tool's smallest tile side.
double RectUVViewThresh();

int Activate_q_RectangleUVTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// The build of the UV mapping (PrimRectUVBuild.cpp): null, or the error
// text of a refused write.
const char* BuildRectangleUV(st_RectangleUVData& data, st_MeshEditOp* op);

// ---- the panel (panelRectangleUV.cpp), as the drawing tools' panels

HostXPanelID PanelRectangleUV(st_RectangleUVData& data);
void* GetRectangleUV(void* inst, uint32_t vid);
int SetRectangleUV(void* inst, uint32_t vid, void* value);
// "Size Preset" items: the presets of the global "RectUV" "Size" set.
int rectUVsize_popupcount(void* data);
const char* rectUVsize_popupname(void* data, int index);
