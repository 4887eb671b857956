#pragma once
// The "CUR2" polygon type: draws NURBS curve polygons as wire polylines,
// rebuilt in single precision from the polygon's points and tags and kept
// per polygon until a mesh test finds its weighted points changed. It gives
// the host no faces.

#include <cstdint>

#include "foundation/HashContainer.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "sdk/HostSdk.h"

template <class T>
class NurbsCurve;

// One cached polygon: its samples and the hash they were built from.
struct NurbsCurvePolygonDesc {
    VectorArray<Vec3<float>, float> polyline;  // empty: rebuilt when asked for
    uint32_t checksum = 0;
};

// The handler's instance data: one cache keyed by the polygon handle.
class st_NurbCurveInstance2 {
public:
    using Key = HashKeySimple<st_GCorePolygon*, unsigned long long>;
    using Cache = HashContainer<Key, NurbsCurvePolygonDesc, 75>;
    static constexpr int kCacheSlots = 2048;
    static constexpr int kGrowRoom = 1024;

    Cache cache{kCacheSlots};

    // The polygon's polyline, built when missing or empty.
    const VectorArray<Vec3<float>, float>& GetMesh(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // Rebuilds one entry: the samples at the display step count and the
    // hash; an empty polyline and hash 0 when the curve does not rebuild.
    static void DrawMesh(VectorArray<Vec3<float>, float>& polyline, uint32_t& checksum,
                         const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // 1 when the polygon has no entry or its stale entry was emptied, 0
    // when its entry is current.
    int CheckAndMarkForRefresh(const HostPolyTypeAccess* access, st_GCorePolygon* pol);
    // Whether the entry's hash matches the polygon's present weighted points
    // (knots are not read).
    static bool IsValid(const NurbsCurvePolygonDesc& desc, const HostPolyTypeAccess* access,
                        st_GCorePolygon* pol);
};

// Rebuilds a "CUR2" polygon into cur (empty on entry): every segment
// rational, of degree 1 to 3 below its point count. False on any missing
// tag, failed read or count the polygon's points cannot hold.
template <class T>
bool ScanPolygonNCUR2(NurbsCurve<T>& cur, st_GCorePolygon* pol, const HostPolyTypeAccess* access);
extern template bool ScanPolygonNCUR2<float>(NurbsCurve<float>&, st_GCorePolygon*, const HostPolyTypeAccess*);

// The server: activation and instance functions.
int Activate_q_NurbCurveType2(int version, HostGlobalFunc* global, void* local, void* serverData);
void* NurbCurveCreate(void* priv, void* context, const char** error);
void NurbCurveDestroy(void* handler);
int NurbCurveCopy(void* to, void* from);
int NurbCurveLoad(void* handler, const void* loadState);
int NurbCurveSave(void* handler, const void* saveState);
const char* NurbCurveDescribe(void* handler);

// The handler's callbacks.
HostPolyTypeInstance NurbCurve_Alloc(const HostPolyTypeAccess* access);
void NurbCurve_Free(HostPolyTypeInstance inst);
void NurbCurve_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                       const HostPolyTypeAccess* access);
void NurbCurve_GenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                       const HostPolyTypeAccess* access);
int NurbCurve_TstMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, const HostPolyTypeAccess* access);
int NurbCurve_Update(HostPolyTypeInstance inst, int a, int b, const HostPolyTypeAccess* access);
