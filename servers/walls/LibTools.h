#pragma once
// The library-shape tools over the classic tool shell. Each keeps its
// browsers' choices in library blocks of the legacy option record
// (LegShapeLibrary), rooted at the global preset folder.
// - Element (ElementTool.cpp, panelElement.cpp): a shape of the element
//   library (kind 8) placed at a clicked pivot, or from a start to an end
//   point for shapes with two reference points, with the vector sketcher.
// - Shingles (ShinglesTool.cpp, panelShingles.cpp): after one click every
//   build covers the selected roof faces of the mesh with the shingles of
//   the chosen ".psr" preset (kind 10) and its shapes (kind 7).
// - Fence (FenceTool.cpp, panelFence.cpp): fence panels (kind 5) stretched
//   between columns (kind 6) along a drawn chain (FenceObj).

#include <cstdint>

#include "foundation/SRef.h"
#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"
#include "library/ShapeLibrary.h"

class AdjustTool;
class Elements;
class NetTool;
class Polys;
class Shape3D;
class ShingleRoof;
class VectorTool;

struct st_ElementData : LwToolRecord {
    // Legacy record block of the element browser (kind 8).
    static constexpr int kLibBlock = 1140;

    st_ElementData();
    ~st_ElementData() override;
    VectorTool& Vector();
    // The chosen shape placed by its mode; nothing without a loaded shape,
    // a placed sketch, or (two points) a length.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    SObject<LegShapeLibrary> lib;

    // The browser's choice written into the legacy record.
    void StoreSlots() const;

protected:
    // The vector's guides; the materials while a shape is loaded.
    void DrawHelpers(Viewport& vpt) override;
    // The browser's choice goes back into the record before it is saved.
    void EndGeometry() override;
};

struct st_ShinglesData : LwToolRecord {
    // Legacy record blocks of the preset browser (kind 10) and of the
    // shape browser (kind 7).
    static constexpr int kPresetBlock = 2008;
    static constexpr int kShapeBlock = 1108;
    // The builder's tolerance.
    static constexpr double kTol = 1.0 / 630000.0;

    st_ShinglesData();
    ~st_ShinglesData() override;
    AdjustTool& Click();
    ShingleRoof& Roof() { return *roof.GetM(); }
    // The test is always an update (no clone), and something is dirty.
    int Down(const HostToolEvent* e);
    // The adjust tool with the shell's flags, no snap result; the
    // materials while the chosen preset is valid.
    void Draw(HostWireDraw* access);
    // The roof's geometry, the set with its materials, the adjust tool;
    // no snap caches freed, no UCS copied, nothing saved.
    void End();
    // Covers the roof faces once clicked; past the polygon limit the user
    // is told and nothing is written.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    SObject<LegShapeLibrary> presetLib;
    SObject<LegShapeLibrary> shapeLib;
    SObject<ShingleRoof> roof;

    void StoreSlots() const;

    // The draw shows no snap result.
    const CSnap* SceneSnap() const override { return nullptr; }

protected:
    // The selected faces of the snapping layers, as the roof's volumes.
    void ReadMesh(st_MeshEditOp* op) override;
};

struct st_FenceData : LwToolRecord {
    // Legacy record blocks of the fence browser (kind 5) and of the column
    // browser (kind 6).
    static constexpr int kFenceBlock = 2368;
    static constexpr int kColumnBlock = 2400;

    st_FenceData();
    ~st_FenceData() override;
    NetTool& Net();
    // The shell's down, then the chain refreshed.
    int Down(const HostToolEvent* e);
    // The fence along the chain, written through the build's edit.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    SObject<LegShapeLibrary> fenceLib;
    SObject<LegShapeLibrary> columnLib;

    void StoreSlots() const;

protected:
    // The background set alone (the output set is only written).
    void ReadMesh(st_MeshEditOp* op) override;
    // The chain's labels; the materials while the chain is placed.
    void DrawHelpers(Viewport& vpt) override;
    void EndGeometry() override;
};

int Activate_q_ElementTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_ShinglesTool(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_FenceTool(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelElement(st_ElementData& d);
void* GetElement(void* inst, uint32_t vid);
int SetElement(void* inst, uint32_t vid, void* value);
HostXPanelID PanelShingle(st_ShinglesData& d);
void* GetShinglePanel(void* inst, uint32_t vid);
int SetShinglePanel(void* inst, uint32_t vid, void* value);
HostXPanelID PanelFence(st_FenceData& d);
void* GetFence(void* inst, uint32_t vid);
int SetFence(void* inst, uint32_t vid, void* value);

// The panels' library callbacks forget the browsers of a record that goes.
void ForgetPanelLibs(const BShapeLibrary* a, const BShapeLibrary* b = nullptr);
// The chosen shape of a browser when it is loaded (its index first wrapped
// into the count); null for none.
Shape3D* ChosenShape(BShapeLibrary* lib);
// The placed faces with their UV maps, the surfaces and every shape
// instance ("SHP3") written; the count the set refused.
int WritePlaced(Elements& es, Polys& placed);
// The legacy record's "Shape Instances": 1 "instances", else 0 "polygons".
int ShapeInstanceMode();
