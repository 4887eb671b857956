// Surface colours of the current object for the element set, through
// "Surface Functions 3" with the object named by "LWM: State Query 3".

#include "host/mesh/LwElementsSurface.h"

#include "host/adapters/HostGlobals.h"

namespace {

// The first surface of that name in the current object; null when there is
// none.
HostSurfaceID FirstSurface(const char* name, const HostSurfaceFuncs*& surf) {
    surf = static_cast<const HostSurfaceFuncs*>(HostGlobal(HOST_SVC_SURFACE));
    if (!name || !surf || !surf->byName)
        return nullptr;
    const auto* q = static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
    const char* object = q && q->object ? q->object() : nullptr;
    HostSurfaceID* list = surf->byName(name, object);
    return list ? list[0] : nullptr;
}

// Its "BaseColor" array; null without the surface or the channel.
double* BaseColorArray(const char* name) {
    const HostSurfaceFuncs* surf = nullptr;
    HostSurfaceID s = FirstSurface(name, surf);
    return s && surf->getFlt ? surf->getFlt(s, HOST_SURF_BASE_COLOR) : nullptr;
}

}  // namespace

namespace lwsurface {

bool BaseColor(const char* name, Vec3<double>& rgb) {
    const double* c = BaseColorArray(name);
    if (!c)
        return false;
    rgb = Vec3<double>(c[0], c[1], c[2]);
    return true;
}

bool Exists(const char* name) {
    const HostSurfaceFuncs* surf = nullptr;
    return FirstSurface(name, surf) != nullptr;
}

bool SetBaseColor(const char* name, const Vec3<double>& rgb) {
    double* c = BaseColorArray(name);
    if (!c)
        return false;
    c[0] = rgb.x;
    c[1] = rgb.y;
    c[2] = rgb.z;
    return true;
}

}  // namespace lwsurface
