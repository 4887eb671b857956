#include "geometry/mesh/FaceRemapUv.h"

template class CornerFaceRemapUv<double, 3>;
template class CornerFaceRemapUv<double, 4>;
template class TriRemapUv<double>;
template class QuadRemapUv<double>;
