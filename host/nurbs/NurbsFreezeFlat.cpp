// Flat surfaces: the loops sampled into wire lines, the holes joined to the
// outline by bridges and the joined chain cut into triangles that all face
// along the outline's normal. The mesh has no interior points.

#include <cmath>

#include "foundation/SurfNorm.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "host/nurbs/NurbsFreeze.h"

namespace {

// One loop sample's four weights over its segment's control points.
template <class T>
void SampleWeights(int* wi, T* wv, const BaseSeg<T>& seg, T u) {
    for (int k = 0; k < 4; ++k) {
        wi[k] = 0;
        wv[k] = T(0);
    }
    if (seg.Count() == 2) {
        wi[0] = seg.Pnt(0);
        wi[1] = seg.Pnt(1);
        wv[u < T(0.5) ? 0 : 1] = T(1);
        return;
    }
    SegN<T> basis;
    basis.Alloc(seg.Knot(), u, seg.closed != 0);
    const int first = basis.k - basis.p;
    if (first < 0 || basis.p > 3 || first + basis.p >= seg.Count())
        return;
    Vec4<T> r;
    basis.CalcRk(r, seg);
    for (int j = 0; j <= basis.p; ++j) {
        wi[j] = seg.Pnt(first + j);
        wv[j] = std::isfinite(r[j]) ? r[j] : T(0);
    }
}

}  // namespace

template <class T>
bool NurbsFreeze<T>::AllocFSurf(const Container<NurbsCurve<T>>& loops, int steps, bool norms, bool wghts) {
    using Seg = BaseSeg<T>;
    using Foot = typename Seg::SegIsoDivFootPos;
    Reset();
    const int L = loops.Count();
    if (L < 1)
        return false;

    // The steps every loop can take within the sample bound. Ear clipping
    // grows with the square of the samples: past its own bound the loops are
    // drawn at one step and get no faces.
    int64_t gaps = 0;
    for (int l = 0; l < L; ++l)
        for (int k = 0; k < loops[l]->SegCount(); ++k)
            if (const Seg* s = loops[l]->SegAt(k))
                gaps += s->Count();
    int s = BoundSteps(steps, gaps, kMaxFlatSamples);
    const bool faces = s > 0;
    if (!faces)
        s = BoundSteps(1, gaps, kMaxSamples);
    if (s < 1)
        return false;

    // 1. Loop samples: every segment's end left to the next, so each ring's
    // start comes once.
    DynamicArray<Foot> feet;
    DynamicArray<int> loopOfFoot;
    for (int l = 0; l < L; ++l) {
        const int first = feet.Count();
        Seg::Calc5IsoDivPoints(feet, loops[l]->Seg(), s, true, true);
        auto* w = new DynamicArray<int>;
        w->ReAllocMem(feet.Count() - first + 1);
        for (int i = first; i < feet.Count(); ++i) {
            w->Add(points.Count(), 1);
            points.Add(feet[i].pnt, feet.Count());
            loopOfFoot.Add(l, feet.Count());
        }
        wires.Add(w, L);
    }
    if (!IsFinite(points)) {
        Reset();
        return false;
    }

    // 2.-6. Outline normal and frame, holes in the frame, bridges, ears.
    Vec3<T> norm;
    if (!loops[0]->CalcSurfNorm(norm))
        norm = Vec3<T>();
    DynamicArray<Vec3<int>> tris;
    {
        Polygon2D<T> outline(points, *wires[0], true, true, false, nullptr, false);
        if (faces && outline.Count() > 0) {
            Container<Polygon2D<T>> holes;
            for (int l = 1; l < L; ++l)
                holes.Add(new Polygon2D<T>(points, *wires[l], false, true, true, &outline.cs, outline.acw),
                          L);
            const Pol2DIHWrap<T, VectorArray<Vec3<T>, T>> shape{&points, &outline, &holes, norm};
            DynamicArray<int> chain;
            if (IhToLwPolFnc(chain, shape, false, T(1e-5))) {
                DynamicArray<Vec2<T>> pos;
                pos.ReAlloc(chain.Count());
                for (int i = 0; i < chain.Count(); ++i)
                    pos[i] = outline.cs.CalcPntWorldToIj(points[chain[i]]);
                TripleLwPolygon(tris, nullptr, pos, chain, e_CwAcw(outline.acw ? 1 : 0));
            }
        }
    }
    for (int l = 0; l < wires.Count(); ++l)
        if (wires[l]->Count() > 0)
            wires[l]->Add((*wires[l])[0], 1);

    // 7. One winding for every triangle: the first that has a normal decides.
    for (int i = 0; i < tris.Count(); ++i) {
        Vec3<T> n;
        const Vec3<int>& tr = tris[i];
        if (!CalcSurfNormFnc(n, points[tr.x], points[tr.y], points[tr.z], 0.001))
            continue;
        // Against the outline's normal (more than a right angle): reversed.
        const bool flip = n.Dot(norm) < T(0);
        faceSize = 3;
        faceIdx.ReAlloc(3 * tris.Count());
        for (int k = 0; k < tris.Count(); ++k) {
            const Vec3<int>& q = tris[k];
            faceIdx[3 * k] = flip ? q.z : q.x;
            faceIdx[3 * k + 1] = q.y;
            faceIdx[3 * k + 2] = flip ? q.x : q.z;
        }
        break;
    }

    // 8. Every point takes the outline's normal.
    if (norms) {
        normals.ReAlloc(points.Count());
        for (int i = 0; i < points.Count(); ++i)
            normals[i] = norm;
    }

    // 9. Weights over the control points of the sample's span.
    if (wghts) {
        weightsPerPnt = 4;
        weightIdx.ReAlloc(4 * feet.Count());
        weights.ReAlloc(4 * feet.Count());
        for (int i = 0; i < feet.Count(); ++i) {
            const Seg* seg = loops[loopOfFoot[i]]->SegAt(feet[i].segI);
            int* wi = &weightIdx[4 * i];
            T* wv = &weights[4 * i];
            if (seg) {
                SampleWeights(wi, wv, *seg, feet[i].t);
            } else {
                for (int k = 0; k < 4; ++k) {
                    wi[k] = 0;
                    wv[k] = T(0);
                }
            }
        }
    }
    return faceSize > 0;
}

template bool NurbsFreeze<float>::AllocFSurf(const Container<NurbsCurve<float>>&, int, bool, bool);
