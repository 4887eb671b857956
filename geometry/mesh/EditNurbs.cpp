/*
 * Instantiates both edit model templates for double, matching the header's extern declarations.
 */
#include "geometry/mesh/EditNurbs.h"

template class EditNurbs<double>;
template class EtpNurbs<double>;
