#pragma once
// The stair tools drawn with a sketch sub-tool besides the rectangle
// (RectStairTool.h): the "Line Stair" along a chain of points with
// landings, the "Arc Stair" of concentric steps over a drawn arc, the
// "Spiral Stair" of wedges swept about a centre; and the "Edge To Stair"
// tool, whose flights join edges picked on the mesh. The first three are
// stair-tool records (StairTool.h); the edge tool has a record of its own
// over the shell with the segment sketcher, and shares the stair's build
// and writes (BuildAndWriteStair).

#include <cstdint>

#include "servers/stairs/EdgePickTool.h"
#include "servers/stairs/StairTool.h"
#include "sdk/HostSdk.h"

class AngleTool;
class ArcTool;
class NetTool;
class SegTool;

struct st_LineStairData : StairToolRecord {
    // Straight flights without extra conversions; curves, faces, surfaces.
    static constexpr Writes kWrites{};

    st_LineStairData();
    NetTool& Net();

    // A placed chain exported in world coordinates (closed again to its
    // first point when locked), one flight per segment in the chain's work
    // UCS.
    bool LayoutStair(Stair& stair, double tol) override;
    Writes WriteSteps() const override { return kWrites; }
    HostXPanelID Panel() override;

protected:
    // Distances, angles and point numbers as the "Stairs" switches ask.
    void DrawHelpers(Viewport& vpt) override;
};

struct st_ArcStairData : StairToolRecord {
    // Polygon mode, a fine reduce, faces and surfaces before the curves
    // (whose point references are made first).
    static constexpr Writes kWrites{.polygonMode = true,
                                    .reduceTol = 9.999999747378752e-06,
                                    .order = Writes::kPolysSurfsCurs,
                                    .refreshCurvePnts = true};
    // Arcs of at most this sweep short of a full turn, and at least this
    // sweep, build.
    static constexpr double kMinSweep = 0.001;

    st_ArcStairData();
    ArcTool& Arc();

    // A valid arc of a sweep between kMinSweep and a turn less kMinSweep,
    // framed by the arc tool: concentric steps towards its centre.
    bool LayoutStair(Stair& stair, double tol) override;
    // Anticlockwise for a positive sweep.
    e_CwAcw Orientation() const override;
    Writes WriteSteps() const override { return kWrites; }
    HostXPanelID Panel() override;

protected:
    // Radius and angle labels by the panel's "Show Dimension" and "Show
    // Angle" ("ArcShowDim", "ArcShowAng" of "Stairs").
    void DrawHelpers(Viewport& vpt) override;
};

struct st_SpiralStairData : StairToolRecord {
    // Polygon mode and a fine reduce; curves, faces, surfaces.
    static constexpr Writes kWrites{.polygonMode = true, .reduceTol = 9.999999747378752e-06};

    st_SpiralStairData();
    AngleTool& Angle();

    // A placed sweep of some angle: wedges between "Scale" times "Radius"
    // and "Radius".
    bool LayoutStair(Stair& stair, double tol) override;
    e_CwAcw Orientation() const override;
    Writes WriteSteps() const override { return kWrites; }
    // The shared build; then, unless the total height is fixed, the tool
    // refreshed so that it shows the height the build wrote.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    // Radius and angle labels by "SpiralShowDim" and "SpiralShowAng".
    void DrawHelpers(Viewport& vpt) override;
};

struct st_EdgToStairData : EdgePickRecord {
    // Polygon mode, the coarse reduce, faces and surfaces before curves.
    static constexpr StairToolRecord::Writes kWrites{.polygonMode = true,
                                                     .order = StairToolRecord::Writes::kPolysSurfsCurs};

    st_EdgToStairData();
    SegTool& Seg();

    // Two or more picked edges: a flight between each two, the last edge's
    // value the total height (the automatic height first when asked).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // The message of the last refused build ("" when none).
    const char* LastRefusal() const { return m_refusal.c_str(); }

protected:
    // The edges' heights shown while "ShowHeight" is on.
    f_ToolDrawFlag DrawFlags() const override;

private:
    std::string m_refusal;
};

// The ground view of the picks: the global "PickPortAxis" "PortAxis"
// taken modulo 8.
int EdgToStairGround();

int Activate_q_LineStairTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ArcStairTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_SpiralStairTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_EdgToStairTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- the panels (panelLineStair.cpp, panelArcStair.cpp, panelEdgToStair.cpp)

HostXPanelID PanelLineStair(st_LineStairData& data);
void* GetLineStair(void* inst, uint32_t vid);
int SetLineStair(void* inst, uint32_t vid, void* value);
HostXPanelID PanelArcStair(st_ArcStairData& data);
void* GetArcStair(void* inst, uint32_t vid);
int SetArcStair(void* inst, uint32_t vid, void* value);
HostXPanelID PanelSpiralStair(st_SpiralStairData& data);
void* GetSpiralStair(void* inst, uint32_t vid);
int SetSpiralStair(void* inst, uint32_t vid, void* value);
HostXPanelID PanelEdgToStair(st_EdgToStairData& data);
void* GetEdgToStair(void* inst, uint32_t vid);
int SetEdgToStair(void* inst, uint32_t vid, void* value);
