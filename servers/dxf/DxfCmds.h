#pragma once
// The commands "DXF import" and "DXF export".

#include "sdk/HostSdk.h"

int Activate_q_DXFimport(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_DXFexport(int version, HostGlobalFunc* global, void* local, void* serverData);
