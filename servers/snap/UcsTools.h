#pragma once
// The UCS tools: "MENU_Kemdo2025_UCSface" places a system with the sketch
// base tool and makes it the fixed UCS when the tool ends (its panel moves
// the origin to the world origin or turns the system by the option's
// angle); "MENU_Kemdo2025_UCSMagnetTool" puts the UCS on a clicked face in
// auto mode and pulls every point nearer than its threshold onto the UCS
// plane, a drag changing the threshold. Each keeps an element set over the
// host mesh and a snap engine over it; the threshold and the angle are
// options of the legacy record. Bodies UcsFaceTool.cpp, UcsMagnetTool.cpp.

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "sdk/HostSdk.h"

// Each: 1 for an interface version other than 4, else 0.
int Activate_q_UCSface(int version, HostGlobalFunc* global, void* local, void* serverData);
int Activate_q_UCSMagnetTool(int version, HostGlobalFunc* global, void* local, void* serverData);

// The positions the last magnet build moved.
const DynamicArray<Vec3<double>>& UcsMagnetMovedPnts();
