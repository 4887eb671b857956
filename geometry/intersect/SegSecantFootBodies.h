/*
 * Finds the point of a segment nearest a target by stepping a curve parameter along chords.
 * IterateSecantSegPnt empties the cut, projects directly onto a two-point segment, and otherwise
 * runs IterateSecantSegRangePnt over the chord tree's pieces in sorted order until the cut is
 * within range.low. The runs share that one cut, so once it holds a finite distance a later piece
 * replaces it only with a strictly nearer point. The debug path, by contrast, is reset by each run
 * and has to be drawn before the next.
 */
#pragma once
// Bodies of geometry/intersect/SegSecantFoot.h; included by
// SegSecantFoot.cpp alone.

#include <cmath>

#include "foundation/Sort.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegTree.h"
#include "geometry/intersect/SegSecantFoot.h"
#include "view/Vpt.h"

namespace segsecant_detail {

// Coefficient of the step from P along D towards target: the projection
// of target - P on D as a fraction of D; the largest finite value for a
// zero probe, and 0 when D is too short to square.
template <class T>
inline T ProbeCoef(const Vec3<T>& P, const Vec3<T>& D, const Vec3<T>& target) {
    if (D == Vec3<T>())
        return IterMax<T>();
    // For D = (2, 0, 0) and target - P = (3, 1, 0) this gives 6 / 4 = 1.5: a coefficient above 1
    // aims past the probe point.
    const T dd = D.Dot(D);
    return dd == 0 ? T(0) : (target - P).Dot(D) / dd;
}

// Rejects a target behind the probe (negative), the zero-probe marker IterMax, and NaN, which
// fails both comparisons. Zero passes and gives a step of no length.
template <class T>
inline bool Accepted(T a) {
    return a >= 0 && a < IterMax<T>();
}

template <class T>
inline T Clamp(T t, T lo, T hi) {
    return t < lo ? lo : (t > hi ? hi : t);
}

// The cross marks the last point visited, which can be farther from the target than the point kept
// in the cut.
template <class T>
inline void DrawPath(const IterPntDebug<T, Vec3<T>>& dbg, int col) {
    Vpt<T>* vpt = dbg.vpt;
    const int n = dbg.pathA.Count();
    if (!vpt || n < 1)
        return;
    if (dbg.IsShowDestPnt())
        vpt->DRAW_CROSS(dbg.pathA[n - 1], 4, e_Col(col), nullptr);
    if (dbg.IsShowDestPath())
        for (int i = 1; i < n; ++i)
            vpt->DRAW_LINE(dbg.pathA[i - 1], dbg.pathA[i], e_Col(col));
}

}  // namespace segsecant_detail

