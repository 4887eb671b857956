// The Coons patch of a closed boundary: the boundary split into the patch's
// sides, then the patch (or the ruled loft when opposite sides are straight).

#include "geometry/surface/patch/PatchSurface.h"
#include "geometry/surface/patch/PatchSurfaceKind.h"

namespace {

// The side made from boundary segment i, of the kind, in its direction.
template <class T>
bool PutSide(Container<BaseSeg<T>>& out, int slot, const BaseSeg<T>& src, e_SegType kind, int dir) {
    BaseSeg<T>* s = BaseSeg<T>::CloneSegType(src, kind, e_FwdRev(dir));
    if (!s)
        return false;
    out.Replace(s, slot);
    return true;
}

// The v = max side of a three-sided boundary: the U side's knots with every
// control point on the apex. A line cannot be made singular, so it becomes
// the line from the apex to itself.
template <class T>
bool PutApexSide(Container<BaseSeg<T>>& out, const BaseSeg<T>& u0, const PRef<T>& apex, e_SegType kind) {
    BaseSeg<T>* s = BaseSeg<T>::CreateEmptySeg(kind);
    if (!s)
        return false;
    if (kind == e_SegType_Line)
        s->AllocLine(apex, apex);
    else
        s->AllocSingular(apex, u0.Knot());
    s->RefreshBox();
    out.Replace(s, 1);
    return true;
}

template <class T>
void TwoEmptySlots(Container<BaseSeg<T>>& c) {
    c.Reset();
    c.Add(nullptr, 2);
    c.Add(nullptr, 2);
}

}  // namespace

template <class T>
int PatchSurface<T>::CalcPatchBoundaySeg(Segs& u, Segs& v, const Segs& boundary) {
    u.Reset();
    v.Reset();
    const int n = boundary.Count();
    if (n != 3 && n != 4)
        return -1;
    for (int i = 0; i < n; ++i)
        if (!boundary[i] || boundary[i]->Count() < 2)
            return -1;
    if (!Seg::IsConnectedValidShaP(boundary, true))
        return -1;
    const e_SegType kind = patchsurf_detail::HighestKind(boundary, e_SegType_Line);
    TwoEmptySlots(u);
    TwoEmptySlots(v);
    bool ok = PutSide(u, 0, *boundary[0], kind, 0) && PutSide(v, 1, *boundary[1], kind, 0);
    if (n == 4) {
        ok = ok && PutSide(v, 0, *boundary[3], kind, 1) && PutSide(u, 1, *boundary[2], kind, 1);
    } else {
        ok = ok && PutSide(v, 0, *boundary[2], kind, 1);
        ok = ok && PutApexSide(u, *u[0], v[0]->PC(v[0]->Count() - 1), kind);
    }
    if (!ok) {
        u.Reset();
        v.Reset();
        return -1;
    }
    Seg::UnifyKnots(u);
    Seg::UnifyKnots(v);
    return kind;
}

template <class T>
GridSurface<T>* PatchSurface<T>::CreatePatchCoons(Points<T>& table, const Segs& boundary) {
    Segs u, v;
    if (CalcPatchBoundaySeg(u, v, boundary) < 0)
        return nullptr;
    DynamicArray<T> tu, tv;
    u[0]->CalcNewtonIsoDivT(tu, 1, false);
    v[0]->CalcNewtonIsoDivT(tv, 1, false);
    // Straight opposite sides: the ruled surface between the other two.
    if (tv.Count() == 2)
        return CreateLoftSegU(table, u, false);
    if (tu.Count() == 2)
        return CreateLoftSegU(table, v, false);
    return patchsurf_detail::FillNew(table, u[0]->IsNSEG(), [&](auto& s) { return s.AllocPatchCoons(u, v); });
}

template int PatchSurface<double>::CalcPatchBoundaySeg(Container<BaseSeg<double>>&,
                                                       Container<BaseSeg<double>>&,
                                                       const Container<BaseSeg<double>>&);
template GridSurface<double>* PatchSurface<double>::CreatePatchCoons(Points<double>&,
                                                                     const Container<BaseSeg<double>>&);
