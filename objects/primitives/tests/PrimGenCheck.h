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
// close with one orientation. Edges with fewer or more uses are counted.
inline int OpenEdges(const Polys& p) {
    std::map<std::pair<int, int>, int> run;
    for (const Pol* f : p.pols)
        for (int k = 0; f && k < f->Count(); ++k)
            ++run[{f->At(k), f->At(k + 1)}];
    int bad = 0;
    for (const auto& [e, n] : run) {
        const auto back = run.find({e.second, e.first});
        if (n != 1 || back == run.end() || back->second != 1)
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
