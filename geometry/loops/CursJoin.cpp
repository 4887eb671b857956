// Curve sets: joining curves that meet end to end, exploding curves into
// single segments, deleting short curves and moving out curves another set
// has too.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/spatial/NearBoxes.h"
#include "foundation/VecNear.h"
#include "geometry/loops/CurTopo.h"
#include "geometry/loops/Curs.h"
#include "geometry/loops/CursJoinSteps.h"
#include "foundation/system/ThreadScratch.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace cursjoin {

namespace {

// The box of c's segment boxes as stored (what the segment tests of a pair
// merge read); not a number throughout when one of them is not finite, so
// that it is never kept apart from anything.
Box3<double> SegBoxes(const Cur& c) {
    Box3<double> b;
    bool first = true, finite = true;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        if (!s)
            continue;
        for (int k = 0; k < 3; ++k) {
            const double lo = s->box.min[k], hi = s->box.max[k];
            finite = finite && std::isfinite(lo) && std::isfinite(hi);
            b.min[k] = first ? lo : std::min(b.min[k], lo);
            b.max[k] = first ? hi : std::max(b.max[k], hi);
        }
        first = false;
    }
    if (!finite) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        b.min = b.max = Vec3<double>(nan, nan, nan);
    }
    return b;
}

// Every pair i < k in that order, as if all were tried: a pair whose grown
// boxes are apart has no two segments near enough to weld, so only the
// pairs the box tree finds are merged. Pair merges re-point references
// without refreshing segment boxes, so the boxes indexed here stay the ones
// every later test reads, and the pairs can all be found first.
void MergePairs(Container<Cur>& list, JoinFlags& f, double dist) {
    const int n = list.Count();
    // The thread's tree: its storage stays from join to join.
    ThreadScratch<NearBoxes> kept;
    NearBoxes& near = *kept;
    near.Clear();
    for (int i = 0; i < n; ++i)
        if (const Cur* c = list[i]; c && c->SegCount() > 0)
            near.Add(SegBoxes(*c), i);
    kept.Keep(n <= kThreadKeptItems);
    // Lines of like lengths find their pairs through cells, cheaper than
    // building the tree; the tree takes what suits no grid.
    DynamicArray<NearBoxes::TagPair> pairs;
    if (!near.FindOverlapPairsInCells(pairs, dist)) {
        near.Build();
        near.FindOverlapPairs(pairs, dist);
    }
    // The later curves of each curve, by counting: starts[i] .. starts[i + 1].
    DynamicArray<int> starts, later;
    starts.ReAlloc(n + 1);
    std::fill(starts.begin(), starts.end(), 0);
    for (NearBoxes::TagPair& p : pairs) {
        if (p.a > p.b)
            std::swap(p.a, p.b);
        ++starts[p.a];
    }
    for (int i = 1; i < n; ++i)
        starts[i] += starts[i - 1];
    starts[n] = starts[n - 1];
    later.ReAlloc(pairs.Count());
    for (const NearBoxes::TagPair& p : pairs)
        later[--starts[p.a]] = p.b;
    for (int i = 0; i + 1 < n; ++i) {
        const Cur* c = list[i];
        // The merges of one curve i change only the later curves and read
        // only i, so they need no order among themselves.
        for (int q = starts[i]; q < starts[i + 1]; ++q)
            if (later[q] > i && list[later[q]]->MergeCurPnts(*c, dist))
                f.Set(later[q]);
    }
}

// Points within dist shared, inside each curve and between curves, and
// degenerate segments dropped (a curve left without segments goes).
void MergeAndClean(Container<Cur>& list, JoinFlags& f, double dist) {
    const int n = list.Count();
    for (int i = 0; i < n; ++i)
        if (Cur* c = list[i]; c && c->MergeCurPnts(dist))
            f.Set(i);
    MergePairs(list, f, dist);
    for (int i = 0; i < n; ++i) {
        Cur* c = list[i];
        if (!c || !c->DelSingularSegLeg())
            continue;
        f.Set(i);
        if (c->SegCount() == 0)
            list.Replace(nullptr, i);
    }
}

// A one-segment curve by its point references read in the direction that
// orders first: two segments name the same points in the same or reverse
// order exactly when their keys are equal. Keys order by a hash of the
// references first, which decides most comparisons at once; equal
// references have equal hashes, so runs of equal keys stay together.
struct SegRefsKey {
    const BaseSeg<double>* seg = nullptr;
    int32_t cur = -1;
    bool rev = false;
    uint64_t hash = 0;

