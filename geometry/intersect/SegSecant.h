#pragma once
// Two edge cut records met by the secant solver: straight pairs in closed
// form, curved ones piece by piece over their chord trees; and the solver's
// bodies. Body header: included by SegCutEdg.cpp and SegCutEdgFloat.cpp only.

#include <cmath>
#include <cstdio>

#include "foundation/VecNear.h"
#include "geometry/base/LineCut.h"
#include "geometry/intersect/EdgeCutLines.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/intersect/SegSecantSolver.h"
#include "view/Vpt.h"

namespace segsecseg_detail {

// Window half-width about a parameter, and the slack of the piece ranges.
inline constexpr double kWindow = 1e-10;
// Start directions closer than this (radians) reached one place.
inline constexpr double kParallelTol = 0.001;

// Where the chord from o to e enters the sphere (c, r), as a parameter of
// the piece [t0, t1]: t0 (or t1 from the end) when o lies inside already,
// when the chord has no length, or when the answer leaves the piece (the
// entry estimate may lie beyond the chord's far end; the solver's windows
// are the piece's range).
template <class T>
T ClipToSphere(const Vec3<T>& o, const Vec3<T>& e, const Bubble3<T>& s, T t0, T t1, bool fromEnd) {
    const T own = fromEnd ? t1 : t0;
    const Vec3<T> dir = e - o;
    if (o.Dist(s.cent) - s.rad <= T(kWindow) || !(dir.Length() > T(kWindow)))
        return own;
    const T m = IntersectRayBubbleMinTFnc(s.cent, s.rad, o, dir);
    const T t = fromEnd ? t0 + (t1 - t0) * (1 - m) : t0 + (t1 - t0) * m;
    if (!(t >= t0 && t <= t1))
        return own;
    return t;
}

// Debug drawing of the watched item: a ray as an arrow labelled with its
// name and level (colour 5 towards the window maxima, 6 towards the minima).
template <class T>
void DrawRay(Vpt<T>& vpt, const BRay3<T>& r, const char* name, int level, int col) {
    char label[24];
    std::snprintf(label, sizeof label, "%s%d", name, level);
    vpt.DRAW_ARROW3D(r, 10, 8, e_Col(col));
    vpt.DRAW_TEXT(r.o + r.d, label, e_Col(col));
}

// After a run: its end points with their level, and the visited paths.
template <class T>
void DrawRun(const IterPntDebug<T, Vec3<T>>& dbg, const IterSegSeg_Iterator<T>& it) {
    Vpt<T>* vpt = dbg.vpt;
    if (vpt == nullptr)
        return;
    if (dbg.IsShowDestPnt()) {
        vpt->DrawIdUp(it.pntA, it.level, e_Col(5));
        vpt->DrawIdUp(it.pntB, it.level, e_Col(6));
    }
    if (dbg.IsShowDestPath()) {
        for (int i = 1; i < dbg.pathA.Count(); ++i)
            vpt->DRAW_LINE(dbg.pathA[i - 1], dbg.pathA[i], e_Col(5));
        for (int i = 1; i < dbg.pathB.Count(); ++i)
            vpt->DRAW_LINE(dbg.pathB[i - 1], dbg.pathB[i], e_Col(6));
    }
}

}  // namespace segsecseg_detail

template <class T>
void IterSegSeg_Data<T>::CalculateStart_tAtB(T& tA0, T& tB0, T& tA1, T& tB1) const {
    using segsecseg_detail::ClipToSphere;
    const Line& a = *lineA;
    const Line& b = *lineB;
    if (a.bubble.rad < b.bubble.rad) {
        tA0 = ClipToSphere(a.startRay.o, a.endRay.o, b.bubble, a.tRange.low, a.tRange.high, false);
        tA1 = ClipToSphere(a.endRay.o, a.startRay.o, b.bubble, a.tRange.low, a.tRange.high, true);
        tB0 = tB1 = (b.tRange.low + b.tRange.high) / 2;
    } else {
        tB0 = ClipToSphere(b.startRay.o, b.endRay.o, a.bubble, b.tRange.low, b.tRange.high, false);
        tB1 = ClipToSphere(b.endRay.o, b.startRay.o, a.bubble, b.tRange.low, b.tRange.high, true);
        tA0 = tA1 = (a.tRange.low + a.tRange.high) / 2;
    }
}

template <class T>
void IterSegSeg_Iterator<T>::Eval() {
    data->segA->CalcPnt(pntA, tA);
    data->segB->CalcPnt(pntB, tB);
    dist = pntA.Dist(pntB);
}

