#pragma once
// "add to LIB1D", "add to LIB2D", "add to LIB3D": the selected geometry of
// the foreground layer stored as a new entry of the 1-D, 2-D or 3-D shape
// library, by the panel's "add shape". The tools show a preview of what
// would be stored and the library's browser; their builds write nothing.

#include <cstdint>

#include "host/shell/LwToolRecord.h"
#include "library/ShapeLibrary.h"
#include "sdk/HostSdk.h"

// Legacy record: the three tools' library slots.
inline constexpr int kLib1dBlock = 880;
inline constexpr int kLib2dBlock = 912;
inline constexpr int kLib3dBlock = 944;

struct st_LibShapeData : LwToolRecord {
    // kind 0, 1 or 2: the library and the slot of the tool.
    st_LibShapeData(int kind, LwViewport& downVpt);
    ~st_LibShapeData() override;

    // Writes nothing: entries are stored by AddShape.
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // A new shape of the browser's kind from the scene object (the curve or
    // volume the counter names, or everything by the shape type), stored
    // through the browser under a name it asks; a shape not built whole or
    // refused by the browser is destroyed (the browser says why). The 3-D
    // tool needs a viewport of a mouse-down first. Whether one was stored.
    bool AddShape();
    // "Shape Type" of the slot: 1-D 0 "Aligned", 1 "Freeform"; 2-D and 3-D
    // 0 "Single", 1 "Multiple" (stored modulo 2).
    int ShapeType() const;
    void SetShapeType(int v);
    void StoreSlots() const;
    int Kind() const { return m_kind; }
    void Changed();

    SObject<CShapeLibrary> lib;
    int32_t counter = 0;

protected:
    // The 1-D and 2-D previews of the shape the counter names.
    void DrawHelpers(Viewport& vpt) override;
    void EndGeometry() override;
    // The 3-D tool's preview: the shape the counter names, in the view of
    // the last mouse-down; nothing before one.
    void DrawShape3DPreview(Viewport& vpt, const GObj& scene, int kind);
    // The foreground layer's selected points, curves and polygons.
    void ReadMesh(st_MeshEditOp* op) override;

private:
    int Block() const;

    int m_kind;
    LibSlot m_slot;
};

struct st_LIB1D : st_LibShapeData {
    st_LIB1D();
};
struct st_LIB2D : st_LibShapeData {
    st_LIB2D();
};
struct st_LIB3D : st_LibShapeData {
    st_LIB3D();
};

int Activate_q_lib1d(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_lib2d(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_lib3d(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelLibShape(st_LibShapeData& d);
void* GetLibShapePanel(void* inst, uint32_t vid);
int SetLibShapePanel(void* inst, uint32_t vid, void* value);
// "add shape", "delete shape", "create library", "delete library".
void Btn_addLIB(HostXPanelID panel, uint32_t cid);
void Btn_delLIB(HostXPanelID panel, uint32_t cid);
void Btn_newlibLIB(HostXPanelID panel, uint32_t cid);
void Btn_dellibLIB(HostXPanelID panel, uint32_t cid);
