/*
 * Replaces each Bezier or NURBS surface of the source by quads over its control grid. Alloc walks
 * the source elements, AllocSurfQuads appends the quads and marks the surface as deleted, and
 * points and UVs are remapped once, after all quads exist.
 */
#include "modify/smart/PatchToQuadNurbs.h"

#include "geometry/mesh/faces/Quad.h"
#include "geometry/surface/grid/GridSurface.h"

template <class T>
void PatchToQuadNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const int n = src->elems.Count();
    for (int i = 0; i < n; ++i) {
        const Element<T>* el = src->elems[i];
        const int type = el ? el->Type() : 0;
        if (type != e_ElemType_BezierSurface && type != e_ElemType_NurbsSurface)
            continue;
        AllocSurfQuads(static_cast<const GridSurface<T>&>(*el), i);
    }
    this->uvNames.Reset();
    CloneContToCont(this->uvNames, src->uvNames);
    this->matNames.Reset();
    CloneContToCont(this->matNames, src->matNames);
    this->RemapPntUv(f_RemapFlag_UvMap);
}

template <class T>
bool PatchToQuadNurbs<T>::AllocSurfQuads(const GridSurface<T>& sur, int srcElem) {
    const int nu = sur.TpCountU(), nv = sur.TpCountV();
    if (nu < 2 || nv < 2)
        return false;
    // A closed direction's row past the distinct ones repeats the first:
    // its cells close the ring.
    const int cu = sur.IsClosedU() && sur.CountU() > nu ? nu : nu - 1;
    // With 8 distinct rows in a closed U and a CountU of 9, cu is 8 and the last cell joins row 7
    // to row 8, the repeat of row 0; an open grid of 8 rows has 7 cells.
    const int cv = sur.IsClosedV() && sur.CountV() > nv ? nv : nv - 1;
    const int growth = cu * cv;
    this->elems.ReAllocMem(this->elems.Count() + growth);
    for (int u = 0; u < cu; ++u)
        for (int v = 0; v < cv; ++v) {
            auto* q = new Quad<T>(this->pnts, sur, sur.GridPC(u, v), sur.GridPC(u, v + 1),
                                  sur.GridPC(u + 1, v + 1), sur.GridPC(u + 1, v));
            q->DirtyPnt();
            // Read before Add, so it equals the place the quad gets.
            q->elemIndex = this->elems.Count();
            this->elems.Add(q, growth);
        }
    this->DeleteSrcElemI(srcElem, 0);
    return true;
}

template class PatchToQuadNurbs<double>;
