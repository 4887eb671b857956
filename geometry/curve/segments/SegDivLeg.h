// The older division of segments at legacy cut records, and the division of
// grid-surface iso segments at their cuts (BaseSegCrop.inc declares them).
#pragma once

#include <memory>

#include "geometry/base/DivideSegCuts.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegKinkPieces.h"

namespace segdivleg_detail {

// Link target of cuts made here: they name no shared point.
struct NoLegPnt {
    NoLegPnt() : self(kThisLink, this) {}
    NoLegPnt(const NoLegPnt&) = delete;
    NoLegPnt& operator=(const NoLegPnt&) = delete;
    virtual const SMaster<NoLegPnt>* ThisSLC() const { return &self; }
    virtual SMaster<NoLegPnt>* ThisSL() { return &self; }
    virtual ~NoLegPnt() { self.ReleaseFromRef(); }
    int Get() const { return -1; }
    SMaster<NoLegPnt> self;
};

// Point-store index of a cut's shared point; -1 for none.
template <class C>
int32_t LegCutPntI(const C& c) {
    const auto* x = c.link.Get();
    return x != nullptr ? int32_t(x->Get()) : -1;
}

// The cut parameters (clamped into [ts, te]) and their shared points; false
// for an unsorted list or a NaN parameter.
template <class T, class CL>
bool CollectLegCuts(const CL& cuts, T ts, T te, DynamicArray<T>& t, DynamicArray<int32_t>& sha) {
    const int n = cuts.Count();
    t.ReAlloc(n);
    sha.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        const T v = cuts[i].t;
        if (v != v || (i > 0 && cuts[i - 1].t > v))
            return false;
        t[i] = v < ts ? ts : (v > te ? te : v);
        sha[i] = LegCutPntI(cuts[i]);
    }
    return true;
}

// Index of the cut with parameter exactly v, or -1.
template <class T>
int FindCutT(const DynamicArray<T>& ts, T v) {
    int lo = 0, hi = ts.Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ts[mid] < v)
            lo = mid + 1;
        else if (ts[mid] > v)
            hi = mid - 1;
        else
            return mid;
    }
    return -1;
}

// Joins consecutive new pieces that meet at a cut through the cut's shared
// point. lo and hi hold each piece's range in the source's parameters (the
// pieces themselves may be re-parametrised, as lines are).
template <class T>
void JoinLegPieces(Container<BaseSeg<T>>& out, int first, const DynamicArray<T>& lo,
                   const DynamicArray<T>& hi, const DynamicArray<T>& ts, const DynamicArray<int32_t>& sha,
                   bool closed) {
    const int m = out.Count() - first;
    if (m <= 0 || lo.Count() != m || hi.Count() != m)
        return;
    const int pairs = m == 1 ? (closed ? 1 : 0) : m - 1;
    for (int k = 0; k < pairs; ++k) {
        BaseSeg<T>* a = out[first + k];
        BaseSeg<T>* b = out[first + (k + 1) % m];
        if (a == nullptr || b == nullptr || a->Count() == 0 || b->Count() == 0)
            continue;
        int j = FindCutT(ts, hi[k]);
        if (j < 0)
            j = FindCutT(ts, lo[(k + 1) % m]);
        if (j < 0)
            continue;
        PRef<T>& ra = a->PM(a->Count() - 1);
        PRef<T>& rb = b->PM(0);
        ra.ResetId();
        rb.ResetId();
        ra.pnt = rb.pnt = sha[j];
    }
}

}  // namespace segdivleg_detail

template <class T>
template <class L>
void BaseSeg<T>::CalcSegLengthSubDivCut(ObjectArray<SegCutLeg<T, L>>& out, int n) const {
    if (n < 2)
        return;
    const T L_ = CalcLength(), ts = StartT(), te = EndT();
    for (int j = 1; j < n; ++j) {
        const T t = L_ > T(0) ? CalcLengthT(T(j) * L_ / T(n)) : ts + T(j) * (te - ts) / T(n);
        V3 p;
        CalcPnt(p, t);
        out.Add(SegCutLeg<T, L>(p, t), n);
    }
}

template <class T>
Interval BaseSeg<T>::SubDivideLeg(Container<Seg>& out, int n, e_SegDivLeg mode) const {
    ObjectArray<SegCutLeg<T, segdivleg_detail::NoLegPnt>> cuts;
    CalcSegLengthSubDivCut(cuts, n);
    return DivideLegacy(out, cuts, mode);
}

template <class T>
template <class CL>
Interval BaseSeg<T>::DivideLegacy(Container<Seg>& out, const CL& cuts, e_SegDivLeg mode) const {
    if (Count() == 2)
        return DivideLineLeg(out, cuts);
    return DivideCurveLeg(out, cuts, mode);
}

