#pragma once
// Connecting older offset segments, phase 2: chunks on one side are cut
// against each other and themselves, trimmed at their crossings and merged
// across them. Included only by OffsetSegLegacy.cpp.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/Sort.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/offset/curves/ConnectOSegJoints.h"

namespace connectoseg_detail {

// The segment's bounding circle in the connection's view, rebuilt when it
// was made for another view.
template <class T>
const Bubble3<T>& ViewBubble(BaseSeg<T>& s) {
    if (s.bubble.axis != kAxis) {
        if (!s.box.set)
            s.RefreshBox();
        s.bubble.SetBox(s.box, kAxis);
    }
    return s.bubble;
}

// A segment's circle in the view and, for a line, its ends: read once per
// pass over a pair of chunks.
template <class T>
struct ViewCircle {
    T x = 0, y = 0, r = 0;
    Vec3<T> s, e;  // set for segments of two control points only
    T len = 0;     // (e - s).Length(), with s and e
};

template <class S, class T>
void FillCircles(DynamicArray<ViewCircle<T>>& out, const Container<S>& c) {
    out.ReAlloc(c.Count());
    for (int i = 0; i < c.Count(); ++i) {
        const Bubble3<T>& b = ViewBubble<T>(*c[i]);
        ViewCircle<T>& v = out[i];
        v.x = b.cent.x;
        v.y = b.cent.y;
        v.r = b.rad;
        if (c[i]->Count() == 2) {
            c[i]->CalcStartPos(v.s);
            c[i]->CalcEndPos(v.e);
            v.len = (v.e - v.s).Length();
        }
    }
}

// Whether two circles come within tol of each other.
template <class T, class A, class C>
bool IsCircleNear(const A& a, const C& b, T tol) {
    const T dx = a.x - b.x, dy = a.y - b.y, lim = a.r + b.r + tol;
    return dx * dx + dy * dy <= lim * lim;
}

// A chunk's circles sorted by centre x: the partners of one circle lie in
// one band of the list. The key is x, or infinity for an x that is not a
// number (such a circle meets nothing), so that the list has an order.
template <class T>
class CircleBand {
public:
    void Build(const DynamicArray<ViewCircle<T>>& c) {
        const int n = c.Count();
        byX.ReAlloc(n);
        rmax = 0;
        for (int k = 0; k < n; ++k) {
            const T x = c[k].x;
            byX[k] = Entry{std::isnan(x) ? std::numeric_limits<T>::infinity() : x, x, c[k].y, c[k].r, k};
            rmax = c[k].r > rmax ? c[k].r : rmax;
        }
        std::sort(byX.begin(), byX.end());
    }

    // Appends every k that keep(k) accepts and whose circle IsCircleNear
    // puts within tol of q; in no particular order.
    template <class F>
    void Find(DynamicArray<int>& out, const ViewCircle<T>& q, T tol, F&& keep) const {
        const int n = byX.Count();
        const T reach = q.r + rmax + tol;
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (byX[mid].key < q.x - reach)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int j = lo; j < n && byX[j].key <= q.x + reach; ++j)
            if (keep(byX[j].id) && IsCircleNear(q, byX[j], tol))
                out.Add(byX[j].id, 8);
    }

private:
    struct Entry {
        T key, x, y, r;
        int id;
        bool operator<(const Entry& o) const { return key < o.key || (key == o.key && id < o.id); }
    };
    DynamicArray<Entry> byX;
    T rmax = 0;
};

// Deletes the cut at index i of a record.
template <class T>
void DropCut(CutSegLeg<T>& r, int i) {
    DeleteItemInCont(r.cuts.items, r.cuts.count, i);
}

// Neighbouring lines of one chunk that meet (fractions sA, sB) only where
// e starts and k ends: the records would get one cut each, at e's start and
// k's end, which the joint rule drops, so no trim can follow.
template <class T>
bool IsJointOnly(const BaseSeg<T>& e, const BaseSeg<T>& k, T sA, T sB, T tol) {
    if (!(tol > T(0)))
        return false;
    Vec3<T> pA, pB, es, ks, ke;
    e.CalcPnt(pA, FracToT(e, sA));
    k.CalcPnt(pB, FracToT(k, sB));
    if (pA.Dist(pB) < tol)
        pB = pA;
    e.CalcStartPos(es);
    k.CalcStartPos(ks);
    k.CalcEndPos(ke);
    return IsNearEach(pA, es, tol) && !IsNearEach(pB, ks, tol) && IsNearEach(pB, ke, tol);
}

}  // namespace connectoseg_detail

