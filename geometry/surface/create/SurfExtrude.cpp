/*
 * Extrudes a face into a top, one side per edge and, on request, the base. CreateExtrude hands the
 * source to ExtrudeSur::Alloc, which clones it into base and top, joins their matching edges
 * through CreateLoftU and gathers the elements in Result; CreateExtrude then passes them to a new
 * container. The curve version first builds a temporary flat face and extrudes that. Sides are
 * built before either clone is flipped, as they depend on base's orientation and on both clones'
 * edges matching.
 */
#include "geometry/surface/create/SurfExtrude.h"

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/PatchSurface.h"

namespace {

// Element kinds that extrude: triangles, quads, polygon islands and flat
// surfaces.
constexpr uint32_t kExtrudeKinds = f_Elem_Triangle | f_Elem_Quad | f_Elem_PolygonIsland | f_Elem_FlatSurface;

}  // namespace

// Result is filled in the order top, sides, base. A source that is null or of another kind leaves
// it empty.
template <class T, class S>
void ExtrudeSur<T, S>::Alloc(Points<T>& table, NewPntCnt& cnt, bool keepBase) {
    const S* src = this->Src;
    if (!src || !(src->Flag() & kExtrudeKinds))
        return;
    Vec3<T> n;
    if (!src->CalcSurfNorm(n))
        n = Vec3<T>();
    const int E = src->CalcElemEdgCount();

    // Needed even when keepBase is false, because the sides are lofted from its edges; it is then
    // freed on return.
    std::unique_ptr<S> base(static_cast<S*>(src->Clone(table)));
    if (!base)
        return;
    if (Offset() != 0 && src->IsPt()) {
        // A moved base goes on points of its own: a reference that keeps
        // the face's untouched point would not move, and the face's points
        // stay where its neighbours need them.
        base->ClearPnt();
        PntTopo pt = src->FirstTopo();
        do
            base->ChangeCp(pt, CalcBaseOffset(n, src->PC(pt).CalcCp()));
        while (src->IterElemP(pt));
        base->RefreshBoxRecur();
    }
    base->AllocNewPntNoPnt(cnt);

    const T h = ExtrVal();
    // With no height there is no top or side, and a kept base goes out unflipped as the only
    // element.
    if (h != 0) {
        auto* top = static_cast<S*>(src->Clone(table));
        this->Result.Add(top, E + 2);
        top->ClearPnt();
        if (src->IsPt()) {
            PntTopo pt = src->FirstTopo();
            do
                top->ChangeCp(pt, CalcExtrOffset(n, src->PC(pt).CalcCp()));
            while (src->IterElemP(pt));
        }
        top->AllocNewPntNoPnt(cnt);
        top->RefreshBoxRecur();

        const int orient = base->Orient();
        // The sign of h picks the side winding: orient 0 gives o = 1 for h = 5 but o = 0 for h =
        // -5.
        const int o = h > 0 ? (orient == 0 ? 1 : 0) : orient;
        for (int j = 0; j < E; ++j) {
            const SurfEtp r = base->CalcElemEdgEtp(j);
            const EdgTopo e{r.elem, r.loop, r.edge};
            const BaseSeg<T>* a = base->EdgSeg(e);
            const BaseSeg<T>* b = top->EdgSeg(e);
            if (!a || !b)
                continue;
            if (S* side = S::CreateLoftU(table, *a, *b, o))
                this->Result.Add(side, E + 2);
        }
        if (h < 0)
            top->FlipNorm();
    }
    if (keepBase) {
        if (h > 0)
            base->FlipNorm();
        this->Result.Add(base.release(), E + 2);
    }
}

// The caller owns the returned container, which is empty rather than null when nothing was
// extruded.
template <class T>
Container<Surface<T>>* Surface<T>::CreateExtrude(Points<T>& table, NewPntCnt& cnt, T dist,
                                                 bool keepBase) const {
    ConstExtrudeSur<T, Surface<T>> ex(dist);
    ex.Src = this;
    ex.Alloc(table, cnt, keepBase);
    auto* out = new Container<Surface<T>>();
    ex.Result.ExcludeIntr(*out, Interval(0, ex.Result.Count()));
    ex.Result.Reset();
    return out;
}

template <class T>
Container<Surface<T>>* Surface<T>::CreateExtrude(Points<T>& table, NewPntCnt& cnt, T dist, const Vec3<T>& dir,
                                                 BaseCurve<T>* cur) {
    if (!cur)
        return new Container<Surface<T>>();
    std::unique_ptr<FlatSurface<T>> face(new FlatSurface<T>(table, nullptr, cur));
    face->AllocNewPntNoPnt(cnt);
    // Turned before extruding, since Alloc takes its direction from the face's own normal.
    face->AlignNorm(dir, false);
    return face->CreateExtrude(table, cnt, dist, true);
}

// Null when the segments differ in type, or when a has two points and b does not; Alloc then
// leaves that side out.
template <class T>
Surface<T>* Surface<T>::CreateLoftU(Points<T>& table, const Seg& a, const Seg& b, int o) {
    if (a.SegType() != b.SegType())
        return nullptr;
    if (a.Count() == 2) {
        if (b.Count() != 2)
            return nullptr;
        // The same four corners as the quad for o = 0, walked the other way round, so the side
        // faces opposite.
        if (o != 0)
            return new Quad<T>(table, b.PC(1), b.PC(0), a.PC(0), a.PC(1));
        return new Quad<T>(table, b.PC(0), b.PC(1), a.PC(1), a.PC(0));
    }
    // Swapping the segments reverses the surface's u direction, and with it the normal.
    if (o != 0)
        return PatchSurface<T>::CreateLoftSegU(table, b, a, Vec2<T>(0, 1));
    return PatchSurface<T>::CreateLoftSegU(table, a, b, Vec2<T>(0, 1));
}

// The templates are defined in this source file, so other sources can link only the instantiations
// listed here.
template class ExtrudeSur<double, Surface<double>>;
template class ConstExtrudeSur<double, Surface<double>>;
template Container<Surface<double>>* Surface<double>::CreateExtrude(Points<double>&, NewPntCnt&, double,
                                                                    bool) const;
template Container<Surface<double>>* Surface<double>::CreateExtrude(Points<double>&, NewPntCnt&, double,
                                                                    const Vec3<double>&, BaseCurve<double>*);
template Surface<double>* Surface<double>::CreateLoftU(Points<double>&, const Seg&, const Seg&, int);
