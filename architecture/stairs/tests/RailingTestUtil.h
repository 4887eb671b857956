#pragma once
// What the railing tests share: rail lines from points, a railing object
// over a set that reads nothing with its options, the closed-surface check
// (every real boundary edge on two surfaces) and samples of the surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "architecture/stairs/RailingObj.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjGeom.h"
#include "options/building/RailingOpt.h"

namespace railtest {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Chain = Container<Seg>;

// A polyline through the points (closed back to the first when asked).
inline Chain* Line(std::initializer_list<V3> pts, bool closed = false) {
    VectorArray<V3, double> a;
    for (const V3& p : pts)
        a.Add(p, 8);
    auto* c = new Chain;
    PolyLine(*c, a, closed);
    return c;
}

inline void SetD(RailingOpt& o, int tag, double v) {
    if (auto* c = o.At<DblCell>(tag))
        c->m_val = v;
}
inline void SetI(RailingOpt& o, int tag, int v) {
    if (int* p = o.GetTagTM(tag)->IntM())
        *p = v;
}

// The ground frame of the host's top view: y up, x the side reference.
inline CSys<double> TopFrame() {
    CSys<double> f;
    f.AllocRCSysInLeft(1);
    return f;
}

struct Railing {
    meshtest::NoElems es;
    RailingObj obj{es};
    RailingOpt opt;
    Container<Chain> lines;
    RailingBuild result = RailingBuild::kBuilt;

    RailingBuild Build(const CSys<double>& frame = TopFrame(), double tol = 1e-6) {
        return result = obj.AllocRailing(lines, opt, frame, tol);
    }
    Polys& P() { return obj.GeomM()->polys; }
    Curs& C() { return obj.GeomM()->curs; }
    int Surfaces() { return obj.Geom() ? P().surfs.Count() : 0; }
};

// Every real boundary edge of every surface named by its control points'
// indices; the edges found on other than two surfaces are told in why.
inline bool IsClosed(const Polys& p, std::string* why = nullptr) {
    std::map<std::vector<int>, int> edges;
    for (int s = 0; s < p.surfs.Count(); ++s) {
        const Surf* e = p.surfs[s];
        if (!e)
            continue;
        for (int ih = 0; ih < e->IhCount(); ++ih)
            for (int k = 0; k < e->EdgCount(ih); ++k) {
                if (!e->IsEdgOuterNotSing(ih, k))
                    continue;
                const Seg* g = (*e)[ih][k];
                std::vector<int> key;
                for (int i = 0; g && i < g->Count(); ++i)
                    key.push_back(g->Pnt(i));
                if (!key.empty() && key.front() > key.back())
                    std::reverse(key.begin(), key.end());
                ++edges[key];
            }
    }
    bool ok = !edges.empty();
    for (const auto& [key, n] : edges)
        if (n != 2) {
            ok = false;
            if (why) {
                *why += "edge";
                for (int i : key)
                    *why += " " + std::to_string(i);
                *why += " on " + std::to_string(n) + "\n";
            }
        }
    return ok;
}

// Points on every NURBS surface (a grid over its parameters) and the
// corners of every flat one.
inline std::vector<V3> Samples(const Polys& p, int first = 0, int count = -1) {
    std::vector<V3> out;
    const int end = count < 0 ? p.surfs.Count() : first + count;
    for (int s = first; s < end; ++s) {
        const Surf* e = p.surfs[s];
        if (const auto* n = dynamic_cast<const NSurf*>(e)) {
            if (n->surf.IsNull())
                continue;
            const auto& ku = n->surf->knotU;
            const auto& kv = n->surf->knotV;
            for (int i = 0; i <= 6; ++i)
                for (int j = 0; j <= 6; ++j) {
                    V3 q;
                    n->surf->CalcPnt(q, ku.StartT() + (ku.EndT() - ku.StartT()) * i / 6,
                                     kv.StartT() + (kv.EndT() - kv.StartT()) * j / 6);
                    out.push_back(q);
                }
        } else if (e) {
            // A flat one by points along its boundary.
            for (int ih = 0; ih < e->IhCount(); ++ih)
                for (int k = 0; k < e->EdgCount(ih); ++k)
                    if (const Seg* g = (*e)[ih][k])
                        for (int i = 0; i <= 4; ++i) {
                            V3 q;
                            g->CalcPnt(q, g->StartT() + (g->EndT() - g->StartT()) * i / 4);
                            out.push_back(q);
                        }
        }
    }
    return out;
}

// Distance from q to the segment a b.
inline double SegDist(const V3& q, const V3& a, const V3& b) {
    const V3 d = b - a;
    double t = d.Dot(d) > 0 ? (q - a).Dot(d) / d.Dot(d) : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (q - (a + d * t)).Length();
}

}  // namespace railtest
