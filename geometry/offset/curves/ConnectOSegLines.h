#pragma once
// The older offset of a chain of straight lines with one parameter, made on
// flat records of the pieces instead of the work chain's segments
// (OffsetSegLegacy::OffsetLinesCS): the offsets, the joints' connection
// lines, the test that the crossing pass trims nothing, and the folding of
// connection lines at gentle corners all work on the pieces' ends, and only
// the segments that remain are made, in blocks. A crossing pass that could
// trim gets the work chain as the joints leave it, so the answers are those
// of the segments' own connection. Included only by OffsetSegLegacy.cpp.

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/DynamicArray.h"
#include "foundation/Lanes.h"
#include "foundation/ObjBlock.h"
#include "foundation/Container.h"
#include "foundation/VecNear.h"
#include "geometry/intersect/CutSegLeg.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/offset/curves/ChainBoxes.h"
#include "geometry/offset/curves/ConnectOSegCross.h"
#include "geometry/offset/curves/ConnectOSegJoints.h"
#include "geometry/offset/curves/OffsetLegacy.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

namespace connectoseglines_detail {

// A piece: its base and base parameters (t0, t1), its ends and its kind;
// moved when a fold moved one of its ends; apart when its ends are known
// not to lie within tol of each other (the joints made it so).
template <class T>
struct Piece {
    const BaseSeg<T>* base;
    Vec3<T> s, e;
    T t0, t1;
    int32_t kind;
    bool moved;
    bool apart = false;
};

// A piece's circle in the view (ViewBubble's of its segment: centre x, y
// and z, radius).
template <class T>
struct Circle {
    T x, y, r, z;
};

// The circle Bubble3::SetBox(box, connectoseg_detail::kAxis) makes of a
// piece's box (its two ends gathered by AddPntFast from inverted extents),
// in the same operations
// on scalars: a box filled on the stack by calls and read back as pairs
// stalls every load. On x and y the start's coordinate is taken as finite
// (the inverted extents then never win); where it is not, the circle's
// square is not finite either, and the crossing test takes the plain way
// without reading it. CircleSquareOfEnds gives r's square, its root left
// to the caller (to take many at once).
template <class T>
Circle<T> CircleSquareOfEnds(const Vec3<T>& s, const Vec3<T>& e) {
    static_assert(connectoseg_detail::kAxis == e_PAxis_Front, "the view's two coordinates are x and y");
    const T big = std::numeric_limits<T>::max();
    const T x0 = (e.x < s.x) ? e.x : s.x, y0 = (e.y < s.y) ? e.y : s.y;
    const T x1 = (e.x > s.x) ? e.x : s.x, y1 = (e.y > s.y) ? e.y : s.y;
    const T zm = (s.z < big) ? s.z : big, zM = (s.z > -big) ? s.z : -big;
    const T z0 = (e.z < zm) ? e.z : zm, z1 = (e.z > zM) ? e.z : zM;
    const T cx = (x0 + x1) * T(0.5), cy = (y0 + y1) * T(0.5), cz = (z0 + z1) * T(0.5);
    const T dx = cx - x0, dy = cy - y0;
    return Circle<T>{cx, cy, dx * dx + dy * dy, cz};
}

template <class T>
Circle<T> CircleOfEnds(const Vec3<T>& s, const Vec3<T>& e) {
    Circle<T> c = CircleSquareOfEnds(s, e);
    c.r = std::sqrt(c.r);
    return c;
}

// The square root of each of v[0] to v[n - 1] in place, two in one packed
// root where the target has them (each correctly rounded, as one alone):
// the roots' throughput bounds the circles' pass.
template <class T>
void SqrtInPlace(T* v, int n) {
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, double>)
        for (; i + 2 <= n; i += 2)
            _mm_storeu_pd(v + i, _mm_sqrt_pd(_mm_loadu_pd(v + i)));
#endif
    for (; i < n; ++i)
        v[i] = std::sqrt(v[i]);
}

// Chunks of piece numbers in one list, each a stretch of it; pieces are
// appended to the last chunk, which always ends the list.
struct ChunkLists {
    struct Stretch {
        int from, count;
    };
    DynamicArray<int> items;
    DynamicArray<Stretch> chunks;