    const PRef<double>& At(int i) const { return seg->PC(rev ? seg->Count() - 1 - i : i); }
    static int CompareRef(const PRef<double>& a, const PRef<double>& b) {
        const int32_t x[4] = {a.state, a.pnt, a.uv.start, a.uv.count};
        const int32_t y[4] = {b.state, b.pnt, b.uv.start, b.uv.count};
        for (int i = 0; i < 4; ++i)
            if (x[i] != y[i])
                return x[i] < y[i] ? -1 : 1;
        return 0;
    }
    // Keys first, then curve index, so that a run of equal keys lists its
    // curves in index order.
    int Compare(const SegRefsKey& o) const {
        const int n = seg->Count(), m = o.seg->Count();
        if (n != m)
            return n < m ? -1 : 1;
        for (int i = 0; i < n; ++i)
            if (const int c = CompareRef(At(i), o.At(i)))
                return c;
        return cur < o.cur ? -1 : cur > o.cur ? 1 : 0;
    }
    void SetHash() {
        uint64_t h = uint64_t(seg->Count());
        for (int i = 0; i < seg->Count(); ++i) {
            const PRef<double>& r = At(i);
            for (const int32_t v : {r.state, r.pnt, r.uv.start, r.uv.count})
                h = (h ^ uint32_t(v)) * 0x100000001B3ull;
        }
        hash = h;
    }
    bool operator<(const SegRefsKey& o) const { return hash != o.hash ? hash < o.hash : Compare(o) < 0; }
    bool IsSameRefs(const SegRefsKey& o) const {
        if (seg->Count() != o.seg->Count())
            return false;
        for (int i = 0; i < seg->Count(); ++i)
            if (CompareRef(At(i), o.At(i)) != 0)
                return false;
        return true;
    }
};

// Of one-segment curves on the same points (either way round), the later
// goes; at most one per earlier curve. Equal keys, sorted, chain each
// one-segment curve to the next later one on the same points, so each
// curve looks only at its own duplicates, still in index order.
void DropDuplicateSegments(Container<Cur>& list, Topo& topo, JoinFlags& f) {
    const int n = list.Count();
    DynamicArray<SegRefsKey> keys;
    for (int i = 0; i < n; ++i)
        if (const BaseSeg<double>* s = SingleSeg(list[i])) {
            SegRefsKey k;
            k.seg = s;
            k.cur = i;
            SegRefsKey r = k;
            r.rev = true;
            k.rev = r.Compare(k) < 0;
            k.SetHash();
            keys.Add(k, std::clamp(n, 16, 1 << 16));
        }
    if (keys.Count() < 2)
        return;
    std::sort(keys.begin(), keys.end());
    DynamicArray<int> next;  // curve -> next later curve with the same key, -1 none
    next.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        next[i] = -1;
    for (int j = 0; j + 1 < keys.Count(); ++j)
        if (keys[j].IsSameRefs(keys[j + 1]))
            next[keys[j].cur] = keys[j + 1].cur;
    for (int i = 0; i + 1 < n; ++i) {
        const BaseSeg<double>* s = SingleSeg(list[i]);
        if (!s)
            continue;
        for (int k = next[i]; k >= 0; k = next[k])
            if (DropDuplicateOf(list, topo, f, *s, k))
                break;
    }
}

}  // namespace

bool DropDuplicateOf(Container<Cur>& list, Topo& topo, JoinFlags& f, const BaseSeg<double>& s, int k) {
    const BaseSeg<double>* t = SingleSeg(list[k]);
    if (!t || !(IsEqualOpArrayFwd(s, *t) || IsEqualOpArrayRev(s, *t)))
        return false;
    topo.RemoveCur(k, true);
    list.Replace(nullptr, k);
    f.Set(k);
    return true;
}

void SplitAtBranches(Points<double>& store, Container<Cur>& list, Topo& topo, JoinFlags& f) {
    DynamicArray<Interval> paths;
    DynamicArray<int> made;
    for (int j = 0; j < list.Count(); ++j) {
        Cur* c = list[j];
        if (!c)
            continue;
        paths.ReAlloc(0);
        if (!topo.CalculatePaths(paths, j) || paths.Count() < 2)
            continue;
        topo.RemoveCur(j, false);
        made.ReAlloc(0);
        c->ExcludeSegments(store, list, made, paths);
        for (int k = 0; k < made.Count(); ++k)
            if (made[k] >= 0) {
                topo.AddCur(made[k]);
                topo.RefreshCurPntsFlag(made[k]);
            }
        list.Replace(nullptr, j);
        f.Set(j);
    }
}

void ChainEnds(Points<double>& store, Container<Cur>& list, Topo& topo, JoinFlags& f) {
    for (int p = 0; p < topo.PntCount(); ++p) {
        if (topo.Flag(p) != e_PntCurTopo_Join)
            continue;
        const RunSpan<const CSP> ends = topo.Ends(p);
        if (ends.Count() != 2)
            continue;
        const CSP e0 = ends[0], e1 = ends[1];
        Cur* a = e0.cur >= 0 && e0.cur < list.Count() ? list[e0.cur] : nullptr;
        Cur* b = e1.cur >= 0 && e1.cur < list.Count() ? list[e1.cur] : nullptr;
        if (!a || !b || a == b)
            continue;
        topo.RemoveCur(e0.cur, false);
        topo.RemoveCur(e1.cur, false);
        const int joined = a->JoinCurveExclude(store, list, *b, e0, e1, list.Count());
        if (joined < 0) {
            topo.AddCur(e0.cur);
            topo.AddCur(e1.cur);
            topo.RefreshCurPntsFlag(e0.cur);
            topo.RefreshCurPntsFlag(e1.cur);
            continue;
        }
        list.Replace(nullptr, e0.cur);
        list.Replace(nullptr, e1.cur);
        f.Set(e0.cur);
        f.Set(e1.cur);
        topo.AddCur(joined);
        topo.RefreshCurPntsFlag(joined);
    }
}

