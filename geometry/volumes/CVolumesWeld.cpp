// Volume set booleans, the last phase: welding the result's points across
// objects and splitting face edges at the corners lying on them, so that
// the result has no twin points and no T-junctions.

#include "geometry/volumes/CVolumesWeld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/NearBoxes.h"

void CvbWeld(Polys& r, double tol) {
    const int n = r.pnts.Count();
    DynamicArray<int> map;
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        map[i] = -1;
    for (int f = 0; f < r.pols.Count(); ++f)
        for (int k = 0; r.pols[f] && k < r.pols[f]->Count(); ++k)
            if (const int q = r.pols[f]->corners[k]; q >= 0 && q < n && r.pnts.IsPnt(q))
                map[q] = q;
    NearBoxes tree;
    for (int i = 0; i < n; ++i)
        if (map[i] == i)
            tree.Add(r.pnts.Pos(i), i);
    tree.Build();
    DynamicArray<int> near;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        if (map[i] != i)
            continue;
        near.Reset();
        tree.Find(near, r.pnts.Pos(i), tol);
        for (int k = 0; k < near.Count(); ++k)
            if (const int j = near[k]; j > i && map[j] == j) {
                map[j] = i;
                any = true;
            }
    }
    if (!any)
        return;
    DynamicArray<int> gone;
    for (int f = 0; f < r.pols.Count(); ++f) {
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

void CvbSplitEdges(Polys& r, const std::vector<const Pol*>& kept, double tol) {
    using Key = std::array<double, 6>;
    const auto key = [](const Vec3<double>& a, const Vec3<double>& b) {
        return Key{a.x, a.y, a.z, b.x, b.y, b.z};
    };
    // Every face edge, as a sorted list searched by halves: one block where a
    // tree of nodes cost an allocation per edge. An edge with a NaN end is
    // left out: it could never match (a looked-up edge has a length).
    std::vector<Key> edges;
    std::vector<const Pol*> faces(kept);
    for (int f = 0; f < r.pols.Count(); ++f)
        if (r.pols[f])
            faces.push_back(r.pols[f]);
    // Places: r's points first, then the kept corners not among them.
    NearBoxes tree;
    std::vector<Vec3<double>> at;
    for (const Pol* f : faces)
        for (int k = 0; k < f->Count(); ++k) {
            const Vec3<double> p = f->CornerPos(k), q = f->CornerPos(WrapIndex(k + 1LL, f->Count()));
            const Key e = key(p, q);
            if (std::none_of(e.begin(), e.end(), [](double v) { return std::isnan(v); }))
                edges.push_back(e);
        }
    std::sort(edges.begin(), edges.end());
    const int n = r.pnts.Count();
    for (int i = 0; i < n; ++i)
        if (r.pnts.IsPnt(i)) {
            tree.Add(r.pnts.Pos(i), int(at.size()));
            at.push_back(r.pnts.Pos(i));
        }
    for (const Pol* f : kept)
        for (int k = 0; k < f->Count(); ++k) {
            tree.Add(f->CornerPos(k), int(at.size()));
            at.push_back(f->CornerPos(k));
        }
    tree.Build();
    std::vector<int> pointOf(at.size(), -1);  // r's point at each place, made on first use
    for (int i = 0, c = 0; i < n; ++i)
        if (r.pnts.IsPnt(i))
            pointOf[size_t(c++)] = i;
    DynamicArray<int> near, corners, positions;
    std::vector<std::pair<double, int>> on;
    for (int f = 0; f < r.pols.Count(); ++f) {
        Pol* pol = r.pols[f];
        if (!pol || pol->Count() < 3)
            continue;
        const int m = pol->Count();
        corners.Reset();
        positions.Reset();
        for (int k = 0; k < m; ++k) {
            const int a = pol->corners[k], b = pol->corners[WrapIndex(k + 1LL, m)];
            corners.Add(a, m);
            positions.Add(k, m);
            if (a == b || !r.pnts.IsPnt(a) || !r.pnts.IsPnt(b))
                continue;
            const Vec3<double> A = r.pnts.Pos(a), Bp = r.pnts.Pos(b), D = Bp - A;
            const double len = D.Length();
            if (!(len > 2 * tol) || std::binary_search(edges.begin(), edges.end(), key(Bp, A)))
                continue;
            Box3<double> box;
            box += A;
            box += Bp;
            near.Reset();
            tree.FindOverlap(near, box, tol);
            on.clear();
            for (int i = 0; i < near.Count(); ++i) {
                const Vec3<double>& Q = at[size_t(near[i])];
                const double s = (Q - A).Dot(D) / (len * len);
                if (s * len > tol && (1 - s) * len > tol && (A + D * s).Dist(Q) < tol)
                    on.push_back({s, near[i]});
            }
            std::sort(on.begin(), on.end());
            for (size_t i = 0; i < on.size(); ++i) {
                if (i > 0 && at[size_t(on[i].second)].Dist(at[size_t(on[i - 1].second)]) < tol)
                    continue;  // one place once
                int& q = pointOf[size_t(on[i].second)];
                if (q < 0)
                    q = r.pnts.AddPoint(at[size_t(on[i].second)], 16);
                corners.Add(q, m);
                positions.Add(k, m);
            }
        }
        if (corners.Count() == m)
            continue;
        pol->corners = corners;
        r.uvMaps.RepositionUVPolPnt(f, positions);
        pol->Reset2D();
    }
    r.ResetTopo();
}
