// The "SHP3" handler: its record and instance functions, the mesh cache and
// the callbacks that draw and mesh from it.

#include "servers/library/InstanceType.h"

#include <cstring>

#include "foundation/system/EntryGuard.h"
#include "host/nurbs/PolyTypeCommon.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"

namespace {

// Registers a polygon type whose instances each keep a cache of ready meshes, and draws and meshes
// polygons from it. The host creates a handler, gets an InstancesContainer from the alloc callback
// and passes it back to the others. Display and mesh requests both go through GetBufferedInstMesh,
// which marks the entry as used and rebuilds a mesh that no longer matches its polygon. The update
// callback then drops the entries not asked for since the last refresh. The callbacks that do real
// work run inside GuardEntry, which keeps exceptions from the host.
constexpr uint32_t kInstanceHandlerVersion = 1;

// The polygon's "PART" text, null when it has none.
const char* PartText(const HostPolyTypeAccess* access, st_GCorePolygon* pol) {
    return access && access->polTag ? access->polTag(access->data, pol, HOST_ID_PART) : nullptr;
}

}  // namespace

bool InstancesContainer::CheckMeshValidity(const HostPolyTypeAccess* access, st_GCorePolygon* pol,
                                           const LWMesh* mesh) {
    if (!mesh)
        return false;
    const PolyTypePoints pts(access, pol);
    if (pts.Count() <= 3)
        return false;
    for (int i = 0; i < 4; ++i) {
        float p[3];
        if (!pts.Pos(i, p))
            return false;
        // Compared exactly, with no tolerance, so the smallest move of a placement vertex makes
        // the mesh stale. The y of vertex 2 is reference[3 * 2 + 1], which is reference[7].
        for (int k = 0; k < 3; ++k)
            if (p[k] != mesh->reference[3 * i + k])
                return false;
    }
    const char* part = PartText(access, pol);
    // A polygon without "PART" never matches, while an empty "PART" matches a mesh whose partName
    // holds no text, as a null string is read as "".
    return part && std::strcmp(part, mesh->partName.GetString() ? mesh->partName.GetString() : "") == 0;
}

// The three arrays run in parallel and m_index gives a polygon's position in them, so an added or
// dropped entry must touch all four. The returned mesh stays owned by the container and can go at
// the next rebuild or refresh.
const LWMesh* InstancesContainer::GetBufferedInstMesh(const HostPolyTypeAccess* access,
                                                      st_GCorePolygon* pol) {
    // Before the options give a library there is nothing to read; nothing
    // is kept either, so the polygon shows once they do.
    if (g_opt_leg.IsNull() || !GlobalPresetPath()[0])
        return nullptr;
    const auto at = m_index.find(pol);
    if (at != m_index.end()) {
        const int i = at->second;
        m_used[i] = true;
        if (!CheckMeshValidity(access, pol, m_meshes[i]))
            m_meshes.Replace(LoadInstance(access, pol), i);
        return m_meshes[i];
    }
    // Built before the arrays grow, so an exception in the build leaves them and m_index in step.
    LWMesh* mesh = LoadInstance(access, pol);
    m_used.Add(true, 64);
    m_polygons.Add(pol, 64);
    m_meshes.Add(mesh, 64);
    m_index[pol] = m_polygons.Count() - 1;
    return mesh;
}

// Walks from the end, so the last entry that fills a gap has already been looked at. With polygons
// A, B, C and only B unused, C moves from 2 to 1, m_index[C] becomes 1 and the count drops to 2.
void InstancesContainer::RefreshBuffer() {
    for (int i = m_polygons.Count() - 1; i >= 0; --i) {
        if (m_used[i])
            continue;
        const int last = m_polygons.Count() - 1;
        // Erased while m_polygons[i] still holds the dropped polygon; the lines below overwrite
        // it.
        m_index.erase(m_polygons[i]);
        // The container has to fill slot i from its end just as the two arrays below do, or meshes
        // and polygons no longer pair up.
        delete m_meshes.ExcludeItemSwapLast(i);
        m_polygons[i] = m_polygons[last];
        m_used[i] = m_used[last];
        m_polygons.Delete(last);
        m_used.Delete(last);
        // When the dropped entry was itself the last one, its slot is gone and there is nothing to
        // index again.
        if (i != last)
            m_index[m_polygons[i]] = i;
    }
    for (int i = 0; i < m_used.Count(); ++i)
        m_used[i] = false;
}

// ---- the server

