// Read-only questions a polygon set answers through its point-to-face
// table: normals, angles, areas, open edges, connected groups and filters;
// and its area and volume as triangles (which triangulates its faces).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "geometry/polys/Polys.h"
#include "geometry/mesh/pol/PolsReadAhead.h"

namespace {

using PaPos = Vec3<double>;

// v with v.r0 = d0, v.r1 = d1, v.r2 = d2 (Cramer); false when singular.
bool PaSolve3(PaPos& v, const PaPos& r0, const PaPos& r1, const PaPos& r2, double d0, double d1, double d2) {
    const double det = r0.Dot(r1.Cross(r2));
    if (!(std::fabs(det) > 1e-300))
        return false;
    const PaPos c12 = r1.Cross(r2), c20 = r2.Cross(r0), c01 = r0.Cross(r1);
    v = (c12 * d0 + c20 * d1 + c01 * d2) / det;
    return true;
}

// Corner position at a cyclic corner index (CornerPos takes only 0 .. n-1).
PaPos PaCorner(const Pol& f, long long k) {
    return f.CornerPos(static_cast<int>(WrapIndex(k, f.Count())));
}

// Grows queue from position from with every unseen face sharing a point with
// a face already in it (breadth first), marking what it adds as seen.
void PaFlood(const Polys& set, DynamicArray<char>& seen, DynamicArray<int>& queue, int from) {
    const int n = set.pols.Count();
    DynamicArray<int> near;
    for (int k = from; k < queue.Count(); ++k) {
        const Pol* f = set.pols[queue[k]];
        if (!f)
            continue;
        for (int c = 0; c < f->Count(); ++c) {
            near.Reset();
            set.polTopo.PntIncidPolys(f->corners[c], near);
            for (int j = 0; j < near.Count(); ++j) {
                const int q = near[j];
                if (q >= 0 && q < n && !seen[q]) {
                    seen[q] = 1;
                    queue.Add(q, 16);
                }
            }
        }
    }
}

}  // namespace

void Polys::CalculatePolysNormals(VectorArray<Pos3, double>& out, const DynamicArray<int>& list) const {
    out.Reset();
    for (int i = 0; i < list.Count(); ++i) {
        Pos3 n;
        const int p = list[i];
        const Pol* pol = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
        if (!pol || !pol->CalcNorm(n))
            n = Pos3();
        out.Add(n, 4);
    }
}

void Polys::EdgeNormal(Pos3& n, const Pos3& a, const Pos3& b, const Pos3* third) const {
    const double ab = a.Angle(b);
    if (ab >= 0 && ab < 0.001) {
        n = a;
        return;
    }
    if (third) {
        Pos3 v;
        if (PaSolve3(v, a, b, *third, a.LengthSq(), b.LengthSq(), 0)) {
            n = v;
            return;
        }
    }
    n = (a + b).Normalized();
    if (n.IsZero())
        return;
    const double c = std::cos(b.Angle(n));
    if (c != 0)
        n = n / c;
}

double Polys::CalculateTwoPolygonsAngle(int p, int q, int ep, int eq) {
    const Pol* pp = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    const Pol* pq = q >= 0 && q < pols.Count() ? pols[q] : nullptr;
    if (!pp || !pq || pp->Count() < 2 || pq->Count() < 2)
        return 0;
    // A face's winding runs anticlockwise about the normal it gives, so its
    // inside lies to the left of each edge: n x d points from the edge into
    // the face, whichever way the faces are turned.
    auto into = [](const Pol& f, int e, Pos3& n) {
        if (!f.CalcNorm(n))
            n = Pos3();
        const Pos3 d = (PaCorner(f, e + 1LL) - PaCorner(f, e)).Normalized();
        return n.Cross(d).Normalized();
    };
    Pos3 np, nq;
    const Pos3 vp = into(*pp, ep, np);
    const Pos3 vq = into(*pq, eq, nq);
    const double l = std::max(0.0, vp.Angle(vq));
    // Behind p's face (its solid side for outward faces) q folds in: the
    // angle between the two half planes; in front of it, the reflex one.
    return vq.Dot(np) > 0 ? 6.283185307179586 - l : l;
}

double Polys::CalculatePolygonArea(int p) const {
    const Pol* src = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    if (!src || src->Count() < 3)
        return 0;
    // A copy, so the set's projection cache stays as it was.
    Pol copy(*src->points, *src);
    DynamicArray<Vec3<int>> tris, pos;
    if (!copy.CalcTriple(tris, pos)) {
        // A face the ear clipping cannot cut whole still has the area its
        // winding encloses (bridges to holes cancel).
        Pos3 n;
        const Pos3 o = PaCorner(copy, 0);
        for (int k = 1; k + 1 < copy.Count(); ++k)
            n = n + (PaCorner(copy, k) - o).Cross(PaCorner(copy, k + 1) - o);
        return 0.5 * n.Length();
    }
    double area = 0;
    for (int i = 0; i < pos.Count(); ++i) {
        const Pos3 a = PaCorner(copy, pos[i].x), b = PaCorner(copy, pos[i].y), c = PaCorner(copy, pos[i].z);
        area += 0.5 * (b - a).Cross(c - a).Length();
    }
    return area;
}

