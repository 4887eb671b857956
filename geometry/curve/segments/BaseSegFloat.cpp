// The segment interface for float: every operation family.

#include "geometry/curve/segments/BaseSegBodies.h"

template class BaseSeg<float>;