    void Reset(int room) {
        items.Reset();
        items.ReAllocMem(room);
        chunks.Reset();
    }
    int Count() const { return chunks.Count(); }
    int Size(int c) const { return chunks[c].count; }
    int* Items(int c) { return items.Data() + chunks[c].from; }
    int At(int c, int k) const { return items[chunks[c].from + k]; }
    int Last() const {
        const Stretch& l = chunks.Last();
        return items[l.from + l.count - 1];
    }
    void Start(int v) {
        chunks.Add(Stretch{items.Count(), 0}, 8);
        Push(v);
    }
    // Forced inline, as AddPiece and the joints' connection: the long
    // kernel had left them calls, one a piece.
    [[gnu::always_inline]] void Push(int v) {
        if (items.count >= items.Capacity())
            Grow();
        items.data[items.count++] = v;
        ++chunks.Last().count;
    }
    [[gnu::noinline]] void Grow() { items.ReAllocMem(2 * items.count + 4); }
    // The first chunk's pieces go to the end of the last, and the first goes.
    void FirstOntoLast() {
        const Stretch f = chunks[0];
        for (int k = 0; k < f.count; ++k)
            Push(items[f.from + k]);
        chunks.Delete(0);
    }
};

template <class T>
struct Joint;

// The flat records of one offset, kept by the thread for the next (freed,
// the large arrays leave the heap's top free and the C library trims it and
// faults its pages in again on every offset).
template <class T>
struct Work {
    DynamicArray<Piece<T>> pc;
    // The pieces' circles by place, in columns (x, y, radius; near: the
    // radius for the test with the next place, not a number where that
    // pair shares its joint), past the last place a few that meet nothing.
    // Their centres' z only the segments made with a circle read: there.
    DynamicArray<T> cx, cy, cr, near;
    DynamicArray<int> posOf, chunkOf, at, order;
    DynamicArray<uint8_t> jointNext;
    DynamicArray<uint8_t> blockOpen;  // a window block with a place not joint-only with the next
    ChainBoxes<T> cells;
    ChunkLists ch;
    DynamicArray<Vec3<T>> tan;  // the offsets' tangents and their lengths
    DynamicArray<T> tanLen;
    DynamicArray<Joint<T>> joint;
};

// A line segment's unit tangent from s to e, as the segments of the
// connection (degree-1 rational lines of weight 1) answer CalcTan at
// either end.
template <class T>
Vec3<T> LineTan(const Piece<T>& p) {
    return offsetlegacy_detail::UnitOf(p.e - p.s);
}

// IsAcosBelow(LineTan(a).Dot(LineTan(b)), clamped, limit): most folds are
// at nearly straight corners, which the squares of the cosine settle
// without the tangents. clear2: the square of a cosine a little above
// limit.below (which is above 0).
template <class T>
bool IsTanBelow(Piece<T>& a, Piece<T>& b, const AngleLimit<T>& limit, T clear2) {
    const Vec3<T> u = a.e - a.s, v = b.e - b.s;
    const T dot = u.Dot(v), lu = u.LengthSq(), lv = v.LengthSq();
    if (dot > 0 && lu > T(1e-150) && lv > T(1e-150) && lu < T(1e150) && lv < T(1e150) &&
        dot * dot > clear2 * (lu * lv))
        return true;
    const T c = LineTan(a).Dot(LineTan(b));
    return IsAcosBelow(c > T(1) ? T(1) : (c < T(-1) ? T(-1) : c), limit);
}

// IsNearlyParallel(a, b, la, lb, limit) where the cosine's size settles
// it (1 or 0), kJointBand where it lies within the cosines of the limit
// widened or narrowed by a 64th (as IsAcosBelow) and the arc cosine
// decides: the joints of a finely divided outline turn by little more than
// the limit, where the cosines of twice it cannot tell. No branch.
inline constexpr uint8_t kJointBand = 2;
template <class T>
uint8_t ParallelJointBand(const Vec3<T>& a, const Vec3<T>& b, T la, T lb, const AngleLimit<T>& limit) {
    const T l = la * lb;
    // (No length: parallel; the quotient is not read.)
    T c = a.Dot(b) / (l == 0 ? T(1) : l);
    c = c < T(-1) ? T(-1) : (c > T(1) ? T(1) : c);
    const T size = std::abs(c);
    return ((l == 0) | (size > limit.below)) ? 1 : (size < limit.above ? 0 : kJointBand);
}

