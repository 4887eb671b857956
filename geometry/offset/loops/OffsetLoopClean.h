#pragma once
// Check and repair of the intersection pass (OffsetLoopIntersect.h). The cut
// orientation reads only the two segments of one crossing; where a crossing
// falls on a junction the connection made (a neck narrower than twice the
// offset: the neck's offsets cross the sides' at their own joints), or three
// offsets meet at one place, it leaves cuts unoriented or orients them the
// wrong way, and whole offsets of the vanished neck stay. When the kept
// parts show it (an unoriented cut, a part nearer another base than the
// offsets allow, a ring that does not close), every offset with a base is cut
// at all its crossings and keeps the parts clear of the other bases, once
// each; coincident ends become one point and, in a closed loop, spurs left
// by a vanished side go. Included only by OffsetLoopIntersect.h.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/spatial/NearViewBoxes.h"
#include "geometry/base/DivideSegCuts.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/intersect/CutPtrList.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace oloop_detail {

// Relative slack of the offset refit: a part this much nearer a base than
// the offset still counts as clear of it. A line's offset of a line is exact.
inline constexpr double kCleanSlack = 1e-3;
inline constexpr double kCleanSlackLine = 1e-9;

// Distance in the loop's XY plane from p to s: a line clamped to its ends,
// else the foot, never farther than the nearer end.
template <class T>
T CleanPlaneDist(const BaseSeg<T>& s, const Vec3<T>& p) {
    auto xy = [&](const Vec3<T>& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    Vec3<T> a, b;
    s.CalcCp(a, 0);
    s.CalcCp(b, s.Count() - 1);
    T best = std::min(xy(a), xy(b));
    if (s.IsLSEG()) {
        const T ux = b.x - a.x, uy = b.y - a.y;
        const T len2 = ux * ux + uy * uy;
        if (len2 > T(0)) {
            const T t = std::clamp(((p.x - a.x) * ux + (p.y - a.y) * uy) / len2, T(0), T(1));
            best = std::min(best, xy(Vec3<T>(a.x + ux * t, a.y + uy * t, T(0))));
        }
        return best;
    }
    typename BaseSeg<T>::CutT c;
    if (s.IteratePnt(c, p, IterMax<T>(), T(0)) && std::isfinite(c.pnt.x) && std::isfinite(c.pnt.y))
        best = std::min(best, xy(c.pnt));
    return best;
}

// CleanPlaneDist < lim for the line from a to b: 1 or 0 where its squared
// distances settle it, -1 within a few roundings of lim (and for sizes whose
// squares could leave the range, or values that are not numbers), where the
// distance must be taken.
template <class T>
int CleanLineNearer(const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& p, T lim) {
    if (!(lim > T(1e-100) && lim < T(1e100)))
        return -1;
    auto sq = [&](T x, T y) { return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y); };
    T best = std::min(sq(a.x, a.y), sq(b.x, b.y));
    const T ux = b.x - a.x, uy = b.y - a.y;
    const T len2 = ux * ux + uy * uy;
    if (len2 > T(0)) {
        const T t = std::clamp(((p.x - a.x) * ux + (p.y - a.y) * uy) / len2, T(0), T(1));
        best = std::min(best, sq(a.x + ux * t, a.y + uy * t));
    }
    const T lim2 = lim * lim;
    if (best < lim2 * T(1 - 1e-9))
        return 1;
    if (best > lim2 * T(1 + 1e-9))
        return 0;
    return -1;
}

// CleanPlaneDist(s, p) < lim, a line's settled by CleanLineNearer.
template <class T>
bool CleanIsPlaneNearer(const BaseSeg<T>& s, const Vec3<T>& p, T lim) {
    if (s.IsLSEG()) {
        Vec3<T> a, b;
        s.CalcCp(a, 0);
        s.CalcCp(b, 1);
        const int k = CleanLineNearer(a, b, p, lim);
        if (k >= 0)
            return k == 1;
    }
    return CleanPlaneDist(s, p) < lim;
}

template <class T>
Vec3<T> CleanMidPnt(const BaseSeg<T>& s) {
    Vec3<T> p;
    s.CalcPnt(p, (s.StartT() + s.EndT()) / 2);
    return p;
}

// The smallest offset of an element's samples; 0 without any.
template <class T>
T CleanOffsetOf(const OSeg<T>& o) {
    if (o.isos.Count() == 0)
        return T(0);
    T m = std::numeric_limits<T>::max();
    for (int i = 0; i < o.isos.Count(); ++i)
        m = std::min(m, std::fabs(o.isos[i].d));
    return m;
}

