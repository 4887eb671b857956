#pragma once
// Checks the primitive generator tests share: faces by point indices and
// positions, closure by index pairs, the signed volume of faces taken into
// the host through the default frame, and a surface's frame.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace primtest {

using V = Vec3<double>;

// The default frame (I (1, 0, 0), J (0, 0, 1), K (0, 1, 0)) is left-handed:
// a local point (x, y, z) lies at (x, z, y) in the host.
inline V ToHost(const V& p) {
    return V(p.x, p.z, p.y);
}

// Signed volume of the faces taken into the host, positive when they face
// outwards there.
inline double HostVolume(const Polys& p) {
    double v = 0;
    for (const Pol* f : p.pols) {
        if (!f)
            continue;
        const V a = ToHost(f->CornerPos(0));
        for (int k = 1; k + 1 < f->Count(); ++k)
            v += a.Dot(ToHost(f->CornerPos(k)).Cross(ToHost(f->CornerPos(k + 1))));
    }
    return v / 6;
}

// Every edge of every face (by point indices) run once each way: the faces
// close with one orientation. Edges with fewer or more uses are counted,
// once each. Edges are bucketed by their first point in plain arrays: the
// point-budget spheres have millions of edges, which a map (or a sort) in
// an unoptimised sanitized test took most of a minute over.
inline int OpenEdges(const Polys& p) {
    const int n = p.pnts.Count();
    std::vector<int> start(size_t(n) + 2, 0);
    int bad = 0;
    const auto each = [&](auto&& f) {
        for (const Pol* pol : p.pols)
            for (int k = 0; pol && k < pol->Count(); ++k)
                f(pol->At(k), pol->At(k + 1));
    };
    each([&](int a, int b) {
        if (a < 0 || a >= n || b < 0 || b >= n)
            ++bad;
        else
            ++start[size_t(a) + 2];
    });
    for (int i = 0; i < n; ++i)
        start[size_t(i) + 2] += start[size_t(i) + 1];
    std::vector<int> to(static_cast<size_t>(start[size_t(n) + 1]));
    each([&](int a, int b) {
        if (a >= 0 && a < n && b >= 0 && b < n)
            to[size_t(start[size_t(a) + 1]++)] = b;
    });
    // start[a] .. start[a + 1] now holds the ends of the edges from a.
    const auto uses = [&](int a, int b) {
        int c = 0;
        for (int i = start[size_t(a)]; i < start[size_t(a) + 1]; ++i)
            c += to[size_t(i)] == b;
        return c;
    };
    for (int a = 0; a < n; ++a)
        for (int i = start[size_t(a)]; i < start[size_t(a) + 1]; ++i) {
            const int b = to[size_t(i)];
            bool first = true;
            for (int j = start[size_t(a)]; j < i && first; ++j)
                first = to[size_t(j)] != b;
            if (first && (uses(a, b) != 1 || uses(b, a) != 1))
                ++bad;
        }
    return bad;
}

// Right-hand normal of a face by its whole winding (not unit).
inline V FaceNormal(const Pol& f) {
    V n;
    for (int k = 0; k < f.Count(); ++k)
        n = n + f.CornerPos(k).Cross(f.CornerPos((k + 1) % f.Count()));
    return n;
}

inline V FaceCentre(const Pol& f) {
    V c;
    for (int k = 0; k < f.Count(); ++k)
        c = c + f.CornerPos(k);
    return c / double(f.Count());
}

inline const NurbsSurface<double>& Net(const Polys& p, int s) {
    return *static_cast<const NSurf*>(p.surfs[s])->surf.Get();
}

// The surface's point and frame at the fractions (fu, fv) of its domain.
inline bool SurfAt(const NurbsSurface<double>& s, double fu, double fv, V& pos, CSys<double>* cs = nullptr) {
    const double u = s.knotU.StartT() + fu * (s.knotU.EndT() - s.knotU.StartT());
    const double v = s.knotV.StartT() + fv * (s.knotV.EndT() - s.knotV.StartT());
    if (!s.CalcPnt(pos, u, v))
        return false;
    return !cs || s.CalcPntCSys(*cs, u, v);
}

}  // namespace primtest
