#pragma once
// "VR Send": shows the current layer in the headset. Starts the viewer when
// it does not run (without waiting for it), freezes the layer's NURBS model
// into polylines and faces (16 divisions), triangulates the faces, and
// publishes one object record through the scene bridge. Changes nothing in
// the host mesh and shows nothing in the host: failures go to the standard
// streams. No version check; 0.

#include "sdk/HostSdk.h"

int Activate_VRSend(int version, HostGlobalFunc* global, void* local, void* serverData);
