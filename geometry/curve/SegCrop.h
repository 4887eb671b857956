// Definitions of the BaseSeg members declared in BaseSegCrop.inc.
#pragma once

#include "geometry/curve/BaseSeg.h"
