// Quad polygons of a polygon set: a face seen as a four-sided patch outline
// by four of its outline corners, and the step to the face across a side.

#include <algorithm>

#include "geometry/mesh/pol/PolCrack.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/faces/QuadPolygon.h"
#include "geometry/polys/Polys.h"

namespace {

// Position of point p on the outline; -1 when it is not there.
int QpPos(const DynamicArray<int>& outline, int p) {
    for (int i = 0; i < outline.Count(); ++i)
        if (outline[i] == p)
            return i;
    return -1;
}

bool QpHas(const int* chosen, int count, int pos) {
    for (int i = 0; i < count; ++i)
        if (chosen[i] == pos)
            return true;
    return false;
}

// The outline position nearest to p among those not chosen yet (the first
// on ties); -1 when every one is.
int QpNearestFree(const VectorArray<Vec2<double>, double>& pos, const int* chosen, int count,
                  const Vec2<double>& p) {
    // The full scan below runs only when the nearest position is already taken.
    const int best = CalculateNearestPnt2D(pos, p);
    if (best < 0 || !QpHas(chosen, count, best))
        return best;
    int free = -1;
    double d = 0;
    for (int i = 0; i < pos.Count(); ++i) {
        if (QpHas(chosen, count, i))
            continue;
        const double e = p.DistSq(pos[i]);
        if (free < 0 || e < d) {
            free = i;
            d = e;
        }
    }
    return free;
}

// Some cell of the grid holds face g.
bool QpPlaced(const QPolGrid& placed, int g) {
    for (int u = 0; u < placed.CountU(); ++u)
        for (int v = 0; v < placed.CountV(); ++v)
            if (placed.Item(u, v).pol == g)
                return true;
    return false;
}

}  // namespace

// Picks four outline positions, sorts them into outline order and rotates them so that side
// numbers agree between neighbouring quads. pair holds two point indices of the side shared with a
// neighbour, or is null for a first quad. q is written only after the last check has passed; frame
// may change earlier.
bool Polys::CalcQPol(QuadPolygon<double>& q, CSys<double>& frame, int p, int mode, const int* pair,
                     int side) {
    Pol* pol = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    if (!pol || (mode != 0 && mode != 1) || (!pol->Is2D() && !pol->Alloc2d()))
        return false;
    const bool acw = pol->cache.Get()->acw;
    Container<DynamicArray<int>> loops;
    pol->SeparateIh(loops, false, false);
    if (loops.Count() == 0 || !loops[0] || loops[0]->Count() <= 2)
        return false;
    // Works on a copy of the first loop and leaves out the others. The copy is flipped where
    // needed so that outlines run the same way round, which the side numbering relies on.
    DynamicArray<int> outline(*loops[0]);
    if (!acw)
        FlipPolNorm(outline);
    const int n = outline.Count();
    Polygon2D<double> p2(pnts, outline, true, true, false, &frame, false);
    // From here on one index serves both outline and p2.pnts, so a differing count would pair
    // points with wrong positions.
    if (p2.Count() != n)
        return false;

    int pairPos[2] = {-1, -1};
    if (pair) {
        pairPos[0] = QpPos(outline, pair[0]);
        pairPos[1] = QpPos(outline, pair[1]);
        if (pairPos[0] < 0 || pairPos[1] < 0 || pairPos[0] == pairPos[1])
            return false;
    }
    int list[4];
    int count = 0;
    if (n == 4) {
        for (int k = 0; k < 4; ++k)
            list[count++] = k;
    } else if (n == 3) {
        // The corner across from the shortest edge stands twice, so that
        // edge stays a side of its own.
        const int e = FindShortestEdgFnc(pnts, outline, true);
        if (e < 0)
            return false;
        // With the shortest edge at position 1 this gives 1, 2, 0, 0, sorted later to 0, 0, 1, 2.
        // The side between the two zeros has no length.
        const int at[4] = {e, e + 1, e + 2, e + 2};
        for (int k = 0; k < 4; ++k)
            list[count++] = at[k] % 3;
    } else {
        // The shared corners go in first, so the choices below cannot crowd them out and add just
        // two more.
        if (pair) {
            list[count++] = pairPos[0];
            list[count++] = pairPos[1];
        }
        if (mode == 1) {
            // The sharpest corners not chosen yet.
            DynamicArray<double> angles;
            p2.CalculateInnerAngles(angles);
            DynamicArray<int> order;
            order.ReAlloc(n);
            for (int i = 0; i < n; ++i)
                order[i] = i;
            // The stable sort leaves equal angles in outline order, so a regular outline gives the
            // same corners on each run.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return angles[a] < angles[b]; });
            for (int i = 0; i < n && count < 4; ++i)
                if (!QpHas(list, count, order[i]))
                    list[count++] = order[i];
        } else {
            const Vec2<double> lo = p2.box.min, hi = p2.box.max;
            const Vec2<double> box[4] = {lo, Vec2<double>(hi.x, lo.y), hi, Vec2<double>(lo.x, hi.y)};
            bool taken[4] = {false, false, false, false};
            // Each pair point takes the box corner nearest to it.
            for (int j = 0; j < count; ++j) {
                // At most two pair points compete for four box corners, so a free one is found and
                // best is a valid index when used.
                int best = -1;
                for (int c = 0; c < 4; ++c)
                    if (!taken[c] &&
                        (best < 0 || p2.pnts[list[j]].DistSq(box[c]) < p2.pnts[list[j]].DistSq(box[best])))
                        best = c;
                taken[best] = true;
            }
            for (int c = 0; c < 4 && count < 4; ++c) {
                if (taken[c])
                    continue;
                const int i = QpNearestFree(p2.pnts, list, count, box[c]);
                if (i < 0)
                    return false;
                list[count++] = i;
            }
        }
    }
    if (count != 4)
        return false;
    // The choices were made in order of preference. Consecutive entries must follow the outline
    // again before they can stand for sides.
    std::sort(list, list + 4);

    int shift = 0;
    if (pair) {
        // The pair takes side (side + 2) mod 4, running from its first point.
        int r = -1;
        // Asking for both ends first matters on a triangle: with list 0, 0, 1, 2 and the pair at 0
        // and 1, the side starts at the second 0, so r is 1. The next loop settles for the first
        // point alone when the two are not consecutive.
        for (int k = 0; k < 4 && r < 0; ++k)
            if (list[k] == pairPos[0] && list[(k + 1) & 3] == pairPos[1])
                r = k;
        for (int k = 0; k < 4 && r < 0; ++k)
            if (list[k] == pairPos[0])
                r = k;
        if (r < 0)
            return false;
        // With side 1 the pair belongs on side 3; if r is 1, shift is 2 and list[1] lands in slot
        // 3.
        shift = (((side + 2) & 3) - r + 4) & 3;
    } else {
        // Without a pair the corner nearest the box minimum goes to slot 0: best = 3 gives shift
        // 1, and (3 + 1) & 3 is 0.
        int best = 0;
        for (int k = 1; k < 4; ++k)
            if (p2.pnts[list[k]].DistSq(p2.box.min) < p2.pnts[list[best]].DistSq(p2.box.min))
                best = k;
        shift = (4 - best) & 3;
    }
    q.pol = p;
    // The corners are positions in q.pnts and q.pos, not point indices, so these three members
    // must change together.
    for (int k = 0; k < 4; ++k)
        q.corners[(k + shift) & 3] = list[k];
    q.pnts = outline;
    q.pos = p2.pnts;
    // Along the first side that joins two different points.
    for (int k = 0; k < 4; ++k) {
        // A triangle has a side whose ends are the same point, which gives no direction; the next
        // side is used then.
        const int a = q.CornerPnt(k), b = q.CornerPnt((k + 1) & 3);
        if (a != b) {
            frame.Alloc2PntIKleg(pnts.Pos(a), pnts.Pos(b), frame.K);
            break;
        }
    }
    return true;
}

