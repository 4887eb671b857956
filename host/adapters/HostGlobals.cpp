/*
 * Sends host service requests through the function kept by the last activation.
 */
#include "host/adapters/HostGlobals.h"

HostGlobalFunc* globalm = nullptr;
HostModCommand* localm = nullptr;

void* HostGlobal(const char* service, int useMode) {
    return globalm ? globalm(service, useMode) : nullptr;
}

// A null from HostGlobal becomes 0.
uintptr_t HostGlobalValue(const char* service) {
    return reinterpret_cast<uintptr_t>(HostGlobal(service));
}

// Without the message service or its error function the text is dropped silently.
void HostEntryReport(const char* text, const char* text2) {
    const auto* m = static_cast<const HostMessageFuncs*>(HostGlobal(HOST_SVC_MESSAGES));
    if (m && m->error)
        m->error(text, text2);
}
