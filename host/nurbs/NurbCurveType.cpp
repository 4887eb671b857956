// The "CUR2" handler: its record, instance functions, cache and callbacks.

#include "host/nurbs/NurbCurveType.h"

#include "foundation/system/EntryGuard.h"

#include "geometry/curve/NurbsCurve.h"
#include "host/mesh/LwPol.h"
#include "host/nurbs/NurbsFreeze.h"
#include "host/nurbs/PolyTypeCommon.h"

// Keeps one sampled polyline per polygon handle and draws it as a wire. GetMesh finds or creates
// the entry and has DrawMesh fill it, while the mesh test only empties a stale entry, so the
// rebuild waits for the next display. An empty polyline is therefore the sign to rebuild, and a
// curve that cannot be built is tried again at each display. The free functions below are the
// host's way in: they turn the instance handle back into its type and run the work inside
// GuardEntry.
void st_NurbCurveInstance2::DrawMesh(VectorArray<Vec3<float>, float>& polyline, uint32_t& checksum,
                                     const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    // Both results are cleared first, so each early return below leaves an empty polyline with
    // hash 0.
    polyline.Reset();
    checksum = 0;
    NurbsCurve<float> cur;
    if (!ScanPolygonNCUR2(cur, pol, access))
        return;
    // The segments' counts are summed in 64 bits and bound the step count, so a curve with many
    // segments gets coarser steps or, below one step, no polyline.
    int64_t gaps = 0;
    for (int s = 0; s < cur.SegCount(); ++s)
        gaps += cur.SegAt(s)->Count();
    const int steps =
        NurbsFreeze<float>::BoundSteps(PolyTypeDisplaySteps(), gaps, NurbsFreeze<float>::kMaxSamples);
    if (steps < 1)
        return;
    // Joints come once: every segment's end but the last is left out.
    BaseSeg<float>::Calc5IsoDivPoints(polyline, cur.Seg(), steps, false, true);
    if (!NurbsFreeze<float>::IsFinite(polyline)) {
        polyline.Reset();
        return;
    }
    // The hash is stored last: a polyline dropped for a non-finite sample keeps hash 0.
    cur.WangSumF32_Pw(checksum);
}

// The result refers to the polyline inside the cache entry, not to a copy, so a later mesh test
// can empty it.
const VectorArray<Vec3<float>, float>& st_NurbCurveInstance2::GetMesh(const HostPolyTypeAccess* access,
                                                                      st_GCorePolygon* pol) {
    if (Cache::PairT* found = cache.FindPair(Key(pol))) {
        if (found->second.polyline.Count() == 0)
            DrawMesh(found->second.polyline, found->second.checksum, access, pol);
        return found->second.polyline;
    }
    auto* pair = new Cache::PairT;
    pair->first = Key(pol);
    DrawMesh(pair->second.polyline, pair->second.checksum, access, pol);
    // Once Move succeeds the cache owns the pair, and the same object is read below; when it fails
    // the pair is still ours to delete.
    if (!cache.Move(pair, kGrowRoom)) {
        // No free slot (cannot happen below 2^30 slots): nothing to draw.
        delete pair;
        // Static, because the caller receives a reference that must outlive this call.
        static const VectorArray<Vec3<float>, float> kNone;
        return kNone;
    }
    return pair->second.polyline;
}

int st_NurbCurveInstance2::CheckAndMarkForRefresh(const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    Cache::PairT* found = cache.FindPair(Key(pol));
    if (!found)
        return 1;
    if (IsValid(found->second, access, pol))
        return 0;
    // The entry keeps its place and its old hash; only the samples go, which makes GetMesh run
    // DrawMesh again.
    found->second.polyline.Reset();
    return 1;
}

// ---- the server

namespace {

constexpr uint32_t kCurveHandlerVersion = 4;

HostPolyTypeHandler* NurbCurveCreateHandler() {
    HostPolyTypeHandler* h = PolyTypeHandlerNew(kPolTypeCUR2, kCurveHandlerVersion);
    h->display = NurbCurve_Display;
    h->genMesh = NurbCurve_GenMesh;
    h->testMesh = NurbCurve_TstMesh;
    h->alloc = NurbCurve_Alloc;
    h->free = NurbCurve_Free;
    h->update = NurbCurve_Update;
    return h;
}

}  // namespace

// The first argument of GuardEntry is the result when the body is stopped by an exception, here a
// null handler.
void* NurbCurveCreate(void* /*priv*/, void* /*context*/, const char** /*error*/) {
    return GuardEntry<void*>(nullptr, [] { return NurbCurveCreateHandler(); });
}

void NurbCurveDestroy(void* handler) {
    GuardEntry([handler] { PolyTypeHandlerFree(handler); });
}

int NurbCurveCopy(void* to, void* from) {
    return GuardEntry(0, [to, from] { return PolyTypeHandlerCopy(to, from); });
}

int NurbCurveLoad(void* /*handler*/, const void* /*loadState*/) {
    return 0;
}

int NurbCurveSave(void* /*handler*/, const void* /*saveState*/) {
    return 0;
}

const char* NurbCurveDescribe(void* /*handler*/) {
    return "Nurbs curve definition Plugin";
}

// The braces zero the whole table, so a callback not set below stays null rather than holding
// garbage.
int Activate_q_NurbCurveType2(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    HostInstanceFuncs funcs{};
    funcs.create = NurbCurveCreate;
    funcs.destroy = NurbCurveDestroy;
    funcs.copy = NurbCurveCopy;
    funcs.load = NurbCurveLoad;
    funcs.save = NurbCurveSave;
    funcs.describe = NurbCurveDescribe;
    return GuardEntry(int(HOST_AFUNC_BADVERSION),
                      [&] { return PolyTypeActivate(version, global, local, funcs); });
}

HostPolyTypeInstance NurbCurve_Alloc(const HostPolyTypeAccess* /*access*/) {
    return GuardEntry<HostPolyTypeInstance>(nullptr, [] { return new st_NurbCurveInstance2; });
}

// The handle carries no type, so the cast must name the class that NurbCurve_Alloc created.
// Deleting null does nothing.
void NurbCurve_Free(HostPolyTypeInstance inst) {
    GuardEntry([inst] { delete static_cast<st_NurbCurveInstance2*>(inst); });
}

void NurbCurve_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                       const HostPolyTypeAccess* access) {
    if (!inst)
        return;
    GuardEntry([&] {
        const VectorArray<Vec3<float>, float>& line =
            static_cast<st_NurbCurveInstance2*>(inst)->GetMesh(access, pol);
        PolyTypeDrawLine(draw, line, nullptr);
    });
}

void NurbCurve_GenMesh(HostPolyTypeInstance /*inst*/, st_GCorePolygon* /*pol*/, HostPolyMeshInfo* /*info*/,
                       const HostPolyTypeAccess* /*access*/) {}

// The result of the check is not passed on: the host gets 1 either way, and a stale polygon shows
// only in its emptied cache entry.
int NurbCurve_TstMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, const HostPolyTypeAccess* access) {
    if (inst)
        GuardEntry([&] { static_cast<st_NurbCurveInstance2*>(inst)->CheckAndMarkForRefresh(access, pol); });
    return 1;
}

int NurbCurve_Update(HostPolyTypeInstance /*inst*/, int /*a*/, int /*b*/,
                     const HostPolyTypeAccess* /*access*/) {
    return 0;
}
