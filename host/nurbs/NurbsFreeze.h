#pragma once
// The display mesh of one NURBS surface polygon: sample points with normals,
// faces over them, wire lines along the boundaries, and per point four
// weights over the surface polygon's own points, so that the host can carry
// the mesh along when those points move. Grid surfaces give quads over their
// sample grid (NurbsFreezeGrid.cpp), flat surfaces triangles over their loop
// samples (NurbsFreezeFlat.cpp). Built for float only.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

template <class T>
class NurbsSurface;
template <class T>
class NurbsCurve;

template <class T>
class NurbsFreeze {
public:
    // Bounds of the sample grid: a hostile step count or control net never
    // asks for more. The step count is lowered until the samples fit.
    static constexpr int kMaxSamplesPerDir = 2048;
    static constexpr int kMaxSamples = 1 << 18;
    // Flat surfaces are triangulated by ear clipping, whose time grows with
    // the square of the samples (about half a second at this bound).
    static constexpr int kMaxFlatSamples = 1 << 14;

    VectorArray<Vec3<T>, T> points;
    VectorArray<Vec3<T>, T> normals;  // one per point; empty when not built
    int32_t weightsPerPnt = 0;        // 4 with weights, else 0
    DynamicArray<int> weightIdx;      // 4 surface polygon point indices per point
    DynamicArray<T> weights;          // 4 per point, matching weightIdx
    int32_t faceSize = 0;             // 3 (flat), 4 (grid), 0 without faces
    int32_t cellsU = 0;               // grid: sample intervals along u
    int32_t cellsV = 0;
    DynamicArray<int> faceIdx;           // faceSize indices into points per face
    Container<DynamicArray<int>> wires;  // polylines over points

    NurbsFreeze() = default;
    NurbsFreeze(const NurbsFreeze&) = delete;
    NurbsFreeze& operator=(const NurbsFreeze&) = delete;

    int FaceCount() const { return faceSize > 0 ? faceIdx.Count() / faceSize : 0; }

    // Empties every array and the wire lines; counts back to 0.
    void Reset();

    // Tessellates a grid surface with steps sample intervals between
    // neighbouring control points (one in a direction of fewer than three).
    // Normals are always built. False when there are no faces.
    bool AllocNSurf(const NurbsSurface<T>& sur, int steps, bool norms, bool wghts);
    // Tessellates a flat surface given as its loops, outline first. Wire
    // lines are made whenever the loops can be sampled; false when there are
    // no faces.
    bool AllocFSurf(const Container<NurbsCurve<T>>& loops, int steps, bool norms, bool wghts);

    // The step count a chain of control-point gaps may take so that gaps *
    // steps + 1 samples stay within limit; 0 when even one step is too many.
    // Steps below 2 count as 1.
    static int BoundSteps(int steps, int64_t gaps, int64_t limit);
    // Whether every sample is a finite point: zero weights can make a
    // control point's position 0/0, and the host gets no such samples.
    static bool IsFinite(const VectorArray<Vec3<T>, T>& pts);
};

extern template class NurbsFreeze<float>;
