#pragma once
// The "SHP3" polygon type ("InstanceType"): shows a shape instance polygon
// as its library shape placed as the polygon says (vertices 0 to 3 the
// placement, "SDIR", "PART", "SLIB" and "SCOR" the file and the corners).
// The triangles and edges are built once per polygon and kept until its
// first four vertices or its "PART" text change.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "sdk/HostSdk.h"

class Shape3D;
class ShpInst;

// What one instance polygon shows, in single precision: triangles of their
// own three points each, with the triangle's normal at every point; the
// edges of the placed shape's polygons before triangulation; the polygon's
// first four vertices and "PART" text it was built from.
struct LWMesh {
    static constexpr int kVertsPerPoly = 3;

    int triCount = 0;
    int pntCount = 0;
    DynamicArray<float> positions;  // three a point
    DynamicArray<int32_t> indices;  // 0, 1, 2, ... a corner
    DynamicArray<float> normals;    // three a point
    VectorArray<Vec3<float>, float> edgeStarts, edgeEnds;
    float reference[12] = {};
    DynamicString<char> partName;
};

// The meshes of the polygons shown since the last update, with whether each
// was asked for since.
class InstancesContainer {
public:
    InstancesContainer() = default;
    InstancesContainer(const InstancesContainer&) = delete;
    InstancesContainer& operator=(const InstancesContainer&) = delete;

    // The polygon's mesh, built when it has none or its mesh no longer
    // matches it; null when it cannot be shown (also kept, so a polygon
    // that cannot be shown is not rebuilt at every redraw), or before the
    // options give a library root.
    const LWMesh* GetBufferedInstMesh(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // The polygon has its four placement vertices where the mesh was built
    // and the same "PART" text.
    static bool CheckMeshValidity(const HostPolyTypeAccess* access, st_GCorePolygon* pol, const LWMesh* mesh);
    // A new mesh of the polygon's shape, or null: fewer than four vertices,
    // no "SDIR", "PART" or "SLIB", a file that does not read or a placement
    // without polygons.
    static LWMesh* LoadInstance(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // The triangles and edges of the shape placed as inst says (its nested
    // instances are not shown); null without polygons.
    static LWMesh* LoadShape3D(const ShpInst& inst, Shape3D& shape);
    // Drops every entry not asked for since the last refresh (the last
    // entry takes its place), then clears the marks.
    void RefreshBuffer();
    int Count() const { return m_polygons.Count(); }

private:
    DynamicArray<bool> m_used;
    DynamicArray<st_GCorePolygon*> m_polygons;
    Container<LWMesh> m_meshes;
    std::unordered_map<const st_GCorePolygon*, int> m_index;
};

// The server and the handler's callbacks.
int Activate_q_InstanceType(int version, HostGlobalFunc* global, void* local, void* serverData);
void* InstanceTypeCreate(void* priv, void* context, const char** error);
void InstanceTypeDestroy(void* handler);
int InstanceTypeCopy(void* to, void* from);
int InstanceTypeLoad(void* handler, const void* loadState);
int InstanceTypeSave(void* handler, const void* saveState);
const char* InstanceTypeDescribe(void* handler);
HostPolyTypeInstance InstanceType_Alloc(const HostPolyTypeAccess* access);
void InstanceType_Free(HostPolyTypeInstance inst);
void InstanceType_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                          const HostPolyTypeAccess* access);
void InstanceType_GenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                          const HostPolyTypeAccess* access);
int InstanceType_TstMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, const HostPolyTypeAccess* access);
int InstanceType_Update(HostPolyTypeInstance inst, int level, int mode, const HostPolyTypeAccess* access);
