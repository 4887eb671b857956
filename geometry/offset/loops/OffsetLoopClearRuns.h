#pragma once
// The curve offset's near pairs settled in bulk (OffsetLoop::OffsetLinesToCurs):
// runs of consecutive pieces whose every two pieces neither cut (the
// intersection pass's test) nor hold a middle too near the other's base (its
// check's test), so that the pair pass tests only pairs of different runs.
//
// A run is a stretch of the chain where the bases form one convex polyline
// turning away from the offset side by less than a quarter turn, and the
// offsets' directions lie within a quarter turn:
// - the bases after base k lie in the quarter ahead of its end on the inner
//   side (in the frame of base k), those before it in the quarter behind its
//   start: a middle in the opposite quarter (olines_detail::Quarter) at
//   least the offset from the end (start) is clear of all of them; so is a
//   middle at least its offset out from its own base's line, all bases of
//   the run lying on the inner side of that line;
// - along the direction of offset i, the run's offset ends rise from the end
//   of i on, so offset i + 2 and later lie at least the rise of offset i + 1
//   beyond i: more than twice tol is no cut.
// Each condition is checked on the pieces' own coordinates with a margin far
// above the roundings of the checks and of the tests they stand for, so a
// run only skips pairs whose tests would answer clear. Included only by
// OffsetLoopLines.h.

#include <cmath>

namespace olines_detail {

// Whether the runs' margins hold for offsets of at least odMin among
// coordinates of at most big (the pair tests' own gate, and the squares of
// differences kept well inside the range).
template <class T>
bool RunsSettle(T odMin, T big, T tol) {
    return tol >= 0 && odMin > T(1e-100) && big < T(1e100) && big <= T(1e4) * odMin;
}

// Marks the runs of n pieces in chain order: p[i].runEnd becomes the last
// piece of i's run (i itself where i joins none). A piece P has the offset's
// ends a, b and its middle mid, the base's ends ba, bb (base.set without a
// base), the base's unit tangent and normal towards the offset as atEnd's
// ex, ey, nx, ny (zero without one), the offset od, the side (1 to the left),
// tested (the middle is tested at all) and clearAhead, clearBehind (the
// middle in the quarter behind the base's end, ahead of its start, at least
// the offset from it: Quarter::HoldsMiddle). big bounds every coordinate.
template <class T, class P>
void MarkClearRuns(P* p, int n, T odMin, T big, T tol) {
    if (n < 2 || !RunsSettle(odMin, big, tol)) {
        for (int i = 0; i < n; ++i)
            p[i].runEnd = i;
        return;
    }
    // The offsets' turns and rises are products of two differences of
    // coordinates (each exact to a rounding): far above their roundings.
    const T wMin = T(1e-13) * big * big + T(1e-280);
    // Unit tangents are exact to a few roundings.
    const T tMin = T(1e-12);
    // Past the crossing test's reach (tol from each piece, the crossing's
    // roundings along the pieces).
    const T gap = T(2.01) * tol + T(1e-9) * big;
    // A direction on x and y.
    struct Dir {
        T x, y;
        T Cross(const Dir& o) const { return x * o.y - y * o.x; }
        T Dot(const Dir& o) const { return x * o.x + y * o.y; }
    };
    // The middle at least its offset out from its own base's line, less the
    // nearness test's slack and tol, past the roundings of both.
    auto outClear = [&](const P& q) {
        const T out = (q.mid.x - q.ba.x) * q.atEnd.nx + (q.mid.y - q.ba.y) * q.atEnd.ny;
        return out >= q.od * T(1 - 1e-9) - tol + T(1e-13) * (big + q.od);
    };
    auto close = [&](int s, int e) {
        for (int i = s; i <= e; ++i)
            p[i].runEnd = e;
    };
    // Pieces s to k - 1 form a run (open); of its pieces r is k - 1, o is
    // k - 2 and f the first (their directions held from the steps before).
    int s = 0;
    bool open = false;
    // Offsets' directions in the quarter from the run's first one are within
    // a quarter turn of each other. w: the offsets' directions, e: the bases'
    // unit tangents.
    Dir wo{0, 0}, wr{0, 0}, wf{0, 0}, er{0, 0}, ef{0, 0};
    for (int k = 0; k < n; ++k) {
        const P& q = p[k];
        if (!q.base.set || !q.tested) {
            if (open)
                close(s, k - 1);
            p[k].runEnd = k;
            open = false;
            continue;
        }
        const Dir w{q.b.x - q.a.x, q.b.y - q.a.y}, e{q.atEnd.ex, q.atEnd.ey};
        bool joins = open;
        if (open) {
            const P& r = p[k - 1];
            // The turn away from the offset side: to the left of an offset
            // on the right.
            const T sg = q.side == 1 ? T(-1) : T(1);
            joins = (q.side == r.side) & (r.b == q.a) & (r.bb.x == q.ba.x) & (r.bb.y == q.ba.y);
            // The bases: each turn within a half turn, the turn from the
            // run's first within a quarter; the offsets' directions within
            // a quarter of the first's, on the same side.
            const T tr = sg * er.Cross(e), tf = sg * ef.Cross(e), ta = ef.Dot(e);
            const T wc = sg * wf.Cross(w), wa = wf.Dot(w);
            joins = joins & (tr > tMin) & (tf > tMin) & (ta > tMin) & (wc > wMin) & (wa > wMin);
            // The rise of offset k - 1 along offset k - 2 (over its length
            // at most the sum of its coordinates' sizes).
            if (k - 2 >= s) {
                const T rise = wo.Dot(wr);
                joins = joins & (rise > gap * (std::fabs(wo.x) + std::fabs(wo.y)));
            }
            // The middles: k - 1's clear of the bases ahead, k's of those
            // behind.
            joins = joins && (r.clearAhead || outClear(r)) && (q.clearBehind || outClear(q));
        }
        if (!joins) {
            if (open)
                close(s, k - 1);
            s = k;
            open = true;
            wf = w;
            ef = e;
        }
        wo = wr;
        wr = w;
        er = e;
    }
    if (open)
        close(s, n - 1);
}

}  // namespace olines_detail
