// Surface colours of the current object for the element set, through
// "Surface Functions 3" with the object named by "LWM: State Query 3".

#include "host/mesh/LwElementsSurface.h"

#include "host/adapters/HostGlobals.h"

namespace {

// The "BaseColor" array of the first surface of that name in the current
// object; null when there is none.
double* BaseColorArray(const char* name) {
    if (!name)
        return nullptr;
    const auto* surf = static_cast<const HostSurfaceFuncs*>(HostGlobal(HOST_SVC_SURFACE));
    const auto* q = static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
    if (!surf || !surf->byName || !surf->getFlt)
        return nullptr;
    const char* object = q && q->object ? q->object() : nullptr;
    HostSurfaceID* list = surf->byName(name, object);
    if (!list || !list[0])
        return nullptr;
    return surf->getFlt(list[0], HOST_SURF_BASE_COLOR);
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
