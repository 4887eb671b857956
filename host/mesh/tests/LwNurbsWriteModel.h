#pragma once
// Models for the host model writer's tests: points that stand on host
// points of a FakeMeshEdit (as read) or are new, and the element kinds the
// writer stores, built on those points.

#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/tests/FakeMeshEdit.h"

namespace lwwritetest {

using V3 = Vec3<double>;
using Model = Nurbs<double>;

// A point standing on a new host point at pos, in the given state.
inline int HostPnt(Model& m, FakeMeshEdit& mesh, const V3& pos, int state = e_PntState_HostNurbs) {
    Pnt<double> p;
    p.pos = pos;
    p.state = state;
    p.hostPnt = mesh.AddPnt(pos.x, pos.y, pos.z);
    return m.pnts.AddPoint(p, 16);
}

// A new point (state 2) at pos.
inline int NewPnt(Model& m, const V3& pos) {
    return m.pnts.AddPoint(pos, 16);
}

// Appends the element at the model's end; returns it.
template <class E>
E* Add(Model& m, E* e) {
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 8);
    return e;
}

inline Triangle<double>* Tri(Model& m, int a, int b, int c) {
    const int idx[3] = {a, b, c};
    return Add(m, new Triangle<double>(m.pnts, nullptr, idx));
}

inline Quad<double>* Quad4(Model& m, int a, int b, int c, int d) {
    const int idx[4] = {a, b, c, d};
    return Add(m, new Quad<double>(m.pnts, nullptr, idx));
}

// A segment of kind S over table points idx (positions from the table).
template <class S>
S* Seg(const Model& m, const std::vector<int>& idx, const BKnot<double>& knot,
       const std::vector<double>& weights = {}) {
    std::vector<V3> pos;
    for (int i : idx)
        pos.push_back(m.pnts.Pos(i));
    S* s = segtest::MakeSeg<S>(pos, knot, weights, -1);
    for (int i = 0; i < int(idx.size()); ++i)
        s->PM(i).pnt = idx[i];
    return s;
}

inline LineSegment<double>* Line(const Model& m, int a, int b) {
    auto* l = new LineSegment<double>(m.pnts, a, b);
    l->RefreshBox();
    return l;
}

// A curve taking over the segments, open.
inline NurbsCurve<double>* Curve(Model& m, const std::vector<BaseSeg<double>*>& segs) {
    Container<BaseSeg<double>> chain;
    for (BaseSeg<double>* s : segs)
        chain.Add(s, int(segs.size()));
    return Add(m, new NurbsCurve<double>(m.pnts, chain, false));
}

// A flat surface of line loops over table points, outline first.
inline FlatSurface<double>* Flat(Model& m, const std::vector<std::vector<int>>& loops) {
    Container<Container<BaseSeg<double>>> chains;
    for (const std::vector<int>& l : loops) {
        auto* c = new Container<BaseSeg<double>>;
        for (size_t i = 0; i < l.size(); ++i)
            c->Add(Line(m, l[i], l[(i + 1) % l.size()]), int(l.size()));
        chains.Add(c, 4);
    }
    return Add(m, new FlatSurface<double>(m.pnts, nullptr, chains, e_CwAcw_Acw, V3(0, 0, 1)));
}

// A polygon island of loops over table points, outline first.
inline PolygonIsland<double>* Island(Model& m, const std::vector<std::vector<int>>& loops) {
    Container<Container<PRef<double>>> src;
    for (const std::vector<int>& l : loops) {
        auto* c = new Container<PRef<double>>;
        for (int i : l)
            c->Add(new PntPos<double>(m.pnts.Pos(i), i), int(l.size()));
        src.Add(c, 4);
    }
    return Add(m, new PolygonIsland<double>(m.pnts, nullptr, src, -1));
}

// A grid surface of nu x nv table points idx (u outer): Bezier kind when
// weights is empty, else NURBS with those weights.
inline GridSurface<double>* Grid(Model& m, int nu, int nv, const std::vector<int>& idx,
                                 const BKnot<double>& ku, const BKnot<double>& kv,
                                 const std::vector<double>& weights = {}) {
    if (weights.empty()) {
        auto* s = new BezierSurface<double>(&m.pnts);
        s->KnotUM() = ku;
        s->KnotVM() = kv;
        s->NetM().Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                s->NetM()[u][v].AllocCpPnt(m.pnts.Pos(idx[size_t(u * nv + v)]), idx[size_t(u * nv + v)]);
        s->RefreshBox();
        return Add(m, s);
    }
    auto* s = new NurbsSurface<double>(&m.pnts);
    s->KnotUM() = ku;
    s->KnotVM() = kv;
    s->NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const size_t k = size_t(u * nv + v);
            s->NetM()[u][v].AllocCpPnt(m.pnts.Pos(idx[k]), idx[k]);
            s->NetM()[u][v].ChangeWeight(weights[k]);
        }
    s->RefreshBox();
    return Add(m, s);
}

// ---- reading back what was written

inline V3 PosOf(const FakeMeshEdit& mesh, st_GCoreVertex* h) {
    const FakeMeshEdit::Pnt* p = mesh.PntOf(h);
    return p ? V3(p->pos[0], p->pos[1], p->pos[2]) : V3(1e300, 1e300, 1e300);
}

// The tag's numbers, read as the stored layout says: ints, then doubles.
inline bool ReadInts(LWChunkString& t, std::vector<int>& out, int n) {
    for (int i = 0; i < n; ++i) {
        int v = 0;
        if (!t.ChunkReadInt(v))
            return false;
        out.push_back(v);
    }
    return true;
}
inline bool ReadDoubles(LWChunkString& t, std::vector<double>& out, int n) {
    for (int i = 0; i < n; ++i) {
        double v = 0;
        if (!t.ChunkReadDouble(v))
            return false;
        out.push_back(v);
    }
    return true;
}

}  // namespace lwwritetest
