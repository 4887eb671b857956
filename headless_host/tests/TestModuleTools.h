#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// TestModulePickObj.cpp: "TestPickObjTool", object picks through the snap
// engine, each told as a message.
int ActPickObjTool(int v, HostGlobalFunc* g, void* l, void*);
extern const HostTagInfo kPickObjTool[];
