/*
 * Instantiates the two fast remap methods for double from the bodies in the header.
 */
#include "geometry/mesh/RemapFast.h"

template bool Remap<double>::AllocRemapFast(Container<Element<double>>&, int,
                                            const Container<Element<double>>*, int, f_RemapFlag);
template bool Remap<double>::RemapShaPFast(Element<double>&, const PntTopo&);
