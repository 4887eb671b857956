#pragma once
// Connecting older offset segments, phase 1: every joint of the work chain
// is closed by one or two straight connection lines, joined directly, or
// left open by starting a new chunk. Included only by OffsetSegLegacy.cpp.

#include <algorithm>
#include <cmath>

#include "foundation/VecNear.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

namespace connectoseg_detail {

// The arc test's tolerance: the parameter's, but never below tol, so that
// an arc whose coordinates round is still one.
template <class T>
T ArcTol(const NOffsetParam& p, T tol) {
    return std::max(T(p.thresh), tol);
}

// The view the connection works in: x and y of the local frame.
inline constexpr e_PAxis kAxis = e_PAxis_Front;
// Tangents within this of parallel or antiparallel get a straight step.
template <class T>
inline constexpr T kParallel = T(0.001);

// 1 when b turns left of a seen from +Z, 0 right, -1 straight.
template <class T>
int Turn(const Vec3<T>& a, const Vec3<T>& b) {
    const T c = a.x * b.y - b.x * a.y;
    return c > 0 ? 1 : (c < 0 ? 0 : -1);
}

// Where the ray meets the edge from a to b (ahead of the ray, within the edge).
template <class T>
bool RayMeetsEdge(Vec3<T>& out, const BRay3<T>& ray, const Vec3<T>& a, const Vec3<T>& b) {
    T t = 0, s = 0;
    if (!ray.IntersectRayEdgAxis(t, s, a, b, kAxis) || !(t >= 0) || !(s >= T(-1e-10)) || !(s <= T(1 + 1e-10)))
        return false;
    out = ray.o + ray.d * t;
    return true;
}

// Where the tangent rays of an outer corner close the gap, from Pe along
// rayE and from Ps along rayS (Ps back along its tangent): their crossing
// when both run ahead, else where the one running ahead meets the other
// side's edge to its base point (baseE() or baseS(), asked only then).
// False when the rays do not cross in the view or nothing is met.
template <class T, class BaseE, class BaseS>
bool OuterCornerMeet(Vec3<T>& X, const BRay3<T>& rayE, const BRay3<T>& rayS, BaseE&& baseE, BaseS&& baseS) {
    T tE = 0, tS = 0;
    if (!BRay3<T>::IntersectRayRayAxis(tE, tS, rayE, rayS, kAxis))
        return false;
    if (tE >= 0 && tS >= 0) {
        X = rayE.o + rayE.d * tE;
        return true;
    }
    if (tE < 0 && tS > 0)
        return RayMeetsEdge(X, rayS, rayE.o, baseE());
    if (tE > 0 && tS <= 0)
        return RayMeetsEdge(X, rayE, rayS.o, baseS());
    return false;
}

// Both ends of a knot vector clamped.
template <class T>
bool IsClampedBoth(const BKnot<T>& k) {
    const int m = k.Count(), p = k.Degree();
    if (m < 2 * (p + 1))
        return true;
    return k[0] == k[p] && k[m - 1] == k[m - 1 - p];
}

// The base point at a segment's first or last base parameter.
template <class S, class T>
Vec3<T> BasePnt(const S& s, bool last, const CSys<T>* cs) {
    Vec3<T> p;
    if (!s.base)
        return p;
    const int n = s.params.Count();
    const T t = n > 0 ? s.params[last ? n - 1 : 0] : (last ? s.base->EndT() : s.base->StartT());
    s.base->CalcPntCS(p, t, cs);
    return p;
}

// An exact arc offset (the arc rule's three control points): its circle's
// centre and radius in the XY plane.
template <class T>
bool ArcCircle(Vec3<T>& c, T& r, const OffsetSegLegacy<T>& s, T tol) {
    if (s.kind != OffsetSegLegacy<T>::kOffset || s.base == nullptr || s.base->Count() <= 2 ||
        s.Count() != 3 || !s.base->IsArc(ArcTol(s.param, tol)))
        return false;
    Vec3<T> a, b, m;
    s.CalcPnt(a, s.StartT());
    s.CalcPnt(b, s.EndT());
    s.CalcPnt(m, (s.StartT() + s.EndT()) / 2);
    // The centre is equally far from the three points.
    const T ax = b.x - a.x, ay = b.y - a.y, bx = m.x - a.x, by = m.y - a.y;
    const T det = 2 * (ax * by - ay * bx);
    if (!(std::abs(det) > T(1e-14)))
        return false;
    const T la = ax * ax + ay * ay, lb = bx * bx + by * by;
    c = Vec3<T>(a.x + (by * la - ay * lb) / det, a.y + (ax * lb - bx * la) / det, a.z);
    r = std::hypot(a.x - c.x, a.y - c.y);
    return std::isfinite(r) && r > 0;
}

// Where the circle about c of radius r meets segment s, in the XY plane:
// the crossing nearest near; false when there is none.
template <class T>
bool CircleMeets(Vec3<T>& out, const BaseSeg<T>& s, const Vec3<T>& c, T r, const Vec3<T>& near) {
    constexpr int kSteps = 256;
    const T t0 = s.StartT(), t1 = s.EndT();
    auto f = [&](T t) {
        Vec3<T> p;
        s.CalcPnt(p, t);
        return std::hypot(p.x - c.x, p.y - c.y) - r;
    };
    bool found = false;
    T best = 0;
    T a = t0, fa = f(t0);
    for (int i = 1; i <= kSteps; ++i) {
        const T b = t0 + (t1 - t0) * T(i) / T(kSteps), fb = f(b);
        if (fa == 0 || (fa < 0) != (fb < 0)) {
            T lo = a, hi = b, flo = fa;
            for (int k = 0; k < 100 && flo != 0; ++k) {
                const T mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            Vec3<T> p;
            s.CalcPnt(p, flo == 0 ? lo : (lo + hi) / 2);
            const T d = p.Dist(near);
            if (!found || d < best) {
                out = p;
                best = d;
                found = true;
            }
        }
        a = b;
        fa = fb;
    }
    return found;
}

}  // namespace connectoseg_detail

template <class T>
OffsetSegLegacy<T>* OffsetSegLegacy<T>::NewConnection(const OffsetSegLegacy& from, Kind k, const V3& s,
                                                      const V3& e, T t) {
    auto* c = new OffsetSegLegacy(from.base, from.param);
    c->AllocLine(s, e);
    c->kind = k;
    c->params.Add(t, 2);
    c->params.Add(t, 2);
    return c;
}

template <class T>
bool OffsetSegLegacy<T>::ConnectJoints(Chunks& out, Chain& chain, bool closed, const CSys<T>* cs, T tol) {
    using namespace connectoseg_detail;
    // Pieces without a course (no slot, fewer than two control points) have
    // no ends to join: they are dropped first.
    DynamicArray<int> bare;
    for (int i = 0; i < chain.Count(); ++i)
        if (!chain[i] || chain[i]->Count() < 2)
            bare.Add(i, 4);
    chain.Delete(bare);
    const int n = chain.Count();
    if (n == 0)
        return false;
    // A chunk grows by its own length: a long chunk gathers about twice as
    // many segments as the chain had, one at a time.
    auto grow = [](const Chain& c) { return c.Count() + 4; };
    // The chain's slots are emptied as their segments move into chunks.
    auto take = [&](int i) {
        OffsetSegLegacy* s = chain.items[i];
        chain.items[i] = nullptr;
        return s;
    };
    auto* firstChunk = new Chain;
    out.Add(firstChunk, 4);
    firstChunk->Add(take(0), n);
    if (n == 1 && !IsClampedBoth((*firstChunk)[0]->Knot()))
        return false;
    for (int j = 0; j < n; ++j) {
        const bool closing = j == n - 1;
        if (closing && !closed)
            break;
        Chain& last = *out.Last();
        OffsetSegLegacy* e = last.Last();
        OffsetSegLegacy* nx = closing ? (*out[0])[0] : take(j + 1);
        // Starting a chunk at the closing joint leaves the chunks as they are.
        auto startChunk = [&](OffsetSegLegacy* lead) {
            if (closing) {
                delete lead;
                return;
            }
            auto* c = new Chain;
            out.Add(c, 4);
            if (lead)
                c->Add(lead, 4);
            c->Add(nx, 4);
        };
        auto join = [&]() {
            if (!closing) {
                last.Add(nx, grow(last));
                return;
            }
            if (out.Count() < 2)
                return;
            Chain& f = *out[0];
            for (int i = 0; i < f.Count(); ++i) {
                last.Add(f.items[i], f.Count());
                f.items[i] = nullptr;
            }
            f.count = 0;
            DeleteItemInCont(out.items, out.count, 0);
        };
        if (!e->IsSameOffsetSide(*nx)) {
            startChunk(nullptr);
            continue;
        }
        V3 Pe, Ps, Te, Ts;
        e->CalcCp(Pe, e->Count() - 1);
        nx->CalcCp(Ps, 0);
        e->CalcTan(Te, e->EndT());
        nx->CalcTan(Ts, nx->StartT());
        if ((e->kind == kCopy && nx->kind == kCopy) || (e != nx && IsNearEach(Pe, Ps, tol))) {
            join();
            continue;
        }
        if (IsNearlyParallel(Ts, Te, kParallel<T>)) {
            // A step of no length would be a line without a direction.
            if (!IsNearEach(Pe, Ps, tol))
                last.Add(NewConnection(*e, kStep, Pe, Ps, e->params.Count() ? e->params.Last() : T(0)),
                         grow(last));
            join();
            continue;
        }
        const int o = int(CheckLeftRightOffsetOrient(*e, *nx));
        const int turn = Turn(Te, Ts);
        const V3 Be = BasePnt(*e, true, cs), Bs = BasePnt(*nx, false, cs);
        const T te = e->params.Count() ? e->params.Last() : T(0);
        const T ts = nx->params.Count() ? nx->params[0] : T(0);
        const BRay3<T> rayE(Pe, Te), rayS(Ps, -Ts);
        if (turn == o) {
            // Inner corner: the offsets overlap.
            const T de = std::abs(T(e->param.dist)), dn = std::abs(T(nx->param.dist));
            if (de > dn) {
                CutSegLeg<T> rec(*nx, kAxis);
                V3 X;
                const bool hit = rec.IntersectRay2D(X, rayE, nx->EffSide(), kAxis, tol);
                V3 c;
                T r = 0;
                // An arc is carried on along its circle, not its tangent.
                if (hit && ArcCircle(c, r, *e, tol))
                    CircleMeets(X, *nx, c, r, X);
                if (!hit)
                    X = Be;
                // A hit at Pe, or a base point there, needs no line.
                if (!IsNearEach(X, Pe, tol))
                    last.Add(NewConnection(*e, kLineAfter, Pe, X, te), grow(last));
                startChunk(nullptr);
            } else if (de < dn) {
                CutSegLeg<T> rec(*e, kAxis);
                V3 X;
                const bool hit = rec.IntersectRay2D(X, rayS, e->EffSide(), kAxis, tol);
                V3 c;
                T r = 0;
                if (hit && ArcCircle(c, r, *nx, tol))
                    CircleMeets(X, *e, c, r, X);
                if (!hit)
                    X = Bs;
                if (IsNearEach(X, Ps, tol))
                    startChunk(nullptr);
                else
                    startChunk(NewConnection(*nx, kLineBefore, X, Ps, ts));
            } else {
                startChunk(nullptr);
            }
            continue;
        }
        // Outer corner: the tangent rays close the gap.
        V3 X;
        const bool found = OuterCornerMeet(
            X, rayE, rayS, [&] { return Be; }, [&] { return Bs; });
        const bool nearE = found && IsNearEach(X, Pe, tol), nearS = found && IsNearEach(X, Ps, tol);
        if (!found || (nearE && nearS)) {
            startChunk(nullptr);
            continue;
        }
        if (!nearE)
            last.Add(NewConnection(*e, kLineAfter, Pe, X, te), grow(last));
        if (!nearS)
            last.Add(NewConnection(*nx, kLineBefore, X, Ps, ts), grow(last));
        join();
    }
    return true;
}