// The crossing pass's buffers, kept over all pairs of chunks.
template <class T>
struct OffsetSegLegacy<T>::CrossScratch {
    DynamicArray<connectoseg_detail::ViewCircle<T>> circJ, circV;
    connectoseg_detail::CircleBand<T> band;
    DynamicArray<int> near;
};

template <class T>
int OffsetSegLegacy<T>::TrimLeftRight(CutSegLeg<T>& a, CutSegLeg<T>& b, T thresh) {
    using namespace connectoseg_detail;
    // The records only read their segments; the trim owns them.
    auto* A = dynamic_cast<OffsetSegLegacy*>(const_cast<Seg*>(a.seg));
    auto* B = dynamic_cast<OffsetSegLegacy*>(const_cast<Seg*>(b.seg));
    if (!A || !B || A == B)
        return 0;
    const int sa = int(A->EffSide()), sb = int(B->EffSide());
    if (sa != -1 && sb != -1 && sa != sb)
        return 0;
    const int o = int(CheckLeftRightOffsetOrient(*A, *B));
    // Keeps the part of s before (or after) the cut; true when s changed.
    auto keep = [thresh](OffsetSegLegacy& s, const SegCutLeg<T>& cut, bool before) {
        CutSegLeg<T> rec(s, nullptr, nullptr);
        const T t = rec.cuts[rec.AddFootCutThresh(cut, false, thresh)]->t;
        if (t == s.StartT() || t == s.EndT()) {
            if ((t == s.StartT()) != before)
                return false;
            s.Reset();
            return true;
        }
        Container<Seg> pieces;
        s.DivideLegacy(pieces, rec.Cuts(), e_SegDivLeg_Kinks);
        if (pieces.Count() < 2)
            return false;
        const Seg* piece = before ? pieces[0] : pieces.Last();
        if (!piece || !s.Copy(*piece, false))
            return false;
        s.bubble = Bubble3<T>();
        s.RefreshBox();
        return true;
    };
    for (int i = a.CutCount() - 1; i >= 0; --i) {
        const SegCutLeg<T>& ca = *a.cuts[i];
        const Index* x = ca.link.Get();
        if (!x)
            continue;
        for (int k = 0; k < b.CutCount(); ++k) {
            const SegCutLeg<T>& cb = *b.cuts[k];
            if (cb.link.Get() != x)
                continue;
            V3 TA, TB;
            A->CalcTan(TA, ca.t);
            B->CalcTan(TB, cb.t);
            if (Turn(TA, TB) != o)
                continue;
            // Copies first: the records' cuts go stale once a segment changes.
            const SegCutLeg<T> cutA(ca), cutB(cb);
            const bool changedA = keep(*A, cutA, true);
            const bool changedB = keep(*B, cutB, false);
            return changedA || changedB ? 2 : 1;
        }
    }
    return 0;
}

template <class T>
bool OffsetSegLegacy<T>::DivideLeftRightOSegCS(CutSegLeg<T>& a, CutSegLeg<T>& b, T thresh) {
    return TrimLeftRight(a, b, thresh) != 0;
}

