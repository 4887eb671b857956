// The segment interface for float: every operation family (the factory and
// the converter come from BaseSeg.cpp).

#include "geometry/curve/BaseSegBodies.h"

template class BaseSeg<float>;
