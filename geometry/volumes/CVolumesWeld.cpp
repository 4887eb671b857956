// Volume set booleans, the last phase: welding the result's points across
// objects and splitting face edges at the corners lying on them, so that
// the result has no twin points and no T-junctions.

#include "geometry/volumes/CVolumesWeld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "foundation/spatial/NearBoxes.h"
#include "foundation/spatial/NearPoints.h"
#include "geometry/mesh/pol/PolsReadAhead.h"

void CvbWeldUsed(const Polys& r, DynamicArray<int>& map) {
    const int n = r.pnts.Count();
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        map[i] = -1;
    for (int f = 0; f < r.pols.Count(); ++f) {
        PolsReadAhead(r.pols, f);
        for (int k = 0; r.pols[f] && k < r.pols[f]->Count(); ++k)
            if (const int q = r.pols[f]->corners[k]; q >= 0 && q < n && r.pnts.IsPnt(q))
                map[q] = q;
    }
}

void CvbWeldApply(Polys& r, const DynamicArray<int>& map, double tol) {
    const int n = r.pnts.Count();
    DynamicArray<int> gone;
    for (int f = 0; f < r.pols.Count(); ++f) {
        PolsReadAhead(r.pols, f);
        Pol* pol = r.pols[f];
        if (!pol)
            continue;
        bool changed = false;
        for (int k = 0; k < pol->Count(); ++k)
            if (const int q = pol->corners[k]; q >= 0 && q < n && map[q] >= 0 && map[q] != q) {
                pol->corners[k] = map[q];
                changed = true;
            }
        if (!changed)
            continue;
        pol->Reset2D();
        r.MergePolyPointsUV(f, tol);
        if (r.pols[f] && r.pols[f]->Count() < 3)
            gone.Add(f, 8);
    }
    r.SetPolNull(gone);
    r.ShrinkNull();
    r.ResetTopo();
}

void CvbWeld(Polys& r, double tol, DynamicArray<int>* welded) {
    const int n = r.pnts.Count();
    DynamicArray<int> map;
    CvbWeldUsed(r, map);
    // Each point, lowest first, takes the later points near it that kept
    // their own index (a point not finite lies near none). Only points that
    // may have a near point are indexed: the rest take none and are taken
    // by none.
    std::vector<Vec3<double>> at;
    std::vector<int> used;
    at.reserve(size_t(n));
    used.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        if (map[i] == i) {
            used.push_back(i);
            at.push_back(r.pnts.Pos(i));
        }
    DynamicArray<uint8_t> may;
    MarkMayBeNear(at.data(), int(at.size()), tol, may);
    NearPoints near;
    DynamicArray<int> list;
    for (size_t u = 0; u < used.size(); ++u)
        if (may[int(u)]) {
            list.Add(used[u], n);
            near.Add(at[u], used[u]);
        }
    // At a weld's distance most indexed points have a cell of their own.
    near.SetReadAhead(true);
    near.Build(tol);
    bool any = false;
    for (int k = 0; k < list.Count(); ++k) {
        const int i = list[k];
        if (map[i] != i)
            continue;
        near.ForEachNearPoint(k, [&](int j) {
            if (j > i && map[j] == j) {
                if (welded && map[i] == i && (welded->Count() == 0 || welded->Last() != i))
                    welded->Add(i, 16);
                map[j] = i;
                any = true;
            }
        });
    }
    if (any)
        CvbWeldApply(r, map, tol);
}

namespace {

// The directed face edges by the positions of their ends, in an open hash
// table: a lookup is one probe or two where a sorted list took twenty
// comparisons. Keys equal as numbers are one key (-0 is 0); a key with a NaN
// is never stored, and an empty slot is marked by a NaN.
class CvbEdgeSet {
public:
    using Key = std::array<double, 6>;

