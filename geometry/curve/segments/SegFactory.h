#pragma once
// The segment factory and the kind converter: members of BaseSeg that need
// every kind, built with the class for each scalar (BaseSegBodies.h).

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

template <class T>
BaseSeg<T>* BaseSeg<T>::CreateEmptySeg(e_SegType kind) {
    switch (kind) {
        case e_SegType_Line:
            return new LineSegment<T>;
        case e_SegType_BSpline:
            return new BSplineSegment<T>;
        case e_SegType_Nurbs:
            return new NurbsSegment<T>;
        default:
            return nullptr;
    }
}

template <class T>
BaseSeg<T>* BaseSeg<T>::CreateReadSeg(e_SegType kind, long long bound) {
    ReadBlocks* b = ThreadReadBlocks();
    if (!b)
        return CreateEmptySeg(kind);
    switch (kind) {
        case e_SegType_Line:
            return b->template MakeDefault<LineSegment<T>>(0, bound);
        case e_SegType_BSpline:
            return b->template MakeDefault<BSplineSegment<T>>(1, bound);
        case e_SegType_Nurbs:
            return b->template MakeDefault<NurbsSegment<T>>(2, bound);
        default:
            return nullptr;
    }
}

template <class T>
BaseSeg<T>* BaseSeg<T>::CloneSegType(const Seg& src, e_SegType kind, e_FwdRev dir) {
    Seg* s = CreateEmptySeg(kind);
    if (!s)
        return nullptr;
    // A kind that cannot take the source refuses it whole.
    if (!s->Copy(src, false)) {
        delete s;
        return nullptr;
    }
    if (dir == 1)
        s->Reverse();
    return s;
}
