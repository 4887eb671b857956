// Grid surfaces: quads straight over the sample grid, wire lines along the
// open boundaries, and bilinear weights over the control cell each sample
// lies in.

#include <algorithm>

#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/nurbs/NurbsFreeze.h"

namespace {

// Gaps between the distinct control points along one knot vector, as the
// basis-peak sampling walks them.
template <class T>
int64_t IsoGaps(const BKnot<T>& k, bool closed) {
    if (!k.IsValidKnot())
        return 0;
    const int64_t n = closed ? int64_t(k.Count()) - 2 * k.p - 1 : int64_t(k.Count()) - k.p - 2;
    return n < 0 ? 0 : n;
}

// Summed chord length from the first sample of a line; stride steps from
// one sample to the next.
template <class T>
void ChordSums(DynamicArray<T>& sum, const VectorArray<Vec3<T>, T>& pts, int first, int count, int stride) {
    T acc = T(0);
    for (int i = 0; i < count; ++i) {
        const int at = first + i * stride;
        if (i > 0)
            acc += (pts[at] - pts[at - stride]).Length();
        sum[at] = acc;
    }
}

// The position 0..1 of sample i in the cell [c0, c1] of its line by chord
// length; by index when the cell has no length.
template <class T>
T CellFrac(const DynamicArray<T>& sum, int at0, int at, int at1, int i, int i0, int i1) {
    const T len = sum[at1] - sum[at0];
    if (len > T(0))
        return std::clamp((sum[at] - sum[at0]) / len, T(0), T(1));
    return i1 > i0 ? T(i - i0) / T(i1 - i0) : T(0);
}

}  // namespace

template <class T>
bool NurbsFreeze<T>::AllocNSurf(const NurbsSurface<T>& sur, int steps, bool /*norms*/, bool wghts) {
    Reset();
    if (sur.CountU() < 1 || sur.CountV() < 1)
        return false;
    const bool fineU = sur.CountU() >= 3, fineV = sur.CountV() >= 3;
    const int64_t gu = IsoGaps(sur.knotU, sur.IsClosedU()), gv = IsoGaps(sur.knotV, sur.IsClosedV());
    // Lower the steps until the grid fits; one step too many gives nothing.
    int s = steps < 2 ? 1 : steps;
    if (fineU && gu > 0)
        s = int(std::min<int64_t>(s, (kMaxSamplesPerDir - 1) / gu));
    if (fineV && gv > 0)
        s = int(std::min<int64_t>(s, (kMaxSamplesPerDir - 1) / gv));
    for (; s >= 1; --s) {
        const int64_t nu = gu * (fineU ? s : 1) + 1, nv = gv * (fineV ? s : 1) + 1;
        if (nu <= kMaxSamplesPerDir && nv <= kMaxSamplesPerDir && nu * nv <= kMaxSamples)
            break;
    }
    if (s < 1)
        return false;

    // Normals come with the samples whatever the caller asked.
    const auto [cu, cv] = sur.EvalIsoPntsNorms(points, &normals, s, 0);
    if (!IsFinite(points) || !IsFinite(normals)) {
        Reset();
        return false;
    }
    if (cu < 2 || cv < 2)
        return false;

    // Faces: one quad per sample cell, rows along v.
    faceSize = 4;
    cellsU = cu - 1;
    cellsV = cv - 1;
    faceIdx.ReAlloc(4 * cellsU * cellsV);
    int f = 0;
    for (int t = 0; t + 1 < cv; ++t)
        for (int j = 1; j < cu; ++j) {
            faceIdx[f++] = t * cu + j - 1;
            faceIdx[f++] = (t + 1) * cu + j - 1;
            faceIdx[f++] = (t + 1) * cu + j;
            faceIdx[f++] = t * cu + j;
        }

    // Wire lines along the open boundaries; a closed direction closes them.
    const bool closedU = sur.IsClosedU(), closedV = sur.IsClosedV();
    auto line = [&](int first, int count, int stride) {
        auto* w = new DynamicArray<int>;
        w->ReAllocMem(count + 1);
        for (int i = 0; i < count; ++i)
            w->Add(first + i * stride, 1);
        wires.Add(w, 4);
        return w;
    };
    if (!closedV) {
        DynamicArray<int>* a = line(0, cu, 1);
        DynamicArray<int>* b = line((cv - 1) * cu + cu - 1, cu, -1);
        if (closedU) {
            a->Add((*a)[0], 1);
            b->Add((*b)[0], 1);
        }
    }
    if (!closedU) {
        DynamicArray<int>* a = line(cu - 1, cv, cu);
        DynamicArray<int>* b = line((cv - 1) * cu, cv, -cu);
        if (closedV) {
            a->Add((*a)[0], 1);
            b->Add((*b)[0], 1);
        }
    }

    if (!wghts)
        return true;

    // Weights: the sample's chord-length place in its control cell, spread
    // bilinearly over the cell's four corner points.
    const int n = cu * cv;
    const int su = fineU ? s : 1, sv = fineV ? s : 1;
    const int lastCellU = std::max(0, (cu - 1) / su - 1), lastCellV = std::max(0, (cv - 1) / sv - 1);
    DynamicArray<T> rowSum, colSum;
    rowSum.ReAlloc(n);
    colSum.ReAlloc(n);
    for (int t = 0; t < cv; ++t)
        ChordSums(rowSum, points, t * cu, cu, 1);
    for (int j = 0; j < cu; ++j)
        ChordSums(colSum, points, j, cv, cu);
    weightsPerPnt = 4;
    weightIdx.ReAlloc(4 * n);
    weights.ReAlloc(4 * n);
    const int maxA = sur.CountU() - 1, maxB = sur.CountV() - 1;
    for (int t = 0; t < cv; ++t) {
        // A sample on a cell boundary belongs to the later cell.
        const int b = std::min(t / sv, lastCellV);
        const int t0 = b * sv, t1 = std::min(t0 + sv, cv - 1);
        for (int j = 0; j < cu; ++j) {
            const int a = std::min(j / su, lastCellU);
            const int j0 = a * su, j1 = std::min(j0 + su, cu - 1);
            const int at = t * cu + j;
            const T fs = CellFrac(rowSum, t * cu + j0, at, t * cu + j1, j, j0, j1);
            const T ft = CellFrac(colSum, t0 * cu + j, at, t1 * cu + j, t, t0, t1);
            const int a0 = std::min(a, maxA), a1 = std::min(a + 1, maxA);
            const int b0 = std::min(b, maxB), b1 = std::min(b + 1, maxB);
            int* wi = &weightIdx[4 * at];
            T* wv = &weights[4 * at];
            wi[0] = sur.net[a0][b0].PntI();
            wi[1] = sur.net[a1][b0].PntI();
            wi[2] = sur.net[a0][b1].PntI();
            wi[3] = sur.net[a1][b1].PntI();
            wv[0] = (T(1) - fs) * (T(1) - ft);
            wv[1] = fs * (T(1) - ft);
            wv[2] = (T(1) - fs) * ft;
            wv[3] = fs * ft;
        }
    }
    return true;
}

template bool NurbsFreeze<float>::AllocNSurf(const NurbsSurface<float>&, int, bool, bool);