template <class T>
IterSegSeg_Iterator<T>::IterSegSeg_Iterator(const Data& d, T tA_, T tB_) : data(&d), tA(tA_), tB(tB_) {
    Eval();
    saMin = d.lineA->tRange.low;
    saMax = d.lineA->tRange.high;
    sbMin = d.lineB->tRange.low;
    sbMax = d.lineB->tRange.high;
    V3 p;
    d.segA->CalcPnt(p, saMax);
    rayAMax = BRay3<T>(pntA, p - pntA);
    d.segA->CalcPnt(p, saMin);
    rayAMin = BRay3<T>(pntA, p - pntA);
    d.segB->CalcPnt(p, sbMax);
    rayBMax = BRay3<T>(pntB, p - pntB);
    d.segB->CalcPnt(p, sbMin);
    rayBMin = BRay3<T>(pntB, p - pntB);
    level = 0;
}

template <class T>
IterSegSeg_Iterator<T>::IterSegSeg_Iterator(T da, T db, const IterSegSeg_Iterator& other) : data(other.data) {
    auto clamp = [](T t, const Range<T>& r) { return t > r.high ? r.high : (t < r.low ? r.low : t); };
    tA = clamp(other.tA + da, data->lineA->tRange);
    tB = clamp(other.tB + db, data->lineB->tRange);
    Eval();
    if (dist < other.dist) {
        AllocSaSbMinMax();
        level = other.level + 1;
    }
}

template <class T>
void IterSegSeg_Iterator<T>::AllocSaSbMinMax() {
    const T w = T(segsecseg_detail::kWindow);
    auto window = [w](T t, const Range<T>& r, T& lo, T& hi) {
        lo = t - w;
        hi = t + w;
        if (lo < r.low)
            lo = r.low;
        if (hi > r.high)
            hi = r.high;
    };
    // dir: the displacement from p when the parameter moves from t to the
    // window end; a window without width (a step below the scalar's
    // resolution) has no direction.
    auto rays = [](const BaseSeg<T>& s, T t, const V3& p, T lo, T hi, BRay3<T>& toMax, BRay3<T>& toMin) {
        V3 a, b;
        s.CalcPnt(a, lo);
        s.CalcPnt(b, hi);
        const V3 d = b - a;
        const T span = hi - lo;
        if (!(span > 0)) {
            toMax = BRay3<T>(p, V3());
            toMin = BRay3<T>(p, V3());
            return;
        }
        toMax = BRay3<T>(p, hi - t > 0 ? d * ((hi - t) / span) : d);
        toMin = BRay3<T>(p, t - lo > 0 ? d * (-(t - lo) / span) : d * T(-1));
    };
    window(tA, data->lineA->tRange, saMin, saMax);
    window(tB, data->lineB->tRange, sbMin, sbMax);
    rays(*data->segA, tA, pntA, saMin, saMax, rayAMax, rayAMin);
    rays(*data->segB, tB, pntB, sbMin, sbMax, rayBMax, rayBMin);
}

template <class T>
bool IterSegSeg_Iterator<T>::IsInsiteIterRange(T da, T db) const {
    const T w = T(segsecseg_detail::kWindow);
    const Range<T>& a = data->lineA->tRange;
    const Range<T>& b = data->lineB->tRange;
    const T ta = tA + da, tb = tB + db;
    return ta >= a.low - w && ta <= a.high + w && tb >= b.low - w && tb <= b.high + w;
}

template <class T>
bool IterSegSeg_Iterator<T>::IsParallel(const IterSegSeg_Iterator& a, const IterSegSeg_Iterator& b, T tol) {
    const V3 zero;
    auto dirA = [&](const IterSegSeg_Iterator& s) { return s.rayAMax.d == zero ? s.rayAMin.d : s.rayAMax.d; };
    auto dirB = [&](const IterSegSeg_Iterator& s) { return s.rayBMax.d == zero ? s.rayBMin.d : s.rayBMax.d; };
    return std::acos(V3::AngleCos(dirA(a), dirA(b))) < tol && std::acos(V3::AngleCos(dirB(a), dirB(b))) < tol;
}

template <class T>
void IterSegSeg_Iterator<T>::Copy(const IterSegSeg_Iterator& o) {
    tA = o.tA;
    tB = o.tB;
    pntA = o.pntA;
    pntB = o.pntB;
    dist = o.dist;
    saMin = o.saMin;
    saMax = o.saMax;
    sbMin = o.sbMin;
    sbMax = o.sbMax;
    rayAMax = o.rayAMax;
    rayBMax = o.rayBMax;
    rayAMin = o.rayAMin;
    rayBMin = o.rayBMin;
    level = o.level;
}

