#pragma once
// Checks of generated polygon solids against their input: every edge shared
// by two faces walking it opposite ways, the signed volume (positive when
// the faces point out) and the flat area along z.

#include <map>
#include <utility>

#include "geometry/polys/Polys.h"

namespace primtest {

using V = Vec3<double>;

// Faces of at least three corners whose directed edges pair up exactly: a
// closed, consistently turned surface. Bridges walked both ways by one face
// pair with themselves.
inline bool IsClosedOriented(const Polys& m) {
    std::map<std::pair<int, int>, int> edges;
    int faces = 0;
    for (int f = 0; f < m.pols.Count(); ++f) {
        const Pol* p = m.pols[f];
        if (!p)
            continue;
        if (p->Count() < 3)
            return false;
        ++faces;
        for (int k = 0; k < p->Count(); ++k)
            ++edges[{p->At(k), p->At(k + 1LL)}];
    }
    for (const auto& [e, n] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return faces > 0;
}

// The signed volume of the closed faces (fans from each
// face's first corner), positive when they point out.
inline double SignedVolume(const Polys& m) {
    double v = 0;
    for (int f = 0; f < m.pols.Count(); ++f) {
        const Pol* p = m.pols[f];
        if (!p || p->Count() < 3)
            continue;
        const V a = m.pnts.Pos(p->At(0));
        for (int k = 1; k + 1 < p->Count(); ++k) {
            const V b = m.pnts.Pos(p->At(k));
            const V c = m.pnts.Pos(p->At(k + 1LL));
            v += a.Dot(b.Cross(c));
        }
    }
    return v / 6;
}

// The z component of the face's area vector (positive when it faces +z).
inline double AreaZ(const Polys& m, int f) {
    const Pol* p = m.pols[f];
    double s = 0;
    for (int k = 0; p && k < p->Count(); ++k) {
        const V a = m.pnts.Pos(p->At(k));
        const V b = m.pnts.Pos(p->At(k + 1LL));
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

inline bool AllFinite(const Polys& m) {
    for (int i = 0; i < m.pnts.Count(); ++i) {
        const V& p = m.pnts.Pos(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

}  // namespace primtest
