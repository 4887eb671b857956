#pragma once
// Pieces of the hand-built solids the mesh offset and round tests share:
// flat faces and patches over point indices, the face edge between two
// points, picking such edges for a mesh run, a solid holding its own
// polygon set with those pieces at hand, a cylinder of quarter patches, a
// flat face's area, and a square face with a square hole.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

namespace solidfix {

// A flat face over the point indices (one loop), added to the set.
inline FSurf* AddFace(Polys& polys, const std::vector<int>& idx) {
    DynamicArray<int> a;
    for (int i : idx)
        a.Add(i, 8);
    auto* f = new FSurf(polys.pnts);
    f->AllocPolygon(a);
    polys.surfs.Add(f, 16);
    return f;
}

// A patch over a grid of point indices (first index u), weights 1 unless
// given, added to the set.
inline NSurf* AddPatch(Polys& polys, const std::vector<std::vector<int>>& idx,
                       const std::vector<std::vector<double>>* w = nullptr) {
    DynamicGrid<int> g;
    DynamicGrid<double> wg;
    g.Alloc(int(idx.size()), int(idx[0].size()));
    wg.Alloc(int(idx.size()), int(idx[0].size()));
    for (size_t u = 0; u < idx.size(); ++u)
        for (size_t v = 0; v < idx[0].size(); ++v) {
            g.rows[u][v] = idx[u][v];
            wg.rows[u][v] = w != nullptr ? (*w)[u][v] : 1.0;
        }
    auto* ns = new NSurf(polys.pnts);
    EXPECT_TRUE(ns->surf.GetM()->AllocGrid(g, &wg));
    polys.surfs.Add(ns, 16);
    return ns;
}

// A copy of the face edge running between points a and b (from a to b) on
// any loop of any face, or null.
inline BaseSeg<double>* FaceEdge(const Polys& polys, int a, int b) {
    for (const Surf* s : polys.surfs)
        for (int l = 0; l < s->IhCount(); ++l)
            for (const BaseSeg<double>* e : (*s)[l]) {
                const int n = e->Count();
                if (e->Pnt(0) == a && e->Pnt(n - 1) == b)
                    return e->Clone();
                if (e->Pnt(0) == b && e->Pnt(n - 1) == a) {
                    BaseSeg<double>* c = e->Clone();
                    c->Reverse();
                    return c;
                }
            }
    return nullptr;
}

// Picks the face edges between the point pairs for sm, each with its value.
inline void PickEdges(const Polys& polys, SMesh& sm, const std::vector<std::pair<int, int>>& edges,
                      const std::vector<double>& values) {
    Container<BaseSeg<double>> segs;
    Container<HndParam> params;
    for (size_t i = 0; i < edges.size(); ++i) {
        segs.Add(FaceEdge(polys, edges[i].first, edges[i].second), 8);
        params.Add(new HndParam(nullptr, values[i]), 8);
    }
    DynamicArray<int> out;
    sm.AllocFromSegs(out, segs, params);
}

// A solid of flat faces and patches built by hand on its own polygon set.
struct Solid {
    meshtest::NoElems elems;
    Polys polys{elems};
    virtual ~Solid() = default;

    int P(double x, double y, double z) { return polys.pnts.AddPoint(Vec3<double>(x, y, z), 64); }
    void Face(const std::vector<int>& idx) { AddFace(polys, idx); }
    // A patch over a grid of points (first index u), weights 1 unless given.
    NSurf* Patch(const std::vector<std::vector<int>>& idx,
                 const std::vector<std::vector<double>>* w = nullptr) {
        return AddPatch(polys, idx, w);
    }
    BaseSeg<double>* Edge(int a, int b) const { return FaceEdge(polys, a, b); }
    void Pick(SMesh& sm, const std::vector<std::pair<int, int>>& edges, const std::vector<double>& values) {
        PickEdges(polys, sm, edges, values);
    }
};

// Builds into the empty solid s the cylinder of radius r and height h: four
// quarter patches (linear up along u, rational quadratic round along v) and
// two flat caps bounded by the patches' own arcs (edge 1 on top, 3 at the
// bottom). Bottom ring points 0..7 (even ones on the circle), top ring 8..15.
inline void AddCylinder(Solid& s, double r, double h) {
    const double c = std::cos(M_PI / 4);
    for (double z : {0.0, h})
        for (int k = 0; k < 8; ++k) {
            const double a = M_PI / 4 * k, rr = k % 2 ? r / c : r;
            s.P(rr * std::cos(a), rr * std::sin(a), z);
        }
    const std::vector<std::vector<double>> w = {{1, c, 1}, {1, c, 1}};
    std::vector<NSurf*> sides;
    for (int q = 0; q < 4; ++q) {
        std::vector<std::vector<int>> idx(2);
        for (int k = 0; k < 3; ++k) {
            idx[0].push_back((2 * q + k) % 8);
            idx[1].push_back(8 + (2 * q + k) % 8);
        }
        sides.push_back(s.Patch(idx, &w));
    }
    // The top arcs run round anticlockwise, the bottom ones back.
    for (int top = 0; top < 2; ++top) {
        Container<BaseSeg<double>> arcs;
        for (int q = 0; q < 4; ++q)
            arcs.Add((*sides[top ? q : 3 - q])[0][top ? 1 : 3]->Clone(), 4);
        s.polys.surfs.Add(new FSurf(s.polys.pnts, arcs), 16);
    }
}

// Area of a flat surface, outline less holes, from points along its edges
// (curved ones sampled finely).
inline double FlatArea(const Surf& s) {
    double a = 0;
    for (int l = 0; l < s.IhCount(); ++l) {
        Vec3<double> sum;
        for (const BaseSeg<double>* e : s[l]) {
            const int n = e->IsLSEG() || e->Count() == 2 ? 1 : 256;
            for (int i = 0; i < n; ++i) {
                Vec3<double> p, q;
                e->CalcPnt(p, e->StartT() + (e->EndT() - e->StartT()) * i / n);
                e->CalcPnt(q, e->StartT() + (e->EndT() - e->StartT()) * (i + 1) / n);
                sum = sum + p.Cross(q);
            }
        }
        a += (l == 0 ? 0.5 : -0.5) * sum.Length();
    }
    return a;
}

// The 3 x 3 square in z = 0 with the middle unit square cut out, one face
// anticlockwise from +z: outline points 0-3, hole points 4-7.
inline FSurf* AddHoledSquare(Polys& polys) {
    const int first = polys.pnts.Count();
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}})
        polys.pnts.AddPoint(Vec3<double>(x, y, 0), 64);
    auto* f = new FSurf(polys.pnts);
    for (int l = 0; l < 2; ++l) {
        DynamicArray<int> a;
        for (int i = 0; i < 4; ++i)
            a.Add(first + 4 * l + i, 8);
        f->AllocPolygon(a);
    }
    polys.surfs.Add(f, 1);
    return f;
}

}  // namespace solidfix
