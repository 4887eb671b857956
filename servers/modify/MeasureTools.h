#pragma once
// The measuring tools and commands: "Distance" and "Angle" (a sketcher's
// measure, kept as a dimension polygon on every build while their permanent
// dimension is on), "Area" and "Volume" (each click leaves the area or
// volume dimension of the picked faces: a "QDIM" polygon over the corners
// of the triangles covering them), "Analyze" (the open curve ends drawn),
// and the commands "AreaVolume" and "Length" (totals in a host message).
// Dimension polygons lie on the surface "Dimension"; the polygon type draws
// their values.
//
// Bodies: DimensionTools.cpp (Distance, Angle), AreaVolumeTools.cpp (Area,
// Volume), MeasureCmds.cpp (AreaVolume, Length), AnalyzeTool.cpp; the
// panels panelDimension.cpp, panelAreaVolume.cpp, panelAnalyze.cpp.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"

class AngleTool;
class VectorTool;

namespace measure {

// The surface and the kind tags' text of dimension polygons.
inline constexpr const char* kDimensionSurface = "Dimension";
inline constexpr const char* kKindTrue = "true";
inline constexpr const char* kAreaAssigned = "Area dimension is already assigned!";
inline constexpr const char* kVolumeAssigned = "Volume dimension is already assigned!";
inline constexpr const char* kNotVolume = "NOT valid volume object!";
inline constexpr const char* kVolumeError = "Volume Error!";
// What a build answers when the host refused the dimension.
inline constexpr const char* kDimWriteError = "The dimension could not be written into the mesh";

// The unit system of the option tree ("System" of the global "Units"), 0
// without it; and its tag.
int UnitSystem();
Tag* UnitSystemTag();
// The digits of distance texts ("Digits"), -1 (chosen by size) without it.
int UnitDigits();

// The panels' shared controls: "Sketch Color" (the legacy record's measure
// colour; a set takes an index of the 13 colours, refuses any other) and
// "dimension unit" (the unit system, a set stored modulo the 13 systems;
// the panels offer "SI" and "English").
extern const char* const kUnitItems[];
void* ColourGet();
bool ColourSet(const void* value);
void* UnitGet();
bool UnitSet(const void* value);

// A "QDIM" polygon on "Dimension" over the host points, tagged in order:
// kind "true" (when kind is not 0), "COLR" with the sketch colour's text
// (none for an index naming no colour), "UNIT" with the unit system when
// withUnit. False when the host refused the polygon or a tag.
bool WriteDimension(st_MeshEditOp* op, st_GCoreVertex* const* pnts, int n, uint32_t kind, int colour,
                    bool withUnit);

}  // namespace measure

// ---- Distance and Angle

struct st_DistanceData : LwToolRecord {
    st_DistanceData();
    VectorTool& Vec();
    // With the permanent dimension on, a two-point dimension from the pivot
    // to the direction point (while "Dist" is above 0).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

struct st_AngleData : LwToolRecord {
    st_AngleData();
    AngleTool& Ang();
    // With the permanent dimension on, a three-point dimension (radius
    // point, centre, angle point) once the angle is not 0.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

protected:
    void DrawHelpers(Viewport& vpt) override;
};

// ---- Area and Volume: one set (the primary layer's selection), a snap
// engine picking over it, no sketcher; every click is applied at once.

struct st_AreaVolumeData : LwToolRecord {
    // Volume: the picked face with every face joined to it, which must
    // close.
    explicit st_AreaVolumeData(bool volume);
    bool IsVolume() const { return m_volume; }
    // The click: the scene's event refreshed, the build asked to measure
    // and the edit applied at once (test 4).
    int Down(const HostToolEvent* e);
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    // Nothing drawn but the view: no snap result.
    const CSnap* SceneSnap() const override { return nullptr; }

    int click = 0;

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;

private:
    bool m_volume = false;
};

struct st_AreaData : st_AreaVolumeData {
    st_AreaData() : st_AreaVolumeData(false) {}
};
struct st_VolumeData : st_AreaVolumeData {
    st_VolumeData() : st_AreaVolumeData(true) {}
};

// ---- Analyze: the layer's curves; marks at open ends or unmet ends

struct st_AnalyzeData : LwToolRecord {
    st_AnalyzeData();
    void Draw(HostWireDraw* access);
    HostXPanelID Panel() override;
    // The marks drawn by "Show Problem" (0 open ends, 1 ends no other curve
    // end meets within thresh, else none): a ray from each end into its
    // curve.
    void DrawMarks(Viewport& vpt, double thresh) const;

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
};

// ---- activations: tools accept version 4, commands 3; 1 for any other

int Activate_q_DistanceTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_AngleTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_AreaTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_VolumeTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_AnalyzeTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_AreaVolume(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_Length(int version, HostGlobalFunc* global, void* local, void* serverData);

// ---- panels (panels of the classic shell, as ModifyTools.h)

HostXPanelID PanelDistance(st_DistanceData& data);
void* GetDistance(void* inst, uint32_t vid);
int SetDistance(void* inst, uint32_t vid, void* value);

HostXPanelID PanelAngle(st_AngleData& data);
void* GetAngle(void* inst, uint32_t vid);
int SetAngle(void* inst, uint32_t vid, void* value);

HostXPanelID PanelArea(st_AreaVolumeData& data);
void* GetArea(void* inst, uint32_t vid);
int SetArea(void* inst, uint32_t vid, void* value);

HostXPanelID PanelVolume(st_AreaVolumeData& data);
void* GetVolume(void* inst, uint32_t vid);
int SetVolume(void* inst, uint32_t vid, void* value);

HostXPanelID PanelAnalyze(st_AnalyzeData& data);
void* GetAnalyze(void* inst, uint32_t vid);
int SetAnalyze(void* inst, uint32_t vid, void* value);