template <class T>
bool IsParallelJoint(const Vec3<T>& a, const Vec3<T>& b, T la, T lb, const AngleLimit<T>& limit) {
    const uint8_t band = ParallelJointBand(a, b, la, lb, limit);
    return band == kJointBand ? IsNearlyParallel(a, b, la, lb, limit) : band != 0;
}

// What the joint's tests read of a piece's end and the next piece's start
// (Pe, Ps, their tangents Te, Ts and lengths), each as the test takes it:
// whether the ends lie within tol (IsNearEach), ParallelJointBand, the
// turn, and where the tangent rays (Pe along Te, Ps back along Ts) cross.
enum JointMeet : uint8_t {
    kMeetNone = 0,   // the rays do not cross in the view
    kMeetAhead = 1,  // both run ahead to X
    kMeetEdge = 2,   // one runs back: an edge to a base point decides
};
template <class T>
struct Joint {
    Vec3<T> X;
    uint8_t near, par;
    int8_t turn;
    uint8_t meet;
};

// The joint's reads in the same operations as its tests; few branches, so
// that the divisions of many joints overlap, and no calls (the rays'
// crossing had stayed one, a table look-up of the view's axes each).
template <class T>
[[gnu::flatten]] Joint<T> ReadJoint(const Piece<T>& a, const Piece<T>& b, const Vec3<T>& Te, T lenE,
                                    const Vec3<T>& Ts, T lenS, const AngleLimit<T>& limit, T tol) {
    Joint<T> j;
    const Vec3<T>&Pe = a.e, &Ps = b.s;
    const bool nearX = std::abs(Pe.x - Ps.x) < tol, nearY = std::abs(Pe.y - Ps.y) < tol,
               nearZ = std::abs(Pe.z - Ps.z) < tol;
    j.near = nearX & nearY & nearZ;
    j.par = ParallelJointBand(Ts, Te, lenS, lenE, limit);
    j.turn = int8_t(connectoseg_detail::Turn(Te, Ts));
    T tE = 0, tS = 0;
    const bool cross =
        BRay3<T>::IntersectRayRayAxis(tE, tS, BRay3<T>(Pe, Te), BRay3<T>(Ps, -Ts), connectoseg_detail::kAxis);
    j.X = Pe + Te * tE;
    j.meet = !cross ? kMeetNone : ((tE >= 0 && tS >= 0) ? kMeetAhead : kMeetEdge);
    return j;
}

// The places the window tests at a time: a block with a pair whose
// circles meet is tested again pair by pair.
inline constexpr int kWindowBlock = 32;

// Whether the circles of a place r in [r0, r1) and of one of the next kNear
// meet as IsCircleNear sees them (each lane takes its operations in the
// same order), the next one's with near[r] for r's radius; the columns hold
// kNear + 2 places past r1 that meet nothing. nextNone: every near[r] of
// the block is not a number (each place shares its joint with the next),
// so the next ones meet none and are not read.
template <int kNear, class T>
bool AnyNearInWindow(const T* x, const T* y, const T* rad, const T* near, int r0, int r1, T tol,
                     bool nextNone = false) {
    using lanes::D2;
    using L2 = decltype(D2{} <= D2{});
    const D2 t = lanes::Splat2(tol);
    L2 hit{};
    for (int k = nextNone ? 2 : 1; k <= kNear; ++k) {
        const T* ra = k == 1 ? near : rad;
        for (int r = r0; r < r1; r += 2) {
            const D2 dx = lanes::Load2(x + r) - lanes::Load2(x + r + k);
            const D2 dy = lanes::Load2(y + r) - lanes::Load2(y + r + k);
            const D2 lim = lanes::Load2(ra + r) + lanes::Load2(rad + r + k) + t;
            hit |= dx * dx + dy * dy <= lim * lim;
        }
    }
    return (hit[0] | hit[1]) != 0;
}