// Steps across one side of a finished quad. It succeeds only when exactly one face not yet in the
// grid lies there, so a border or a branching edge ends the step.
bool Polys::CalculateAdjacentQPol(QuadPolygon<double>& q, const QuadPolygon<double>& from,
                                  const QPolGrid& placed, int side, int mode) {
    if (side < 0 || side > 3)
        return false;
    const int a = from.CornerPnt(side), b = from.CornerPnt((side + 1) & 3);
    // A side shrunk to a point has nothing across it.
    if (a == b || !pnts.IsPnt(a) || !pnts.IsPnt(b))
        return false;
    DynamicArray<int> edge;
    from.CalcEdgPnts(edge, side, false);
    if (edge.Count() < 2)
        return false;
    if (!polTopo.IsBuilt())
        polTopo.AllocPntPolI();
    DynamicArray<SIEP> recs;
    // A side can run over several outline edges; its first edge alone decides which faces count as
    // neighbours.
    polTopo.TwoPntIncidPolys(edge[0], edge[1], recs, false);
    int cand = -1, count = 0;
    for (int r = 0; r < recs.Count(); ++r) {
        const int g = recs[r].elem;
        // A face reported twice in a row is counted once, so it does not look like a second
        // candidate.
        if (g == from.pol || g == cand || QpPlaced(placed, g))
            continue;
        cand = g;
        ++count;
    }
    if (count != 1 || !pols[cand])
        return false;
    Pos3 n;
    if (!pols[cand]->CalcNorm(n))
        return false;
    const Pos3 pa = pnts.Pos(a), pb = pnts.Pos(b);
    CSys<double> frame;
    switch (side) {
        case 0:
            frame.Alloc2PntIKleg(pa, pb, n);
            break;
        case 2:
            frame.Alloc2PntIKleg(pb, pa, n);
            break;
        case 1:
            frame.Alloc2PntJKleg(pa, pb, n);
            break;
        default:
            frame.Alloc2PntJKleg(pb, pa, n);
            break;
    }
    // The neighbour runs along the shared side the other way, hence b before a. CalcQPol places it
    // opposite: leaving through side 1 makes it side 3 of the new quad.
    const int pair[2] = {b, a};
    return CalcQPol(q, frame, cand, mode, pair, side);
}
