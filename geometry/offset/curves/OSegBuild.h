#pragma once
// Bodies of the offset segment's base, sample fills and offset building
// (OSeg.h); included only by OSeg.cpp.

#include <cmath>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/curves/OSeg.h"

template <class T>
void OSeg<T>::AllocBaseSeg(Seg* seg, e_FwdRev dir, T refine, const CSys<T>& cs) {
    fwdRev = dir;
    if (seg == nullptr) {
        base.ResetObj();
        return;
    }
    // The base is the caller's copy, moved into the loop's frame.
    Seg* local = &seg->TransfWorldToIjk(cs, false);
    if (dir == 1)
        local->Reverse();
    base.MoveObj(local);
    if (!(refine > 0))
        return;
    auto sl = Seg::KnotTBuff_GetScopeSL();
    DynamicArray<T>& ins = sl->buff;
    ins.Reset();
    if (!local->CalcRefineInsert(ins, refine) || ins.Count() == 0)
        return;
    if (Seg* refined = local->CloneInsertKnot(ins))
        base.MoveObj(refined);
}

template <class T>
void OSeg<T>::SetIso(int j, T t, T d) {
    Iso& s = isos[j];
    s = Iso();
    s.t = t;
    s.d = d;
    s.AllocVnTan(*base, Iso::kValidAngle);
}

template <class T>
void OSeg<T>::AllocOIsoVal(T d) {
    if (base.IsNull())
        return;
    const Seg& b = *base;
    const int n = b.TpCount();
    isos.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        SetIso(j, b.CalcValidT(b.CalcFastIsoT(j)), d);
}

template <class T>
void OSeg<T>::AllocOIsoEdgParam(const IntrArr<T>& vals, e_OIso rule) {
    if (base.IsNull())
        return;
    const Seg& b = *base;
    const int n = b.TpCount();
    isos.ReAlloc(n);
    // Count() holds only values inside the array.
    const int have = vals.Count();
    auto val = [&](int j) { return (*vals.arr)[vals.intr.start + j]; };
    for (int j = 0; j < n; ++j)
        isos[j].d = have == n ? val(j) : (have > 0 ? val(0) : T(0));
    if (fwdRev == 1 && n > 0) {
        // The values follow the edge; the base runs the other way. A closed
        // base's reversal also turns its true control points by the degree;
        // an open one's is the plain reversal.
        isos.Reverse();
        const int p = b.closed ? b.Degree() : 0;
        DynamicArray<T> turned;
        turned.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            turned[WrapIndex((long long)i + p, n)] = isos[i].d;
        for (int i = 0; i < n; ++i)
            isos[i].d = turned[i];
    }
    DynamicArray<T> d;
    d.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        d[j] = isos[j].d;
    ApplyOIsoRule(d.Data(), n, rule);
    for (int j = 0; j < n; ++j)
        SetIso(j, b.CalcValidT(b.CalcFastIsoT(j)), d[j]);
}

template <class T>
void OSeg<T>::AllocOIsoInterp(const OSeg& src) {
    if (base.IsNull() || src.base.IsNull())
        return;
    const Seg& b = *base;
    const Seg& sb = *src.base;
    const BKnot<T>& knot = sb.Knot();
    const int n = b.TpCount();
    const int m = src.isos.Count();
    const int pairs = sb.closed ? m : m - 1;
    isos.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        const T t = b.CalcFastIsoT(j);
        bool done = false;
        for (int k = 0; k < pairs && !done; ++k)
            done = Iso::CalcOIso(isos[j], t, b, src.isos[k], src.isos[(k + 1) % m], knot, Iso::kValidAngle);
        if (done)
            continue;
        // Outside every pair: the offset of the nearest sample.
        T d = T(0), best = Seg::kNone;
        for (int k = 0; k < m; ++k)
            if (std::fabs(src.isos[k].t - t) < best) {
                best = std::fabs(src.isos[k].t - t);
                d = src.isos[k].d;
            }
        SetIso(j, t, d);
    }
}

template <class T>
bool OSeg<T>::AllocOffsetSeg(bool fixTan, T /*tol*/) {
    offset.ResetObj();
    if (base.IsNull() || isos.Count() == 0)
        return false;
    if (isos[0].d > 0)
        side = 1;
    else if (isos[0].d < 0)
        side = 0;
    if (base->Count() == 2)
        OffsetLine();
    else
        OffsetCur(fixTan);
    return !offset.IsNull();
}

template <class T>
bool OSeg<T>::OffsetLine() {
    if (base.IsNull() || isos.Count() < 2)
        return false;
    const Seg& b = *base;
    const T d0 = isos[0].d, d1 = isos[isos.Count() - 1].d;
    if (d0 == 0 && d1 == 0) {
        offset.MoveObj(b.Clone());
        kind = e_OSegKind_Copy;
        return !offset.IsNull();
    }
    // The perpendicular of the space tangent is shorter than 1 for a line
    // that rises in z; offsets are distances in the XY plane, so it is made
    // unit there (a vertical line has none).
    auto perp = [&](T t, T d) {
        BRay3<T> r;
        Vec3<T> tan;
        b.CalcPerpTanCS(r, tan, t, e_CwAcw_Acw, nullptr);
        const T l = r.d.Length();
        return l > T(1e-10) ? r.o + r.d * (d / l) : r.o;
    };
    auto* line = new LineSegment<T>(perp(b.StartT(), d0), perp(b.EndT(), d1));
    line->flags = b.flags;
    line->id = b.id;
    offset.MoveObj(line);
    kind = e_OSegKind_Offset;
    return true;
}

template <class T>
bool OSeg<T>::OffsetCur(bool fixTan) {
    if (base.IsNull())
        return false;
    const Seg& b = *base;
    bool zero = true;
    for (const Iso& s : isos)
        zero = zero && s.d == 0;
    if (zero) {
        offset.MoveObj(b.Clone());
        kind = e_OSegKind_Copy;
        return !offset.IsNull();
    }
    for (const Iso& s : isos)
        if (!s.valid)
            return false;
    Seg* copy = b.CloneNoPnt();
    if (copy == nullptr)
        return false;
    if (!Iso::OffsetSegIso(*copy, isos, fixTan) || copy->IsNaN()) {
        delete copy;
        return false;
    }
    offset.MoveObj(copy);
    kind = e_OSegKind_Offset;
    return true;
}

template <class T>
void OSeg<T>::FixBaseSegTan(const Seg& orig) {
    if (base.IsNull() || base->IsLocked() || base->closed)
        return;
    Seg& b = *base;
    BRay3<T> r;
    if (b.StartT() > orig.StartT()) {
        orig.CalcTan(r, b.StartT());
        b.FixStartTan(r);
    }
    if (b.EndT() < orig.EndT()) {
        orig.CalcTan(r, b.EndT());
        b.FixEndTan(r);
    }
}
