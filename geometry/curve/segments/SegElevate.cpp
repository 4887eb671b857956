// Degree elevation, clamping and unifying for the segment kinds' control
// arrays.

#include "geometry/curve/segments/SegElevate.h"

STAVORA_SEGELEVATE_INSTANCE(, ObjectArray<PntPos<double>>, double)
STAVORA_SEGELEVATE_INSTANCE(, ObjectArray<PntPw4<double>>, double)
STAVORA_SEGELEVATE_INSTANCE(, ObjectArray<PntPos<float>>, float)
STAVORA_SEGELEVATE_INSTANCE(, ObjectArray<PntPw4<float>>, float)