template <class T>
bool IterateSecantSegSeg(IterSegSeg_Iterator<T>& it, IterPntDebug<T, Vec3<T>>* debug) {
    using It = IterSegSeg_Iterator<T>;
    using V3 = Vec3<T>;
    const V3 zero;
    if (debug && debug->IsShowDestPath()) {
        debug->pathA.Add(it.pntA, 16);
        debug->pathB.Add(it.pntB, 16);
    }
    const int32_t cap = it.data->maxIter;
    // Every accepted step raises the level, so the cap bounds the passes;
    // the pass count bounds them also for a state that starts below 0.
    for (int32_t pass = 0; it.level < cap && pass <= cap && it.dist > 0; ++pass) {
        It best(it);
        // The watched item on its last allowed level shows its rays and the
        // points its moves aim at.
        const bool draw = debug && debug->vpt && debug->IsSIngleId(it.level);
        if (draw) {
            segsecseg_detail::DrawRay(*debug->vpt, it.rayAMax, "Sa", it.level, 5);
            segsecseg_detail::DrawRay(*debug->vpt, it.rayAMin, "Sa", it.level, 6);
            segsecseg_detail::DrawRay(*debug->vpt, it.rayBMax, "Sb", it.level, 5);
            segsecseg_detail::DrawRay(*debug->vpt, it.rayBMin, "Sb", it.level, 6);
        }
        auto offer = [&](const It& c) {
            if (draw) {
                debug->vpt->DRAW_CROSS(c.pntA, 3, e_Col(5), nullptr);
                debug->vpt->DRAW_CROSS(c.pntB, 3, e_Col(6), nullptr);
            }
            if (c.dist < best.dist)
                best = c;
        };
        if (it.level == 0) {
            // One segment moves: the step along its ray that brings its
            // point nearest the other's.
            auto along = [&](bool onA, const BRay3<T>& r, T end) {
                const T dd = r.d.Dot(r.d);
                if (r.d == zero || !(dd > 0))
                    return;
                const V3 gap = onA ? it.pntB - it.pntA : it.pntA - it.pntB;
                const T s = gap.Dot(r.d) / dd;
                if (!(s > 0))
                    return;
                if (onA)
                    offer(It((end - it.tA) * s, T(0), it));
                else
                    offer(It(T(0), (end - it.tB) * s, it));
            };
            along(true, it.rayAMin, it.saMin);
            along(true, it.rayAMax, it.saMax);
            along(false, it.rayBMin, it.sbMin);
            along(false, it.rayBMax, it.sbMax);
        } else {
            auto both = [&](const BRay3<T>& ra, T endA, const BRay3<T>& rb, T endB) {
                if (ra.d == zero || rb.d == zero)
                    return;
                T sA = 0, sB = 0;
                // A point already on the other's line steps the other alone
                // (a zero step on its own side); both zero is no step.
                if (!CalcSlopeIntersect(sA, ra.o, ra.d, sB, rb.o, rb.d) || !(sA >= 0) || !(sB >= 0) ||
                    (sA == 0 && sB == 0))
                    return;
                const T da = sA * (endA - it.tA), db = sB * (endB - it.tB);
                if (it.IsInsiteIterRange(da, db))
                    offer(It(da, db, it));
            };
            both(it.rayAMax, it.saMax, it.rayBMax, it.sbMax);
            both(it.rayAMin, it.saMin, it.rayBMin, it.sbMin);
            both(it.rayAMax, it.saMax, it.rayBMin, it.sbMin);
            both(it.rayAMin, it.saMin, it.rayBMax, it.sbMax);
        }
        if (best.dist == 0) {
            it.Copy(best);
            break;
        }
        if (!(best.dist < it.dist))
            break;
        it.Copy(best);
        if (debug && debug->IsShowDestPath()) {
            debug->pathA.Add(it.pntA, 16);
            debug->pathB.Add(it.pntB, 16);
        }
    }
    return it.dist < it.data->thresh;
}

