#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"
