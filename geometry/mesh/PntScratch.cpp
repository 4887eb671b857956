// The per-thread scratch lists of the point records.

#include "foundation/ObjectArray.h"
#include "geometry/base/Points.h"

template <class T>
ObjectArray<PtIPntTopo>& Pnt<T>::SurfPtM_Reset() {
    // Threads share no scratch state: each has its own list.
    thread_local ObjectArray<PtIPntTopo> s_corners;
    s_corners.ReAlloc(0);  // keeps its storage for the next user
    return s_corners;
}

template ObjectArray<PtIPntTopo>& Pnt<double>::SurfPtM_Reset();
template ObjectArray<PtIPntTopo>& Pnt<float>::SurfPtM_Reset();
