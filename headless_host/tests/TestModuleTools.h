#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// "TestEdgTool" (TestModuleEdg.cpp): the edge tool over the snap engine's
// object, with a "Selection" choice and a "Select All" button.
int ActEdgTool(int version, HostGlobalFunc* global, void* local, void* serverData);
inline const HostTagInfo kEdgToolTags[] = KEMDO_TAGS("EdgTool", "Test", "EdgTool");
