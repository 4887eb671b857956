// Definitions of the BaseSeg members declared in BaseSegEval.inc.
#pragma once

#include "geometry/curve/BaseSeg.h"
