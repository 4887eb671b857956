#pragma once
// Drawing an old dimension polygon ("QDIM"): its points measured and drawn
// as a volume, an area, a distance or an angle with its label, every time
// the host draws the polygon. Nothing is kept per polygon; the last pixel
// scale a view reported is kept for views that report none.

#include "sdk/HostSdk.h"

// The small frame the arrowheads are built in.
struct UCS {
    virtual ~UCS() = default;
    int marker = -1;
    double I[3] = {0, 0, 0};
    double J[3] = {0, 0, 0};
    double K[3] = {0, 0, 0};
    double O[3] = {0, 0, 0};
};

// Most hatch lines one triangle gets: a scale far below the triangle's size
// spreads them wider instead of drawing without end.
constexpr int kDimMaxHatchLines = 4096;

void DimDisplay(HostPolyTypeInstance inst, st_GCorePolygon* pol, HostWireDraw* draw,
                const HostPolyTypeAccess* access);

// The kept pixel scale (0 until a view reports one); tests set it back.
double DimKeptScale();
void DimSetKeptScale(double s);