// How far from p, on a part of an offset ownD, the bases of the nearness
// test are looked for: no limit below passes ownD less tol, and a base whose
// box lies farther off on x or y is as far from p; with room for rounding (a
// coordinate that is not a number keeps nothing apart).
template <class T>
T CleanReach(T ownD, const Vec3<T>& p, T tol) {
    return (ownD - std::min(tol, T(0))) * T(1 + 1e-6) + T(1e-12) * (std::fabs(p.x) + std::fabs(p.y));
}

// The limit below which p, on a part of an offset ownD (a line's offset of
// a line when line), lies too near a base (box, its offset bd, a line when
// baseLine): nearer than the smaller of the two offsets. False when no point
// of the box can be that near.
template <class T>
bool CleanNearLimit(T& lim, const Box3<T>& b, T bd, bool baseLine, bool line, T ownD, const Vec3<T>& p,
                    T tol) {
    const T slack = T(line && baseLine ? kCleanSlackLine : kCleanSlack);
    lim = std::min(ownD, bd) * (T(1) - slack) - tol;
    if (!(lim > T(0)))
        return false;
    if (b.set) {
        const T dx = std::max({b.min.x - p.x, p.x - b.max.x, T(0)});
        const T dy = std::max({b.min.y - p.y, p.y - b.max.y, T(0)});
        if (dx * dx + dy * dy >= lim * lim)
            return false;
    }
    return true;
}

// p lies inside the zone that base's offset leaves empty (CleanNearLimit).
template <class T>
bool CleanIsTooNear(const BaseSeg<T>& base, const Box3<T>& b, T bd, bool baseLine, bool line, T ownD,
                    const Vec3<T>& p, T tol) {
    T lim = 0;
    return CleanNearLimit(lim, b, bd, baseLine, line, ownD, p, tol) && CleanIsPlaneNearer(base, p, lim);
}

// The bases of a loop with their offsets, for the nearness test.
template <class T>
struct CleanBases {
    DynamicArray<const OSeg<T>*> oseg;
    DynamicArray<Box3<T>> box;
    DynamicArray<T> d;
    DynamicArray<char> isLine;
    std::unique_ptr<NearViewBoxes<T>> tree;
    mutable DynamicArray<int> near;

    template <class L>
    explicit CleanBases(const L& loop) {
        for (const OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
            const T od = CleanOffsetOf(*o);
            if (o->base.IsNull() || o->base->Count() < 2 || !(od > T(0)))
                continue;
            oseg.Add(o, 16);
            box.Add(SegCpBox(*o->base), 16);
            d.Add(od, 16);
            isLine.Add(o->base->IsLSEG() ? 1 : 0, 16);
        }
        tree = std::make_unique<NearViewBoxes<T>>(box, 0, 1);
    }

    // p, on the offset of own (offset ownD), lies nearer another base than
    // the smaller of the two offsets (CleanIsTooNear).
    bool TooNear(const OSeg<T>* own, T ownD, const Vec3<T>& p, T tol) const {
        const bool line = !own->offset.IsNull() && own->offset->IsLSEG();
        Box3<T> q;
        q.min = q.max = Vec3<T>(p.x, p.y, T(0));
        q.set = true;
        near.Reset();
        tree->Find(near, q, CleanReach(ownD, p, tol));
        for (int k = 0; k < near.Count(); ++k) {
            const int j = near[k];
            if (oseg[j] != own &&
                CleanIsTooNear(*oseg[j]->base, box[j], d[j], isLine[j] != 0, line, ownD, p, tol))
                return true;
        }
        return false;
    }
};

template <class T, class F>
void CleanForEachResult(const OSeg<T>& o, F&& f) {
    if (o.pieces.Count() > 0) {
        for (BaseSeg<T>* s : o.pieces)
            if (s != nullptr && s->Count() > 0)
                f(*s);
    } else if (!o.offset.IsNull() && o.offset->Count() > 0) {
        f(*o.offset);
    }
}

inline bool CleanSamePnt(int32_t pa, int32_t sa, int32_t pb, int32_t sb) {
    return pa >= 0 && pa == pb && sa == sb;
}

// One number for a point and its state, equal exactly when both are.
inline int64_t CleanPntKey(int32_t pnt, int32_t state) {
    return int64_t(uint64_t(uint32_t(pnt)) << 32 | uint32_t(state));
}

// A closed loop's kept parts leave an end that no kept part goes on from:
// one that names no point, or a point no part starts on.
template <class T>
bool CleanRingOpen(const DynamicArray<const BaseSeg<T>*>& kept) {
    // The starts that name a point, sorted, so that each end is looked up.
    DynamicArray<int64_t> starts;
    starts.ReAllocMem(kept.Count());
    for (int j = 0; j < kept.Count(); ++j) {
        const PRef<T>& s = kept[j]->PC(0);
        if (s.pnt >= 0)
            starts.Add(CleanPntKey(s.pnt, s.state), kept.Count());
    }
    std::sort(starts.begin(), starts.end());
    for (int i = 0; i < kept.Count(); ++i) {
        const PRef<T>& e = kept[i]->PC(kept[i]->Count() - 1);
        if (e.pnt < 0 || !std::binary_search(starts.begin(), starts.end(), CleanPntKey(e.pnt, e.state)))
            return true;
    }
    return false;
}

