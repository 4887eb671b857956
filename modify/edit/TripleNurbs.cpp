/*
 * Cuts a model's faces into triangles and quads, one source element at a time, and drops each
 * source face it replaces. Alloc copies the point table first, because the clones and new faces
 * are built against the result's own table. It settles triangles, quads and simple one-loop
 * islands itself and hands the other islands to AllocNGon, which flattens, joins and ear-clips
 * them. The result elements are appended in source order with elemIndex equal to their position,
 * which the runs in ngonRuns rely on.
 */
#include "modify/edit/TripleNurbs.h"

#include <utility>

#include "foundation/Container.h"
#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/PolygonIslandJoin.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "modify/edit/VaultObj.h"

namespace triple_detail {

// The island's corner a chain item names; null for one it does not have.
template <class T>
const PntPos<T>* IslandCorner(const PolygonIsland<T>& isl, const PntIhPntI& item) {
    if (item.loop < 0 || item.loop >= isl.loops.Count())
        return nullptr;
    const Interval& l = isl.loops[item.loop];
    if (item.corner < 0 || item.corner >= l.count)
        return nullptr;
    // item.corner counts within its loop, while corners is one list for the whole island: corner 2
    // of a loop starting at 5 is corners[7]. The last check covers an interval that reaches past
    // the list.
    const int k = l.start + item.corner;
    return k >= 0 && k < isl.corners.Count() ? &isl.corners[k] : nullptr;
}

}  // namespace triple_detail

template <class T>
void TripleNurbs<T>::Alloc() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    this->pnts = src->pnts;
    // The box belonged to the previous points and no longer counts once the table is replaced.
    this->pntBox.set = false;
    const int n = src->elems.Count();
    this->elems.ReAllocMem(this->elems.Count() + n);
    auto add = [&](Element<T>* e) {
        // Set before Add, while the count is still the index the element is about to get.
        e->elemIndex = this->elems.Count();
        this->elems.Add(e, n);
    };
    for (int j = 0; j < n; ++j) {
        const Element<T>* el = src->elems[j];
        if (!el)
            continue;
        const int type = el->Type();
        if (type == e_ElemType_Triangle || type == e_ElemType_Quad) {
            add(el->Clone(this->pnts));
            this->DeleteSrcElemI(j, n);
            continue;
        }
        if (type != e_ElemType_PolygonIsland || !el->IsOrient())
            continue;
        const auto& isl = static_cast<const PolygonIsland<T>&>(*el);
        const int corners = isl.EdgCount(0);
        // One loop of three or four corners is already a face, so its corners are used in loop
        // order without flattening or clipping.
        if (isl.IhCount() == 1 && (corners == 3 || corners == 4)) {
            const Interval& l = isl.loops[0];
            const PntPos<T>* c = &isl.corners[l.start];
            if (corners == 4)
                add(new Quad<T>(this->pnts, isl, c[0], c[1], c[2], c[3]));
            else
                add(new Triangle<T>(this->pnts, isl, c[0], c[1], c[2]));
            this->DeleteSrcElemI(j, n);
            continue;
        }
        AllocNGon(isl, n);
    }
    this->uvNames.Reset();
    CloneContToCont(this->uvNames, src->uvNames);
    this->matNames.Reset();
    CloneContToCont(this->matNames, src->matNames);
}

template <class T>
void TripleNurbs<T>::AllocNGon(const PolygonIsland<T>& isl, int growth) {
    const int start = this->elems.Count();
    DynamicArray<PntIhPntI> chain;
    DynamicArray<Vec3<PntIhPntI>> tris;
    // The flat positions land in a buffer shared through Surface, which is read back below through
    // Pnt2dBuffC. If either step fails, tris stays empty and no face is added.
    if (isl.AllocPnt2dBuff(0) && IhToLwPolFnc(chain, isl, false, 1e-10)) {
        // The clipper is always told clockwise, so a chain of the other orientation is reversed in
        // place. With five items, 0 and 4 then 1 and 3 change places and 2 stays.
        if (isl.Orient() != 0)
            for (int a = 0, b = chain.Count() - 1; a < b; ++a, --b)
                std::swap(chain[a], chain[b]);
        const DynamicArray<Vec2<T>>& buff = Surface<T>::Pnt2dBuffC();
        DynamicArray<Vec2<T>> pos;
        pos.ReAlloc(chain.Count());
        // One position per chain item, not per point, so that pos and chain run in parallel even
        // where a bridge to a hole visits a point twice.
        for (int i = 0; i < chain.Count(); ++i) {
            const int p = chain[i].pnt;
            pos[i] = p >= 0 && p < buff.Count() ? buff[p] : Vec2<T>();
        }
        TripleLwPolygon(tris, nullptr, pos, chain, e_CwAcw_Cw);
    }
    using triple_detail::IslandCorner;
    auto corner = [&](const PntIhPntI& item) { return IslandCorner(isl, item); };
    // Noted before the faces are added, while start is still the index of the first one: four
    // triangles appended to ten elements give (10, 4).
    if (tris.Count() >= 3)
        ngonRuns.Add(Interval(start, tris.Count()), 4);
    auto add = [&](Element<T>* e) {
        e->elemIndex = this->elems.Count();
        this->elems.Add(e, growth);
    };
    if (tris.Count() == 2) {
        const Vec3<PntIhPntI>& a = tris[0];
        const Vec3<PntIhPntI>& b = tris[1];
        // The fourth corner is the one of the second triangle whose point the first lacks. From
        // (0, 1, 2) and (0, 2, 3) it is 3, giving the quad 0, 1, 2, 3 with the shared edge 2-0 as
        // its diagonal.
        const PntIhPntI* fourth = nullptr;
        for (const PntIhPntI* q : {&b.x, &b.y, &b.z})
            if (!fourth && q->pnt != a.x.pnt && q->pnt != a.y.pnt && q->pnt != a.z.pnt)
                fourth = q;
        const PntPos<T>* c0 = corner(a.x);
        const PntPos<T>* c1 = corner(a.y);
        const PntPos<T>* c2 = corner(a.z);
        const PntPos<T>* c3 = fourth ? corner(*fourth) : nullptr;
        if (c0 && c1 && c2 && c3)
            add(new Quad<T>(this->pnts, isl, *c0, *c1, *c2, *c3));
    } else {
        for (const Vec3<PntIhPntI>& t : tris) {
            const PntPos<T>* c0 = corner(t.x);
            const PntPos<T>* c1 = corner(t.y);
            const PntPos<T>* c2 = corner(t.z);
            if (c0 && c1 && c2)
                add(new Triangle<T>(this->pnts, isl, *c0, *c1, *c2));
        }
    }
    // Relies on elemIndex being the island's position in the source list, the same index Alloc
    // passes as j.
    this->DeleteSrcElemI(isl.elemIndex, growth);
}

template <class T>
void TripleNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    // The class check makes the cast valid; a copy from another kind of cell leaves tol and
    // ngonRuns alone.
    if (other.IsInherited(kCellKey)) {
        const auto& o = static_cast<const TripleNurbs&>(other);
        tol = o.tol;
        ngonRuns = o.ngonRuns;
    }
}

template <class T>
const Cell* TripleNurbs<T>::Vault() const {
    const Nurbs<T>* src = this->SrcNurbs();
    // The cast copies only the model part, so the record stores a plain model as its result and
    // not another edit operation.
    return new VaultObj(double(tol), kCellKey, nullptr, nullptr, nullptr, src ? src->Clone() : nullptr,
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

template class TripleNurbs<double>;
