#pragma once
// Segments on store points for the element creator tests, random open
// surfaces on the store, and checks of segments lying on surface edges.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/base/Points.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace surfcreatetest {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using NSeg = NurbsSegment<double>;
using Sur = NurbsSurface<double>;
using Segs = Container<Seg>;

// A clamped segment through control points on the store points idx, of
// degree count - 1 up to 3, weights w when given.
inline NSeg* SegOn(Points<double>& pts, const std::vector<int>& idx, const std::vector<double>& w = {}) {
    const int n = int(idx.size());
    auto* s = new NSeg;
    s->AllocP(n);
    for (int i = 0; i < n; ++i) {
        s->PM(i).AllocCpPnt(pts.Pos(idx[i]), idx[i]);
        if (!w.empty())
            s->ChangeWeight(i, w[i]);
    }
    s->knot = BKnot<double>(n > 4 ? 3 : n - 1, false, n);
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

// The same on new store points at the positions.
inline NSeg* SegAt(Points<double>& pts, const std::vector<V3>& pos) {
    std::vector<int> idx;
    for (const V3& p : pos)
        idx.push_back(pts.AddPoint(p, 16));
    return SegOn(pts, idx);
}

// A chain of segments on the store through the joints: between joints j
// and j + 1 a segment with inner control points lifted by the bends.
inline void Chain(Segs& out, Points<double>& pts, const std::vector<int>& joints,
                  const std::vector<std::vector<V3>>& inner) {
    for (size_t j = 0; j + 1 < joints.size(); ++j) {
        std::vector<int> idx{joints[j]};
        for (const V3& p : inner[j])
            idx.push_back(pts.AddPoint(p, 16));
        idx.push_back(joints[j + 1]);
        out.Add(SegOn(pts, idx), 4);
    }
}

// A random open surface of degrees p x q over nu x nv control points on new
// store points, bumpy in z, weights in [0.7, 1.5].
inline Sur* RandomSurface(Points<double>& pts, std::mt19937& g, int p, int q, int nu, int nv) {
    std::uniform_real_distribution<double> jit(-0.2, 0.2), z(-1, 1), w(0.7, 1.5);
    auto* s = new Sur(&pts);
    s->KnotUM() = BKnot<double>(p, false, nu);
    s->KnotVM() = BKnot<double>(q, false, nv);
    s->NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const V3 at(u + jit(g), v + jit(g), z(g));
            s->NetM()[u][v].AllocCpPnt(at, pts.AddPoint(at, nu * nv));
            s->NetM()[u][v].ChangeWeight(w(g));
        }
    s->RefreshBox();
    return s;
}

// Largest distance between the two segments sampled at equal fractions of
// their parameter ranges (b backwards when rev).
inline double SegGap(const Seg& a, const Seg& b, bool rev = false) {
    double worst = 0;
    for (int i = 0; i <= 20; ++i) {
        const double f = i / 20.0, g = rev ? 1 - f : f;
        V3 pa, pb;
        a.CalcPnt(pa, a.StartT() + f * (a.EndT() - a.StartT()));
        b.CalcPnt(pb, b.StartT() + g * (b.EndT() - b.StartT()));
        worst = std::fmax(worst, (pa - pb).Length());
    }
    return worst;
}

// The point of s at parameter fractions (fu, fv) of its domain.
inline V3 SurAt(const Sur& s, double fu, double fv) {
    V3 p;
    s.CalcPnt(p, s.knotU.StartT() + fu * s.knotU.Period(), s.knotV.StartT() + fv * s.knotV.Period());
    return p;
}

}  // namespace surfcreatetest
