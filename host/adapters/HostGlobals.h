#pragma once
// The two process-wide slots every activation fills. Only the host's thread
// touches them, so they are not guarded.

#include "sdk/HostSdk.h"

// The host's global-service function of the last activation; null before the
// first one. Every host service call goes through it.
extern HostGlobalFunc* globalm;
// The local record of the last command activation that issues host commands
// later.
extern HostModCommand* localm;

// The service record (or value) of the named host service, or null when no
// activation has given the global function yet or the host lacks the service.
void* HostGlobal(const char* service, int useMode = HOST_GLOBAL_TRANSIENT);
// Value services ("Product Info", "System ID", "Locale Info"): 0 when missing.
uintptr_t HostGlobalValue(const char* service);
// Shows an error through the host's messages (nothing without them): the
// sink of the entry guards (foundation/system/EntryGuard.h), set at start-up.
void HostEntryReport(const char* text, const char* text2);
