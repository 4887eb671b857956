#pragma once
// The "QSUR" polygon type: gives NURBS surface polygons faces in the host
// and draws their boundaries. Each polygon's flat or grid surface is rebuilt
// in single precision from its points and tags, tessellated (NurbsFreeze)
// and kept until a mesh test finds its weighted points changed.

#include <cstdint>
#include <memory>

#include "foundation/HashContainer.h"
#include "host/nurbs/NurbsFreeze.h"
#include "sdk/HostSdk.h"

// One cached polygon: its tessellation (null: rebuilt at the next use) and
// the hash it was built from.
struct NurbsSurfacePolygonDesc {
    std::unique_ptr<NurbsFreeze<float>> tess;
    uint32_t checksum = 0;
};

// The handler's instance data: one cache keyed by the polygon handle.
class st_NurbSurfaceInstance {
public:
    using Key = HashKeySimple<st_GCorePolygon*, unsigned long long>;
    using Cache = HashContainer<Key, NurbsSurfacePolygonDesc, 75>;
    static constexpr int kCacheSlots = 1024;

    Cache cache{kCacheSlots};
    // The option files are asked for once per instance, so a missing file
    // is not looked for at every display.
    bool optionsTried = false;

    // The polygon's tessellation, built when missing; an empty one stays
    // until a mesh test drops it.
    const NurbsFreeze<float>& GetMesh(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // Rebuilds a tessellation from the polygon and sets the hash; the
    // tessellation is left empty when a tag is missing or malformed, "CHCK"
    // does not match, or the tags ask for more points than the polygon has.
    static void AllocMesh(NurbsFreeze<float>& tess, uint32_t& checksum, const HostPolyTypeAccess* access,
                          st_GCorePolygon* pol);
    // 1 when the polygon has no entry or its stale entry was dropped, else 0.
    int CheckAndMarkForRefresh(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // Whether the entry's hash matches the polygon's present weighted points;
    // a polygon without a matching "CHCK" is never current.
    static bool IsValid(const NurbsSurfacePolygonDesc& desc, const HostPolyTypeAccess* access,
                        st_GCorePolygon* pol);
};

// The server: activation and instance functions.
int Activate_q_NurbSurfaceType(int version, HostGlobalFunc* global, void* local, void* serverData);
void* NurbSurfaceCreate(void* priv, void* context, const char** error);
void NurbSurfaceDestroy(void* handler);
int NurbSurfaceCopy(void* to, void* from);
int NurbSurfaceLoad(void* handler, const void* loadState);
int NurbSurfaceSave(void* handler, const void* saveState);
const char* NurbSurfaceDescribe(void* handler);

// The handler's callbacks.
HostPolyTypeInstance NurbSurface_Alloc(const HostPolyTypeAccess* access);
void NurbSurface_Free(HostPolyTypeInstance inst);
void NurbSurface_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                         const HostPolyTypeAccess* access);
void NurbSurface_GenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                         const HostPolyTypeAccess* access);
int NurbSurface_TstMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, const HostPolyTypeAccess* access);
int NurbSurface_Update(HostPolyTypeInstance inst, int a, int b, const HostPolyTypeAccess* access);
