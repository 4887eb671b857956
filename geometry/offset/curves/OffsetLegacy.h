#pragma once
// The older offset of a chain: the driver, the copy, and the line and arc
// rules. Included only by OffsetSegLegacy.cpp.

#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>

#include "foundation/Lanes.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/curves/ConnectOSegJoints.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/curves/OffsetUnit.h"

namespace offsetlegacy_detail {

// Offsets that turn a chord or a line by this much or more turned it over.
template <class T>
inline constexpr T kTurnOver = std::numbers::pi_v<T> / 4;
// Lengths at or below this have no direction.
template <class T>
inline constexpr T kZeroLen = T(1e-10);

template <class T>
Vec3<T> LocalCp(const BaseSeg<T>& s, int i, const CSys<T>* cs) {
    Vec3<T> p;
    s.CalcCp(p, i);
    if (!cs)
        return p;
    Vec3<T> q;
    cs->CalcPntWorldToIjk(q, p);
    return q;
}

template <class T>
T LengthXY(const Vec3<T>& v) {
    return std::hypot(v.x, v.y);
}

// u.Angle2D(v, 0, 1) >= kTurnOver for two directions of some length in the
// XY plane, the arc cosine taken only near the limit.
template <class T>
bool TurnsOver2D(const Vec3<T>& u, const Vec3<T>& v) {
    const Vec2<T> a(u.x, u.y), b(v.x, v.y);
    T c = a.Dot(b) / (a.Length() * b.Length());
    c = c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c);
    if (c < std::cos(kTurnOver<T> * T(65.0 / 64)))
        return true;
    if (c > std::cos(kTurnOver<T> * T(63.0 / 64)))
        return false;
    return std::acos(c) >= kTurnOver<T>;
}

using offset_detail::UnitOf;

// A side the offsets can take: anything but clockwise or anticlockwise is a
// copy, as is a zero distance.
inline bool IsOffsetParam(const NOffsetParam* p) {
    return p && p->dist != 0 && (p->side == e_CwAcw_Cw || p->side == e_CwAcw_Acw);
}

// The offset points at the start and the end of b. A line's are those of
// BaseSeg::CalcPerpOffsetCS with its tangent and perpendicular taken once.
// OffsetEnds of a line whose side p holds to clockwise or anticlockwise.
template <class T>
[[gnu::always_inline]] inline void OffsetLineEnds(Vec3<T>& S, Vec3<T>& E, const LineSegment<T>& l,
                                                  const NOffsetParam& p, const CSys<T>* cs) {
    const Vec3<T> dir = l.Dir();
    Vec3<T> o0 = l.a.pos + dir * T(0), o1 = l.a.pos + dir * T(1), tan = UnitOf(dir);
    if (cs) {
        Vec3<T> w;
        cs->CalcPntWorldToIjk(w, o0);
        o0 = w;
        cs->CalcPntWorldToIjk(w, o1);
        o1 = w;
        cs->CalcVectorWorldToIjk(w, tan);
        tan = w;
    }
    Vec3<T> perp = p.side == e_CwAcw_Cw ? Vec3<T>(tan.y, -tan.x, T(0)) : Vec3<T>(-tan.y, tan.x, T(0));
    if (cs)
        perp.Normalize();
    const T d = T(p.dist);
    S = o0 + perp * d;
    E = o1 + perp * d;
}

template <class T>
void OffsetEnds(Vec3<T>& S, Vec3<T>& E, const BaseSeg<T>& b, const NOffsetParam& p, const CSys<T>* cs) {
    if (!b.IsLSEG() || (p.side != e_CwAcw_Cw && p.side != e_CwAcw_Acw)) {
        b.CalcPerpOffsetCS(S, b.StartT(), T(p.dist), p.side, cs);
        b.CalcPerpOffsetCS(E, b.EndT(), T(p.dist), p.side, cs);
        return;
    }
    OffsetLineEnds(S, E, static_cast<const LineSegment<T>&>(b), p, cs);
}

// LengthXY(v) > lim (lim well inside the normal range), from the squares
// where they settle it.
template <class T>
[[gnu::always_inline]] inline bool LongerXY(const Vec3<T>& v, T lim) {
    const T q = v.x * v.x + v.y * v.y;
    if (q > lim * lim * T(1.001) && q < T(1e300))
        return true;
    if (q < lim * lim * T(0.999))
        return false;
    return LengthXY(v) > lim;
}

// Whether the offset S-E of a line of direction v turned it over (lines
// of no length do not); most offsets keep the direction, which the
// squares of the cosine settle.
template <class T>
[[gnu::always_inline]] inline bool LineTurnsOver(const Vec3<T>& S, const Vec3<T>& E, const Vec3<T>& v) {
    const Vec3<T> u = E - S;
    if (!LongerXY(u, kZeroLen<T>) || !LongerXY(v, kZeroLen<T>))
        return false;
    // Well above the cosine at which TurnsOver2D first reads an angle.
    const T dot = u.x * v.x + u.y * v.y, lu = u.x * u.x + u.y * u.y, lv = v.x * v.x + v.y * v.y;
    static const T clear = std::cos(kTurnOver<T> * T(63.0 / 64)) * T(1.001);
    if (dot > 0 && lu < T(1e150) && lv < T(1e150) && dot * dot > clear * clear * (lu * lv))
        return false;
    return TurnsOver2D(u, v);
}

}  // namespace offsetlegacy_detail

