/*
 * Host services are looked up through the globalm callback; while it is null, lookups give null.
 */
#include "host/HostGlobals.h"

HostGlobalFunc* globalm = nullptr;
HostModCommand* localm = nullptr;

void* HostGlobal(const char* service, int useMode) {
    return globalm ? globalm(service, useMode) : nullptr;
}

uintptr_t HostGlobalValue(const char* service) {
    return reinterpret_cast<uintptr_t>(HostGlobal(service));
}