template <class T, class S>
void IterateSecantSegRangePnt(Cut<T, Vec3<T>>& cut, const S& seg, const Vec3<T>& target,
                              const Range<T>& range, IterPntDebug<T, Vec3<T>>* debug) {
    using namespace segsecant_detail;
    using V3 = Vec3<T>;
    T alpha;
    int32_t cap;
    IterSecantParams(debug, alpha, cap);
    const bool draw = debug && debug->vpt && debug->IsSingle();
    const T r0 = range.low, r1 = range.high;
    // The first pass probes the ends of the whole range; later passes probe a window scaled to the
    // last step.
    T w0 = r0, w1 = r1;
    T t = (r0 + r1) / 2;
    V3 P;
    seg.CalcPnt(P, t);
    if (debug) {
        debug->pathA.Reset();
        debug->pathA.Add(P, 16);
    }
    T prev = IterMax<T>();
    for (int j = 1;; ++j) {
        V3 Pp, Pm;
        seg.CalcPnt(Pp, w1);
        const V3 Dp = Pp - P;
        const T ap = ProbeCoef(P, Dp, target);
        T dt = 0;
        // The model point the accepted step aims at, and its coefficient.
        V3 aim;
        T aimCoef = IterMax<T>();
        if (Accepted(ap)) {
            dt = ap * (w1 - t);
            aim = P + Dp * ap;
            aimCoef = ap;
        } else {
            // The lower probe costs a curve evaluation, so it is made only when the upper one
            // gives no step. As w0 - t is not positive, an accepted coefficient moves t down.
            seg.CalcPnt(Pm, w0);
            const V3 Dm = Pm - P;
            const T am = ProbeCoef(P, Dm, target);
            if (Accepted(am)) {
                dt = am * (w0 - t);
                aim = P + Dm * am;
                aimCoef = am;
            } else if (am < 0 && ap < 0 && !(Dp == V3())) {
                // Behind both probes (near an apex): aim along their bisector.
                V3 N;
                // Normalizing gives both directions equal weight in the bisector; a zero-length
                // one is left out.
                if (Dm.Length() > 0)
                    N = N + Dm.Normalized();
                if (Dp.Length() > 0)
                    N = N + Dp.Normalized();
                // The bisector line meets the upper probe's line ahead of P
                // when the foot lies above t; else it meets the lower one's
                // (a foot below t was never reached by the upper probe alone).
                T R = IterMax<T>();
                if (CalcSlopeIntersect(R, P, Dp, target, N) && Accepted(R)) {
                    dt = R * (w1 - t);
                    aim = P + Dp * R;
                    aimCoef = R;
                } else if (!(Dm == V3())) {
                    R = IterMax<T>();
                    if (CalcSlopeIntersect(R, P, Dm, target, N) && Accepted(R)) {
                        dt = R * (w0 - t);
                        aim = P + Dm * R;
                        aimCoef = R;
                    }
                }
            }
            if (draw && j == cap)
                debug->vpt->DRAW_ARROW3D(BRay3<T>(P, Dm), 10, 8, e_Col(7));
        }
        if (draw && j == cap) {
            debug->vpt->DRAW_ARROW3D(BRay3<T>(P, Dp), 10, 8, e_Col(5));
            if (aimCoef != IterMax<T>())
                debug->vpt->DrawWghtRight(aim, aimCoef, e_Col(5));
        }
        // A coefficient above 1 can leave the range: with range 0 to 1, t = 0.5, w1 = 1 and ap =
        // 3, dt is 1.5 and t = 2 is cut back to 1.
        t = Clamp(t + dt, r0, r1);
        seg.CalcPnt(P, t);
        if (debug)
            debug->pathA.Add(P, 16);
        // The window follows the unclamped step. With no step both ends fall on t, so the next
        // pass has only zero probes and cannot shorten the distance.
        const T h = dt * alpha;
        w0 = Clamp(t - std::abs(h), r0, r1);
        w1 = Clamp(t + std::abs(h), r0, r1);
        if (draw && j == cap) {
            V3 a, b;
            seg.CalcPnt(a, w0);
            seg.CalcPnt(b, w1);
            debug->vpt->DRAW_CROSS(a, 4, e_Col(5), nullptr);
            debug->vpt->DRAW_CROSS(b, 4, e_Col(5), nullptr);
        }
        const T d = P.Dist(target);
        // The second test lets an infinite distance fill an empty cut, while NaN never enters it.
        if (d < cut.dist || (cut.dist == IterMax<T>() && !std::isnan(d))) {
            cut.t = t;
            cut.pnt = P;
            cut.dist = d;
        }
        // Written as a negation so that NaN ends the run too. The last point may be worse than the
        // one before, but the cut has kept the better one.
        if (!(d < prev) || j >= cap)
            break;
        prev = d;
    }
}

template <class T, class S>
bool IterateSecantSegPnt(Cut<T, Vec3<T>>& cut, const S& seg, const Vec3<T>& target, const Range<T>& range,
                         IterPntDebug<T, Vec3<T>>* debug) {
    using V3 = Vec3<T>;
    cut.SetEmpty();
    if (seg.Count() == 2) {
        V3 p0, p1, F;
        seg.CalcStartPos(p0);
        seg.CalcEndPos(p1);
        const T f = target.ProjEdge(F, p0, p1);
        const T d = F.Dist(target);
        cut.t = FracToT(seg, f);
        cut.pnt = F;
        // The cut is filled even when the result is false: a foot at distance 3 with range.high 2
        // is stored and still reported as not found.
        if (d != IterMax<T>())
            cut.dist = d;
        return d <= range.high;
    }
    const auto& tree = seg.TreeDefer();
    const int nl = tree.lines.Count();
    // ids refers to the buffer held by sl, so sl has to outlive the loop below.
    auto sl = S::IdTBuff_GetScopeSL();
    DynamicArray<IdT<T>>& ids = sl->Buff();
    ids.Reset();
    if (nl > 0)
        tree.tree.CalcPntInsideBubble(ids, target, nl, double(range.high));
    if (ids.Count() < 1)
        return false;
    if (ids.Count() > 1)
        SortArray(&ids[0], 0, ids.Count() - 1);
    for (int k = 0; k < ids.Count(); ++k) {
        const int i = ids[k].id;
        if (i < 0 || i >= nl)  // a tree that does not match its pieces
            continue;
        IterateSecantSegRangePnt(cut, seg, target, tree.lines[i].tRange, debug);
        if (debug && debug->vpt && debug->IsSingle()) {
            // The colour reflects the best distance over the pieces so far, not that of the path
            // being drawn.
            const int col = cut.dist <= range.low ? 10 : (cut.dist <= range.high ? 9 : 7);
            segsecant_detail::DrawPath(*debug, col);
        }
        if (cut.dist <= range.low)
            return true;
    }
    return cut.dist != IterMax<T>();
}
