// What snap candidates ask of the model about their picked edges: the edge's
// segment, its tangent and its tangent mark.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/nurbs/Nurbs.h"

template <class T>
const BaseSeg<T>* Nurbs<T>::PickEdgSeg(int elem, int ih, int edg) const {
    const Element<T>* e = elem >= 0 && elem < elems.Count() ? elems[elem] : nullptr;
    if (!e || ih < 0 || ih >= e->IhCount() || edg < 0 || edg >= e->EdgCount(ih))
        return nullptr;
    return e->EdgSeg(EdgTopo{elem, ih, edg});
}

template <class T>
bool Nurbs<T>::CalcPickEdgTan(Vec3<T>& tan, const GeomPick<T>& pick) const {
    if (!pick.IsEdgI())
        return false;
    const BaseSeg<T>* s = PickEdgSeg(pick.ItemI(), pick.Ih(), pick.EdgI());
    if (!s)
        return false;
    if (pick.IsEdgT()) {
        s->CalcTan(tan, pick.EdgT());
        return true;
    }
    // The ends of a segment that closes on itself have no one tangent.
    if (s->IsLocked() || s->closed)
        return false;
    if (pick.IsEdgStartPntI()) {
        s->CalcTan(tan, s->StartT());
        return true;
    }
    if (pick.IsEdgEndPntI(s->Count())) {
        s->CalcTan(tan, s->EndT());
        return true;
    }
    return false;
}

template <class T>
bool Nurbs<T>::DrawPickEdgTan(Vpt<T>& vpt, const GeomPick<T>& pick, int size, e_Col col) const {
    if (!pick.IsEdgI() || !pick.IsEdgT())
        return false;
    const BaseSeg<T>* s = PickEdgSeg(pick.ItemI(), pick.Ih(), pick.EdgI());
    if (!s)
        return false;
    s->DrawTan(vpt, pick.EdgT(), size, col, nullptr);
    return true;
}

template const BaseSeg<double>* Nurbs<double>::PickEdgSeg(int, int, int) const;
template bool Nurbs<double>::CalcPickEdgTan(Vec3<double>&, const GeomPick<double>&) const;
template bool Nurbs<double>::DrawPickEdgTan(Vpt<double>&, const GeomPick<double>&, int, e_Col) const;
