// The "QSUR" handler: its record, instance functions, cache and callbacks.

#include "host/nurbs/NurbSurfaceType.h"

#include <cstring>

#include "foundation/system/EntryGuard.h"

#include "host/mesh/LwPol.h"
#include "host/nurbs/PolyTypeCommon.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"

// Keeps one tessellation per polygon handle and serves it to the host both as wires and as a face
// mesh. GetMesh finds or builds it, and the mesh test drops it when the polygon's weighted points
// have changed. A null tess is the sign to rebuild, so a surface that produced an empty
// tessellation is not built again until a test drops it. GenMesh hands out pointers into the
// cached arrays instead of copies, so they hold only as long as that tessellation does.
static_assert(sizeof(Vec3<float>) == 3 * sizeof(float), "mesh points are handed over as float triples");

const NurbsFreeze<float>& st_NurbSurfaceInstance::GetMesh(const HostPolyTypeAccess* access,
                                                          st_GCorePolygon* pol) {
    // The handler can draw before any tool has loaded the options.
    if (!optionsTried && !g_opt.IsNull() && !g_opt->IsLoaded()) {
        // Set before the load, so an attempt that fails or throws is not repeated at every draw.
        optionsTried = true;
        LoadOptions(g_opt_leg, g_opt);
    }
    if (Cache::PairT* found = cache.FindPair(Key(pol))) {
        // The test is on the pointer, not on the contents: an existing but empty tessellation is
        // returned as it is.
        if (!found->second.tess) {
            found->second.tess = std::make_unique<NurbsFreeze<float>>();
            AllocMesh(*found->second.tess, found->second.checksum, access, pol);
        }
        return *found->second.tess;
    }
    auto* pair = new Cache::PairT;
    pair->first = Key(pol);
    pair->second.tess = std::make_unique<NurbsFreeze<float>>();
    // The pair goes into the cache before its mesh is built, so an exception from AllocMesh cannot
    // leak it. After a successful Move the cache owns it, and pair still points at the stored
    // entry.
    if (!cache.Move(pair, 1)) {
        // No free slot (cannot happen below 2^30 slots): nothing to show.
        delete pair;
        // Static, so the returned reference stays good after the call.
        static const NurbsFreeze<float> kNone;
        return kNone;
    }
    AllocMesh(*pair->second.tess, pair->second.checksum, access, pol);
    return *pair->second.tess;
}

int st_NurbSurfaceInstance::CheckAndMarkForRefresh(const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    Cache::PairT* found = cache.FindPair(Key(pol));
    if (!found)
        return 1;
    if (IsValid(found->second, access, pol))
        return 0;
    // This frees the points, normals, faces and weights, so pointers given out by GenMeshInfo for
    // this polygon end here. The entry itself stays, and GetMesh fills it again.
    found->second.tess.reset();
    return 1;
}

// ---- the server

namespace {

constexpr uint32_t kSurfaceHandlerVersion = 1;

HostPolyTypeHandler* NurbSurfaceCreateHandler() {
    HostPolyTypeHandler* h = PolyTypeHandlerNew(kPolTypeQSUR, kSurfaceHandlerVersion);
    h->display = NurbSurface_Display;
    h->genMesh = NurbSurface_GenMesh;
    h->testMesh = NurbSurface_TstMesh;
    h->alloc = NurbSurface_Alloc;
    h->free = NurbSurface_Free;
    h->update = NurbSurface_Update;
    return h;
}

}  // namespace

// An exception while the record is being made comes back to the host as a null handler.
void* NurbSurfaceCreate(void* /*priv*/, void* /*context*/, const char** /*error*/) {
    return GuardEntry<void*>(nullptr, [] { return NurbSurfaceCreateHandler(); });
}

void NurbSurfaceDestroy(void* handler) {
    GuardEntry([handler] { PolyTypeHandlerFree(handler); });
}

int NurbSurfaceCopy(void* to, void* from) {
    return GuardEntry(0, [to, from] { return PolyTypeHandlerCopy(to, from); });
}

int NurbSurfaceLoad(void* /*handler*/, const void* /*loadState*/) {
    return 0;
}

int NurbSurfaceSave(void* /*handler*/, const void* /*saveState*/) {
    return 0;
}

