#pragma once
// The UCS commands: "MENU_Kemdo2025_UCSauto" and "MENU_Kemdo2025_UCSoff" set
// the UCS mode of the snap options; "MENU_Kemdo2025_UCS3pnt" builds the
// scene's fixed UCS from three selected points. Each saves the options,
// brings an open Snap Panel up to date and reports in the message window.

#include "sdk/HostSdk.h"

// Each: 1 for an interface version other than 3, else 0.
int Activate_q_UCSauto(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_UCSoff(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_UCS3pnt(int version, HostGlobalFunc* global, void* local, void* serverData);
// The point scan of "UCS 3pnt": at most three selected points, a point
// equal to the one taken just before it skipped.
int readPoints_UCS3pnt(void* data, st_GCoreVertex* pnt);
