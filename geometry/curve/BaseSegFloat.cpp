// The segment interface for float: every operation family.

#include "geometry/curve/BaseSegBodies.h"

template class BaseSeg<float>;