template <class T>
bool OffsetSegLegacy<T>::CrossChunks(CrossScratch& sc, Chain& cj, Chain& cv, bool same, T tol,
                                     LinePath lines) {
    using namespace connectoseg_detail;
    // Most pairs lie apart: their circles reject them before anything else.
    FillCircles<OffsetSegLegacy, T>(sc.circJ, cj);
    if (!same)
        FillCircles<OffsetSegLegacy, T>(sc.circV, cv);
    const DynamicArray<ViewCircle<T>>& circJ = sc.circJ;
    const DynamicArray<ViewCircle<T>>& cirV = same ? sc.circJ : sc.circV;
    sc.band.Build(cirV);
    DynamicArray<int>& near = sc.near;
    for (int ei = cj.Count() - 1; ei >= 0; --ei) {
        near.Reset();
        sc.band.Find(near, circJ[ei], tol, [&](int k) { return !same || k < ei; });
        if (near.Count() > 1)
            SortArray(near.data, 0, near.Count() - 1);
        // In V's order, as if every k were visited.
        for (int m = 0; m < near.Count(); ++m) {
            const int ki = near[m];
            OffsetSegLegacy* e = cj[ei];
            OffsetSegLegacy* k = cv[ki];
            if (e->kind == kCopy && k->kind == kCopy)
                continue;
            if (same) {
                if (ki >= ei)
                    continue;
                if (ki == 0 && ei == cj.Count() - 1 && Seg::IsLock(*e, *k, tol))
                    continue;
            }
            if (e->Count() < 2 || k->Count() < 2)
                continue;
            // Lines that cannot meet, or neighbours that meet only at their
            // joint, need no records (most near pairs); nor, taken directly,
            // parallel lines: each end laid onto the other line gets a point
            // of its own, so the records share no crossing and nothing trims.
            if (e->Count() == 2 && k->Count() == 2) {
                T sA = 0, sB = 0;
                const bool direct = lines != kLinesPlain;
                const ViewCircle<T>&cE = circJ[ei], &cK = cirV[ki];
                const int form = direct ? CutSegLeg<T>::LineCrossing(sA, sB, cE.s, cE.e, cE.len, cK.s, cK.e,
                                                                     cK.len, kAxis, tol)
                                        : CutSegLeg<T>::LineCrossing(sA, sB, *e, *k, kAxis, tol);
                if (form == 0 || (form == 2 && direct) ||
                    (form == 1 && same && ei == ki + 1 && IsJointOnly<T>(*e, *k, sA, sB, tol)))
                    continue;
            }
            CutSegLeg<T> re(*e, kAxis), rk(*k, kAxis);
            Container<Index> shared;
            if (re.IntersectSeg_leg(shared, rk, e == k, kAxis, tol) == 0)
                continue;
            // Neighbours of one chunk meet at their joint: no crossing.
            if (same && ei == ki + 1 && re.CutCount() > 0 && rk.CutCount() > 0 &&
                re.cuts[0]->t == e->StartT() && rk.cuts.Last()->t == k->EndT()) {
                DropCut(re, 0);
                DropCut(rk, rk.CutCount() - 1);
            }
            const int r = TrimLeftRight(re, rk, tol);
            if (r == 0)
                continue;
            bool changed = r == 2;
            // J keeps what runs up to the crossing, V what runs on from it.
            while (cj.Count() > ei + 1) {
                cj.DeleteLast();
                changed = true;
            }
            const int drop = ki;
            for (int i = 0; i < drop; ++i)
                DeleteItemInCont(cv.items, cv.count, 0);
            changed = changed || drop > 0;
            if (e->Count() == 0)
                DeleteItemInCont(cj.items, cj.count, cj.Count() - 1);
            if (k->Count() == 0)
                DeleteItemInCont(cv.items, cv.count, 0);
            if (!same && cv.Count() > 0) {
                for (int i = 0; i < cv.Count(); ++i) {
                    cj.Add(cv.items[i], cv.Count());
                    cv.items[i] = nullptr;
                }
                cv.count = 0;
                changed = true;
            }
            // A trim that changed nothing would be found again: look on.
            if (changed)
                return true;
        }
    }
    return false;
}

template <class T>
void OffsetSegLegacy<T>::ConnectCrossings(Chunks& out, T tol, LinePath lines) {
    // Every real trim shortens or removes something; the cap only guards
    // against geometry that keeps producing crossings.
    int budget = 0;
    for (int j = 0; j < out.Count(); ++j)
        budget += 4 * out[j]->Count() + 4;
    CrossScratch sc;
    for (int J = 0; J < out.Count(); ++J) {
        bool again = true;
        while (again && budget-- > 0) {
            again = false;
            const int nc = out.Count();
            for (int step = 1; step <= nc && !again; ++step) {
                const int V = (J + step) % nc;
                Chain& cj = *out[J];
                Chain& cv = *out[V];
                if (cj.Count() == 0 || cv.Count() == 0 || !cj.Last()->IsSameOffsetSide(*cv[0]))
                    continue;
                again = CrossChunks(sc, cj, cv, V == J, tol, lines);
            }
        }
    }
    DynamicArray<int> empty;
    for (int j = 0; j < out.Count(); ++j)
        if (out[j]->Count() == 0)
            empty.Add(j, 4);
    out.Delete(empty);
}