int Finish(Container<Cur>& list, const JoinFlags& f) {
    if (!f.any)
        return 0;
    list.Delete(DynamicArray<int>());
    for (int i = 0; i < list.Count(); ++i)
        list[i]->RefreshClosed();
    return f.Sum();
}

}  // namespace cursjoin

int Curs::Join(double dist) {
    Touch();
    const int n = CurList.Count();
    if (n == 0)
        return 0;
    using namespace cursjoin;
    JoinFlags f(n);
    MergeAndClean(CurList, f, dist);
    {
        Topo topo(CurList, PntStore->Count());
        SplitAtBranches(*PntStore, CurList, topo, f);
        DropDuplicateSegments(CurList, topo, f);
        ChainEnds(*PntStore, CurList, topo, f);
    }
    return Finish(CurList, f);
}

int Curs::ExplodeCurs(bool unsharePoints) {
    Touch();
    int total = 0;
    for (int k = 0; k < CurList.Count(); ++k)
        if (const Cur* c = CurList[k])
            total += c->SegCount();
    const int n = CurList.Count();
    int split = 0;
    for (int k = 0; k < n; ++k) {
        Cur* c = CurList[k];
        if (!c)
            continue;
        const int m = c->SegCount();
        if (m > 1) {
            for (int l = 1; l < m; ++l) {
                const int nc = AddEmptyCur(c->sketch, c->hostElem, total);
                AddCurSeg(nc, *this, k, l, false, total);
            }
            // The cut records name the segments that go.
            c->cutCur.ResetObj();
            Container<BaseSeg<double>>& chain = c->SegM();
            while (chain.Count() > 1)
                chain.DeleteLast();
            c->closed = 0;
            c->RefreshBox();
            ++split;
        } else if (unsharePoints && m == 1) {
            c->ClearPnt();
            BaseSeg<double>::RefreshNoPntCur(*PntStore, c->SegM(), c->closed != 0);
        }
    }
    return split;
}

int Curs::ExplodeCurve(Curs& out, int cur) const {
    const Cur* c = CurAt(cur);
    if (!c)
        return 0;
    const int m = c->SegCount();
    int copied = 0;
    for (int l = 0; l < m; ++l) {
        if (!c->SegAt(l))
            continue;
        const int nc = out.AddEmptyCur(c->sketch, c->hostElem, m);
        if (out.AddCurSeg(nc, *this, cur, l, false, m) >= 0)
            ++copied;
    }
    return copied;
}

void Curs::DeleteShortCurs(double dist) {
    Touch();
    auto cp = [](const BaseSeg<double>& s, int i) {
        V3 p;
        s.CalcCp(p, i);
        return p;
    };
    for (int i = 0; i < CurList.Count();) {
        const Cur* c = CurList[i];
        const BaseSeg<double>* s = c && c->SegCount() == 1 ? c->SegAt(0) : nullptr;
        bool drop = false;
        if (s) {
            const int m = s->Count();
            if (m < 2)
                drop = true;
            else if (m == 2)
                drop = IsNearEach(cp(*s, 0), cp(*s, 1), dist);
            else
                drop =
                    IsNearEach(cp(*s, 0), cp(*s, 1), dist) || IsNearEach(cp(*s, m - 2), cp(*s, m - 1), dist);
        }
        if (drop)
            delete CurList.ExcludeItemSwapLast(i);
        else
            ++i;
    }
}

void Curs::ExludeEqualCurs(Curs& out, Curs& other, double tol) {
    Touch();
    // A set compared with or moved into itself would free the curve it reads.
    if (&other == this || &out == this)
        return;
    Remap<double> remap(*out.PntStore, *PntStore, e_RemapMode_Leg);
    for (int j = 0; j < CurList.Count();) {
        const Cur* c = CurList[j];
        if (!c) {
            ++j;
            continue;
        }
        bool matched = false;
        for (int k = 0; k < other.CurList.Count();) {
            const Cur* o = other.CurList[k];
            // Each box widened by tol.
            if (o && c->box.IsBoxOverlap(o->box, 2 * tol) && c->IsCurveEqual(*o, tol)) {
                delete other.CurList.ExcludeItemSwapLast(k);
                matched = true;
            } else {
                ++k;
            }
        }
        if (matched) {
            out.AddCurEx(remap, *c, CurList.Count());
            delete CurList.ExcludeItemSwapLast(j);
        } else {
            ++j;
        }
    }
}
