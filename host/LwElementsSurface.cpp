// Surface colours of the current object for the element set.

#include "host/LwElementsSurface.h"

namespace lwsurface {

// The host records carry no surface service yet: no surface is known.
bool BaseColor(const char* /*name*/, Vec3<double>& /*rgb*/) {
    return false;
}

bool SetBaseColor(const char* /*name*/, const Vec3<double>& /*rgb*/) {
    return false;
}

}  // namespace lwsurface
