#pragma once
// The stairs' rail: the rail sweep (frames, section sizes and the swept
// faces) that the handrails, stringers and fences build on. The sweep itself
// lives in the polygon layer (geometry/polys/RailSweep.h) because the pipe
// primitive, a layer below, sweeps with it too; what only the stairs need
// is added here.

#include "geometry/polys/RailSweep.h"

class CRail : public RailSweep {};