namespace {

HostPolyTypeHandler* InstanceCreateHandler() {
    HostPolyTypeHandler* h = PolyTypeHandlerNew(HOST_ID_SHP3, kInstanceHandlerVersion);
    h->display = InstanceType_Display;
    h->genMesh = InstanceType_GenMesh;
    h->testMesh = InstanceType_TstMesh;
    h->alloc = InstanceType_Alloc;
    h->free = InstanceType_Free;
    h->update = InstanceType_Update;
    return h;
}

}  // namespace

void* InstanceTypeCreate(void* /*priv*/, void* /*context*/, const char** /*error*/) {
    return GuardEntry<void*>(nullptr, [] { return InstanceCreateHandler(); });
}

void InstanceTypeDestroy(void* handler) {
    GuardEntry([handler] { PolyTypeHandlerFree(handler); });
}

int InstanceTypeCopy(void* to, void* from) {
    return GuardEntry(0, [to, from] { return PolyTypeHandlerCopy(to, from); });
}

int InstanceTypeLoad(void* /*handler*/, const void* /*loadState*/) {
    return 0;
}

int InstanceTypeSave(void* /*handler*/, const void* /*saveState*/) {
    return 0;
}

const char* InstanceTypeDescribe(void* /*handler*/) {
    return "Instance entity definition Plugin";
}

int Activate_q_InstanceType(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    HostInstanceFuncs funcs{};
    funcs.create = InstanceTypeCreate;
    funcs.destroy = InstanceTypeDestroy;
    funcs.copy = InstanceTypeCopy;
    funcs.load = InstanceTypeLoad;
    funcs.save = InstanceTypeSave;
    funcs.describe = InstanceTypeDescribe;
    return GuardEntry(int(HOST_AFUNC_BADVERSION),
                      [&] { return PolyTypeActivate(version, global, local, funcs); });
}

HostPolyTypeInstance InstanceType_Alloc(const HostPolyTypeAccess* /*access*/) {
    return GuardEntry<HostPolyTypeInstance>(nullptr, [] { return new InstancesContainer; });
}

void InstanceType_Free(HostPolyTypeInstance inst) {
    // The cast must name the type InstanceType_Alloc made; deleting a null instance does nothing.
    GuardEntry([inst] { delete static_cast<InstancesContainer*>(inst); });
}

void InstanceType_Display(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                          const HostPolyTypeAccess* access) {
    if (!inst || !draw || !draw->moveTo || !draw->lineTo)
        return;
    GuardEntry([&] {
        const LWMesh* m = static_cast<InstancesContainer*>(inst)->GetBufferedInstMesh(access, pol);
        if (!m)
            return;
        for (int i = 0; i < m->edgeStarts.Count() && i < m->edgeEnds.Count(); ++i) {
            const Vec3<float>& a = m->edgeStarts[i];
            const Vec3<float>& b = m->edgeEnds[i];
            const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
            draw->moveTo(draw->data, pa, 0);
            draw->lineTo(draw->data, pb, 0);
        }
    });
}

void InstanceType_GenMesh(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostPolyMeshInfo* info,
                          const HostPolyTypeAccess* access) {
    if (!info)
        return;
    // Cleared first, so each early return below leaves an empty mesh rather than the caller's old
    // values.
    std::memset(static_cast<void*>(info), 0, sizeof *info);
    if (!inst)
        return;
    // A mesh stopped by an exception is handed over as none.
    GuardEntry([&] {
        const LWMesh* m = static_cast<InstancesContainer*>(inst)->GetBufferedInstMesh(access, pol);
        if (!m || m->triCount == 0)
            return;
        info->pntsPerPoly = LWMesh::kVertsPerPoly;
        info->pntCount = m->pntCount;
        info->polyCount = m->triCount;
        // The arrays are lent, not copied: they live in the cached mesh until that entry is
        // rebuilt or dropped.
        info->polyPnts = m->indices.Data();
        info->positions = m->positions.Data();
        info->normals = m->normals.Data();
    });
}

int InstanceType_TstMesh(HostPolyTypeInstance /*inst*/, st_GCorePolygon* /*pol*/,
                         const HostPolyTypeAccess* /*access*/) {
    return 1;
}

int InstanceType_Update(HostPolyTypeInstance inst, int /*level*/, int mode,
                        const HostPolyTypeAccess* /*access*/) {
    // Mode 1 alone refreshes; on other modes the marks stay, so entries already asked for still
    // count as used.
    if (inst && mode == 1)
        GuardEntry([inst] { static_cast<InstancesContainer*>(inst)->RefreshBuffer(); });
    return 0;
}
