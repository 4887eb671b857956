#pragma once
// The mesh edit commands (MeshCmds.cpp): "Flip", "Make Triple", "Make
// Quad", "Make Convex" and "Surf To Curvs".

#include "sdk/HostSdk.h"

int Activate_q_Flip(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_MakeTriple(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_MakeQuad(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_MakeConvex(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_SurfaceToEdges(int version, HostGlobalFunc* global, void* local, void* serverData);
