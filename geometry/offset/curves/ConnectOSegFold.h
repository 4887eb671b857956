#pragma once
// Connecting older offset segments, phase 3 (connection lines at gentle
// corners folded into their neighbours), the side tests and the driver of
// the three phases. Included only by OffsetSegLegacy.cpp.

#include <numbers>

#include "foundation/VecNear.h"
#include "geometry/offset/curves/ConnectOSegCross.h"

namespace connectoseg_detail {

// Reference and position of p taken by r; r keeps its weight.
template <class T>
void TakePnt(BaseSeg<T>& s, int i, const PRef<T>& p) {
    PRef<T>& r = s.PM(i);
    Vec3<T> v;
    p.CalcCp(v);
    r.CopyId(p);
    r.ChangeCpRaw(v);
    s.DropQueryCache();
    s.bubble = Bubble3<T>();
    s.RefreshBox();
}

// An exact arc offset (circle c, r) after one of its ends moved: when that
// end lies on the circle (a connection carried on along it), the middle
// control point and weight follow, so the arc stays on its circle; an end
// off the circle leaves it as moved.
template <class T>
void KeepOnCircle(OffsetSegLegacy<T>& s, const Vec3<T>& c, T r, T tol) {
    Vec3<T> a, b;
    s.CalcCp(a, 0);
    s.CalcCp(b, 2);
    const Vec3<T> u(a.x - c.x, a.y - c.y, 0), v(b.x - c.x, b.y - c.y, 0);
    if (std::abs(u.Length() - r) > tol || std::abs(v.Length() - r) > tol)
        return;
    const Vec3<T> mid = u + v;
    const T half = u.Angle(v) / 2, cw = std::cos(half);
    if (!(mid.Length() > tol) || !(cw > T(1e-6)))
        return;
    const Vec3<T> m = c + mid * (r / (cw * mid.Length()));
    s.PM(1).ChangeCpRaw(Vec3<T>(m.x, m.y, (a.z + b.z) / 2));
    s.ChangeWeight(1, cw);
    s.DropQueryCache();
    s.bubble = Bubble3<T>();
    s.RefreshBox();
}

// Seg::CalcConnectAngle(a, b) < lim, its arc cosine taken only near lim.
template <class T>
bool IsConnectAngleBelow(const BaseSeg<T>& a, const BaseSeg<T>& b, T lim) {
    Vec3<T> u, v;
    a.CalcTan(u, a.EndT());
    b.CalcTan(v, b.StartT());
    const T c = u.Dot(v);
    return IsAcosBelow(c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c), lim);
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
    return e_CwAcw(-1);
}

template <class T>
void OffsetSegLegacy<T>::FoldConnections(Chunks& out, T tol) {
    using namespace connectoseg_detail;
    const T limit = std::numbers::pi_v<T> / 4;
    for (int j = 0; j < out.Count(); ++j) {
        Chain& c = *out[j];
        // One pass that closes up behind it: the chain as it stands is the
        // kept slots [0, w) and the slots still to visit [at, count), so a
        // fold costs no shift of the rest.
        OffsetSegLegacy** it = c.items;
        const int count = c.Count();
        int w = 0;
        for (int at = 0; at < count; ++at) {
            OffsetSegLegacy* s = it[at];
            const int m = w + (count - at);
            bool fold = false;
            if (m > 1 && s->Count() == 2 && s->kind == kLineAfter) {
                OffsetSegLegacy& p = *(w > 0 ? it[w - 1] : it[count - 1]);
                V3 a, b;
                if (p.Count() >= 2 && !p.closed) {
                    p.CalcCp(a, p.Count() - 1);
                    s->CalcCp(b, 0);
                }
                // Only a neighbour that really ends where the line starts.
                if (p.kind != kCopy && p.Count() >= 2 && !p.closed && IsNearEach(a, b, tol) &&
                    IsConnectAngleBelow<T>(p, *s, limit)) {
                    V3 c;
                    T r = 0;
                    const bool arc = ArcCircle(c, r, p, tol);
                    TakePnt<T>(p, p.Count() - 1, s->PC(1));
                    if (arc)
                        KeepOnCircle(p, c, r, tol);
                    fold = true;
                }
            } else if (m > 1 && s->Count() == 2 && s->kind == kLineBefore) {
                OffsetSegLegacy& q = *(at + 1 < count ? it[at + 1] : it[0]);
                V3 a, b;
                if (q.Count() >= 2 && !q.closed) {
                    q.CalcCp(a, 0);
                    s->CalcCp(b, 1);
                }
                if (q.kind != kCopy && q.Count() >= 2 && !q.closed && IsNearEach(a, b, tol) &&
                    IsConnectAngleBelow<T>(*s, q, limit)) {
                    V3 c;
                    T r = 0;
                    const bool arc = ArcCircle(c, r, q, tol);
                    TakePnt<T>(q, 0, s->PC(0));
                    if (arc)
                        KeepOnCircle(q, c, r, tol);
                    fold = true;
                }
            }
            it[at] = nullptr;
            if (fold)
                delete s;
            else
                it[w++] = s;
        }
        c.count = w;
    }
}

template <class T>
void OffsetSegLegacy<T>::ConnectOSeg(bool intersect, Chunks& out, Chain& chain, bool closed,
                                     const CSys<T>* cs, T tol, LinePath lines) {
    // The phases see only the chunks of this chain.
    Chunks work;
    if (ConnectJoints(work, chain, closed, cs, tol)) {
        if (intersect || closed)
            ConnectCrossings(work, tol, lines);
        FoldConnections(work, tol);
    }
    chain.Reset();
    for (int j = 0; j < work.Count(); ++j) {
        if (work[j]->Count() == 0)
            continue;
        out.Add(work.items[j], work.Count());
        work.items[j] = nullptr;
    }
}
