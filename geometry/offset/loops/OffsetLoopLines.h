#pragma once
// The curve offset of a chain of straight lines without the loop's elements
// (OffsetLoop::OffsetLinesToCurs): the bases and offsets are lines held in
// one block each, the joints are made on them as ConnectOSeg makes them, the
// intersection pass and its check only test whether they would change
// anything, and the export chains world copies as the loop's export does.
// Whatever would take the loop a step further (a joint to trim, a crossing,
// a part the check would repair, a zero offset, a curved or refined
// segment) leaves the chain to the loop, so the answers are the loop's.
// Included only by OffsetLoop.cpp.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Lanes.h"
#include "foundation/ObjBlock.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/SegCutEdg.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/offset/curves/ChainBoxes.h"
#include "geometry/offset/loops/OffsetLoopClearRuns.h"
#include "geometry/offset/loops/OffsetLoop.h"
#include "geometry/offset/loops/OffsetLoopClean.h"
#include "geometry/offset/loops/OffsetLoopConnect.h"
#include "geometry/offset/loops/OffsetLoopCreate.h"
#include "geometry/offset/curves/OffsetUnit.h"

namespace olines_detail {

// Lines made in blocks and held by index until handed on; those not taken
// are deleted with the list.
template <class T>
class Lines {
public:
    // The blocks are kept blocks: an offset made and dropped call after call
    // takes the memory of the last one again.
    explicit Lines(int cap) {
        maker_.keep = true;
        items_.ReAllocMem(cap);
    }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() {
        for (LineSegment<T>* s : items_)
            delete s;
    }

    // A new line; at most more (this one included) are still to come.
    LineSegment<T>& Add(long long more) {
        LineSegment<T>* s = maker_.template MakeDefault<LineSegment<T>>(0, more);
        items_.Add(s, 16);
        return *s;
    }
    LineSegment<T>& operator[](int i) { return *items_[i]; }
    int Count() const { return items_.Count(); }
    // Line i, which the caller now owns.
    LineSegment<T>* Take(int i) {
        LineSegment<T>* s = items_[i];
        items_[i] = nullptr;
        return s;
    }

private:
    ObjBlockMaker<1> maker_;
    DynamicArray<LineSegment<T>*> items_;
};

// The frame's point moves, for the world frame itself without the products:
// there a product by an axis only gives the coordinate or a zero, and the
// zeros only decide the sign of a zero sum. The same bits as the frame's own
// moves for every finite point (others take those).
template <class T>
class FrameMoves {
public:
    explicit FrameMoves(const CSys<T>& cs) : cs_(cs), world_(IsWorld(cs)) {}

    // Inlined where the lines are made and handed out.
    [[gnu::always_inline]] void ToIjk(Vec3<T>& out, const Vec3<T>& p) const {
        if (!world_ || !p.IsFinite()) {
            cs_.CalcPntWorldToIjk(out, p);
            return;
        }
        // (p - O) . I and the like: a zero coordinate stays negative only
        // when all three products are negative zeros, so when every sign
        // is; else adding a positive zero makes it positive and leaves the
        // others.
        const bool neg = std::signbit(p.x) && std::signbit(p.y) && std::signbit(p.z);
        out = neg ? p : Vec3<T>(p.x + T(0), p.y + T(0), p.z + T(0));
    }
    [[gnu::always_inline]] void ToWorld(Vec3<T>& out, const Vec3<T>& p) const {
        if (!world_ || !p.IsFinite()) {
            cs_.CalcPntIjkToWorld(out, p);
            return;
        }
        // O + I p.x + J p.y + K p.z starts from a positive zero.
        out = Vec3<T>(p.x + T(0), p.y + T(0), p.z + T(0));
    }
    bool World() const { return world_; }

private:
    static bool IsPlus(T v, T want) { return v == want && !std::signbit(v); }
    static bool IsAxis(const Vec3<T>& v, int k) {
        return IsPlus(v.x, T(k == 0)) && IsPlus(v.y, T(k == 1)) && IsPlus(v.z, T(k == 2));
    }
    static bool IsWorld(const CSys<T>& cs) {
        return IsAxis(cs.I, 0) && IsAxis(cs.J, 1) && IsAxis(cs.K, 2) && IsAxis(cs.O, 3);
    }

