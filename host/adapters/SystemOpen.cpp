/*
 * Looks up the host's open service at each call and returns after using it, so only one opener
 * runs.
 */
#include "host/adapters/SystemOpen.h"

#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "sdk/HostSystemOpen.h"

void SystemOpen(const char* path) {
    if (!path || !*path)
        return;
    if (auto* open = reinterpret_cast<HostSystemOpenFunc*>(HostGlobal(HOST_SVC_SYSTEM_OPEN))) {
        open(path);
        return;
    }
    SysIO::OpenFolder(path);
}
