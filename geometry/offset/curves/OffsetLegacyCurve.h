#pragma once
// The older offset of a curve that is neither a line nor an arc: a queue of
// parameter runs, each approximated by least squares (or iso-offset) where
// its offset is valid, refined when the fit misses, split where the offset
// turns over. Included only by OffsetSegLegacy.cpp.

#include <cmath>
#include <memory>

#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

namespace offsetlegacy_detail {

// Per coordinate within tol.
template <class T>
bool IsNearXYZ(const Vec3<T>& a, const Vec3<T>& b, T tol) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}

}  // namespace offsetlegacy_detail

template <class T>
void OffsetSegLegacy<T>::AddArrayUniform(DynamicArray<T>& out, const DynamicArray<T>& ps, int n) {
    const int c = ps.Count();
    const int total = c + (n > 0 ? n : 0);
    if (c == 0)
        return;
    const T first = ps[0], last = ps[c - 1];
    if (total == 1) {
        out.Add(first, 1);
        return;
    }
    const T step = (last - first) / T(total - 1);
    for (int i = 0; i < total; ++i)
        out.Add(first + T(i) * step, total);
    out[out.Count() - 1] = last;
}

template <class T>
bool OffsetSegLegacy<T>::IsOffsetThresholdError(const DynamicArray<V3>& pts, const DynamicArray<T>& /*fit*/,
                                                T thresh) const {
    const int n = pts.Count();
    if (n < 3)
        return false;
    for (int i = 1; i + 1 < n; ++i) {
        typename Seg::CutT c;
        if (!IterateSegPntFnc(c, pts[i], *this, thresh, T(1e-10)))
            return true;
        V3 q;
        this->CalcPnt(q, c.t);
        if (!(q.Dist(pts[i]) <= thresh))
            return true;
    }
    return false;
}

template <class T>
bool OffsetSegLegacy<T>::AllocOffsetSegAproxCS(DynamicArray<T>& refined, const DynamicArray<T>& ps,
                                               const CSys<T>* cs) {
    kind = kOffset;
    const int n = ps.Count();
    for (int j = 0; j < n; ++j)
        params.Add(ps[j], n);
    bool ok = n >= 2 && base != nullptr;
    if (ok) {
        // The first parameter, then three samples per interval.
        DynamicArray<T> ts;
        ts.Add(ps[0], 3 * n);
        for (int j = 1; j < n; ++j) {
            const T a = ps[j - 1], dl = ps[j] - a;
            ts.Add(a + T(0.33) * dl, 3 * n);
            ts.Add(a + T(0.66) * dl, 3 * n);
            ts.Add(ps[j], 3 * n);
        }
        DynamicArray<V3> pts;
        pts.ReAlloc(ts.Count());
        for (int i = 0; i < ts.Count(); ++i)
            base->CalcPerpOffsetCS(pts[i], ts[i], T(param.dist), param.side, cs);
        DynamicArray<T> u;
        ok = this->AllocAprox(u, pts, e_p(base->Degree()), n) &&
             !IsOffsetThresholdError(pts, u, T(param.thresh));
    }
    if (!ok) {
        refined.Reset();
        AddArrayUniform(refined, ps, n / 2);
    }
    return ok;
}

template <class T>
void OffsetSegLegacy<T>::AllocOffsetSegIsoCS(DynamicArray<T>& /*out*/, const DynamicArray<T>* ps,
                                             const CSys<T>* cs, T tol) {
    using offsetlegacy_detail::IsNearXYZ;
    kind = kOffset;
    if (!base)
        return;
    DynamicArray<T> iso;
    if (!ps) {
        AddBaseEnds();
        this->AllocOffsetIsoSegCsLeg(iso, T(param.dist), param.side, *base, cs);
        return;
    }
    const int n = ps->Count();
    for (int j = 0; j < n; ++j)
        params.Add((*ps)[j], n);
    if (n < 1)
        return;
    CutSegLeg<T> rec(*base, nullptr, nullptr);
    V3 a, b;
    base->CalcPnt(a, (*ps)[0]);
    base->CalcPnt(b, (*ps)[n - 1]);
    rec.AddCutThresh((*ps)[0], tol);
    rec.AddCutThresh((*ps)[n - 1], tol);
    Container<Seg> pieces;
    base->DivideLegacy(pieces, rec.Cuts(), e_SegDivLeg_Kinks);
    for (int i = 0; i < pieces.Count(); ++i) {
        const Seg* s = pieces[i];
        if (!s || s->Count() < 2)
            continue;
        V3 f, l;
        s->CalcCp(f, 0);
        s->CalcCp(l, s->Count() - 1);
        if (IsNearXYZ(f, a, tol) && IsNearXYZ(l, b, tol)) {
            this->AllocOffsetIsoSegCsLeg(iso, T(param.dist), param.side, *s, cs);
            return;
        }
    }
    // No piece: the segment keeps no geometry.
    this->Reset();
}

template <class T>
void OffsetSegLegacy<T>::OffsetCurSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs,
                                        int cap, T tol) {
    const T d = T(p.dist);
    // The validity checks belong to the rational kind: any other source is
    // checked on its rational copy, which has the same curve.
    std::unique_ptr<Seg> rational;
    const Seg* chk = &b;
    if (!b.IsNSEG()) {
        rational.reset(NurbsSegment<T>::CloneNSeg(b));
        if (!rational)
            return;
        chk = rational.get();
    }
    Container<DynamicArray<T>> queue;
    DynamicArray<int> tries;
    auto* first = new DynamicArray<T>;
    b.CalcNewtonIsoDivT(*first, 1, false);
    // A closed segment's parameters come back to its start; that last one is
    // its end, so that the run climbs all the way round.
    const int nf = first->Count();
    if (b.closed && nf > 1 && (*first)[nf - 1] == b.StartT() && (*first)[nf - 2] > b.StartT())
        (*first)[nf - 1] = b.EndT();
    queue.Add(first, 8);
    tries.Add(0, 8);
    for (int q = 0; q < queue.Count(); ++q) {
        const DynamicArray<T>& run = *queue[q];
        // A run without extent makes no piece (and could not be refined).
        if (run.Count() < 2 || !(run[0] < run[run.Count() - 1]))
            continue;
        DynamicArray<bool> valid;
        if (!chk->CalcOSubSegValidLeg(valid, run, d, p.side, cs)) {
            const int before = queue.Count();
            chk->CalcValidOSubIntrLeg(queue, run, valid, d, p.side, cs);
            for (int k = before; k < queue.Count(); ++k)
                tries.Add(tries[q], 8);
            continue;
        }
        std::unique_ptr<OffsetSegLegacy> s(new OffsetSegLegacy(&b, p));
        if (p.thresh != 0 && tries[q] < kMaxAproxRetries && run.Count() <= kMaxAproxParams) {
            auto* refined = new DynamicArray<T>;
            if (s->AllocOffsetSegAproxCS(*refined, run, cs)) {
                delete refined;
                out.Add(s.release(), cap);
            } else {
                queue.Add(refined, 8);
                tries.Add(tries[q] + 1, 8);
            }
            continue;
        }
        DynamicArray<T> got;
        const bool whole = b.closed && queue.Count() == 1;
        s->AllocOffsetSegIsoCS(got, whole ? nullptr : &run, cs, tol);
        if (s->Count() >= 2)
            out.Add(s.release(), cap);
    }
}
