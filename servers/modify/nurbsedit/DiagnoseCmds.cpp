// "Log Scene" and "Test": the scene log of the foreground layer's model,
// and the timing of three allocators, each written into a log in the
// host's current folder that is then opened with the system's opener.

#include <dlfcn.h>
#include <mimalloc.h>

#include <cstdlib>

#include "foundation/system/Log.h"
#include "foundation/system/Profiler.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/nurbs/NurbsLog.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/SystemOpen.h"
#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/LwNurbs.h"
#include "servers/modify/nurbsedit/VaultTools.h"

namespace {

void LogSceneWork(HostModCommand* local) {
    if (!isPrimaryLyrOnlySelcted()) {
        if (SysIO* sys = SysM())
            sys->MessageError("Select only one foreground layer!", nullptr);
        return;
    }
    CommandMeshEdit edit(local, LwElements::kSelSelected);
    st_MeshEditOp* op = edit.Op();
    if (!op)
        return;
    LwNurbs model(op, globalm, HOST_LAYER_PRIMARY, true);
    model.AllocUV(op, globalm);
    model.AllocMat(op, globalm);
    const std::string path = SceneLogPath(kSceneLogName);
    LogNew(path.c_str());
    NurbsLog(model, kSceneLogName);
    SystemOpen(path.c_str());
    edit.End(0);
}

// Blocks of these element counts of 4 bytes, a million times each.
constexpr int kTestElemCounts[] = {8, 32, 4, 16, 128, 74, 48, 24};
constexpr int kTestRounds = 1000000;

// The blocks are freed unused; the pointer goes through a volatile so that
// the compiler cannot drop an allocation and its free as a pair.
template <class Alloc, class Free>
void TimePhase(const char* name, Alloc alloc, Free release) {
    Profiler::Begin(name);
    for (int n : kTestElemCounts)
        for (int r = 0; r < kTestRounds; ++r) {
            void* volatile block = alloc(size_t(n) * 4);
            release(block);
        }
    Profiler::End();
}

// mimalloc's own allocation and free, from its library loaded apart: linked
// in, the library would replace malloc and free of the whole process, and
// operator new stays the runtime's. Null when the library is missing.
struct MiAlloc {
    decltype(&mi_malloc) alloc = nullptr;
    decltype(&mi_free) release = nullptr;
};
MiAlloc LoadMiAlloc() {
    static void* lib = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
    MiAlloc mi;
    if (lib) {
        mi.alloc = reinterpret_cast<decltype(&mi_malloc)>(dlsym(lib, "mi_malloc"));
        mi.release = reinterpret_cast<decltype(&mi_free)>(dlsym(lib, "mi_free"));
    }
    return mi;
}

}  // namespace

int Activate_q_LogScene(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCommand(version, global, local, e_CommandLoadOptions, LogSceneWork);
}

void RunAllocatorTest() {
    Profiler::Clear();
    Profiler::Reserve();
    TimePhase(
        "new_delete", [](size_t bytes) -> void* { return new int[bytes / 4]; },
        [](void* p) { delete[] static_cast<int*>(p); });
    TimePhase(
        "malloc_free", [](size_t bytes) { return std::malloc(bytes); }, [](void* p) { std::free(p); });
    const MiAlloc mi = LoadMiAlloc();
    if (mi.alloc && mi.release) {
        TimePhase("mi_malloc_fee", mi.alloc, mi.release);
    } else {
        // Without the library the phase stays in the report, with no time.
        Profiler::Begin("mi_malloc_fee");
        Profiler::End();
        if (SysIO* sys = SysM())
            sys->MessageWarning("Test: mimalloc (libmimalloc.so.2) was not found.", nullptr);
    }
    const std::string path = SceneLogPath(kTestLogName);
    LogNew(path.c_str());
    Profiler::Report();
    SystemOpen(path.c_str());
}

int Activate_q_Test(int /*version*/, HostGlobalFunc* global, void* /*local*/, void* /*serverData*/) {
    GuardEntry([&] {
        globalm = global;
        RunAllocatorTest();
    });
    return 0;
}
