// Faces of a polygon set: the loops of a bridged corner list, its edges as
// segments, and its triangles.

#include <algorithm>
#include <memory>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolPredicates.h"

namespace {

// A corner in the ring of the hole walk.
struct RingNode {
    int pos;
    int id;  // compact point id: equal ids, equal point indices
    int prev;
    int next;
};

// The walk's scratch, one set per thread (faces are split on worker
// threads too).
struct SeparateScratch {
    DynamicArray<int> order;
    DynamicArray<int> counts;  // uses left per compact id
    DynamicArray<RingNode> ring;
};

SeparateScratch& SeparateBuff() {
    static thread_local SeparateScratch s;
    return s;
}

// Numbers the distinct points of the list 0, 1, ... by sorting, so the
// counts need no array as large as the point table (or as a stray index).
void CompactIds(SeparateScratch& s, const DynamicArray<int>& corners) {
    const int n = corners.Count();
    s.order.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        s.order[i] = i;
    std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) { return corners[a] < corners[b]; });
    s.ring.ReAlloc(n);
    s.counts.ReAlloc(0);
    for (int k = 0; k < n; ++k) {
        const int i = s.order[k];
        if (k == 0 || corners[i] != corners[s.order[k - 1]])
            s.counts.Add(0, n);
        s.ring[i] = RingNode{i, s.counts.Count() - 1, WrapIndex(i - 1LL, n), WrapIndex(i + 1LL, n)};
        ++s.counts.Last();
    }
}

// Splits the ring into loops of corner positions, in the order they close.
void WalkRing(SeparateScratch& s, Container<DynamicArray<int>>& loops) {
    DynamicArray<RingNode>& r = s.ring;
    int alive = r.Count();
    auto unlink = [&](int k) {
        r[r[k].prev].next = r[k].next;
        r[r[k].next].prev = r[k].prev;
        --alive;
    };
    auto take = [&](int from, int to) {
        // Positions from..to along the ring, to included.
        auto* l = new DynamicArray<int>();
        for (int k = from;; k = r[k].next) {
            l->Add(r[k].pos, 8);
            if (k == to || l->Count() > r.Count())
                break;
        }
        loops.Add(l, 4);
    };
    int node = 0, start = 0;
    // Every rule removes a node or moves on; a walk this long has gone round
    // without progress on input the rules do not foresee.
    for (long long guard = 4LL * r.Count() + 16; alive > 0; --guard) {
        if (guard <= 0) {
            take(start, r[start].prev);
            return;
        }
        const int next = r[node].next;
        if (next == start) {
            // The last loop: up to the first later repeat of the start's point.
            int to = start;
            for (int k = r[start].next; k != start && r[k].id != r[start].id; k = r[k].next)
                to = k;
            take(start, to);
            return;
        }
        if (r[next].id == r[node].id) {
            unlink(node);
            --s.counts[r[node].id];
            if (node == start)
                start = next;
            node = next;
            continue;
        }
        const int prev = r[node].prev;
        if (r[next].id == r[prev].id) {
            // The tip of a spike a, b, a.
            unlink(node);
            unlink(prev);
            --s.counts[r[node].id];
            --s.counts[r[prev].id];
            node = start = next;
            continue;
        }
        if (s.counts[r[node].id] > 1) {
            start = node;
            node = next;
            continue;
        }
        if (r[next].id == r[start].id) {
            take(start, node);
            for (int k = r[start].next; k != next;) {
                const int after = r[k].next;
                unlink(k);
                k = after;
            }
            unlink(next);
            --s.counts[r[next].id];
            node = start;
            continue;
        }
        node = next;
    }
}

}  // namespace

void Pol::SeparateIh(Container<DynamicArray<int>>& out, bool close, bool positions) const {
    const int n = corners.Count();
    if (n == 0)
        return;
    auto finish = [&](DynamicArray<int>* l) {
        if (!positions)
            for (int k = 0; k < l->Count(); ++k)
                (*l)[k] = corners[(*l)[k]];
        if (close && l->Count() > 0)
            l->Add((*l)[0], 1);
        out.Add(l, 4);
    };
    SeparateScratch& s = SeparateBuff();
    CompactIds(s, corners);
    if (s.counts.Count() == n) {
        auto* l = new DynamicArray<int>();
        l->ReAlloc(n);
        for (int i = 0; i < n; ++i)
            (*l)[i] = i;
        finish(l);
        return;
    }
    Container<DynamicArray<int>> loops;
    WalkRing(s, loops);

    // Outline or hole by orientation in the face's plane.
    std::unique_ptr<Pol2d> own;
    const Pol2d* p2 = cache.Get();
    if (!p2 && points) {
        DynamicArray<int> copy(corners);
        own = std::make_unique<Pol2d>(*points, copy, true, true, false, nullptr, false);
        own->idx = nullptr;
        p2 = own.get();
    }
    const bool planar = p2 && p2->Count() > 0;
    int outline = -1;
    DynamicArray<bool> isOutline;
    isOutline.ReAlloc(loops.Count());
    VectorArray<Vec2<double>, double> pts;
    for (int i = 0; i < loops.Count(); ++i) {
        isOutline[i] = false;
        if (!planar)
            continue;
        const DynamicArray<int>& l = *loops[i];
        pts.ReAlloc(l.Count());
        for (int k = 0; k < l.Count(); ++k) {
            const int p = corners[l[k]];
            pts[k] = points->IsPnt(p) ? p2->cs.CalcPntWorldToIj(points->Pos(p)) : Vec2<double>();
        }
        isOutline[i] = CalcAcwOrient2dFnc(pts) == p2->acw;
        if (isOutline[i] && outline < 0)
            outline = i;
    }
    // Without a plane, or without a loop running as the face does, the
    // first loop stands for the outline.
    if (outline < 0 && loops.Count() > 0)
        outline = 0;
    for (int i = 0; i < loops.Count(); ++i)
        if (i != outline && isOutline[i]) {
            delete loops[i];
            loops.items[i] = nullptr;
        }
    if (outline >= 0) {
        finish(loops[outline]);
        loops.items[outline] = nullptr;
    }
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i]) {
            finish(loops[i]);
            loops.items[i] = nullptr;
        }
}

void Pol::ExportEdges(Container<BaseSeg<double>>& out, bool free) const {
    if (!points)
        return;
    Container<DynamicArray<int>> loops;
    SeparateIh(loops, false, false);
    for (int i = 0; i < loops.Count(); ++i) {
        const DynamicArray<int>& l = *loops[i];
        const int m = l.Count();
        for (int k = 0; k < m && m >= 2; ++k) {
            const int a = l[k], b = l[WrapIndex(k + 1LL, m)];
            if (!points->IsPnt(a) || !points->IsPnt(b))
                continue;
            if (free)
                out.Add(new LineSegment<double>(points->Pos(a), points->Pos(b)), m);
            else
                out.Add(new LineSegment<double>(*points, a, b), m);
        }
    }
}

bool Pol::CalcTriple(DynamicArray<Vec3<int>>& outPnts, DynamicArray<Vec3<int>>& outPos) {
    if (!Is2D() && !Alloc2d())
        return false;
    Pol2d& p2 = *cache.GetM();
    if (!p2.orientSet) {
        p2.acw = CalcAcwOrient2dFnc(p2.pnts);
        p2.orientSet = true;
    }
    return TripleLwPolygon<double, int>(outPnts, &outPos, p2.pnts, corners,
                                        p2.acw ? e_CwAcw_Acw : e_CwAcw_Cw);
}
