#pragma once
// Fixtures and checks the cut set tests share: boxes and squares as polygon
// sets, cutting two sets through a box tree, and the invariants of the cut
// tables and of split faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/spatial/BBtree.h"
#include "foundation/VecNear.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/volumes/CutEdgLeg.h"

namespace celtest {

using V = Vec3<double>;
constexpr double kTol = 1e-6;

// A box from lo to hi: point i + 2j + 4k at (x_i, y_j, z_k); six quads,
// each running anticlockwise seen from outside.
inline void AddBox(Polys& s, const V& lo, const V& hi) {
    const int base = s.pnts.Count();
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                s.pnts.AddPoint(V(i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z), 8);
    const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : q)
        s.AddPol(meshtest::Ints({base + f[0], base + f[1], base + f[2], base + f[3]}), 8);
}

// The unit square from (0, 0) to (size, size) in z = 0.
inline void AddSquare(Polys& s, double size = 1) {
    const int base = s.pnts.Count();
    s.pnts.AddPoint(V(0, 0, 0), 4);
    s.pnts.AddPoint(V(size, 0, 0), 4);
    s.pnts.AddPoint(V(size, size, 0), 4);
    s.pnts.AddPoint(V(0, size, 0), 4);
    s.AddPol(meshtest::Ints({base, base + 1, base + 2, base + 3}), 4);
}

// A polyline segment end as the polyline cut takes it.
inline PNTEDGPARAMPARAM LineEnd(const V& p) {
    return PNTEDGPARAMPARAM{-1, -1, p, -1, -1.0, -1.0};
}

// Cuts every face of s with the segment a-b (the polyline form).
inline void CutWithSegment(CutEdgLeg& s, const V& a, const V& b) {
    for (int f = 0; f < s.pols.Count(); ++f)
        s.cutPolygonWithEdge(f, s, -1, LineEnd(a), LineEnd(b), kTol);
}

// a cut against b through a tree over b's faces.
inline void CutSets(CutEdgLeg& a, CutEdgLeg& b, double tol = kTol) {
    CutEdgLeg::FaceTree tree;
    tree.AllocVolumesBBtree(b.pols);
    a.CUT_A_B(b, tree, tol);
}

// Number of cut edge ends at each point id.
inline std::map<int, int> EndCounts(const CutEdgLeg& s) {
    std::map<int, int> c;
    for (int e = 0; e < s.EdgCount(); ++e) {
        ++c[s.edgPnt0[e]];
        ++c[s.edgPnt1[e]];
    }
    return c;
}

// Every cut loop closed: each point on an even number of cut edges, and
// no edge from a point to itself.
inline void ExpectClosedLoops(const CutEdgLeg& s, const char* what) {
    for (int e = 0; e < s.EdgCount(); ++e)
        EXPECT_NE(s.edgPnt0[e], s.edgPnt1[e]) << what << " edge " << e;
    for (const auto& [p, n] : EndCounts(s))
        EXPECT_EQ(n % 2, 0) << what << ": point " << p << " at " << s.cutPnts[p].x << " " << s.cutPnts[p].y
                            << " " << s.cutPnts[p].z << " ends " << n << " cut edges";
}

// No two cut points registered on one face lie within tol of each other.
inline void ExpectNoNearTwins(const CutEdgLeg& s, double tol, const char* what) {
    for (int f = 0; f < s.pols.Count(); ++f) {
        std::vector<int> ids;
        for (const DynamicArray2D<int>* t : {&s.polEdgPnts, &s.polInPnts}) {
            const int* r = CutEdgLeg::RowAt(*t, f);
            ids.insert(ids.end(), r, r + CutEdgLeg::RowLen(*t, f));
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (size_t i = 0; i < ids.size(); ++i)
            for (size_t j = i + 1; j < ids.size(); ++j)
                EXPECT_FALSE(IsNearEach(s.cutPnts[ids[i]], s.cutPnts[ids[j]], tol))
                    << what << " face " << f << " points " << ids[i] << " " << ids[j];
    }
}

// Edge k of one set is edge k of the other: the same two positions.
inline void ExpectSameEdges(const CutEdgLeg& a, const CutEdgLeg& b, double tol) {
    ASSERT_EQ(a.EdgCount(), b.EdgCount());
    for (int e = 0; e < a.EdgCount(); ++e) {
        EXPECT_TRUE(IsNearEach(a.cutPnts[a.edgPnt0[e]], b.cutPnts[b.edgPnt0[e]], tol)) << "edge " << e;
        EXPECT_TRUE(IsNearEach(a.cutPnts[a.edgPnt1[e]], b.cutPnts[b.edgPnt1[e]], tol)) << "edge " << e;
    }
}

// Area of a face from its corner list; the two walks of a bridge cancel, so
// holes joined in are left out.
inline double FaceArea(const Pol& f) {
    V sum;
    const int n = f.Count();
    for (int k = 0; k < n; ++k)
        sum = sum + f.CornerPos(k).Cross(f.CornerPos((k + 1) % n));
    return 0.5 * sum.Length();
}

inline double AreaOf(const Polys& s, const DynamicArray<int>* list = nullptr) {
    double a = 0;
    const int n = list ? list->Count() : s.pols.Count();
    for (int i = 0; i < n; ++i) {
        const int f = list ? (*list)[i] : i;
        if (s.pols[f])
            a += FaceArea(*s.pols[f]);
    }
    return a;
}

}  // namespace celtest