    const CSys<T>& cs_;
    bool world_;
};

using offset_detail::UnitOf;

// The near-pair pass's quarter test. In the frame of a base at one of its
// ends v (e its unit tangent taken towards v, so negated at the start; n its
// unit normal towards the offset), a middle p in the quarter behind v on the
// offset's side, at least od from v, is farther than that from every point
// of a base whose two ends lie in the opposite quarter (ahead of v, on the
// far side). Convex runs of a chain settle so without the distances.
template <class T>
struct Quarter {
    T ex, ey, nx, ny;

    bool HoldsMiddle(const Vec3<T>& v, const Vec3<T>& p, T od) const {
        const T dx = p.x - v.x, dy = p.y - v.y;
        const T along = dx * ex + dy * ey, side = dx * nx + dy * ny;
        return along <= 0 && side >= 0 && along * along + side * side >= od * od * T(1 - 5e-10);
    }
    bool Opposite(const Vec3<T>& v, const Vec3<T>& x) const {
        const T dx = x.x - v.x, dy = x.y - v.y;
        return dx * ex + dy * ey >= 0 && dx * nx + dy * ny <= 0;
    }
};

// Rect::Meets of two rectangles {x0, y0, x1, y1}: the lower corners against
// the upper ones in two lanes each.
template <class R>
[[gnu::always_inline]] inline bool RectsMeet(const R& a, const R& b) {
    if constexpr (std::is_same_v<decltype(a.x0), double>) {
        const auto m =
            (lanes::Load2(&a.x0) <= lanes::Load2(&b.x1)) & (lanes::Load2(&b.x0) <= lanes::Load2(&a.x1));
        return (m[0] & m[1]) != 0;
    } else {
        return a.Meets(b);
    }
}

// Whether the quarter test answers as the nearness test (CleanNearLimit and
// the distance, with a relative slack of 1e-9, less tol) for offsets of at
// least odMin among coordinates of at most big: the sums' roundings stay a
// thousandth of the slack and no square leaves the range.
template <class T>
bool QuarterSettles(T odMin, T big, T tol) {
    return tol >= 0 && odMin > T(1e-250) && big < T(1e250) && big <= T(1e4) * odMin;
}

// PntPos::AllocCp(v), the position written coordinate by coordinate: a
// point built on the stack and copied as a block is read back in halves
// before its stores land (a stall per end).
template <class T>
void AllocCpAt(PntPos<T>& r, const Vec3<T>& v) {
    r.pos.x = v.x;
    r.pos.y = v.y;
    r.pos.z = v.z;
    r.ResetId();
}

// JoinOffsetEndsWith of two offset lines (a's end, b's start, their bases'
// ends be and bs), its common joints made here from the lines' members: the
// shared end, the weld, the run-on to the tangents' crossing, the crossing
// that leaves nothing to do, the trim (0). -1, with nothing changed, for a
// bridge: the caller makes that joint the plain way.
//
// The joints are one serial chain (each moves the next line's start), so
// what does not wait for it comes from the caller: aStart is a's start as
// it stands (a.a.pos, held in registers from the last joint), bTan
// UnitOf(b.b.pos - b.a.pos) where b still has the ends it was made with
// (taken in a pass ahead; null to take it here). bStart is b's start after
// the joint.
template <class T>
[[gnu::always_inline]] inline int JoinLines(NewPntCnt& cnt, LineSegment<T>& a, LineSegment<T>& b,
                                            const PRef<T>* be, const PRef<T>* bs, T tol,
                                            const Vec3<T>& aStart, const Vec3<T>* bTan, Vec3<T>& bStart) {
    using namespace oloop_detail;
    using V3 = Vec3<T>;
    PRef<T>& e = a.b;
    PRef<T>& s = b.a;
    bStart = b.a.pos;
    if (e.NamesSamePnt(s))
        return 1;
    // a.CalcTan at its end and b.CalcTan at its start.
    const V3 da = a.b.pos - aStart, db = b.b.pos - b.a.pos;
    const V3 ao = aStart + da * T(1), bo = b.a.pos + db * T(0);
    const V3 ad = UnitOf(da), bd = bTan != nullptr ? *bTan : UnitOf(db);
    // Whether the gap runs across both tangents matters only between
    // parallel ends.
    const bool par = IsParJoint(ad, bd);
    bool perp = false;
    if (par) {
        const V3 g = bo - ao;
        perp = IsPerpJoint(ad, g) && IsPerpJoint(bd, g);
    }
    // PRef::IsEqualCp of the two ends' points.
    const V3 de = a.b.pos - b.a.pos;
    const bool near =
        (de.x < 0 ? -de.x : de.x) < tol && (de.y < 0 ? -de.y : de.y) < tol && (de.z < 0 ? -de.z : de.z) < tol;
    if (near || (par && !perp)) {
        WeldNewPRef(cnt, e, s);
        a.LineSegment<T>::DropQueryCache();
        a.LineSegment<T>::RefreshBox();
        b.LineSegment<T>::DropQueryCache();
        b.LineSegment<T>::RefreshBox();
        bStart = b.a.pos;
        return 1;
    }
    if (&a != &b && be != nullptr && bs != nullptr && be->pnt == bs->pnt && be->state == bs->state) {
        bool across = par && perp;
        if (a.id >= 0 && (a.flags & f_OSegOrigin_Src) != 0)
            across = across || (b.id >= 0 && (b.flags & f_OSegOrigin_Src) != 0 && b.id == a.id);
        if (across)
            return -1;
    }
    // BRay3::IntersectRayRayAxis in the joints' plane.
    static_assert(s_xpaxis[kAxis] == 0 && s_ypaxis[kAxis] == 1, "the joints' plane is x, y");
    const T det = ad.y * bd.x - ad.x * bd.y;
    if (std::abs(det) < kVecParallelTol)
        return 1;
    const T wx = bo.x - ao.x, wy = bo.y - ao.y;
    const T ta = -(wx * bd.y - wy * bd.x) / det;
    const T tb = -(wx * ad.y - wy * ad.x) / det;
    if (!(ta >= tol && tb <= -tol))
        return 0;
    const PntPos<T> j = NewJunction(cnt, ((ao + ad * ta) + (bo + bd * tb)) * T(0.5));
    MoveLineEndOnto<T>(a, 1, j);
    MoveLineEndOnto<T>(b, 0, j);
    bStart = j.pos;
    return 1;
}

// The export of n > 1 lines in chain order, line(i) the i-th, whose every
// end names the point the next starts on, the last's the first's: the export
// takes them all, in order, into one curve (ExportCopiesCurs, without its
// search for the next piece). 0 when the curve was dropped, 1 when it was
// appended to out, 2 when it was and is closed (its ends need no numbering).
template <class T, class F>
int ExportRing(Points<T>& points, Container<Element<T>>& out, int n, bool closedOnly, F&& line) {
    auto* cur = new NurbsCurve<T>(&points);
    cur->SegM().ReAllocMem(n);
    LineSegment<T>* first = nullptr;
    LineSegment<T>* last = nullptr;
    bool valid = true;
    for (int i = 0; i < n; ++i) {
        LineSegment<T>* s = line(i);
        // IsValidShaP's test of each joint.
        if (last != nullptr)
            valid = valid && last->b.IsEqualId(s->a);
        first = first == nullptr ? s : first;
        last = s;
        // The curve's own, without the virtual call (it is made here).
        cur->NurbsCurve<T>::MoveSegBB(s, n);
    }
    cur->RefreshClosed();
    const bool closed = cur->closed != 0;
    if (closed)
        valid = valid && last->b.IsEqualId(first->a);
    if (!valid || (closedOnly && !closed)) {
        delete cur;
        return 0;
    }
    out.Add(cur, 4);
    return closed ? 2 : 1;
}

}  // namespace olines_detail

