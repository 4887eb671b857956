// The segment maker from control points and the segment reader: the parts of
// the segment interface that need every kind (the factory and the kind
// converter are SegFactory.h, built with each scalar's class).

#include "geometry/curve/segments/BaseSegBodies.h"

template <class T>
BaseSeg<T>* CreateSegFnc(const ObjectArray<PntPw4<T>>& cps, const BKnot<T>& knot, int id, f_SegFlag flags) {
    const int n = cps.Count();
    if (n < 2)
        return nullptr;
    bool rational = false;
    if (n > 2)
        for (int i = 0; i < n && !rational; ++i)
            rational = !(cps[i].Weight() == T(1));  // a NaN weight counts as not 1
    if (rational)
        return new NurbsSegment<T>(cps, knot, id, flags);
    return new BSplineSegment<T>(cps, knot, id, flags);
}

namespace {

// A spline record is sound: degree 0 to 3, m = n + p + 1 non-decreasing
// knots.
template <class T>
bool IsSoundSpline(const BaseSeg<T>& s) {
    const BKnot<T>& k = s.Knot();
    const int n = s.Count(), p = k.p;
    if (p < 0 || p > 3 || n < 1 || k.count != n + p + 1)
        return false;
    for (int i = 1; i < k.count; ++i)
        if (!(k[i - 1] <= k[i]))
            return false;
    return true;
}

}  // namespace

template <class T>
BaseSeg<T>* ImportSegFnc(MemBlockR& r, double version, const Points<T>& store) {
    int32_t kind = -1;
    if (!r.ReadNext(kind))
        return nullptr;
    BaseSeg<T>* s = BaseSeg<T>::CreateEmptySeg(e_SegType(kind));
    if (!s)
        return nullptr;
    bool ok = s->Import(r, version) && (s->IsLSEG() || IsSoundSpline(*s));
    for (int i = 0; ok && i < s->Count(); ++i)
        ok = s->Pnt(i) >= 0 && s->Pnt(i) < store.Count();
    if (!ok) {
        delete s;
        return nullptr;
    }
    s->RefreshP(store);
    s->RefreshBox();
    s->RefreshClosed();
    return s;
}

// The float members live in BaseSegFloat.cpp, so the two build in parallel.
template class BaseSeg<double>;
template BaseSeg<double>* CreateSegFnc(const ObjectArray<PntPw4<double>>&, const BKnot<double>&, int,
                                       f_SegFlag);
template BaseSeg<float>* CreateSegFnc(const ObjectArray<PntPw4<float>>&, const BKnot<float>&, int, f_SegFlag);
template BaseSeg<double>* ImportSegFnc(MemBlockR&, double, const Points<double>&);
template BaseSeg<float>* ImportSegFnc(MemBlockR&, double, const Points<float>&);
