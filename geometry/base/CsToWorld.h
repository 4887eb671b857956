#pragma once
// Positions and rays given in a frame's local coordinates taken to world,
// for drawing what may stand in a frame (none: they are world already).

#include "foundation/CSys.h"

template <class T>
inline Vec3<T> PntToWorldCs(const Vec3<T>& p, const CSys<T>* cs) {
    if (!cs)
        return p;
    Vec3<T> w;
    cs->CalcPntIjkToWorld(w, p);
    return w;
}

template <class T>
inline void RayToWorldCs(BRay3<T>& r, const CSys<T>* cs) {
    if (!cs)
        return;
    Vec3<T> o, d;
    cs->CalcPntIjkToWorld(o, r.o);
    cs->CalcVectorIjkToWorld(d, r.d);
    r.o = o;
    r.d = d;
}
