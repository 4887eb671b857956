#pragma once
// The binding of a wrap to the scene object it is made over: the wrap's
// type from the object's class, and the object's owner wrap link.

#include <cstdint>

#include "view/BWrap.h"

class Obj;

// The type a wrap over obj takes: 0 without an object, 6 for exactly an
// NObj, 5 for a class derived from NObj, -1 for any other object.
int32_t WrapTypeOf(const Obj* obj);
// Sets wrap's type for obj and, when there is an object, makes wrap its
// owner wrap.
void BindWrapObj(BWrap& wrap, Obj* obj);
