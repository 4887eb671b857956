#pragma once
// A set of offset loops: one per region loop (or two, one each side, for an
// open loop offset both ways), per wall side or per outline and hole of a
// flat surface; connected, exported as curves and drawn as a preview. The
// set owns its loops.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/offset/loops/OffsetLoop.h"

template <class T>
class Vpt;

template <class T>
class OLoops {
public:
    using OLoop = OffsetLoop<T>;

    Container<Element<T>>* elements = nullptr;  // the model's, named by the region loops; not owned
    Container<OLoop> loops;                     // in creation order

    explicit OLoops(Container<Element<T>>* elems) : elements(elems) {}
    OLoops(const OLoops&) = delete;
    OLoops& operator=(const OLoops&) = delete;

    // ==== filling (OLoopsAlloc.h)

    // Offset loops of the open, then the anticlockwise, then the clockwise
    // loops of set, with the per-edge values under side's rule (side is an
    // item of ec_OSide: 0 one side, 1 both sides at the absolute values).
    void AllocFromLoops(const Loops<T>& set, const ArrIntrArr<T>& values, int32_t side, bool fixTan, T refine,
                        T tol, const CSys<T>& cs);
    // Wall outlines: the closed loops of set offset by the wall widths w1
    // and w2 (a side of width 0 that has only scratch branches is skipped).
    void AllocWallFromLoops(const Loops<T>& set, T w1, T w2, T refine, T tol, const CSys<T>& cs);
    // One closed loop per outline and hole of the flat surface sur, whose
    // directed edges are edges (outline first, then each hole) and whose
    // offset edges are oedges. S is the surface type.
    template <class S>
    void AllocFromFOsurOEdg(const S& sur, const DynamicArray<FwdEdgI>& edges,
                            const Container<ShaEdg<T>>& oedges, bool fixTan, const CSys<T>& cs, T refine,
                            T tol);

    // ==== connecting, export and preview (OLoopsExport.h)

    // Connects every loop, each intersected right after when intersect.
    void ConnectOSeg(NewPntCnt& cnt, e_OSegExtend extend, bool intersect, T tol);
    // The curves of every loop, in order; closedOnly keeps only the closed
    // curves of closed loops.
    void ExportOloopsCurs(Points<T>& points, Container<Element<T>>& out, bool caps, bool skipCopies,
                          bool closedOnly, const f_SegFlag* filter) const;
    // A line from every sample's base point to its offset point, in colour
    // 2; in cs x the loop's frame when cs is given.
    void DrawIsoOffset(Vpt<T>& vpt, const CSys<T>* cs) const;
};

template <class T>
class Surface;

extern template class OLoops<double>;
extern template void OLoops<double>::AllocFromFOsurOEdg<Surface<double>>(const Surface<double>&,
                                                                         const DynamicArray<FwdEdgI>&,
                                                                         const Container<ShaEdg<double>>&,
                                                                         bool, const CSys<double>&, double,
                                                                         double);
// Any element that answers the loop queries.
extern template void OLoops<double>::AllocFromFOsurOEdg<Element<double>>(const Element<double>&,
                                                                         const DynamicArray<FwdEdgI>&,
                                                                         const Container<ShaEdg<double>>&,
                                                                         bool, const CSys<double>&, double,
                                                                         double);