template <class T>
template <class D>
int OffsetLoop<T>::OffsetLinesToCurs(Points<T>& points, NewPntCnt& cnt, Container<Element<T>>& curves,
                                     const Container<Seg>& chain, bool isClosed, const D& d, T refine, T tol,
                                     const CSys<T>& cs) {
    using namespace oloop_detail;
    using Line = LineSegment<T>;
    // Lines only, each with an offset (a zero one is a copy), none refined.
    if (refine > 0)
        return -1;
    int m = 0;
    for (int j = 0; j < chain.Count(); ++j) {
        const Seg* src = chain[j];
        if (src == nullptr)
            continue;
        const T dj = OffsetAt(d, j);
        // Lines themselves (read through their members below).
        if (typeid(*src) != typeid(Line) || !(dj != 0) || !std::isfinite(dj))
            return -1;
        ++m;
    }
    if (m == 0)
        return 0;

    // The elements in building order, bridges after them: a base (none for
    // a bridge), the side, the kind and the smallest offset.
    struct El {
        int base;
        int32_t side;
        int32_t kind;
        T od;
    };
    // The bases as the loop holds them (copies of the sources moved into the
    // frame): their ends and the point numbers and states of the ends'
    // references (all the joints read of them).
    struct Base {
        Vec3<T> a, b;
        int32_t pa, sa, pb, sb;
    };
    const int cap = 2 * m + 1;
    DynamicArray<Base> bases;
    bases.ReAllocMem(m);
    // The offsets, made in blocks: the export hands them out as they are
    // once moved into the world.
    olines_detail::Lines<T> offs(cap);
    // A line standing for a base in the line queries.
    Line probe;
    auto onBase = [&](const Base& b) -> const Line& {
        probe.a.pos = b.a;
        probe.b.pos = b.b;
        return probe;
    };
    DynamicArray<El> els;
    els.ReAllocMem(cap);
    const olines_detail::FrameMoves<T> moves(cs);
    DynamicArray<int> next;
    next.ReAllocMem(cap);
    // The offsets' ends and unit tangents, made in passes of their own (a
    // short loop keeps the roots and divisions of many lines in flight at
    // once); id names the source, d is its offset.
    struct Made {
        Vec3<T> a, b, tan;
        T d;
        T tx, ty, nx, ny;  // the base's unit tangent and normal towards its offset (0 without one)
        int32_t id;
    };
    DynamicArray<Made> made;
    made.ReAlloc(m);
    T odMin = std::numeric_limits<T>::infinity();
    for (int j = 0; j < chain.Count(); ++j) {
        const Seg* src = chain[j];
        if (src == nullptr)
            continue;
        const T dj = OffsetAt(d, j);
        // The loop's base: a copy of the source moved into the frame
        // (CreateFromCur, with the point moves of BaseSeg::TransfWorldToIjk).
        Base& b = bases[bases.AddEmpty(m)];
        const Line& sl = static_cast<const Line&>(*src);
        moves.ToIjk(b.a, sl.a.pos);
        moves.ToIjk(b.b, sl.b.pos);
        const PRef<T>&ra = sl.a, &rb = sl.b;
        b.pa = ra.pnt;
        b.sa = ra.state;
        b.pb = rb.pnt;
        b.sb = rb.state;
        Made& o = made[bases.Count() - 1];
        o.d = dj;
        odMin = std::min(odMin, std::fabs(dj));
        o.id = j;
        // In room reserved for all (no value held aside for a move).
        els[els.AddEmpty(cap)] = El{bases.Count() - 1, dj > 0 ? 1 : 0, e_OSegKind_Offset, std::fabs(dj)};
        next[next.AddEmpty(cap)] = els.Count();
    }
    next.Last() = isClosed ? 0 : -1;
    for (int k = 0; k < m; ++k) {
        // The offset, as OSeg::OffsetLine makes it: the perpendicular to the
        // left (BaseSeg::CalcPerpTanCS of the base line, no frame), the same
        // at both ends, at parameters 0 and 1.
        const Base& b = bases[k];
        Made& o = made[k];
        const Vec3<T> dir = b.b - b.a;
        const Vec3<T> tan = olines_detail::UnitOf(dir);
        const Vec3<T> left(-tan.y, tan.x, T(0));
        const T l = left.Length();
        const bool side = l > T(1e-10);
        const T step = side ? o.d / l : T(0);
        auto perp = [&](T t) {
            const Vec3<T> at = b.a + dir * t;
            return side ? at + left * step : at;
        };
        o.a = perp(T(0));
        o.b = perp(T(1));
        o.tx = side ? tan.x : T(0);
        o.ty = side ? tan.y : T(0);
        o.nx = side ? (o.d > 0 ? left.x : -left.x) : T(0);
        o.ny = side ? (o.d > 0 ? left.y : -left.y) : T(0);
    }
    // What the joint reads of a line as it was made (JoinLines' bTan).
    for (int k = 0; k < m; ++k)
        made[k].tan = olines_detail::UnitOf(made[k].b - made[k].a);
    for (int k = 0; k < m; ++k) {
        // AllocLine without the box: the lines' boxes are made once, in the
        // world, before the export.
        Line& o = offs.Add(m - k);
        olines_detail::AllocCpAt(o.a, made[k].a);
        olines_detail::AllocCpAt(o.b, made[k].b);
        o.flags = f_OSegOrigin_Src;
        o.id = made[k].id;
    }

    // ConnectOSeg with lines moving their ends; nothing is numbered from cnt
    // until the offset is known to be the loop's.
    NewPntCnt work(cnt.Count());
    // A base's end or start as a reference for the joint (null without a base).
    PntPos<T> endRef, startRef;
    auto baseEnd = [&](int k, bool end) -> const PRef<T>* {
        if (k < 0)
            return nullptr;
        PntPos<T>& r = end ? endRef : startRef;
        r.pnt = end ? bases[k].pb : bases[k].pa;
        r.state = end ? bases[k].sb : bases[k].sa;
        return &r;
    };
    const int maxSteps = 4 * m + 4;
    int cur = 0;
    // The start of line cur as it stands.
    Vec3<T> start = offs[0].a.pos;
    for (int step = 0; cur >= 0 && step < maxSteps; ++step) {
        const int nxt = next[cur];
        if (nxt < 0)
            break;
        Line& a = offs[cur];
        Line& b = offs[nxt];
        // A line after the line before it still has the ends it was made
        // with (the first's end moved at the first joint).
        const Vec3<T>* bTan = nxt == cur + 1 && nxt < m ? &made[nxt].tan : nullptr;
        Vec3<T> bStart;
        const int quick = olines_detail::JoinLines(work, a, b, baseEnd(els[cur].base, true),
                                                   baseEnd(els[nxt].base, false), tol, start, bTan, bStart);
        if (quick == 0)
            return -1;  // a joint to trim
        if (quick > 0) {
            if (nxt == 0)
                break;
            cur = nxt;
            start = bStart;
            continue;
        }
        int bridged = -1;
        BRay3<T> ra, rb;
        const bool joined = JoinOffsetEndsWith(
            work, a, b, a.b, b.a, baseEnd(els[cur].base, true), baseEnd(els[nxt].base, false), tol, ra, rb,
            [&](const PRef<T>& e, const PRef<T>& s) -> Seg& {
                // The block was sized for a bridge at every joint.
                Line& line = offs.Add(1);
                line.AllocLine(e, s);
                line.id = -1;
                line.flags = a.flags & ~f_SegFlag(f_OSegOrigin_Src);
                bridged = els.Count();
                els.Add(El{-1, els[cur].side == els[nxt].side ? els[cur].side : -1, e_OSegKind_Bridge, T(0)},
                        cap);
                next.Add(nxt, cap);
                next[cur] = bridged;
                return line;
            },
            [&](const PntPos<T>& junction) {
                MoveLineEndOnto<T>(a, 1, junction);
                MoveLineEndOnto<T>(b, 0, junction);
            },
            [&](BRay3<T>& x, BRay3<T>& y) {
                a.Line::CalcTan(x, a.Line::EndT());
                b.Line::CalcTan(y, b.Line::StartT());
            });
        if (bridged >= 0) {
            cur = bridged;
            start = offs[cur].a.pos;
            continue;
        }
        if (!joined)
            return -1;  // a joint to trim
        if (nxt == 0)
            break;
        cur = nxt;
        start = b.a.pos;
    }

    // The chain from its head.
    DynamicArray<int> order;
    order.ReAllocMem(els.Count());
    for (int k = 0; k >= 0 && order.Count() < els.Count();) {
        order.Add(k, els.Count());
        k = next[k];
        if (k == 0)
            break;
    }
    const int n = order.Count();
    // Every end names the point the next part starts on (the last the
    // first's): the export's one closed curve, already numbered.
    bool ring = true;

    // The intersection pass would cut nothing: no pair of offsets whose
    // control boxes meet within tol (IntersectOSeg's pairs) cuts. Nor would
    // its check repair anything (CleanNeeded): no offset's middle lies too
    // near another base, and a closed chain closes. Both read the near pairs
    // of one set of cells over each piece's offset and base together, grown
    // by the farthest either test looks.
    {
        static_assert(s_xpaxis[kAxis] == 0 && s_ypaxis[kAxis] == 1, "the joints' plane is the cells'");
        // Per piece in chain order: the offset's box (SegCpBox of a line),
        // the base's (unset for a bridge) and the middle the check tests.
        struct Piece {
            Box3<T> off, base;
            Vec3<T> a, b;  // the offset's ends
            Vec3<T> mid;
            T r;
            // The base's ends, and its frame at the end (the start's has the
            // tangent negated).
            Vec3<T> ba, bb;
            olines_detail::Quarter<T> atEnd;
            bool tested;
            int32_t side;
            T od;
            // The last piece of its run (olines_detail::MarkClearRuns).
            int32_t runEnd;
            // The middle lies behind the base's end (ahead of its start) on
            // the offset's side, at least the offset away from it.
            bool clearAhead, clearBehind;
        };
        // The thread keeps their room: freed each call, this much memory at
        // the heap's top is trimmed and faulted in again on the next.
        ThreadScratch<DynamicArray<Piece>> room;
        room.Keep(n <= kThreadKeptItems);
        DynamicArray<Piece>& pieces = *room;
        pieces.ReAlloc(n);
        T far = std::max(tol, T(0));
        for (int i = 0; i < n; ++i) {
            const int k = order[i];
            const El& e = els[k];
            const Line& o = offs[k];
            Piece& q = pieces[i];
            q.a = o.a.pos;
            q.b = o.b.pos;
            q.off.Set2Pnt(q.a, q.b);
            // Read only where set.
            q.base.set = false;
            q.tested = false;
            if (e.base < 0 || !(e.od > T(0)))
                continue;
            q.base.Set2Pnt(bases[e.base].a, bases[e.base].b);
            // CleanMidPnt of the line made here, called as a line's.
            o.Line::CalcPnt(q.mid, (o.Line::StartT() + o.Line::EndT()) / 2);
            q.r = CleanReach(e.od, q.mid, tol);
            // A middle not finite meets no box (nor would its own query).
            q.tested = std::isfinite(q.mid.x) && std::isfinite(q.mid.y) && std::isfinite(q.r);
            if (q.tested)
                far = std::max(far, q.r);
            const Made& mk = made[e.base];
            const Base& bk = bases[e.base];
            q.ba = bk.a;
            q.bb = bk.b;
            q.side = e.side;
            q.od = e.od;
            q.atEnd = olines_detail::Quarter<T>{mk.tx, mk.ty, mk.nx, mk.ny};
            const olines_detail::Quarter<T> atStart{-mk.tx, -mk.ty, mk.nx, mk.ny};
            q.clearAhead = q.atEnd.HoldsMiddle(q.bb, q.mid, e.od);
            q.clearBehind = atStart.HoldsMiddle(q.ba, q.mid, e.od);
        }
        // Two grown boxes meet across a gap up to twice their growth: half
        // the farthest look, and a few roundings of the largest coordinate.
        // A box not finite fails either test's cells (their union could hide
        // a coordinate that is not a number).
        T big = 0;
        for (int i = 0; i < n; ++i)
            for (const Box3<T>* b : {&pieces[i].off, &pieces[i].base}) {
                if (!b->set)
                    continue;
                const T c[] = {b->min.x, b->min.y, b->max.x, b->max.y};
                for (const T v : c) {
                    if (!std::isfinite(v))
                        return -1;
                    big = std::max(big, std::fabs(v));
                }
            }
        const T grow = far / 2 + T(1e-14) * big;
        // The pairs close in the chain (nearly all of those that meet) are
        // tested in a plain window, the nearest without their grown boxes
        // (the tests' own box tests fail first where those do not meet);
        // the tree of runs hands the far ones.
        using Cells = ChainBoxes<T>;
        using Rect = typename Cells::Rect;
        ThreadScratch<DynamicArray<Rect>> rectRoom;
        rectRoom.Keep(2 * n <= kThreadKeptItems);
        DynamicArray<Rect>& rects = *rectRoom;
        rects.ReAlloc(2 * n);
        Rect* unions = rects.Data();  // then the grown ones
        for (int i = 0; i < n; ++i) {
            Box3<T> u = pieces[i].off;
            if (pieces[i].base.set)
                u += pieces[i].base;
            unions[i] = Rect{u.min.x, u.min.y, u.max.x, u.max.y};
        }
        auto unionOf = [&](int i) { return unions[i]; };
        Cells cells;
        if (!cells.Build(n, unionOf, grow))
            return -1;
        Rect* grown = unions + n;
        for (int i = 0; i < n; ++i)
            grown[i] = cells.GrownBox(unions[i]);
        // The middle of piece k's offset against a base later in the chain
        // by the frame at the end of k's base, an earlier one by that at its
        // start (olines_detail::Quarter).
        const bool settle = olines_detail::QuarterSettles(odMin, big, tol);
        olines_detail::MarkClearRuns(pieces.Data(), n, odMin, big, tol);
        auto quarterClear = [&](const Piece& q, int k, const Piece& b, int j) __attribute__((always_inline)) {
            if (!settle)
                return false;
            if (j > k)
                return q.clearAhead && q.atEnd.Opposite(q.bb, b.ba) && q.atEnd.Opposite(q.bb, b.bb);
            const olines_detail::Quarter<T> atStart{-q.atEnd.ex, -q.atEnd.ey, q.atEnd.nx, q.atEnd.ny};
            return q.clearBehind && atStart.Opposite(q.ba, b.ba) && atStart.Opposite(q.ba, b.bb);
        };
        // p (the middle of piece k's offset, within r) lies too near base j
        // (CleanIsTooNear on the base's ends; the line only where they do
        // not settle it).
        auto tooNear = [&](const Piece& q, int k, const Piece& b, int j) __attribute__((always_inline)) {
            if (!q.tested || !b.base.set)
                return false;
            const Vec3<T>& p = q.mid;
            const T r = q.r;
            // The tree's own test first: the box within r of p on x and y.
            if (b.base.min.x - r > p.x || p.x - r > b.base.max.x || b.base.min.y - r > p.y ||
                p.y - r > b.base.max.y)
                return false;
            if (quarterClear(q, k, b, j))
                return false;
            const El& e = els[order[k]];
            const El& o = els[order[j]];
            T lim = 0;
            if (!CleanNearLimit<T>(lim, b.base, o.od, true, true, e.od, p, tol))
                return false;
            const Base& ob = bases[o.base];
            const int settled = CleanLineNearer(ob.a, ob.b, p, lim);
            return settled >= 0 ? settled == 1 : CleanIsPlaneNearer<T>(onBase(ob), p, lim);
        };
        // Whether pieces i < j cut or one's middle lies too near the other's
        // base.
        auto pairBad = [&](int i, int j) __attribute__((always_inline)) {
            const Piece &pi = pieces[i], &pj = pieces[j];
            if (pi.off.IsBoxOverlap(pj.off, 0, 1, tol)) {
                // Consecutive pieces of the chain (an end of one on the start
                // of the other) are no cut of one chain.
                if (!(pi.a == pj.b || pi.b == pj.a) &&
                    SegCutEdg<T>::IsLineSegCut(offs[order[i]], offs[order[j]], true, kAxis, tol))
                    return true;
            }
            return tooNear(pi, i, pj, j) || tooNear(pj, j, pi, i);
        };
        // Pieces up to kPlain apart nearly always meet.
        constexpr int kPlain = 3;
        static_assert(kPlain <= Cells::kNear, "the window holds the plain pairs");
        bool bad = false;
        for (int i = 0; i < n && !bad; ++i) {
            // Pairs within one run are clear: none from i up to kNear from
            // its run's end.
            const int from = pieces[i].runEnd + 1;
            if (from - i > Cells::kNear) {
                i = from - 1 - Cells::kNear;
                continue;
            }
            const int plain = std::min(n - 1, i + kPlain), last = std::min(n - 1, i + Cells::kNear);
            for (int j = from; j <= plain && !bad; ++j)
                bad = pairBad(i, j);
            for (int j = std::max(from, plain + 1); j <= last && !bad; ++j)
                bad = olines_detail::RectsMeet(grown[i], grown[j]) && pairBad(i, j);
        }
        struct Far {
            decltype(pairBad)& f;
            [[gnu::noinline]] bool operator()(int i, int j) const { return f(i, j); }
        } farBad{pairBad};
        if (!bad)
            cells.ForEachFarCandidate(unionOf, [&](int i, int j) {
                bad = j > pieces[i].runEnd && grown[i].Meets(grown[j]) && farBad(i, j);
                return bad;
            });
        if (bad)
            return -1;
        // A closed chain whose every end names the point the next part
        // starts on closes; else the check's own test decides.
        for (int i = 0; i < n && ring; ++i) {
            const PRef<T>& e = offs[order[i]].b;
            const PRef<T>& s = offs[order[(i + 1) % n]].a;
            ring = e.pnt >= 0 && e.pnt == s.pnt && e.state == s.state;
        }
        if (isClosed && !ring) {
            // The check's kept parts: the lines in chain order.
            DynamicArray<const Seg*> kept;
            kept.ReAllocMem(n);
            for (int i = 0; i < n; ++i)
                kept.Add(&offs[order[i]], n);
            if (CleanRingOpen(kept))
                return -1;
        }
    }

    // The loop's offset: numbered from cnt, its pieces moved into the world
    // as CloneCsToWorld copies them.
    cnt.cnt = work.Count();
    auto toWorld = [&](int i) {
        Line* o = offs.Take(order[i]);
        for (PntPos<T>* r : {&o->a, &o->b}) {
            Vec3<T> w;
            moves.ToWorld(w, r->pos);
            r->pos = w;
        }
        o->Line::RefreshBox();
        return o;
    };
    if (ring && n > 1)
        return std::max(1, olines_detail::ExportRing<T>(points, curves, n, isClosed, toWorld));
    Container<Seg> copies;
    copies.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        copies.Add(toWorld(i), n);
    ExportCopiesCurs(points, curves, copies, isClosed, 4);
    return 1;
}
