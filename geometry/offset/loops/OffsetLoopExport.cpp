// The offset loop's exports and the curve offset, built once for double.

#include "geometry/offset/curves/OffsetCur.h"
#include "geometry/offset/loops/OffsetLoopExport.h"

// The bodies are seen only where their header is included, so these instantiations give other
// sources something to link to. Each must repeat its declaration exactly: a changed parameter
// there has to be changed here as well.
template int OffsetLoop<double>::CalcFinalSegCount(bool) const;
template void OffsetLoop<double>::ExportOloopSegments(DynamicArray<OSeg<double>*>&,
                                                      Container<Container<BaseSeg<double>>>&) const;
// A member template needs its own line for each element type. Only Element<double> is built, so a
// call with another E from a source without the body would not link.
template void OffsetLoop<double>::ExportOloopCurs<Element<double>>(Points<double>&,
                                                                   Container<Element<double>>&, bool, bool,
                                                                   bool, const f_SegFlag*, int) const;
template void OffsetLoop<double>::ExportCopiesCurs<Element<double>>(Points<double>&,
                                                                    Container<Element<double>>&,
                                                                    Container<BaseSeg<double>>&, bool, int);
// The distance type comes in two forms, as in OffsetAt: here one double for the whole chain, next
// a list with a value per segment.
template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCurLoop<double>(Points<double>&, NewPntCnt&,
                                                                           const Container<BaseSeg<double>>&,
                                                                           bool, const double&, double,
                                                                           double, const CSys<double>&);
template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCurLoop<DynamicArray<double>>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, double,
    double, const CSys<double>&);
// Takes the same arguments as CalcOffsetCurLoop, so it too is built for both distance forms; a
// third form would need a line for each function.
template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCur<double>(Points<double>&, NewPntCnt&,
                                                                       const Container<BaseSeg<double>>&,
                                                                       bool, const double&, double, double,
                                                                       const CSys<double>&);
template NurbsCurve<double>* OffsetLoop<double>::CalcOffsetCur<DynamicArray<double>>(
    Points<double>&, NewPntCnt&, const Container<BaseSeg<double>>&, bool, const DynamicArray<double>&, double,
    double, const CSys<double>&);
