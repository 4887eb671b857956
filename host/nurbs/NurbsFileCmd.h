#pragma once
// The NURBS file commands: "Save Nurbs Sel" stores the NURBS model of the
// foreground layers in a ".nurbs" file (a chunked cell file of one model
// cell), "Load Nurbs To Lyr" writes the model of such a file into the
// current layer.

#include "foundation/DynamicString.h"
#include "sdk/HostSdk.h"

// Command activations: 1 for an interface version other than 3, else 0
// whatever happens.
int Activate_SaveNurbsSel(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_LoadNurbsToLyr(int version, HostGlobalFunc* global, void* local, void* serverData);

// The name a chosen save path is stored under: an extension of the file
// name (a "." after the last "/") is cut, then ".nurbs" is appended.
void NurbsFileName(Path<char>& path);