template <class T>
void IterateSecantSegSeg(SegSegCutPairs<T>& results, const BaseSeg<T>& segA, const BaseSeg<T>& segB,
                         const IterLine<T, BaseSeg<T>>& lineA, const IterLine<T, BaseSeg<T>>& lineB, T thresh,
                         IterPntDebug<T, Vec3<T>>* debug) {
    using It = IterSegSeg_Iterator<T>;
    results.count = 0;
    if (debug)
        debug->EmptyPaths();
    IterSegSeg_Data<T> data;
    data.segA = &segA;
    data.segB = &segB;
    data.lineA = &lineA;
    data.lineB = &lineB;
    data.thresh = thresh;
    data.maxIter = debug ? debug->MaxCnt() : kIterMaxSteps;
    T tA0, tB0, tA1, tB1;
    data.CalculateStart_tAtB(tA0, tB0, tA1, tB1);
    It first(data, tA0, tB0), second(data, tA1, tB1);
    auto nextItem = [&] {
        if (debug && debug->singleId)
            ++*debug->singleId;
    };
    // The two start runs are items of the caller's count; the run from
    // their average is not.
    auto run = [&](It& it, bool item) {
        const bool ok = IterateSecantSegSeg(it, debug);
        if (debug)
            segsecseg_detail::DrawRun(*debug, it);
        if (item)
            nextItem();
        return ok;
    };
    const bool ok0 = run(first, true);
    const bool ok1 = run(second, true);
    auto add = [&](const It& s) {
        SegSegCutPair<T>& p = results[results.count++];
        p = SegSegCutPair<T>();
        p.first.t = s.tA;
        p.first.pnt = s.pntA;
        p.second.t = s.tB;
        p.second.pnt = s.pntB;
        if (s.dist != It::kBig)
            p.first.dist = p.second.dist = s.dist;
    };
    if (ok0 && ok1 && It::IsParallel(first, second, T(segsecseg_detail::kParallelTol))) {
        It mid(data, (first.tA + second.tA) / 2, (first.tB + second.tB) / 2);
        if (run(mid, false)) {
            add(mid);
            return;
        }
    }
    if (ok0)
        add(first);
    if (ok1)
        add(second);
}

template <class T>
int32_t SegCutEdg<T>::IntersectSegSecant(NewPntCnt& cnt, Base& otherBase, T thresh, DebugT* debug) {
    auto* po = dynamic_cast<SegCutEdg*>(&otherBase);
    if (po == nullptr || seg == nullptr || po->seg == nullptr)
        return 0;
    SegCutEdg& other = *po;
    const int32_t before = cnt.Count();
    const bool self = &other == this;
    // Against itself the two cuts of a crossing lie together: they go in
    // as they are, or the second would merge into the first.
    auto add = [&](const CutT& ca, const CutT& cb) {
        CutT* ra = this->AddFootCutThresh(ca, self, thresh);
        CutT* rb = other.AddFootCutThresh(cb, self, thresh);
        CutT::UnifyShaPnt(cnt, *ra, *rb);
    };
    if (seg->Count() == 2 && other.seg->Count() == 2) {
        V3 p0, p1, q0, q1;
        FirstCp(p0);
        LastCp(p1);
        other.FirstCp(q0);
        other.LastCp(q1);
        const V3 d1 = p1 - p0, d2 = q1 - q0;
        T s = 0, u = 0;
        if (!CalcSlopeIntersect(s, p0, d1, u, q0, d2))
            return 0;
        auto snap = [thresh](T& f, const V3& o, const V3& d, const V3& e1) {
            if (IsNearEach(o + d * f, o, thresh))
                f = 0;
            if (IsNearEach(o + d * f, e1, thresh))
                f = 1;
        };
        snap(s, p0, d1, p1);
        snap(u, q0, d2, q1);
        if (s < 0 || s > 1 || u < 0 || u > 1)
            return 0;
        CutT ca, cb;
        ca.pnt = p0 + d1 * s;
        cb.pnt = q0 + d2 * u;
        // Lines that pass each other farther apart than thresh do not meet.
        if (!(ca.pnt.Dist(cb.pnt) < thresh))
            return 0;
        // Fractions become parameters of the segments' own ranges.
        ca.t = FracToT(*seg, s);
        cb.t = FracToT(*other.seg, u);
        ca.dist = cb.dist = 0;
        add(ca, cb);
        return cnt.Count() - before;
    }
    const SegTreeT& ta = BBTree();
    const SegTreeT& tb = other.BBTree();
    if (ta.lines.Count() == 0 || tb.lines.Count() == 0)
        return 0;
    auto sl = PairI_GetScopeSL();
    PairList& pairs = sl->Buff();
    pairs.Reset();
    ta.tree.CalcBubTreeOverlap(pairs, tb.tree, 16, double(thresh));
    SegSegCutPairs<T> res;
    for (int k = 0; k < pairs.Count(); ++k) {
        const int e = pairs[k].x, f = pairs[k].y;
        if (e < 0 || e >= ta.lines.Count() || f < 0 || f >= tb.lines.Count())
            continue;
        // Against itself each pair of pieces is met once.
        if (self && f <= e)
            continue;
        const bool adjacent = self && f - e < 2;
        IterateSecantSegSeg(res, *seg, *other.seg, ta.lines[e], tb.lines[f], thresh, debug);
        for (int r = 0; r < res.Count(); ++r) {
            const CutT& a = res[r].first;
            const CutT& b = res[r].second;
            if (adjacent && std::abs(a.t - b.t) < T(1e-10))
                continue;  // the common end of two neighbouring pieces
            add(a, b);
        }
    }
    return cnt.Count() - before;
}
