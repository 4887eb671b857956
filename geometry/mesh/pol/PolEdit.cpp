// Faces of a polygon set: orienting, flattening, merging corner points and
// inserting picked points.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "view/PolPick.h"

namespace {

// Angle between n and dir folded to at most a right angle.
double FoldedAngle(const Vec3<double>& n, const Vec3<double>& dir) {
    const double a = n.Angle(dir);
    return a > std::numbers::pi / 2 ? std::fabs(a - std::numbers::pi) : a;
}

}  // namespace

bool Pol::AlignPol(const Pos3& dir) {
    Reset2D();
    const int n = corners.Count();
    if (n < 3 || !points)
        return false;
    // The side by the whole winding: a reflex corner's triple points the
    // other way, so a face whose best corner was reflex came out turned.
    Pos3 wind;
    const bool wound = CalcPolWindNormFnc(*points, corners, wind);
    if (wound && wind.Angle(dir) > std::numbers::pi / 2) {
        FlipPolNorm(corners);
        wind = -wind;
    }
    int best = -1;
    double bestA = 0;
    for (int r = 0; r < n; ++r) {
        Pos3 nm;
        if (!polpred_detail::TripleNorm(nm, *points, corners, r))
            continue;
        const double a = wound ? nm.Angle(wind) : FoldedAngle(nm, dir);
        if (best < 0 || a < bestA) {
            best = r;
            bestA = a;
        }
    }
    if (best > 0)
        ArrayShiftFnc(corners, n, -best);
    Pos3 nm;
    if (!wound && CalcNorm(nm) && nm.Angle(dir) > std::numbers::pi / 2)
        FlipPolNorm(corners);
    return true;
}

bool Pol::AlignPolToPol(const Pol& other, int edge, int otherEdge) {
    const int n = corners.Count(), m = other.corners.Count();
    if (!cache.Get() || !other.cache.Get() || edge < 0 || edge >= n || otherEdge < 0 || otherEdge >= m)
        return false;
    const bool same = other.At(otherEdge) == At(edge) && other.At(otherEdge + 1LL) == At(edge + 1LL);
    if ((same != other.cache->acw) == cache->acw)
        return false;
    FlipPol();
    return true;
}

void Pol::FlipPol() {
    Reset2D();
    FlipPolNorm(corners);
}

void Pol::FlattenPolygon() {
    if (!cache.Get() || !points)
        return;
    const CSys<double>& cs = cache->cs;
    for (int i = 0; i < corners.Count(); ++i) {
        const int p = corners[i];
        if (!points->IsPnt(p))
            continue;
        Pos3 f;
        ProjectionPntToPlane(f, points->Pos(p), cs.O, cs.K);
        points->PosM(p) = f;
    }
    Reset2D();
}

bool Pol::MergePolPointsBB(const Box3<double>& b, const DynamicArray<int>& list, double tol) {
    if (!points || !box.set || !box.IsBoxOverlap(b, tol))
        return false;
    const bool changed = points->Merge(list, corners, tol);
    if (changed)
        Reset2D();
    return changed;
}

bool Pol::MergePolPointsBB(const Box3<double>& b, const DynamicGrid<int>& grid, double tol) {
    if (!points || !box.set || !box.IsBoxOverlap(b, tol))
        return false;
    const bool changed = points->Merge(grid, corners, tol);
    if (changed)
        Reset2D();
    return changed;
}

void Pol::IncludePicks(const Picks& picks) {
    Reset2D();
    const int n = corners.Count();
    struct TP {
        double t;
        int pnt;
    };
    DynamicArray<int> out;
    out.ReAllocMem(n + picks.Count());
    DynamicArray<TP> onEdge;
    for (int e = 0; e < n; ++e) {
        out.Add(corners[e], n);
        onEdge.ReAlloc(0);
        for (int k = 0; k < picks.Count(); ++k) {
            const auto* it = picks[k];
            if (!it || it->i != e)
                continue;
            const double t = it->obj.obj.EdgT();
            // Picks at the ends coincide with corners; unset ones carry no place.
            if (t == -1 || t == 0 || t == 1 || t == std::numeric_limits<double>::max())
                continue;
            onEdge.Add(TP{t, it->obj.i}, 4);
        }
        std::stable_sort(onEdge.begin(), onEdge.end(), [](const TP& a, const TP& b) { return a.t < b.t; });
        for (int k = 0; k < onEdge.Count(); ++k)
            out.Add(onEdge[k].pnt, n);
    }
    corners = out;
}

bool Pol::GetEdgPnt0_PolPnt_next_previous(const DynamicArray<int>& positions, int point, int& outNext,
                                          int& outPrev) const {
    const int m = positions.Count(), n = corners.Count();
    if (m < 2 || n == 0)
        return false;
    for (int i = 0; i < m; ++i) {
        const int a = positions[i], b = positions[WrapIndex(i + 1LL, m)];
        if (a < 0 || a >= n || b < 0 || b >= n)
            continue;
        // Corners a .. b - 1 along the loop; the whole loop when a is b.
        const int len = a == b ? n : WrapIndex((long long)b - a, n);
        if (len < 2)
            continue;
        const int second = At(a + 1LL), last = At((long long)a + len - 1);
        if (second == point || last == point) {
            outNext = second;
            outPrev = last;
            return true;
        }
    }
    return false;
}
