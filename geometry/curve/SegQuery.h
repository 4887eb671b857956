// Definitions of the BaseSeg members declared in BaseSegQuery.inc.
#pragma once

#include "geometry/curve/BaseSeg.h"
