#pragma once
// The one server of an old polygon-type module: its handler record (88
// bytes, made zeroed), the instance functions, the activation and the
// module's start-up and shutdown. Both old modules are made from it; each
// gives its type, its description, its display and the size of the block a
// polygon instance gets. Header only: the modules share no code at run time.

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "sdk/HostSdk.h"

static_assert(sizeof(HostPolyTypeHandler) == 88, "the host reads the handler record by position");

struct OldPolyTypeDesc {
    uint32_t type;
    const char* description;
    void (*display)(HostPolyTypeInstance, st_GCorePolygon*, HostWireDraw*, const HostPolyTypeAccess*);
    size_t blockSize;
};

template <const OldPolyTypeDesc& D>
struct OldPolyType {
    static constexpr uint32_t kVersion = 4;
    // The host's global-service function, kept at activation.
    static inline HostGlobalFunc* global = nullptr;

    static void GenMesh(HostPolyTypeInstance, st_GCorePolygon*, HostPolyMeshInfo*,
                        const HostPolyTypeAccess*) {}
    static int TestMesh(HostPolyTypeInstance, st_GCorePolygon*, const HostPolyTypeAccess*) { return 1; }
    static HostPolyTypeInstance Alloc(const HostPolyTypeAccess*) { return std::calloc(1, D.blockSize); }
    static void Free(HostPolyTypeInstance block) { std::free(block); }
    static int Update(HostPolyTypeInstance, int, int, const HostPolyTypeAccess*) { return 0; }

    static void* Create(void*, void*, const char**) {
        auto* h = static_cast<HostPolyTypeHandler*>(std::calloc(1, sizeof(HostPolyTypeHandler)));
        if (!h)
            return nullptr;
        h->type = D.type;
        h->version = kVersion;
        h->display = D.display;
        h->genMesh = GenMesh;
        h->testMesh = TestMesh;
        h->alloc = Alloc;
        h->free = Free;
        h->update = Update;
        return h;
    }
    static void Destroy(void* record) { std::free(record); }
    static int Copy(void* to, void* from) {
        if (to && from)
            std::memcpy(to, from, sizeof(HostPolyTypeHandler));
        return 0;
    }
    static int Load(void*, const void*) { return 0; }
    static int Save(void*, const void*) { return 0; }
    static const char* Describe(void*) { return D.description; }

    static int Activate(int version, HostGlobalFunc* g, void* local, void*) {
        if (version != HOST_VERSION_POLYGON_HANDLER)
            return HOST_AFUNC_BADVERSION;
        global = g;
        auto* l = static_cast<HostPolyTypeLocal*>(local);
        if (!l || !l->inst)
            return HOST_AFUNC_OK;
        l->inst->create = Create;
        l->inst->destroy = Destroy;
        l->inst->copy = Copy;
        l->inst->load = Load;
        l->inst->save = Save;
        l->inst->describe = Describe;
        return HOST_AFUNC_OK;
    }
};

// Start-up answers any value but null; shutdown has nothing to free.
inline void* OldModuleStartup() {
    return reinterpret_cast<void*>(uintptr_t{4});
}
inline void OldModuleShutdown(void*) {}

// The module's descriptor, exported alone: one polygon handler row of the
// given name and user name, then the empty row.
#define OLD_POLY_TYPE_MODULE(desc, row, user)                                                     \
    namespace {                                                                                   \
    const HostTagInfo kOldTypeTags[] = {{user, HOST_TAG_USERNAME}, {"", 0}};                      \
    const HostServerRecord kOldTypeServers[] = {                                                  \
        {HOST_CLASS_POLYGON_HANDLER, row, OldPolyType<desc>::Activate, kOldTypeTags},             \
        {nullptr, nullptr, nullptr, nullptr},                                                     \
    };                                                                                            \
    }                                                                                             \
    extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;          \
    HostModuleDescriptor _mod_descrip = {HOST_MODULE_SYNC, HOST_MODULE_VERSION, HOST_MACHINE_WIN, \
                                         OldModuleStartup, OldModuleShutdown,   kOldTypeServers}
