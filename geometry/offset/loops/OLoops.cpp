// Offset loop sets, built once for double.

#include "geometry/mesh/Surface.h"
#include "geometry/offset/loops/OLoopsAlloc.h"
#include "geometry/offset/loops/OLoopsExport.h"

// Emits the loop set's code for double, so that files including only OLoops.h link against it.
// Instantiating the class does not instantiate its member templates, so AllocFromFOsurOEdg is
// named once per surface type.
template class OLoops<double>;
template void OLoops<double>::AllocFromFOsurOEdg<Surface<double>>(const Surface<double>&,
                                                                  const DynamicArray<FwdEdgI>&,
                                                                  const Container<ShaEdg<double>>&, bool,
                                                                  const CSys<double>&, double, double);
// Another surface type needs its own line here and an extern declaration in the header.
template void OLoops<double>::AllocFromFOsurOEdg<Element<double>>(const Element<double>&,
                                                                  const DynamicArray<FwdEdgI>&,
                                                                  const Container<ShaEdg<double>>&, bool,
                                                                  const CSys<double>&, double, double);