template <class T>
template <class CL>
Interval BaseSeg<T>::DivideLineLeg(Container<Seg>& out, const CL& cuts) const {
    using namespace segdivleg_detail;
    const int first = out.Count();
    const T ts = StartT(), te = EndT();
    DynamicArray<T> t;
    DynamicArray<int32_t> sha;
    if (!CollectLegCuts(cuts, ts, te, t, sha) || Count() < 2)
        return Interval(-1, 0);
    const int k = t.Count();
    if (k == 0) {
        out.Add(Clone(), 1);
        return Interval(first, 1);
    }
    // The end reference at parameter v: the segment's own ends at or beyond
    // its range, else a new point carrying the cut's shared point.
    auto endRef = [&](T v, int32_t s) {
        std::unique_ptr<PRef<T>> r;
        if (v <= ts)
            r.reset(PC(0).Clone());
        else if (v >= te)
            r.reset(PC(Count() - 1).Clone());
        else {
            V3 p;
            CalcPnt(p, v);
            r.reset(PC(0).Clone());
            r->AllocCpPnt(p, s);
        }
        return r;
    };
    DynamicArray<T> lo, hi;
    auto piece = [&](T a, int32_t sa, T b, int32_t sb) {
        Seg* s = CloneEmpty();
        if (s == nullptr)
            return;
        std::unique_ptr<PRef<T>> ra = endRef(a, sa), rb = endRef(b, sb);
        s->AllocLine(*ra, *rb, a, b);
        out.Add(s, k + 1);
        lo.Add(a, k + 1);
        hi.Add(b, k + 1);
    };
    if (ts < t[0])
        piece(ts, -1, t[0], sha[0]);
    for (int j = 1; j < k; ++j)
        if (t[j - 1] < t[j])
            piece(t[j - 1], sha[j - 1], t[j], sha[j]);
    if (t[k - 1] < te)
        piece(t[k - 1], sha[k - 1], te, -1);
    JoinLegPieces(out, first, lo, hi, t, sha, closed != 0);
    return Interval(first, out.Count() - first);
}

template <class T>
template <class CL>
Interval BaseSeg<T>::DivideCurveLeg(Container<Seg>& out, const CL& cuts, e_SegDivLeg mode) const {
    using namespace segdivleg_detail;
    const int first = out.Count();
    const T ts = StartT(), te = EndT();
    DynamicArray<T> t;
    DynamicArray<int32_t> sha;
    if (!CollectLegCuts(cuts, ts, te, t, sha))
        return Interval(-1, 0);
    const int k = t.Count();
    if (k == 0) {
        out.Add(Clone(), 1);
        return Interval(first, 1);
    }
    DynamicArray<T> lo, hi;
    if (mode == e_SegDivLeg_Kinks) {
        std::unique_ptr<Seg> c(CloneInsertKinks(t));
        if (!c) {
            out.Add(Clone(), 1);
            return Interval(first, 1);
        }
        // A single cut of a closed segment gives the one piece between the
        // copy's end kinks; a copy without even those is kept whole.
        if (segkinks_detail::ExplodeRuns(*c, out, 2) == 0)
            out.Add(c.release(), 1);
        for (int i = first; i < out.Count(); ++i) {
            lo.Add(out[i] ? out[i]->StartT() : kNone, 4);
            hi.Add(out[i] ? out[i]->EndT() : kNone, 4);
        }
    } else if (mode == e_SegDivLeg_Bezier) {
        DynamicArray<T> par;
        par.Add(ts, k + 2);
        for (int j = 0; j < k; ++j)
            par.Add(t[j], k + 2);
        par.Add(te, k + 2);
        DynamicArray<BRay3<T>> rays;
        rays.ReAlloc(par.Count());
        for (int j = 0; j < par.Count(); ++j)
            CalcTan(rays[j], par[j]);
        for (int j = 0; j + 1 < par.Count(); ++j) {
            const T a = par[j], b = par[j + 1];
            // A zero-length pair has no curve to fit.
            if (!(a < b))
                continue;
            const T c = (b - a) / T(3);
            V3 p1, p2;
            CalcPnt(p1, a + c);
            CalcPnt(p2, a + c + c);
            std::unique_ptr<Seg> s(CloneEmpty());
            if (!s || !s->AllocIsoBezier(rays[j], p1, p2, rays[j + 1]))
                continue;
            out.Add(s.release(), k + 1);
            lo.Add(a, k + 1);
            hi.Add(b, k + 1);
        }
    } else {
        return Interval(first, 0);
    }
    JoinLegPieces(out, first, lo, hi, t, sha, closed != 0);
    return Interval(first, out.Count() - first);
}

template <class T>
void BaseSeg<T>::DivideGSurIsoCuts(Container<Container<Seg>>& out, const Container<Seg>& segs,
                                   const ObjectArray<ObjectArray<CutT>>& cuts) {
    const int m = segs.Count();
    if (m == 0 || cuts.Count() != m)
        return;
    for (int i = 1; i < m; ++i)
        if (cuts[i].Count() != cuts[0].Count())
            return;
    for (int i = 0; i < m; ++i) {
        auto* c = new Container<Seg>;
        out.Add(c, m);
        if (segs[i] != nullptr)
            DivideSegCutsFnc(*c, *segs[i], cuts[i], e_SegDivMode_All, T(0));
    }
}
