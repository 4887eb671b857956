/*
 * Runs one chain through the three phases in a private list of chunks, then moves the non-empty
 * chunks to the caller's list. Folding deletes a two-point connection line by stretching the
 * neighbour it touches to the line's far end, so the chunk stays joined with one segment fewer.
 * The side tests compare effective sides, where -1 yields to the other segment's side.
 */
#pragma once
// Connecting older offset segments, phase 3 (connection lines at gentle
// corners folded into their neighbours), the side tests and the driver of
// the three phases. Included only by OffsetSegLegacy.cpp.

#include <numbers>

#include "foundation/VecNear.h"
#include "geometry/offset/ConnectOSegCross.h"

namespace connectoseg_detail {

// Reference and position of p taken by r; r keeps its weight.
template <class T>
void TakePnt(BaseSeg<T>& s, int i, const PRef<T>& p) {
    PRef<T>& r = s.PM(i);
    Vec3<T> v;
    p.CalcCp(v);
    r.CopyId(p);
    r.ChangeCpRaw(v);
    // The raw write bypasses derived data, so the cache, bubble and box are renewed here.
    s.DropQueryCache();
    s.bubble = Bubble3<T>();
    s.RefreshBox();
}

}  // namespace connectoseg_detail

template <class T>
bool OffsetSegLegacy<T>::IsSameOffsetSide(const OffsetSegLegacy& other) const {
    return kind == kCopy || other.kind == kCopy || EffSide() == other.EffSide();
}

template <class T>
e_CwAcw OffsetSegLegacy<T>::CheckLeftRightOffsetOrient(const OffsetSegLegacy& a, const OffsetSegLegacy& b) {
    const e_CwAcw sa = a.EffSide(), sb = b.EffSide();
    if (sa == sb)
        return sa;
    if (int(sa) == -1)
        return sb;
    if (int(sb) == -1)
        return sa;
    // Both sides are set but differ, so there is no common side.
    return e_CwAcw(-1);
}

template <class T>
void OffsetSegLegacy<T>::FoldConnections(Chunks& out, T tol) {
    using namespace connectoseg_detail;
    const T limit = std::numbers::pi_v<T> / 4;
    for (int j = 0; j < out.Count(); ++j) {
        Chain& c = *out[j];
        for (int i = 0; i < c.Count();) {
            OffsetSegLegacy* s = c[i];
            const int m = c.Count();
            bool fold = false;
            if (m > 1 && s->Count() == 2 && s->kind == kLineAfter) {
                // Wraps round: i = 0 with m = 3 gives segment 2, which the position test below
                // rejects unless the ends meet.
                OffsetSegLegacy& p = *c[(i - 1 + m) % m];
                V3 a, b;
                if (p.Count() >= 2 && !p.closed) {
                    p.CalcCp(a, p.Count() - 1);
                    s->CalcCp(b, 0);
                }
                // Only a neighbour that really ends where the line starts.
                if (p.kind != kCopy && p.Count() >= 2 && !p.closed && IsNearEach(a, b, tol) &&
                    Seg::CalcConnectAngle(p, *s) < limit) {
                    TakePnt<T>(p, p.Count() - 1, s->PC(1));
                    fold = true;
                }
            } else if (m > 1 && s->Count() == 2 && s->kind == kLineBefore) {
                // Mirror case: the line leads into q, so q's start moves back to the line's start.
                OffsetSegLegacy& q = *c[(i + 1) % m];
                V3 a, b;
                if (q.Count() >= 2 && !q.closed) {
                    q.CalcCp(a, 0);
                    s->CalcCp(b, 1);
                }
                if (q.kind != kCopy && q.Count() >= 2 && !q.closed && IsNearEach(a, b, tol) &&
                    Seg::CalcConnectAngle(*s, q) < limit) {
                    TakePnt<T>(q, 0, s->PC(0));
                    fold = true;
                }
            }
            // After a deletion the next segment slides into slot i, so i stays and the count is
            // read afresh.
            if (fold)
                DeleteItemInCont(c.items, c.count, i);
            else
                ++i;
        }
    }
}

template <class T>
void OffsetSegLegacy<T>::ConnectOSeg(bool intersect, Chunks& out, Chain& chain, bool closed,
                                     const CSys<T>* cs, T tol) {
    // The phases see only the chunks of this chain.
    Chunks work;
    if (ConnectJoints(work, chain, closed, cs, tol)) {
        // A closed chain has its crossings handled even when intersect is false.
        if (intersect || closed)
            ConnectCrossings(work, tol);
        FoldConnections(work, tol);
    }
    chain.Reset();
    for (int j = 0; j < work.Count(); ++j) {
        if (work[j]->Count() == 0)
            continue;
        out.Add(work.items[j], work.Count());
        // The chunk now belongs to out; the emptied slot keeps work from holding it too.
        work.items[j] = nullptr;
    }
}