bool Polys::IsPolEdgOpen(int pol, int edge, bool surfaces) const {
    const Pol* f = pol >= 0 && pol < pols.Count() ? pols[pol] : nullptr;
    if (!f || f->Count() < 2)
        return false;
    const int a = f->At(edge), b = f->At(static_cast<long long>(edge) + 1);
    if (polTopo.TwoPntIncidPolysCount(a, b) != 1)
        return false;
    if (surfaces && surfs.Count() > 0) {
        DynamicArray<SIEO> edges;
        surfTopo.TwoPntIncidNurbs(a, b, edges);
        if (edges.Count() > 0)
            return false;
    }
    return true;
}

bool Polys::IsPolVolumeObj() const {
    for (int p = 0; p < pols.Count(); ++p) {
        const Pol* f = pols[p];
        if (!f)
            continue;
        for (int e = 0; e < f->Count(); ++e)
            if (IsPolEdgOpen(p, e, false))
                return false;
    }
    return true;
}

bool Polys::IsPolVolumeByEdges() const {
    // The table lists corner k of face p at its point when that point is in
    // the table. An edge's faces are those where a corner pair at the two
    // points sits side by side (either way round; a face of two corners has
    // one such pair each way, a face of one corner pairs it with itself),
    // counted when met an odd number of times; the edge is open when that
    // count is one. Each pair is filed once, under its lower point, with its
    // higher point and face.
    // Eight bytes an entry (the table is read in pieces once it outgrows
    // the caches): the face and whether it asks about its edges (two
    // corners or more) in one word, the face above the bit, so that words
    // order as faces do and one face's words are equal.
    struct Entry {
        int32_t hi;
        uint32_t faceAsked;
        uint32_t Face() const { return faceAsked >> 1; }
        bool Asked() const { return faceAsked & 1; }
    };
    const int n = pnts.Count();
    const auto pairs = [&](const Pol& f, auto&& put) {
        const int m = f.Count();
        if (m == 0)
            return;
        const int last = m <= 2 ? 1 : m;  // two corners: one pair each way
        for (int k = 0; k < last; ++k) {
            const int a = f.corners[k], b = f.corners[m == 1 ? 0 : WrapIndex(k + 1LL, m)];
            if (a < 0 || a >= n || b < 0 || b >= n)
                continue;
            put(std::min(a, b), std::max(a, b), m >= 2);
            if (a == b && m != 1)
                put(a, a, true);  // the pair the other way round is one too
        }
    };
    // Small objects (a box, a shingle) keep their tables on the stack: the
    // booleans ask this of every piece, and three allocations a call showed.
    constexpr int kSmallPnts = 128, kSmallEntries = 512;
    int firstSmall[kSmallPnts + 1], fillSmall[kSmallPnts];
    Entry entriesSmall[kSmallEntries];
    DynamicArray<int> firstHeap, fillHeap;
    DynamicArray<Entry> entriesHeap;
    const bool smallPnts = n <= kSmallPnts;
    if (!smallPnts) {
        firstHeap.ReAlloc(n + 1);
        fillHeap.ReAlloc(n);
    }
    int* const first = smallPnts ? firstSmall : firstHeap.Data();
    int* const fill = smallPnts ? fillSmall : fillHeap.Data();
    for (int i = 0; i <= n; ++i)
        first[i] = 0;
    for (int p = 0; p < pols.Count(); ++p) {
        PolsReadAhead(pols, p);
        if (pols[p])
            pairs(*pols[p], [&](int lo, int, bool) { ++first[lo + 1]; });
    }
    for (int i = 0; i < n; ++i)
        first[i + 1] += first[i];
    const bool smallEntries = first[n] <= kSmallEntries;
    if (!smallEntries)
        entriesHeap.ReAlloc(first[n]);
    Entry* const entries = smallEntries ? entriesSmall : entriesHeap.Data();
    for (int i = 0; i < n; ++i)
        fill[i] = first[i];
    for (int p = 0; p < pols.Count(); ++p) {
        PolsReadAhead(pols, p);
        if (pols[p])
            pairs(*pols[p], [&](int lo, int hi, bool asked) {
                entries[fill[lo]++] = Entry{hi, uint32_t(p) << 1 | uint32_t(asked)};
            });
    }
    for (int lo = 0; lo < n; ++lo) {
        Entry* e = entries + first[lo];
        const int c = first[lo + 1] - first[lo];
        // A point has few edges: sorted in place by insertion.
        for (int i = 1; i < c; ++i)
            for (int j = i; j > 0 && (e[j].hi < e[j - 1].hi ||
                                      (e[j].hi == e[j - 1].hi && e[j].Face() < e[j - 1].Face()));
                 --j)
                std::swap(e[j], e[j - 1]);
        for (int s = 0, t = 0; s < c; s = t) {
            int odd = 0;
            bool asked = false;
            for (t = s; t < c && e[t].hi == e[s].hi;) {
                int u = t;
                for (; u < c && e[u].hi == e[s].hi && e[u].Face() == e[t].Face(); ++u)
                    asked = asked || e[u].Asked();
                odd += (u - t) % 2;
                t = u;
            }
            if (asked && odd == 1)
                return false;
        }
    }
    return true;
}