    explicit CvbEdgeSet(long long expected) {
        int bits = 4;
        while (bits < 30 && (1LL << bits) < 2 * expected)
            ++bits;
        if ((1LL << bits) < 2 * expected)
            throw std::bad_alloc();  // past the arrays' counts
        mask_ = (1 << bits) - 1;
        slots_.ReAlloc(mask_ + 1);
        for (Key& k : slots_)
            k[0] = std::numeric_limits<double>::quiet_NaN();
    }
    static Key Of(const Vec3<double>& a, const Vec3<double>& b) {
        // Adding 0 turns -0 into 0 and leaves every other value as it is.
        return Key{a.x + 0.0, a.y + 0.0, a.z + 0.0, b.x + 0.0, b.y + 0.0, b.z + 0.0};
    }
    static bool HasNaN(const Key& k) {
        return std::any_of(k.begin(), k.end(), [](double v) { return std::isnan(v); });
    }
    // Stored unless held already; the table never fills (twice the count).
    void Add(const Key& k) {
        for (int i = Slot(k);; i = (i + 1) & mask_) {
            if (std::isnan(slots_[i][0])) {
                slots_[i] = k;
                return;
            }
            if (slots_[i] == k)
                return;
        }
    }
    bool Has(const Key& k) const {
        if (HasNaN(k))
            return false;
        for (int i = Slot(k);; i = (i + 1) & mask_) {
            if (std::isnan(slots_[i][0]))
                return false;
            if (slots_[i] == k)
                return true;
        }
    }

private:
    int Slot(const Key& k) const {
        uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (double v : k) {
            uint64_t u;
            std::memcpy(&u, &v, sizeof u);
            h = (h ^ u) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        return int(h & uint64_t(mask_));
    }

    int mask_ = 0;
    DynamicArray<Key> slots_;
};

// Per point of r, the ends of the face edges leaving it (one block, rows
// by a prefix sum): whether an edge runs back from b to a is a look along
// b's few edges.
class CvbPointEdges {
public:
    // False when some corner names no point of r (its place would read as
    // the origin, which only a search by place matches).
    bool Build(const Polys& r) {
        const int n = r.pnts.Count();
        first_.ReAlloc(n + 1);
        for (int i = 0; i <= n; ++i)
            first_[i] = 0;
        long long total = 0;
        for (int f = 0; f < r.pols.Count(); ++f) {
            PolsReadAhead(r.pols, f);
            const Pol* pol = r.pols[f];
            for (int k = 0; pol && k < pol->Count(); ++k) {
                if (!r.pnts.IsPnt(pol->corners[k]))
                    return false;
                ++first_[pol->corners[k] + 1];
                ++total;
            }
        }
        for (int i = 0; i < n; ++i)
            first_[i + 1] += first_[i];
        ends_.ReAlloc(int(total));
        DynamicArray<int> fill;
        fill.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            fill[i] = first_[i];
        for (int f = 0; f < r.pols.Count(); ++f) {
            PolsReadAhead(r.pols, f);
            const Pol* pol = r.pols[f];
            for (int k = 0; pol && k < pol->Count(); ++k)
                ends_[fill[pol->corners[k]]++] = pol->corners[WrapIndex(k + 1LL, pol->Count())];
        }
        return true;
    }
    bool Has(int a, int b) const {
        for (int i = first_[a]; i < first_[a + 1]; ++i)
            if (ends_[i] == b)
                return true;
        return false;
    }
    // The points some edge leaves twice (four faces or more run it),
    // appended to out.
    void Crowded(DynamicArray<int>& out) const {
        for (int a = 0; a + 1 < first_.Count(); ++a)
            for (int i = first_[a]; i < first_[a + 1]; ++i)
                if (ends_[i] != a && std::find(&ends_[first_[a]], &ends_[i], ends_[i]) != &ends_[i]) {
                    out.Add(a, 16);
                    break;
                }
    }
    // Every edge runs back along an edge or from a point to itself: read
    // along the rows, without the faces.
    bool AllPartnered() const {
        for (int a = 0; a + 1 < first_.Count(); ++a)
            for (int i = first_[a]; i < first_[a + 1]; ++i)
                if (ends_[i] != a && !Has(ends_[i], a))
                    return false;
        return true;
    }

private:
    DynamicArray<int> first_, ends_;
};

}  // namespace

void CvbSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol, DynamicArray<int>* crowded) {
    // Whether an edge of r has a partner running back along it, by the
    // places of its ends, in r or among the kept faces. An edge with a NaN
    // end never matches (a looked-up edge has a length). Within r the weld
    // gave each place of finite points one index (tol > 0), so there the
    // point indices answer; else every edge is stored by place.
    // Places: r's points first (read from here, a third of a point
    // record's bytes; the one pass over the records), then the kept
    // corners below.
    const int n = r.pnts.Count();
    std::vector<Vec3<double>> at;
    at.reserve(size_t(n));
    bool byIndex = tol > 0;
    for (int i = 0; i < n; ++i) {
        at.push_back(r.pnts.Pos(i));
        byIndex = byIndex && at.back().IsFinite();
    }
    CvbPointEdges out;
    byIndex = byIndex && out.Build(r);
    if (byIndex && crowded)
        out.Crowded(*crowded);
    // Where every edge of r has a partner by index, none asks (a closed
    // result, the common case): the kept faces are not read.
    if (byIndex && out.AllPartnered()) {
        r.ResetTopo();
        return;
    }
    long long edgeCount = 0;
    for (const Pol* f : kept)
        edgeCount += f->Count();
    for (int f = 0; f < r.pols.Count() && !byIndex; ++f)
        if (r.pols[f])
            edgeCount += r.pols[f]->Count();
    CvbEdgeSet edges(edgeCount);
    const auto addEdges = [&](const Pol& f) {
        for (int k = 0; k < f.Count(); ++k) {
            const CvbEdgeSet::Key e =
                CvbEdgeSet::Of(f.CornerPos(k), f.CornerPos(WrapIndex(k + 1LL, f.Count())));
            if (!CvbEdgeSet::HasNaN(e))
                edges.Add(e);
        }
    };
    for (const Pol* f : kept)
        addEdges(*f);
    for (int f = 0; f < r.pols.Count() && !byIndex; ++f)
        if (r.pols[f])
            addEdges(*r.pols[f]);
    // The edges that look for corners on them: no partner and a length.
    const auto asks = [&](int a, int b) {
        if (a == b || !r.pnts.IsPnt(a) || !r.pnts.IsPnt(b))
            return false;
        // The partner by index first: most edges have one, and then their
        // places are not read.
        if (byIndex && out.Has(b, a))
            return false;
        const Vec3<double>&A = at[size_t(a)], &B = at[size_t(b)];
        return (B - A).Length() > 2 * tol && !(edgeCount > 0 && edges.Has(CvbEdgeSet::Of(B, A)));
    };
    // The answers, per edge of the faces of three or more corners in
    // order, are kept for the pass that splits: nothing they read changes
    // before it.
    NearBoxes asking;
    std::vector<uint8_t> asked;
    int queries = 0;
    for (int f = 0; f < r.pols.Count(); ++f) {
        PolsReadAhead(r.pols, f);
        const Pol* pol = r.pols[f];
        for (int k = 0; pol && pol->Count() >= 3 && k < pol->Count(); ++k) {
            const int a = pol->corners[k], b = pol->corners[WrapIndex(k + 1LL, pol->Count())];
            asked.push_back(asks(a, b));
            if (!asked.back())
                continue;
            Box3<double> box;
            box += at[size_t(a)];
            box += at[size_t(b)];
            asking.Add(box, queries++);
        }
    }
    if (queries == 0) {
        r.ResetTopo();
        return;
    }
    // Places: r's points first, then the kept corners. Each finite place
    // is looked up among the asking edges' boxes (grown by tol, as a search
    // of the places round each box would meet it); a place not finite lies
    // on no edge.
    asking.Build();
    for (const Pol* f : kept)
        for (int k = 0; k < f->Count(); ++k)
            at.push_back(f->CornerPos(k));
    std::vector<std::pair<int, int>> hits;  // (edge, place)
    DynamicArray<int> near;
    for (size_t i = 0; i < at.size(); ++i) {
        if (!at[i].IsFinite())
            continue;
        Box3<double> p;
        p += at[i];
        near.Reset();
        asking.FindOverlap(near, p, tol);
        for (int q : near)
            hits.push_back({q, int(i)});
    }
    std::sort(hits.begin(), hits.end());
    std::vector<int> pointOf(at.size(), -1);  // r's point at each place, made on first use
    for (int i = 0; i < n; ++i)
        pointOf[size_t(i)] = i;
    DynamicArray<int> corners, positions;
    std::vector<std::pair<double, int>> on;
    size_t h = 0;     // the next edge's first hit
    size_t edge = 0;  // the next edge's answer in asked
    for (int f = 0, query = 0; f < r.pols.Count(); ++f) {
        Pol* pol = r.pols[f];
        if (!pol || pol->Count() < 3)
            continue;
        const int m = pol->Count();
        // The corner lists are written from the first edge that takes in a
        // corner on.
        bool changed = false;
        for (int k = 0; k < m; ++k) {
            const int a = pol->corners[k], b = pol->corners[WrapIndex(k + 1LL, m)];
            if (changed) {
                corners.Add(a, m);
                positions.Add(k, m);
            }
            if (!asked[edge++])
                continue;
            const Vec3<double> A = r.pnts.Pos(a), Bp = r.pnts.Pos(b), D = Bp - A;
            const double len = D.Length();
            on.clear();
            for (; h < hits.size() && hits[h].first == query; ++h) {
                const Vec3<double>& Q = at[size_t(hits[h].second)];
                const double s = (Q - A).Dot(D) / (len * len);
                if (s * len > tol && (1 - s) * len > tol && (A + D * s).Dist(Q) < tol)
                    on.push_back({s, hits[h].second});
            }
            ++query;
            std::sort(on.begin(), on.end());
            for (size_t i = 0; i < on.size(); ++i) {
                if (i > 0 && at[size_t(on[i].second)].Dist(at[size_t(on[i - 1].second)]) < tol)
                    continue;  // one place once
                if (!changed) {
                    changed = true;
                    corners.Reset();
                    positions.Reset();
                    for (int j = 0; j <= k; ++j) {
                        corners.Add(pol->corners[j], m);
                        positions.Add(j, m);
                    }
                }
                int& q = pointOf[size_t(on[i].second)];
                if (q < 0)
                    q = r.pnts.AddPoint(at[size_t(on[i].second)], 16);
                corners.Add(q, m);
                positions.Add(k, m);
            }
        }
        if (!changed)
            continue;
        pol->corners = corners;
        r.uvMaps.RepositionUVPolPnt(f, positions);
        pol->Reset2D();
    }
    r.ResetTopo();
}
