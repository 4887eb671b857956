/*
 * Records or counts where a line meets the edges of a closed polygon, and measures points by
 * distance. A hit on a corner belongs to two edges, so both intersection routines take care to use
 * it once: the cut recorder searches the cuts gathered so far, while the crossing counter carries
 * a flag from one edge to the next. No state outlives a call except the lists the caller passes
 * in.
 */
#pragma once
// Bodies of geometry/mesh/pol/PolyEdgeCuts.h; included by PolyEdgeCuts.cpp
// alone.

#include <cmath>

#include "foundation/PlaneGeom.h"
#include "foundation/Sort.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/pol/PolyEdgeCuts.h"

// Returns true only when a cut was appended. Pass the same list for successive edges of one
// polygon, since corner duplicates are found by searching it.
template <class T>
bool intersectPolygonEdge_template_addCut(const Points<T>& pts, const int32_t* idx, int n,
                                          DynamicArray<PNTEDGPARAMPARAM>& cuts, int i, const Vec3<T>& /*a*/,
                                          const Vec3<T>& /*b*/, T s, T t, T sTol, T tTol) {
    if (!idx || n < 1 || i < 0 || i >= n)
        return false;
    // Written as a negated range test so that a NaN parameter is rejected too.
    if (!(s >= -sTol && s <= 1 + sTol && t >= -tTol && t <= 1 + tTol))
        return false;
    const int j = i + 1 < n ? i + 1 : 0;
    if (!pts.IsPnt(idx[i]) || !pts.IsPnt(idx[j]))
        return false;
    PNTEDGPARAMPARAM c;
    c.edg = i;
    c.lineT = double(s);
    int k = -1;
    // Strict comparisons: with a zero tTol nothing snaps, and t = 0 is stored as an interior cut
    // with vtx -1.
    if (-tTol < t && t < tTol) {
        k = i;
        c.edgT = 0;
    } else if (1 - tTol < t && t < 1 + tTol) {
        k = j;
        c.edgT = 1;
    }
    if (k >= 0) {
        // Corners are compared by position in idx, not by point id. With n = 4, edge 3 at t = 1
        // and edge 0 at t = 0 both give k = 0, and the second is refused.
        for (int m = 0; m < cuts.Count(); ++m)
            if (cuts[m].vtx == k)
                return false;
        c.pntId = idx[k];
        c.vtx = k;
        const Vec3<T>& p = pts.Pos(idx[k]);
        c.pos = Vec3<double>(double(p.x), double(p.y), double(p.z));
    } else {
        c.pntId = -1;
        c.vtx = -1;
        c.edgT = double(t);
        const Vec3<T> p = pts.Pos(idx[i]) + (pts.Pos(idx[j]) - pts.Pos(idx[i])) * t;
        c.pos = Vec3<double>(double(p.x), double(p.y), double(p.z));
    }
    cuts.Add(c, 8);
    return true;
}

template <class T>
int32_t IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& outline, const DynamicArray<Box2<T>>& boxes,
                                   const Vec2<T>& A, const Vec2<T>& B, T tol) {
    const int n = outline.Count();
    if (n < 1)
        return 0;
    const T lab = A.Dist(B);
    // A segment without length crosses nothing (and must not divide).
    if (!(lab >= T(kVecParallelTol)))
        return 0;
    // Tolerance as a fraction of AB: tol 0.01 on a length of 2 gives 0.005, so hits within 0.01 of
    // A or B are dropped below.
    const T e = tol / lab;
    Box2<T> ab;
    ab.min = Vec2<T>(std::min(A.x, B.x), std::min(A.y, B.y));
    ab.max = Vec2<T>(std::max(A.x, B.x), std::max(A.y, B.y));
    ab.set = true;
    int32_t count = 0;
    bool prevEnd = false;       // edge j - 1 had a crossing at its end
    bool firstAtStart = false;  // edge 0 counted a crossing at corner 0
    for (int j = 0; j < n; ++j) {
        // Taken before the reset, so an edge skipped by a continue leaves no stale flag for its
        // successor.
        const bool hadEnd = prevEnd;
        prevEnd = false;
        const Vec2<T>& r0 = outline[j];
        const Vec2<T>& r1 = outline[j + 1 < n ? j + 1 : 0];
        if (j < boxes.Count()) {
            if (!boxes[j].IsBoxOverlap(ab, double(e)))
                continue;
        } else {
            Box2<T> eb;
            eb.min = Vec2<T>(std::min(r0.x, r1.x), std::min(r0.y, r1.y));
            eb.max = Vec2<T>(std::max(r0.x, r1.x), std::max(r0.y, r1.y));
            eb.set = true;
            if (!eb.IsBoxOverlap(ab, double(e)))
                continue;
        }
        T s, u;
        if (!plane_detail::SegParams(s, u, A, B, r0, r1))
            continue;
        if (!(e <= s && s <= 1 - e && u >= 0 && u <= 1))
            continue;
        // Not parallel, so the edge has a length.
        const T r = tol / r0.Dist(r1);
        // A line through corner 2 hits edge 1 at u = 1, which counts and sets prevEnd; edge 2 at u
        // = 0 then adds nothing.
        if (u < r) {
            if (!hadEnd) {
                ++count;
                if (j == 0)
                    firstAtStart = true;
            }
        } else {
            ++count;
            if (1 - r < u)
                prevEnd = true;
        }
    }
    // Corner 0 closes the outline: counted by edge 0 and by the last edge.
    if (firstAtStart && prevEnd && n > 1)
        --count;
    return count;
}

template <class T>
bool IntersectOpenEdges(const Vec2<T>& A, const Vec2<T>& B, const Vec2<T>& C, const Vec2<T>& D) {
    return intersectOpenEdges(A, B, C, D);
}

template <class T>
void SortNearestPnt2D(DynamicArray<PntT<T>>& out, const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& P) {
    out.Reset();
    const int n = pts.Count();
    for (int i = 0; i < n; ++i)
        out.Add(PntT<T>{i, P.Dist(pts[i])}, n);
    // The guard also keeps out[0] from being read on an empty list.
    if (out.Count() > 1)
        SortArray(&out[0], 0, out.Count() - 1);
}

template <class T>
T CalcDistPntEdg(const Vec3<T>& P, const Vec3<T>& A, const Vec3<T>& B) {
    return P.DistEdg(A, B);
}
