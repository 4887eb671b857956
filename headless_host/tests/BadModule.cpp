// Modules whose descriptor the host must refuse: a wrong sync word or a
// wrong interface version (chosen when building).

#include <cstdint>

#include "sdk/HostSdk.h"

namespace {
int s_started = 0;
void* Start() {
    return &++s_started;
}
void Stop(void*) {}
const HostServerRecord kNone[] = {{nullptr, nullptr, nullptr, nullptr}};
}  // namespace

extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;

HostModuleDescriptor _mod_descrip = {BAD_SYNC, BAD_VERSION, HOST_MACHINE_MAC, Start, Stop, kNone};
