#include "geometry/mesh/nurbs/EditNurbs.h"

template class EditNurbs<double>;
template class EtpNurbs<double>;