// The kept parts show a fault of the orientation: a part of a based offset
// nearer another base than allowed, or, in a closed loop, an end that no
// kept part goes on from.
template <class L, class T>
bool CleanNeeded(const L& loop, const CleanBases<T>& bases, T tol) {
    using Seg = BaseSeg<T>;
    DynamicArray<const Seg*> kept;
    for (const OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
        const T od = CleanOffsetOf(*o);
        bool near = false;
        CleanForEachResult(*o, [&](const Seg& s) {
            kept.Add(&s, 16);
            if (!o->base.IsNull() && od > T(0) && bases.TooNear(o, od, CleanMidPnt(s), tol))
                near = true;
        });
        if (near)
            return true;
    }
    return loop.closed != 0 && CleanRingOpen(kept);
}

// Every based offset cut at all its crossings; a part is kept when it lies
// clear of the other bases and on no part kept before it (an overlap of two
// offsets along one line is handed out once). An element left with nothing
// holds one empty slot, so it no longer stands for its whole offset.
template <class L, class T>
void CleanKeepClearParts(L& loop, const CleanBases<T>& bases, T tol) {
    using Seg = BaseSeg<T>;
    using CutT = typename SegCutEdg<T>::CutT;
    const T same = std::max(tol, T(1e-9));
    DynamicArray<const Seg*> kept;
    DynamicArray<Box3<T>> keptBox;
    auto onKept = [&](const Vec3<T>& p) {
        for (int i = 0; i < kept.Count(); ++i) {
            const Box3<T>& b = keptBox[i];
            if (b.set && (p.x < b.min.x - same || p.x > b.max.x + same || p.y < b.min.y - same ||
                          p.y > b.max.y + same))
                continue;
            if (CleanPlaneDist(*kept[i], p) <= same)
                return true;
        }
        return false;
    };
    for (OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
        const T od = CleanOffsetOf(*o);
        if (o->offset.IsNull() || o->base.IsNull() || !(od > T(0))) {
            CleanForEachResult(*o, [&](const Seg& s) {
                kept.Add(&s, 16);
                keptBox.Add(SegCpBox(s), 16);
            });
            continue;
        }
        Container<Seg> parts;
        const SegCutEdg<T>* rec = o->cutRec.Get();
        bool divided = false;
        if (rec != nullptr && rec->cuts.Count() > 0)
            divided = DivideSegCutsFnc(parts, *o->offset, CutPtrList<CutT>{&rec->cuts}, e_SegDivMode_Pos, tol)
                          .start >= 0;
        if (!divided) {
            parts.Reset();
            parts.Add(o->offset->Clone(), 1);
        }
        o->pieces.Reset();
        for (int i = 0; i < parts.Count(); ++i) {
            Seg* s = parts[i];
            if (s == nullptr || s->Count() < 2)
                continue;
            const Vec3<T> mid = CleanMidPnt(*s);
            if (bases.TooNear(o, od, mid, tol) || onKept(mid))
                continue;
            parts.items[i] = nullptr;
            o->pieces.Add(s, parts.Count());
            kept.Add(s, 16);
            keptBox.Add(SegCpBox(*s), 16);
        }
        if (o->pieces.Count() == 0)
            o->pieces.Add(nullptr, 1);
    }
}

