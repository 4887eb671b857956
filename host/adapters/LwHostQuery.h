#pragma once
// Free host queries of tools and panels: the current surface and UV map, the
// surfaces of the current object, whether only the primary layer is chosen,
// the sketch-colour surfaces, and picking a screen region.

#include "foundation/Vec.h"
#include "sdk/HostSdk.h"

const char* get_active_surface_name();
// The surface a tool panel chose for what the tools write (module-wide; the
// host's interface cannot make a surface current): new faces without a
// surface of their own take it. Without a choice, the host's current one.
const char* chosen_surface_name();
// Keeps name (cut to 1023 characters) as the choice; null or "" clears it.
void set_chosen_surface_name(const char* name);
const char* get_active_UVmap_name();
// Surfaces of the current object for a surface popup: at least 1.
int get_surfcount(void* data);
// Name of surface i of the current object; "Default" when there is none.
const char* get_surfname(void* data, int index);
// The index of the surface named name (equal in its first 1024 characters),
// searched from the first surface, in one module-wide int; 0 when not found.
int* get_surfindex(const char* name);
// The foreground layer list names a single layer.
bool isPrimaryLyrOnlySelcted();
// Gives the current object's sketch-colour surfaces their colours; surfaces
// that do not exist are not made.
void setSketchSurfacesColor();

// p strictly inside the closed polygon of n points (a slanted ray's crossing
// parity); a polygon point itself is outside; false for n below 1.
bool isPntInsidePoly2DLite(const Vec2<double>& p, const Vec2<double>* poly, int n);

// A pickable region of up to 4 world points.
struct st_HREGION {
    Vec3<double> pnt[4];
    int count = 4;
};

// The region under the host event's cursor, or -1: in axis views the one
// containing it that lies nearest the viewer, in perspective views the one
// whose centroid is nearest the camera of the scene's event.
int isSnapHREGION(const st_HREGION* regions, int count, const HostToolEvent* e);
