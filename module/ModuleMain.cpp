// The one exported symbol of the plug-in module: the descriptor the host
// reads after loading.

#include "servers/table/ModuleTable.h"
#include "servers/table/Startup.h"
#include "sdk/HostSdk.h"

extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;

HostModuleDescriptor _mod_descrip = {
    HOST_MODULE_SYNC, HOST_MODULE_VERSION, HOST_MACHINE_MAC, Startup, Shutdown, g_server_table,
};