// Ends of the kept parts at one place (within tol) become one point: the
// crossings the pass found there and the junctions the connection made carry
// different numbers. A point of the source wins over a new one; two free
// ends take a new number.
template <class L, class T>
void CleanWeldEnds(L& loop, NewPntCnt& cnt, T tol) {
    using Seg = BaseSeg<T>;
    const T same = std::max(tol, T(1e-9));
    DynamicArray<PRef<T>*> ref;
    DynamicArray<Vec3<T>> pos;
    DynamicArray<const Seg*> owner;
    auto add = [&](Seg& s, int i) {
        Vec3<T> p;
        s.CalcCp(p, i);
        ref.Add(&s.PM(i), 32);
        pos.Add(p, 32);
        owner.Add(&s, 32);
    };
    for (OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
        auto both = [&](Seg& s) {
            if (s.closed != 0 || s.Count() < 2)
                return;
            add(s, 0);
            add(s, s.Count() - 1);
        };
        if (o->pieces.Count() > 0) {
            for (Seg* s : o->pieces)
                if (s != nullptr)
                    both(*s);
        } else if (!o->offset.IsNull()) {
            both(*o->offset);
        }
    }
    auto renumber = [&](int32_t fromPnt, int32_t fromState, int32_t toPnt, int32_t toState) {
        for (int k = 0; k < ref.Count(); ++k)
            if (CleanSamePnt(ref[k]->pnt, ref[k]->state, fromPnt, fromState)) {
                ref[k]->pnt = toPnt;
                ref[k]->state = e_PRefState(toState);
            }
    };
    for (int i = 0; i < ref.Count(); ++i)
        for (int j = i + 1; j < ref.Count(); ++j) {
            if (owner[i] == owner[j])
                continue;
            if (std::fabs(pos[i].x - pos[j].x) > same || std::fabs(pos[i].y - pos[j].y) > same ||
                std::fabs(pos[i].z - pos[j].z) > same)
                continue;
            PRef<T>& a = *ref[i];
            PRef<T>& b = *ref[j];
            if (CleanSamePnt(a.pnt, a.state, b.pnt, b.state))
                continue;
            if (a.pnt < 0 && b.pnt < 0) {
                a.pnt = b.pnt = cnt.Take();
                a.state = b.state = e_PRefState_NewPnt;
            } else if (b.pnt < 0) {
                b.pnt = a.pnt;
                b.state = a.state;
            } else if (a.pnt < 0) {
                a.pnt = b.pnt;
                a.state = b.state;
            } else if (b.state == e_PRefState_NewPnt) {
                renumber(b.pnt, b.state, a.pnt, a.state);
            } else if (a.state == e_PRefState_NewPnt) {
                renumber(a.pnt, a.state, b.pnt, b.state);
            }
        }
}

// A closed loop's spurs: a run of kept parts from a loose start to a place
// where another kept part ends too (or from such a place to a loose end) lies
// inside the offset, left over from a side that vanished. Runs that reach no
// such place stay: they are open joints, not spurs.
template <class L, class T>
void CleanDropSpurs(L& loop) {
    using Seg = BaseSeg<T>;
    struct Part {
        OSeg<T>* o;
        int slot;  // index in o->pieces; -1 for the whole offset
        const Seg* s;
        bool gone;
    };
    DynamicArray<Part> parts;
    for (OSeg<T>* o = loop.First(); o != nullptr; o = loop.Next(o)) {
        if (o->pieces.Count() > 0) {
            for (int k = 0; k < o->pieces.Count(); ++k)
                if (o->pieces[k] != nullptr && o->pieces[k]->Count() > 1)
                    parts.Add(Part{o, k, o->pieces[k], false}, 16);
        } else if (!o->offset.IsNull() && o->offset->Count() > 1) {
            parts.Add(Part{o, -1, o->offset.Get(), false}, 16);
        }
    }
    const int n = parts.Count();
    auto startP = [&](int i) -> const PRef<T>& { return parts[i].s->PC(0); };
    auto endP = [&](int i) -> const PRef<T>& { return parts[i].s->PC(parts[i].s->Count() - 1); };
    auto same = [](const PRef<T>& a, const PRef<T>& b) {
        return CleanSamePnt(a.pnt, a.state, b.pnt, b.state);
    };
    // Kept parts ending (ends) or starting (!ends) on p, besides skip.
    auto count = [&](const PRef<T>& p, bool ends, int skip, int* which) {
        int c = 0;
        for (int j = 0; j < n; ++j)
            if (j != skip && !parts[j].gone && same(ends ? endP(j) : startP(j), p)) {
                ++c;
                if (which != nullptr)
                    *which = j;
            }
        return c;
    };
    DynamicArray<int> run;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < n; ++i) {
            if (parts[i].gone)
                continue;
            for (const bool forward : {true, false}) {
                // forward: from a loose start on; else back from a loose end.
                if (count(forward ? startP(i) : endP(i), forward, i, nullptr) != 0)
                    continue;
                run.Reset();
                bool spur = false;
                for (int j = i, steps = 0; steps < n; ++steps) {
                    run.Add(j, 8);
                    const PRef<T>& at = forward ? endP(j) : startP(j);
                    if (count(at, forward, j, nullptr) > 0) {
                        spur = true;
                        break;
                    }
                    int nxt = -1;
                    if (count(at, !forward, j, &nxt) != 1 || nxt == i)
                        break;
                    j = nxt;
                }
                if (!spur)
                    continue;
                for (int k = 0; k < run.Count(); ++k)
                    parts[run[k]].gone = true;
                changed = true;
                break;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!parts[i].gone)
            continue;
        OSeg<T>* o = parts[i].o;
        if (parts[i].slot < 0) {
            o->pieces.Add(nullptr, 1);
        } else {
            delete o->pieces[parts[i].slot];
            o->pieces.items[parts[i].slot] = nullptr;
        }
    }
}

}  // namespace oloop_detail