const char* NurbSurfaceDescribe(void* /*handler*/) {
    return "Nurbs surface definition Plugin";
}

// An exception during activation is reported as HOST_AFUNC_BADVERSION, and table members not set
// below stay null.
int Activate_q_NurbSurfaceType(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    HostInstanceFuncs funcs{};
    funcs.create = NurbSurfaceCreate;
    funcs.destroy = NurbSurfaceDestroy;
    funcs.copy = NurbSurfaceCopy;
    funcs.load = NurbSurfaceLoad;
    funcs.save = NurbSurfaceSave;
    funcs.describe = NurbSurfaceDescribe;
    return GuardEntry(int(HOST_AFUNC_BADVERSION),
                      [&] { return PolyTypeActivate(version, global, local, funcs); });
}

HostPolyTypeInstance NurbSurface_Alloc(const HostPolyTypeAccess* /*access*/) {
    return GuardEntry<HostPolyTypeInstance>(nullptr, [] { return new st_NurbSurfaceInstance; });
}

// Deletes the instance with its cache, and so every tessellation whose arrays were handed to the
// host.
void NurbSurface_Free(HostPolyTypeInstance inst) {
    GuardEntry([inst] { delete static_cast<st_NurbSurfaceInstance*>(inst); });
}

void NurbSurface_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                         const HostPolyTypeAccess* access) {
    if (!inst)
        return;
    GuardEntry([&] {
        const NurbsFreeze<float>& tess = static_cast<st_NurbSurfaceInstance*>(inst)->GetMesh(access, pol);
        // Each wire is a list of indices into the shared points, so wires that cross reuse the
        // same samples.
        for (int i = 0; i < tess.wires.Count(); ++i)
            PolyTypeDrawLine(draw, tess.points, tess.wires[i]);
    });
}

namespace {

// The mesh of pol handed over through info (left empty when there is none).
void GenMeshInfo(st_NurbSurfaceInstance& inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                 const HostPolyTypeAccess* access) {
    // The build comes before the first write to info, so an exception in it leaves the caller's
    // zeroed record untouched.
    const NurbsFreeze<float>& tess = inst.GetMesh(access, pol);
    if (tess.faceSize <= 0 || tess.FaceCount() == 0 || tess.points.Count() == 0)
        return;
    info->pntsPerPoly = tess.faceSize;
    info->pntCount = tess.points.Count();
    info->polyCount = tess.FaceCount();
    // Borrowed from the cache entry; the host must not free it.
    info->polyPnts = tess.faceIdx.Data();
    // Points lie as packed floats, so point i starts at float 3 * i: point 2 at float 6.
    info->positions = &tess.points[0].x;
    // Normals are given only when there is one per point; otherwise the host would read past their
    // end.
    info->normals = tess.normals.Count() == tess.points.Count() ? &tess.normals[0].x : nullptr;
    // Exactly four weights per point are required, so 100 points need 400. Any other amount leaves
    // the weight fields zero and the mesh goes out without them.
    if (tess.weightsPerPnt == 4 && tess.weights.Count() == 4 * tess.points.Count()) {
        info->weightsPerPnt = 4;
        info->weightPnts = tess.weightIdx.Data();
        info->weights = tess.weights.Data();
    }
}

}  // namespace

void NurbSurface_GenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                         const HostPolyTypeAccess* access) {
    if (!info)
        return;
    // Cleared before the instance check, so a null instance also reports zero points and faces.
    std::memset(static_cast<void*>(info), 0, sizeof *info);
    if (!inst)
        return;
    // A mesh stopped by an exception is handed over as none.
    GuardEntry([&] { GenMeshInfo(*static_cast<st_NurbSurfaceInstance*>(inst), pol, info, access); });
}

// Returns 1 whether or not the entry was current; the check acts only by dropping a stale
// tessellation.
int NurbSurface_TstMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, const HostPolyTypeAccess* access) {
    if (inst)
        GuardEntry([&] { static_cast<st_NurbSurfaceInstance*>(inst)->CheckAndMarkForRefresh(access, pol); });
    return 1;
}

int NurbSurface_Update(HostPolyTypeInstance /*inst*/, int /*a*/, int /*b*/,
                       const HostPolyTypeAccess* /*access*/) {
    return 0;
}
