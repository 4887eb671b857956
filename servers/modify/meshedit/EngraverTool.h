#pragma once
// "Engraver" (EngraverTool.cpp, panel panelEngraver.cpp): the record of the
// classic shell with its 1-D library browser, the plates of the selected
// quads and each plate's depth, side and sense.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "host/adapters/LwHostQuery.h"
#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"

class Curs;
class Polys;
struct st_PLATE;

struct st_EngraverData : LwToolRecord {
    st_EngraverData();
    ~st_EngraverData() override;

    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;
    int Down(const HostToolEvent* e);
    // The host's drag amount added to the depths saved at the down.
    void Move(const HostToolEvent* e);
    void Event(int code);
    void End();
    int Count() const;

    // The plates and their handles, made once from the selection (freed by
    // a reset, the end or an accepting click).
    void AllocHandles();
    void FreeHandles();
    // Inactive, one repetition, no plates.
    void Reset();
    // One region of four points per quad, moved by its plate's depth.
    void RefreshRegions();
    // "Rotate 90": side, then sense, of the selected plate (or all).
    void Rotate90();
    // "set original ratio": the depth a profile of the shape's proportion
    // gets across the plate's shorter end span ("count" copies).
    void OriginalRatio();
    // The current shape's height over its width; 0 without a valid one.
    double ShapeRatio();
    // The current shape's first curve frozen within "max freeze error",
    // repeated "count" times: its segment start points and end point.
    bool Profile(DynamicArray<Vec2<double>>& out);
    bool ProfileOf(Curs& work, DynamicArray<Vec2<double>>& out) const;
    // The selection's faces (with topology); null before the first build.
    Polys* Faces();
    // The browser's choice written into the legacy record.
    void StoreSlots();

    SObject<CShapeLibrary> lib;
    st_PLATE* plates = nullptr;
    int32_t plateCount = 0;
    DynamicArray<double> depth;
    DynamicArray<double> savedDepth;
    DynamicArray<int> side;
    DynamicArray<int> reverse;
    DynamicArray<st_HREGION> regions;
    DynamicArray<int> regionPlate;
    int32_t selected = -1;  // -1: every plate
    int32_t count = 1;
    int32_t active = 0;

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void DrawHelpers(Viewport& vpt) override;

private:
    LibSlot m_slot;
};

int Activate_q_EngraverTool(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelEngraver(st_EngraverData& data);
void* GetEngraver(void* inst, uint32_t vid);
int SetEngraver(void* inst, uint32_t vid, void* value);
