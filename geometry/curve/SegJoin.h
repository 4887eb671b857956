// Definitions of the BaseSeg members declared in BaseSegJoin.inc.
#pragma once

#include "geometry/curve/BaseSeg.h"
