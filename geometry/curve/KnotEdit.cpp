// Knot insertion and removal for the segment kinds' control arrays.

#include "geometry/curve/KnotEdit.h"

STAVORA_KNOTEDIT_INSTANCE(, ObjectArray<PntPos<double>>, double)
STAVORA_KNOTEDIT_INSTANCE(, ObjectArray<PntPw4<double>>, double)
STAVORA_KNOTEDIT_INSTANCE(, ObjectArray<PntPos<float>>, float)
STAVORA_KNOTEDIT_INSTANCE(, ObjectArray<PntPw4<float>>, float)
