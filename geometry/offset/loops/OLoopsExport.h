/*
 * Runs the passes that follow filling, each a walk over the loops in creation order. Connecting
 * changes the loops, while export and preview only read them. One point counter is shared by the
 * whole set.
 */
#pragma once
// Bodies of the loop set's passes (OLoops.h): connection of every loop, the
// export of their curves and the preview of their samples. Included only by
// OLoops.cpp.

#include "geometry/offset/loops/OLoops.h"
#include "view/Vpt.h"

template <class T>
void OLoops<T>::ConnectOSeg(NewPntCnt& cnt, e_OSegExtend extend, bool intersect, T tol) {
    for (OLoop* l : loops) {
        // Joints come first, because the intersection pass works on the connected offsets.
        l->ConnectOSeg(cnt, extend, tol);
        if (intersect)
            l->IntersectOSeg(cnt, tol);
    }
}

template <class T>
void OLoops<T>::ExportOloopsCurs(Points<T>& points, Container<Element<T>>& out, bool caps, bool skipCopies,
                                 bool closedOnly, const f_SegFlag* filter) const {
    // An open loop gets false for closedOnly, so its open curves are not dropped.
    for (const OLoop* l : loops)
        l->ExportOloopCurs(points, out, caps, skipCopies, closedOnly && l->closed != 0, filter,
                           loops.Count());
}

template <class T>
void OLoops<T>::DrawIsoOffset(Vpt<T>& vpt, const CSys<T>* cs) const {
    for (const OLoop* l : loops) {
        CSys<T> draw = l->cs;
        // The product goes into a local copy, so the loop's own frame stays unchanged.
        if (cs != nullptr)
            draw.Mul(*cs, l->cs);
        for (const OSeg<T>* o = l->First(); o != nullptr; o = l->Next(o)) {
            // An element whose offset failed stays in the chain without one.
            if (o->offset.IsNull())
                continue;
            for (const OIso<T>& s : o->isos) {
                Vec3<T> a, b;
                draw.CalcPntIjkToWorld(a, s.P);
                // For P (1,0,0), N (0,1,0) and d 0.5 the line ends at (1,0.5,0) in the loop's
                // frame; a negative d draws to the other side.
                draw.CalcPntIjkToWorld(b, s.P + s.N * s.d);
                vpt.DRAW_LINE(a, b, e_Col(2));
            }
        }
    }
}
