/*
 * Empties a mesh before a rebuild, fits a step count to a sample limit and finds samples that are
 * NaN or infinite.
 */
#include "host/nurbs/NurbsFreeze.h"

#include <cmath>

template <class T>
void NurbsFreeze<T>::Reset() {
    points.Reset();
    normals.Reset();
    weightsPerPnt = 0;
    weightIdx.Reset();
    weights.Reset();
    faceSize = 0;
    cellsU = 0;
    cellsV = 0;
    faceIdx.Reset();
    wires.Reset();
}

template <class T>
int NurbsFreeze<T>::BoundSteps(int steps, int64_t gaps, int64_t limit) {
    int s = steps < 2 ? 1 : steps;
    if (gaps <= 0)
        return s;
    if (gaps + 1 > limit)
        return 0;
    // Largest count with gaps * steps + 1 within limit: 10 gaps and a limit of 101 turn 16 steps
    // into 10.
    const int64_t most = (limit - 1) / gaps;
    if (most < s)
        s = int(most);
    return s;
}

template <class T>
bool NurbsFreeze<T>::IsFinite(const VectorArray<Vec3<T>, T>& pts) {
    for (int i = 0; i < pts.Count(); ++i)
        if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y) || !std::isfinite(pts[i].z))
            return false;
    return true;
}

template class NurbsFreeze<float>;
