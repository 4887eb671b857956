#pragma once
// The "BaseColor" of a surface of the current object, as the element set
// reads it into materials and writes materials back.

#include "foundation/Vec.h"

namespace lwsurface {

// The colour of the named surface into rgb; false (rgb untouched) when the
// object has no such surface or the host gives no colour.
bool BaseColor(const char* name, Vec3<double>& rgb);
// Whether the current object has a surface of that name.
bool Exists(const char* name);
// The named surface takes the colour; false when it could not.
bool SetBaseColor(const char* name, const Vec3<double>& rgb);

}  // namespace lwsurface
