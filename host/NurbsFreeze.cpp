/*
 * Empties a freeze result and bounds its step count.
 */
#include "host/NurbsFreeze.h"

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

// Keeps gaps * steps + 1 within limit: 20 steps over 10 gaps with limit 101 become 10. Gives 0
// when even one step per gap is too many.
template <class T>
int NurbsFreeze<T>::BoundSteps(int steps, int64_t gaps, int64_t limit) {
    int s = steps < 2 ? 1 : steps;
    if (gaps <= 0)
        return s;
    if (gaps + 1 > limit)
        return 0;
    const int64_t most = (limit - 1) / gaps;
    if (most < s)
        s = int(most);
    return s;
}

template class NurbsFreeze<float>;