// Pieces written in place at the end of pc, its end and room held in
// registers (the array's append had stayed a call, one a piece, and a
// store to a piece made the array's fields be read again); Done gives pc
// its count. The room is reserved, so Grow is not met.
template <class T>
struct PieceRun {
    DynamicArray<Piece<T>>& pc;
    Piece<T>* data;
    int count, room;

    explicit PieceRun(DynamicArray<Piece<T>>& a)
        : pc(a), data(a.Data()), count(a.Count()), room(a.Capacity()) {}
    [[gnu::noinline]] void Grow() {
        pc.count = count;
        pc.ReAllocMem(2 * count + 4);
        data = pc.Data();
        room = pc.Capacity();
    }
    // The new piece's number.
    [[gnu::always_inline]] int Add(const BaseSeg<T>* base, const Vec3<T>& s, const Vec3<T>& e, T t0, T t1,
                                   int32_t kind, bool apart = false) {
        if (count >= room)
            Grow();
        Piece<T>& q = data[count];
        q.base = base;
        q.s = s;
        q.e = e;
        q.t0 = t0;
        q.t1 = t1;
        q.kind = kind;
        q.moved = false;
        q.apart = apart;
        return count++;
    }
    void Done() { pc.count = count; }
};

}  // namespace connectoseglines_detail

