#pragma once
// The receiver of a DXF file dxflib parses: while the file is read it only
// collects the layer table with a sketch colour per layer, the blocks with
// their entities and the top-level entities, each already turned into
// curve segments, a vertex list or a block reference with its own
// coordinate system. Callbacks it does not override (points, texts,
// dimensions, hatches, images, header variables) import nothing.

#include <dxflib/dl_creationadapter.h>

#include <string>

#include "exchange/dxf/DxfEntity.h"
#include "foundation/Container.h"

class Elements;

struct DxfLyr {
    std::string name;
    int sketch = 0;  // 0 to 13
};

// Entities one file may give at most; past it the file is refused.
inline constexpr int kDxfMaxEntities = 1 << 22;
// Vertices and control points one entity may hold at most.
inline constexpr int kDxfMaxEntityPoints = 1 << 22;

class CdxfBObj : public DL_CreationAdapter {
public:
    Container<DxfLyr> layers;
    Container<DxfEntity> entities;
    Container<DxfBlock> blocks;
    int currentBlock = -1;
    // Set when a bound was passed: the file is refused whole.
    bool overLimit = false;

    explicit CdxfBObj(Elements& elements);

    void addLayer(const DL_LayerData& data) override;
    void addBlock(const DL_BlockData& data) override;
    void endBlock() override;
    void addLine(const DL_LineData& data) override;
    void add3dFace(const DL_3dFaceData& data) override;
    void addArc(const DL_ArcData& data) override;
    void addCircle(const DL_CircleData& data) override;
    void addEllipse(const DL_EllipseData& data) override;
    void addPolyline(const DL_PolylineData& data) override;
    void addVertex(const DL_VertexData& data) override;
    void addSpline(const DL_SplineData& data) override;
    void addControlPoint(const DL_ControlPointData& data) override;
    void addInsert(const DL_InsertData& data) override;

    // The first layer named name byte for byte; 0 when none is.
    int CalcLyrIndex(const std::string& name) const;
    // The sketch colour of DXF colour c for layer i (see CalcSketchColor).
    int CalcSketchColor(int c, int i) const;
    // The arbitrary-axis system of extrusion n (origin untouched).
    static void CalcOCS(CSys<double>& cs, const Vec3<double>& n);
    // CalcOCS of the current extrusion with the origin at p given in the
    // object system (arcs, circles) or in world (ellipses).
    void CalcEntityCS(CSys<double>& cs, const Vec3<double>& p, bool worldCentre);

    // A file without a LAYER table still has one layer, "0".
    void AddDefaultLayer();

private:
    Container<DxfEntity>& Target();
    // Appends e to the target list; false (e dropped, the file refused)
    // past kDxfMaxEntities.
    bool Append(DxfEntity* e);
    int Layer() { return CalcLyrIndex(getAttributes().getLayer()); }
    // The last entity took the polyline just opened.
    bool m_polylineOpen = false;
    int m_entityCount = 0;
};
