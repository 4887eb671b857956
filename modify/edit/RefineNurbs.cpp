// Refinement by angle: the knots each interval needs, found by sampling the
// turn of the curve (or of several iso lines of a surface) over it.

#include "modify/edit/RefineNurbs.h"

#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "options/drawing/NurbsOpt.h"

namespace refine_detail {

// Replaces every segment of the chain by its clone with the angle's knots.
template <class T, class C>
bool RefineChain(C& chain, T angle) {
    bool changed = false;
    for (int i = 0; i < chain.Count(); ++i) {
        const BaseSeg<T>* s = chain[i];
        if (!s || s->Count() < 3)
            continue;
        DynamicArray<T> ts;
        RefineNurbs<T>::CalcAngleKnots(ts, s->Knot(), angle, 1, [&](Vec3<T>& p, T t, int) {
            s->CalcPnt(p, t);
            return true;
        });
        if (ts.Count() == 0)
            continue;
        if (BaseSeg<T>* r = s->CloneInsertKnot(ts)) {
            chain.Replace(r, i);
            changed = true;
        }
    }
    return changed;
}

}  // namespace refine_detail

template <class T>
RefineNurbs<T>::RefineNurbs(const Nurbs<T>& src, const RefineOpt& opt, double t) : EditNurbs<T>(src) {
    tol = T(t);
    if (const DblCell* a = opt.At<DblCell>(RefineOpt::kAngle))
        angle = T(a->m_val);
    AllocRefine(src);
}

template <class T>
void RefineNurbs<T>::AllocRefine(const Nurbs<T>& src) {
    const int n = src.elems.Count();
    if (n == 0)
        return;
    this->AddPoints(src, nullptr, nullptr);
    for (int j = 0; j < n; ++j) {
        const Element<T>* el = src.elems[j];
        Element<T>* out = nullptr;
        bool replaced = false;
        if (el && el->Type() < e_ElemType_Triangle) {
            out = el->Clone(this->pnts);
            if (auto* c = dynamic_cast<BaseCurve<T>*>(out))
                refine_detail::RefineChain(c->SegM(), angle);
            replaced = true;
        } else if (el && el->Type() == e_ElemType_FlatSurface) {
            out = el->Clone(this->pnts);
            if (auto* f = dynamic_cast<FlatSurface<T>*>(out))
                for (int l = 0; l < f->IhCount(); ++l)
                    refine_detail::RefineChain(f->LoopCurM(l).SegM(), angle);
            replaced = true;
        } else if (el && (el->Type() == e_ElemType_BezierSurface || el->Type() == e_ElemType_NurbsSurface)) {
            const auto* g = static_cast<const GridSurface<T>*>(el);
            DynamicArray<T> tu, tv;
            // Every iso line of the other direction is measured.
            DynamicArray<T>& isoV = GridSurface<T>::KnotTVBuffM_Reset();
            g->knotV.CalcNewtonIsoT(isoV, 2, g->IsClosedV(), 2);
            CalcAngleKnots(tu, g->knotU, angle, isoV.Count(),
                           [&](Vec3<T>& p, T u, int s) { return g->CalcPnt(p, u, isoV[s]); });
            DynamicArray<T>& isoU = GridSurface<T>::KnotTUBuffM_Reset();
            g->knotU.CalcNewtonIsoT(isoU, 2, g->IsClosedU(), 2);
            CalcAngleKnots(tv, g->knotV, angle, isoU.Count(),
                           [&](Vec3<T>& p, T v, int s) { return g->CalcPnt(p, isoU[s], v); });
            if (tu.Count() > 0 || tv.Count() > 0)
                out = g->CloneInsertKnot(tu.Count() ? &tu : nullptr, tv.Count() ? &tv : nullptr);
            if (!out)
                out = el->Clone(this->pnts);
            replaced = true;
        } else if (el) {
            out = el->Clone(this->pnts);
        }
        if (out) {
            out->points = &this->pnts;
            out->elemIndex = j;
            out->RefreshBox();
        }
        this->elems.Add(out, n);
        if (replaced)
            this->DeleteSrcElemI(j, n);
    }
}

template class RefineNurbs<double>;
