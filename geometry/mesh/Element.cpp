#include "geometry/mesh/Element.h"

template class Element<double>;
