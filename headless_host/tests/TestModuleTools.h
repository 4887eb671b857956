#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// TestModuleDrag.cpp: "TestDragTool", the drag sets driven from scripts.
extern const HostTagInfo kTestDragToolTags[];
int ActTestDragTool(int version, HostGlobalFunc* global, void* local, void* data);