template <class T>
template <class P>
void OffsetSegLegacy<T>::OffsetChainCS(Chain& chain, const Container<Seg>& src, P&& paramOf,
                                       const CSys<T>* cs, T tol) {
    using namespace offsetlegacy_detail;
    const int n = src.Count();
    for (int i = 0; i < n; ++i) {
        const Seg* b = src[i];
        // A missing or pointless source makes no piece.
        if (!b || b->Count() < 2)
            continue;
        const NOffsetParam* p = paramOf(i);
        if (!IsOffsetParam(p)) {
            auto* s = new OffsetSegLegacy(b, NOffsetParam());
            s->AllocBaseSegCS(cs);
            chain.Add(s, n);
            continue;
        }
        if (b->Count() == 2)
            OffsetLineSegCS(chain, *b, *p, cs, n);
        else if (b->IsArc(connectoseg_detail::ArcTol(*p, tol)))
            OffsetArcSegCS(chain, *b, *p, cs, n);
        else
            OffsetCurSegCS(chain, *b, *p, cs, n, tol);
    }
}

template <class T>
void OffsetSegLegacy<T>::OffsetNSegToOSegCS(bool intersect, Chunks& out, const Container<Seg>& src,
                                            const Container<NOffsetParam>& params, bool closed,
                                            const CSys<T>* cs, T tol, LinePath lines) {
    Chain chain;
    OffsetChainCS(
        chain, src, [&](int i) { return i < params.Count() ? params[i] : nullptr; }, cs, tol);
    ConnectOSeg(intersect, out, chain, closed, cs, tol, lines);
}

template <class T>
void OffsetSegLegacy<T>::OffsetLegacy(bool intersect, Container<Seg>& out, const Container<Seg>& src,
                                      const NOffsetParam& p, bool closed, const CSys<T>* cs, T tol,
                                      LinePath lines) {
    Chunks chunks;
    if (OffsetLinesCS(intersect, chunks, src, p, closed, cs, tol, lines, &out) != 0)
        return;
    Chain chain;
    OffsetChainCS(
        chain, src, [&](int) { return &p; }, cs, tol);
    ConnectOSeg(intersect, chunks, chain, closed, cs, tol, lines);
    if (chunks.Count() != 0)
        HandOutAll(out, *chunks[0], cs);
}

template <class T>
void OffsetSegLegacy<T>::AllocBaseSegCS(const CSys<T>* cs) {
    kind = kCopy;
    params.Reset();
    if (!base)
        return;
    AddBaseEnds();
    this->Copy(*base, false);
    if (cs)
        this->TransfWorldToIjk(*cs, false);
}

template <class T>
void OffsetSegLegacy<T>::AllocOffsetSegLineCS(const V3& s, const V3& e) {
    kind = kOffset;
    this->AllocLine(s, e);
}

template <class T>
void OffsetSegLegacy<T>::AllocOffsetSegArcCS(const DynamicArray<V3>& pts, const DynamicArray<T>& w) {
    kind = kOffset;
    this->AllocSeg(pts, &w, 2, false);
}

template <class T>
void OffsetSegLegacy<T>::OffsetLineSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs,
                                         int cap) {
    using namespace offsetlegacy_detail;
    V3 S, E;
    OffsetEnds(S, E, b, p, cs);
    if (LineTurnsOver(S, E, LocalCp(b, 1, cs) - LocalCp(b, 0, cs)))
        return;
    auto* s = new OffsetSegLegacy(&b, p);
    s->AllocOffsetSegLineCS(S, E);
    s->AddBaseEnds();
    out.Add(s, cap);
}

template <class T>
void OffsetSegLegacy<T>::OffsetArcSegCS(Chain& out, const Seg& b, const NOffsetParam& p, const CSys<T>* cs,
                                        int cap) {
    using namespace offsetlegacy_detail;
    V3 S, E;
    OffsetEnds(S, E, b, p, cs);
    const V3 P0 = LocalCp(b, 0, cs), P1 = LocalCp(b, 1, cs), P2 = LocalCp(b, 2, cs);
    const V3 chord = P2 - P0, oc = E - S, leg = P1 - P0;
    const T lc = chord.Length(), lo = oc.Length(), ll = leg.Length();
    // An offset that shrinks the arc to a point has turned it over too.
    if (!(lc > kZeroLen<T>) || !(lo > kZeroLen<T>) || !(ll > kZeroLen<T>) || chord.Angle(oc) >= kTurnOver<T>)
        return;
    // The chord ratio scales the first leg.
    const T m = ll * lo / lc;
    DynamicArray<V3> pts;
    pts.Add(S, 3);
    pts.Add(S + leg * (m / ll), 3);
    pts.Add(E, 3);
    DynamicArray<T> w;
    w.Add(T(1), 3);
    w.Add(std::cos(chord.Angle(leg)), 3);
    w.Add(T(1), 3);
    auto* s = new OffsetSegLegacy(&b, p);
    s->AllocOffsetSegArcCS(pts, w);
    s->AddBaseEnds();
    out.Add(s, cap);
}
