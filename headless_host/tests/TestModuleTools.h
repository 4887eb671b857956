#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// "TestSnapNurbs" (TestModuleSnapNurbs.cpp): the snap passes of a model of
// line curves on the workers the host reports.
int ActSnapNurbs(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kSnapNurbs[];
