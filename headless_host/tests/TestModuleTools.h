#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// "TestNetTool": the chain sketcher over the global "Line" option with its
// "LCK" and "TAN" buttons, "Type", "Dist" and "Angle" on its panel with
// "Close" and "Undo" buttons; a build writes the chain as its curve.
int ActNetTool(int version, HostGlobalFunc* global, void* local, void* serverData);
extern const HostTagInfo kNetTool[];
