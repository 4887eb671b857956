// Knot vectors for both scalars, so that every member is built once in the
// library.

#include "geometry/curve/BKnot.h"

template class BKnot<double>;
template class BKnot<float>;
template class KnotIso<double>;
template class KnotIso<float>;
template class KnotInsert<double>;
template class KnotInsert<float>;
