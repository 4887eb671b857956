#pragma once
// A host service of our own: opening a file or folder with the system's
// program for it. A host that offers it (the headless host prints the path)
// takes the request; without it the module starts the system's opener
// itself. Kept apart from HostSdk.h, which mirrors the host's own SDK.

// The service name; the global function answers a HostSystemOpenFunc.
#define HOST_SVC_SYSTEM_OPEN "Stavora System Open"

typedef void HostSystemOpenFunc(const char* path);
