#pragma once
// Drawing an old NURBS curve polygon ("QCUR"): the curve rebuilt from the
// polygon's points and its "NURBS Weight" map at every draw and drawn as
// polylines, one a segment.

#include "sdk/HostSdk.h"

void CurDisplay(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                const HostPolyTypeAccess* access);

// The kept pixel scale (0 until a view reports one above 0); tests set it
// back.
float CurKeptScale();
void CurSetKeptScale(float s);