void Polys::ExportOpenEdges(VectorArray<Pos3, double>& starts, VectorArray<Pos3, double>& ends) const {
    for (int p = 0; p < pols.Count(); ++p) {
        const Pol* f = pols[p];
        if (!f)
            continue;
        for (int e = 0; e < f->Count(); ++e) {
            if (!IsPolEdgOpen(p, e, true))
                continue;
            starts.Add(f->CornerPos(e), 16);
            ends.Add(PaCorner(*f, e + 1LL), 16);
        }
    }
}

void Polys::CalculateConnected_slow(DynamicArray<int>& out, DynamicArray<int>* rest, int start) const {
    const int n = pols.Count();
    if (start < 0 || start >= n)
        return;
    DynamicArray<char> seen;
    for (int i = 0; i < n; ++i)
        seen.Add(0, n);
    const int first = out.Count();
    out.Add(start, 16);
    seen[start] = 1;
    PaFlood(*this, seen, out, first);
    if (rest)
        for (int i = 0; i < n; ++i)
            if (!seen[i])
                rest->Add(i, 16);
}

void Polys::CalculateConnectedGroups(Container<DynamicArray<int>>& groups,
                                     const DynamicArray<int>& list) const {
    const int n = pols.Count();
    if (list.Count() == 0 || n == 0)
        return;
    // Faces outside the list count as visited.
    DynamicArray<char> seen;
    for (int i = 0; i < n; ++i)
        seen.Add(1, n);
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] >= 0 && list[i] < n)
            seen[list[i]] = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (s < 0 || s >= n || seen[s])
            continue;
        auto* g = new DynamicArray<int>();
        groups.Add(g, groups.Count() ? 2 * groups.Count() : 1);
        g->Add(s, 16);
        seen[s] = 1;
        PaFlood(*this, seen, *g, 0);
    }
}

void Polys::CalculateOverlapPolI(DynamicArray<int>& out, const Box3<double>& b, double tol) const {
    for (int p = 0; p < pols.Count(); ++p)
        if (pols[p] && pols[p]->box.set && pols[p]->box.IsBoxOverlap(b, tol))
            out.Add(p, 16);
}

void Polys::ExportOrientedPoly(DynamicArray<int>& out, const Pos3& dir, double upper, double lower) const {
    for (int p = 0; p < pols.Count(); ++p) {
        const Pol* f = pols[p];
        Pos3 n;
        if (!f || f->Count() <= 2 || !f->CalcNorm(n))
            continue;
        const double a = n.Angle(dir);
        if (a > lower && a < upper)
            out.Add(p, 16);
    }
}

void Polys::CalcAreaVolume(double& area, double& volume) {
    area = 0;
    volume = 0;
    // One pass: a face of more than three corners leaves its triangles at
    // the end of the set, where the pass reaches them.
    for (int i = 0; i < pols.Count(); ++i) {
        PolsReadAhead(pols, i);
        const Pol* p = pols[i];
        if (p && p->Count() > 3) {
            TriplePolygonUV(i);
            continue;
        }
        if (!p || p->Count() != 3 || !pnts.IsPnt(p->corners[0]) || !pnts.IsPnt(p->corners[1]) ||
            !pnts.IsPnt(p->corners[2]))
            continue;
        const Pos3& a = pnts[p->corners[0]].pos;
        const Pos3& b = pnts[p->corners[1]].pos;
        const Pos3& c = pnts[p->corners[2]].pos;
        area += (a - b).Cross(c - b).Length() / 2;
        volume +=
            (a.x * b.y - b.x * a.y + b.x * c.y - c.x * b.y + c.x * a.y - a.x * c.y) * (a.z + b.z + c.z) / 6;
    }
}