template <class T>
int OffsetSegLegacy<T>::OffsetLinesCS(bool intersect, Chunks& out, const Container<Seg>& src,
                                      const NOffsetParam& p, bool closed, const CSys<T>* cs, T tol,
                                      LinePath lines, Container<Seg>* first) {
    using namespace offsetlegacy_detail;
    using namespace connectoseg_detail;
    using P = connectoseglines_detail::Piece<T>;
    using connectoseglines_detail::LineTan;
    // One offset of lines; the joint tests below need a tolerance above 0.
    if (lines != kLinesDirect || !IsOffsetParam(&p) || !(tol > T(0)))
        return 0;
    const int n0 = src.Count();
    // Lines themselves are read through their members (no virtual calls).
    auto isLine = [](const Seg& b) { return typeid(b) == typeid(LineSegment<T>); };
    for (int i = 0; i < n0; ++i)
        if (src[i] != nullptr && !isLine(*src[i]) && src[i]->Count() > 2)
            return 0;

    ThreadScratch<connectoseglines_detail::Work<T>> kept;
    connectoseglines_detail::Work<T>& work = *kept;
    kept.Keep(3 * n0 + 1 <= kThreadKeptItems);

    // The offsets (OffsetLineSegCS), one piece each.
    DynamicArray<P>& pc = work.pc;
    pc.Reset();
    pc.ReAllocMem(3 * n0 + 1);
    connectoseglines_detail::PieceRun<T> run(pc);
    for (int i = 0; i < n0; ++i) {
        const Seg* b = src[i];
        if (!b)
            continue;
        const bool line = isLine(*b);
        if (!line && b->Count() < 2)
            continue;
        V3 S, E;
        // (IsOffsetParam above held the side to the two OffsetLineEnds takes.)
        if (line)
            OffsetLineEnds(S, E, static_cast<const LineSegment<T>&>(*b), p, cs);
        else
            OffsetEnds(S, E, *b, p, cs);
        // A line's control points and parameters read directly.
        if (line || b->IsLSEG()) {
            const auto& l = static_cast<const LineSegment<T>&>(*b);
            V3 a0 = l.a.pos, a1 = l.b.pos;
            if (cs) {
                cs->CalcPntWorldToIjk(a0, l.a.pos);
                cs->CalcPntWorldToIjk(a1, l.b.pos);
            }
            if (LineTurnsOver(S, E, a1 - a0))
                continue;
            run.Add(b, S, E, T(0), T(1), kOffset);
            continue;
        }
        if (LineTurnsOver(S, E, LocalCp(*b, 1, cs) - LocalCp(*b, 0, cs)))
            continue;
        run.Add(b, S, E, b->StartT(), b->EndT(), kOffset);
    }
    run.Done();
    const int n = pc.Count();
    if (n == 0)
        return 1;

    // The joints (ConnectJoints): chunks of piece numbers.
    connectoseglines_detail::ChunkLists& ch = work.ch;
    ch.Reset(2 * pc.Capacity() + 2);  // every piece once, and the first chunk again
    ch.Start(0);
    const int o = int(p.EffSide());
    const AngleLimit<T> parallel(kParallel<T>);
    // The offsets' tangents in one pass ahead (their divisions overlap
    // there; in the joints each waits for the last).
    DynamicArray<V3>& tan = work.tan;
    DynamicArray<T>& tanLen = work.tanLen;
    tan.ReAlloc(n);
    tanLen.ReAlloc(n);
    // (Through plain pointers, as the places' passes below; no piece is
    // added before the joints' decisions.)
    const P* const off = pc.Data();
    V3* const tn = tan.Data();
    T* const tl = tanLen.Data();
    for (int i = 0; i < n; ++i) {
        tn[i] = LineTan(off[i]);
        tl[i] = tn[i].Length();
    }
    // Joint j meets piece j, the last the chunks hold when it comes (each
    // joint ends on its next piece or starts a chunk with it), with the next
    // piece, the first at the closing joint: what it reads of the two is
    // worked out for every joint in one more pass ahead, so that the
    // divisions of many joints overlap, and the pass after it only decides.
    DynamicArray<connectoseglines_detail::Joint<T>>& joint = work.joint;
    joint.ReAlloc(n);
    connectoseglines_detail::Joint<T>* const jt = joint.Data();
    for (int j = 0; j < n; ++j) {
        const int nx = j + 1 < n ? j + 1 : 0;
        jt[j] =
            connectoseglines_detail::ReadJoint(off[j], off[nx], tn[j], tl[j], tn[nx], tl[nx], parallel, tol);
    }
    auto connection = [&](int from, int32_t k, const V3& s, const V3& e, T t) __attribute__((always_inline)) {
        // Each is made only where its ends do not lie within tol.
        return run.Add(pc[from].base, s, e, t, t, k, true);
    };
    for (int j = 0; j < n; ++j) {
        const bool closing = j == n - 1;
        if (closing && !closed)
            break;
        const int e = j;
        const int nx = closing ? ch.At(0, 0) : j + 1;
        auto startChunk = [&]() {
            if (!closing)
                ch.Start(nx);
        };
        auto join = [&]() {
            if (!closing)
                ch.Push(nx);
            else if (ch.Count() > 1)
                ch.FirstOntoLast();
        };
        const connectoseglines_detail::Joint<T>& at = joint[j];
        const V3 Pe = pc[e].e, Ps = pc[nx].s;
        if (e != nx && at.near) {
            join();
            continue;
        }
        const bool par = at.par == connectoseglines_detail::kJointBand
                             ? IsNearlyParallel(tan[nx], tan[e], tanLen[nx], tanLen[e], parallel)
                             : at.par != 0;
        if (par) {
            if (!at.near)
                ch.Push(connection(e, kStep, Pe, Ps, pc[e].t1));
            join();
            continue;
        }
        const T te = pc[e].t1, ts = pc[nx].t0;
        // An inner corner of equal offsets starts a chunk.
        if (at.turn == o) {
            startChunk();
            continue;
        }
        // The base points at the joint, only where an edge to them is met.
        V3 X = at.X;
        bool found = at.meet == connectoseglines_detail::kMeetAhead;
        if (at.meet == connectoseglines_detail::kMeetEdge)
            found = OuterCornerMeet(
                X, BRay3<T>(Pe, tan[e]), BRay3<T>(Ps, -tan[nx]),
                [&] {
                    Vec3<T> Be;
                    pc[e].base->CalcPntCS(Be, pc[e].t1, cs);
                    return Be;
                },
                [&] {
                    Vec3<T> Bs;
                    pc[nx].base->CalcPntCS(Bs, pc[nx].t0, cs);
                    return Bs;
                });
        const bool nearE = found && IsNearEach(X, Pe, tol), nearS = found && IsNearEach(X, Ps, tol);
        if (!found || (nearE && nearS)) {
            startChunk();
            continue;
        }
        if (!nearE)
            ch.Push(connection(e, kLineAfter, Pe, X, te));
        if (!nearS)
            ch.Push(connection(nx, kLineBefore, X, Ps, ts));
        join();
    }
    run.Done();

    // The pieces' circles in the view, as ViewBubble makes them of the
    // segments' boxes (those of their two ends).
    DynamicArray<T>&cx = work.cx, &cy = work.cy, &cr = work.cr;
    DynamicArray<int>& posOf = work.posOf;  // each piece's place in them
    // The segments of the pieces of chunk c, made in blocks; with first,
    // only the first chunk's.
    ObjBlockMaker<1> blocks;
    blocks.keep = true;  // the next offset takes them again
    auto makeChunks = [&](Chunks& to, bool viewed, Container<Seg>* hand) {
        long long left = 0;
        for (int c = 0; c < ch.Count(); ++c)
            left += ch.Size(c);
        // (Through plain pointers: a segment's byte fields, stored as it is
        // made, may alias the arrays'.)
        const P* const pcs = pc.Data();
        const int* const pos = posOf.Data();
        const T *const X = cx.Data(), *const Y = cy.Data(), *const R = cr.Data();
        auto make = [&](int i) {
            const P& q = pcs[i];
            auto* s = blocks.template Make<OffsetSegLegacy>(0, left--, q.base, p);
            s->MakeLine(q.s, q.e, q.t0, q.t1);
            s->kind = q.kind;
            // The crossing pass reads every segment's circle in the view; a
            // fold that moved an end drops it again.
            if (viewed && !q.moved) {
                const int r = pos[i];
                s->bubble.axis = kAxis;
                s->bubble.cent = V3(X[r], Y[r], connectoseglines_detail::CircleSquareOfEnds(q.s, q.e).z);
                s->bubble.SetRad(R[r]);
            }
            return s;
        };
        for (int c = 0; c < ch.Count(); ++c) {
            const int size = ch.Size(c);
            if (size == 0)
                continue;
            const int* const items = ch.Items(c);
            // Handed out as they are made, while each is still in the cache.
            Chain* chunk = hand ? nullptr : new Chain;
            if (chunk)
                chunk->ReAllocMem(size);
            for (int k = 0; k < size; ++k) {
                OffsetSegLegacy* s = make(items[k]);
                if (chunk)
                    chunk->Add(s, size);
                else
                    HandOut(*hand, s, cs, size);
            }
            if (!chunk)
                return;
            to.Add(chunk, 4);
        }
    };

    // The crossing pass (ConnectCrossings) trims nothing when no two pieces
    // whose circles meet would get cut records; else it runs on the work
    // chain as the joints leave it, and the folding after it.
    const bool crossing = intersect || closed;
    if (crossing) {
        const int m = pc.Count();
        DynamicArray<int>&chunkOf = work.chunkOf, &at = work.at, &order = work.order;
        DynamicArray<uint8_t>& jointNext = work.jointNext;
        using Cells = ChainBoxes<T>;
        // Columns long enough for the window's last lanes.
        const int cols = m + Cells::kNear + 2;
        cx.ReAlloc(cols);
        cy.ReAlloc(cols);
        cr.ReAlloc(cols);
        work.near.ReAlloc(cols);
        for (int r = m; r < cols; ++r)
            cx[r] = cy[r] = cr[r] = work.near[r] = std::numeric_limits<T>::quiet_NaN();
        chunkOf.ReAlloc(m);
        at.ReAlloc(m);
        posOf.ReAlloc(m);
        order.ReAlloc(m);
        T far = 0;
        for (int i = 0; i < m; ++i)
            chunkOf[i] = at[i] = -1;
        int placed = 0;
        // Whether the next place is the next piece of the same chunk, for
        // jointNext below; a piece met twice takes the plain way.
        jointNext.ReAlloc(m);
        bool twice = false;
        // The passes over every place read and write through plain pointers:
        // a byte stored through an array's operator[] may alias its fields,
        // which were then read again for every place.
        int *const cOf = chunkOf.Data(), *const atOf = at.Data(), *const ord = order.Data();
        int* const pos = posOf.Data();
        uint8_t* const jn = jointNext.Data();
        // The tree of runs takes the pieces in chain order, so that a run is
        // a short stretch of the chain (the pairs are the same); circles and
        // bubbles are held by place in that order.
        for (int c = 0; c < ch.Count(); ++c) {
            const int* const items = ch.Items(c);
            const int size = ch.Size(c);
            for (int k = 0; k < size; ++k) {
                const int i = items[k];
                twice |= cOf[i] >= 0;
                cOf[i] = c;
                atOf[i] = k;
                if (placed < m) {
                    ord[placed] = i;
                    jn[placed] = k + 1 < size;
                }
                ++placed;
            }
        }
        // (With m distinct pieces placed, none is left.)
        const bool all = placed == m && !twice;
        for (int i = 0; i < m && !all; ++i)
            if (cOf[i] < 0) {
                if (placed < m) {
                    ord[placed] = i;
                    jn[placed] = 0;
                }
                ++placed;
            }
        // (A piece in two chunks would be met with itself: the plain way.)
        bool trims = placed != m || twice;
        T *const X = cx.Data(), *const Y = cy.Data(), *const R = cr.Data();
        if (!trims) {
            DynamicArray<uint8_t>& open = work.blockOpen;
            open.ReAlloc((m - 1) / connectoseglines_detail::kWindowBlock + 1);
            uint8_t* const op = open.Data();
            for (int b = 0; b < open.Count(); ++b)
                op[b] = 0;
            const P* const pcs = pc.Data();
            for (int r = 0; r < m; ++r) {
                const P& q = pcs[ord[r]];
                pos[ord[r]] = r;
                const connectoseglines_detail::Circle<T> b =
                    connectoseglines_detail::CircleSquareOfEnds(q.s, q.e);
                X[r] = b.x;
                Y[r] = b.y;
                R[r] = b.r;
                // Neighbours of one chunk sharing their joint exactly meet at
                // fractions 0 and 1 only, at the joint (IsJointOnly), unless
                // the first is shorter than tol: the pair trims nothing.
                // (The next piece of the chunk is at the next place.)
                const bool j = jn[r] && q.e == pcs[ord[r + 1]].s && (q.apart || !IsNearEach(q.s, q.e, tol));
                jn[r] = j;
                if (!j)
                    op[r / connectoseglines_detail::kWindowBlock] = 1;
            }
            // The radii from their squares, then what reads them.
            connectoseglines_detail::SqrtInPlace(R, m);
            T* const nr = work.near.Data();
            for (int r = 0; r < m; ++r) {
                // max(|x| + r, |y| + r): the sums round the same way.
                const T ax = std::fabs(X[r]), ay = std::fabs(Y[r]);
                far = std::max(far, (ax < ay ? ay : ax) + R[r]);
                nr[r] = jn[r] ? std::numeric_limits<T>::quiet_NaN() : R[r];
            }
        }
        // The circles' squares under the tree of runs, with room for rounding
        // in their test.
        Cells& cells = work.cells;
        const T grow = tol + T(1e-9) * far;
        auto square = [X, Y, R](int r) {
            return typename Cells::Rect{X[r] - R[r], Y[r] - R[r], X[r] + R[r], Y[r] + R[r]};
        };
        trims = trims || !cells.Build(m, square, grow);
        // Lines of no length or nearly parallel meet in no crossing; others
        // do unless the crossing lies off either (places a and b).
        auto crosses = [&](int a, int b, T& sA, T& sB) {
            const P &pa = pc[order[a]], &pb = pc[order[b]];
            return CutSegLeg<T>::LineCrossing(sA, sB, pa.s, pa.e, (pa.e - pa.s).Length(), pb.s, pb.e,
                                              (pb.e - pb.s).Length(), kAxis, tol) == 1;
        };
        // Few pairs pass the first tests: the rest is kept out of the loop.
        auto near = [&](int ru, int rv) {
            const int u = order[ru], v = order[rv];
            T sA = 0, sB = 0;
            if (chunkOf[u] != chunkOf[v]) {
                // Each chunk is met with the other both ways round.
                trims = crosses(ru, rv, sA, sB) || crosses(rv, ru, sA, sB);
                return;
            }
            // In one chunk, e comes after k.
            const int e = at[u] > at[v] ? u : v, k = e == u ? v : u;
            const int ei = at[e], ki = at[k], last = ch.Size(chunkOf[e]) - 1;
            if (ki == 0 && ei == last && IsNearEach(pc[e].e, pc[k].s, tol))
                return;  // the chunk closes: BaseSeg::IsLock
            if (ei == ki + 1) {
                // As jointNext.
                if (pc[k].e == pc[e].s && !IsNearEach(pc[k].s, pc[k].e, tol))
                    return;
                if (!crosses(posOf[e], posOf[k], sA, sB))
                    return;
                OffsetSegLegacy se(pc[e].base, p), sk(pc[k].base, p);
                se.AllocLine(pc[e].s, pc[e].e);
                sk.AllocLine(pc[k].s, pc[k].e);
                trims = !IsJointOnly<T>(se, sk, sA, sB, tol);
                return;
            }
            trims = crosses(posOf[e], posOf[k], sA, sB);
        };
        struct Cold {
            decltype(near)& f;
            [[gnu::noinline]] void operator()(int ru, int rv) const { f(ru, rv); }
        } cold{near};
        // Only pairs whose circles meet count, and that test passes over no
        // pair whose squares meet (their growth holds its roundings): the
        // pairs close in the chain, most of those that meet, are tested in
        // a plain window, the tree hands the rest.
        auto meet = [&](int ru, int rv) {
            return IsCircleNear(connectoseglines_detail::Circle<T>{cx[ru], cy[ru], cr[ru], 0},
                                connectoseglines_detail::Circle<T>{cx[rv], cy[rv], cr[rv], 0}, tol);
        };
        for (int r0 = 0; r0 < m && !trims; r0 += connectoseglines_detail::kWindowBlock) {
            const int r1 = std::min(m, r0 + connectoseglines_detail::kWindowBlock);
            if (!connectoseglines_detail::AnyNearInWindow<Cells::kNear>(
                    cx.Data(), cy.Data(), cr.Data(), work.near.Data(), r0, r1, tol,
                    !work.blockOpen[r0 / connectoseglines_detail::kWindowBlock]))
                continue;
            for (int r = r0; r < r1 && !trims; ++r)
                for (int v = r + 1; v <= r + Cells::kNear && v < m && !trims; ++v)
                    if ((v > r + 1 || !jointNext[r]) && meet(r, v))
                        cold(r, v);
        }
        if (!trims)
            cells.ForEachFarCandidate(square, [&](int ru, int rv) {
                if (!meet(ru, rv))
                    return false;
                cold(ru, rv);
                return trims;
            });
        if (trims) {
            Chunks made;
            makeChunks(made, false, nullptr);
            ConnectCrossings(made, tol, lines);
            FoldConnections(made, tol);
            for (int j = 0; j < made.Count(); ++j) {
                if (made[j]->Count() == 0)
                    continue;
                if (first) {
                    HandOutAll(*first, *made[j], cs);
                    break;
                }
                out.Add(made.items[j], made.Count());
                made.items[j] = nullptr;
            }
            return 2;
        }
    }

    // The folding (FoldConnections): each chunk in one pass that closes up
    // behind it.
    const AngleLimit<T> limit(std::numbers::pi_v<T> / 4);
    const T clear = limit.below * T(1 + 1e-9), clear2 = clear * clear;
    auto below = [&](int a, int b) {
        return connectoseglines_detail::IsTanBelow(pc[a], pc[b], limit, clear2);
    };
    for (int c = 0; c < ch.Count(); ++c) {
        int* it = ch.Items(c);
        const int count = ch.Size(c);
        int w = 0;
        for (int k = 0; k < count; ++k) {
            const int s = it[k];
            const int m = w + (count - k);
            bool fold = false;
            if (m > 1 && pc[s].kind == kLineAfter) {
                const int q = w > 0 ? it[w - 1] : it[count - 1];
                if (IsNearEach(pc[q].e, pc[s].s, tol) && below(q, s)) {
                    pc[q].e = pc[s].e;
                    pc[q].moved = true;
                    fold = true;
                }
            } else if (m > 1 && pc[s].kind == kLineBefore) {
                const int q = k + 1 < count ? it[k + 1] : it[0];
                if (IsNearEach(pc[q].s, pc[s].e, tol) && below(s, q)) {
                    pc[q].s = pc[s].s;
                    pc[q].moved = true;
                    fold = true;
                }
            }
            if (!fold)
                it[w++] = s;
        }
        ch.chunks[c].count = w;
    }
    makeChunks(out, crossing, first);
    return 1;
}
