// Offset loops, built once for double.

#include "geometry/offset/loops/OffsetLoopChain.h"
#include "geometry/offset/loops/OffsetLoopConnect.h"
#include "geometry/offset/loops/OffsetLoopCreate.h"
#include "geometry/offset/loops/OffsetLoopDivInv.h"
#include "geometry/offset/loops/OffsetLoopIntersect.h"
#include "geometry/offset/loops/OffsetLoopLines.h"

// Gathers the bodies of the offset loop from its part headers and emits them for double. The class
// instantiation covers the ordinary members; member templates are listed one by one for each type
// of the offset argument. These lines pair with the extern declarations in OffsetLoop.h, so a
// changed signature must be changed in both places.
template class OffsetLoop<double>;
// D is double here: one offset serves every segment of the chain.
template OffsetLoop<double>* OffsetLoop<double>::CreateFromCur<double>(const Container<BaseSeg<double>>&,
                                                                       bool, const double&, bool, double,
                                                                       double, const CSys<double>&);
// D is an array here: one offset per segment.
template OffsetLoop<double>* OffsetLoop<double>::CreateFromCur<DynamicArray<double>>(
    const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, bool, double, double,
    const CSys<double>&);
// These two belong to OSeg, so the instantiation of OffsetLoop above does not name them.
template void OSeg<double>::ExtendToRight(NewPntCnt&, const SSlave<OSeg<double>>&, const PntPos<double>&,
                                          e_OSegExtend);
template void OSeg<double>::ExtendToLeft(NewPntCnt&, const SSlave<OSeg<double>>&, const PntPos<double>&,
                                         e_OSegExtend);
// The signature must match the template exactly, down to the reference on the offset, or the
// instantiation does not compile.
template int OffsetLoop<double>::OffsetLinesToCurs<double>(Points<double>&, NewPntCnt&,
                                                           Container<Element<double>>&,
                                                           const Container<BaseSeg<double>>&, bool,
                                                           const double&, double, double,
                                                           const CSys<double>&);
template int OffsetLoop<double>::OffsetLinesToCurs<DynamicArray<double>>(Points<double>&, NewPntCnt&,
                                                                         Container<Element<double>>&,
                                                                         const Container<BaseSeg<double>>&,
                                                                         bool, const DynamicArray<double>&,
                                                                         double, double, const CSys<double>&);
