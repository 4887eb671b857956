#pragma once
// The FACE polygons of one surface in a headless host dump, for the script
// tests of tools that write closed bodies: by point index (whether every
// edge is walked once each way, their extent along an axis) or as point
// positions (the signed volume inside them, the edges not run as often one
// way as the other, by position); and the positions of the points.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace headless_test {

struct DumpMesh {
    std::map<int, std::vector<double>> points;  // by the dump's point index
    std::vector<std::vector<int>> faces;        // the FACE polygons of one surface
};

// The points and the faces of the surface (on layer 1) in a dump.
inline DumpMesh ReadFaces(const std::string& dump, const std::string& surface) {
    DumpMesh m;
    std::istringstream in(dump);
    std::string line;
    const std::string key = "FACE layer 1 surface \"" + surface + "\" points ";
    while (std::getline(in, line)) {
        int n = 0, layer = 0;
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "point %d: layer %d (%lf %lf %lf)", &n, &layer, &x, &y, &z) == 5) {
            m.points[n] = {x, y, z};
            continue;
        }
        const size_t at = line.find(key);
        if (line.rfind("polygon ", 0) != 0 || at == std::string::npos)
            continue;
        std::istringstream idx(line.substr(at + key.size()));
        std::vector<int> f;
        for (int i; idx >> i;)
            f.push_back(i);
        m.faces.push_back(f);
    }
    return m;
}

// Every directed edge of the faces walked once, and once the other way.
inline bool IsClosed(const DumpMesh& m) {
    std::map<std::pair<int, int>, int> edges;
    for (const auto& f : m.faces)
        for (size_t k = 0; k < f.size(); ++k)
            ++edges[{f[k], f[(k + 1) % f.size()]}];
    for (const auto& [e, n] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return !m.faces.empty();
}

// The least and the most coordinate axis of the faces' corners.
inline std::pair<double, double> Extent(const DumpMesh& m, int axis) {
    double lo = 1e300, hi = -1e300;
    for (const auto& f : m.faces)
        for (int i : f) {
            const auto p = m.points.find(i);
            const double v = p != m.points.end() ? p->second[size_t(axis)] : 0.0;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return {lo, hi};
}

// The positions of a dump's points on layer 1, in order.
inline std::vector<std::vector<double>> LayerPoints(const std::string& dump) {
    std::vector<std::vector<double>> v;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(": layer 1 (");
        if (line.rfind("point ", 0) != 0 || at == std::string::npos)
            continue;
        std::istringstream p(line.substr(at + 11));
        std::vector<double> x(3);
        p >> x[0] >> x[1] >> x[2];
        v.push_back(x);
    }
    return v;
}

struct P3 {
    double x, y, z;
};
using DumpFace = std::vector<P3>;

// The same faces as corner positions.
inline std::vector<DumpFace> Faces(const std::string& dump, const std::string& surface) {
    const DumpMesh m = ReadFaces(dump, surface);
    std::vector<DumpFace> faces;
    for (const auto& f : m.faces) {
        DumpFace out;
        for (int i : f) {
            const auto p = m.points.find(i);
            out.push_back(p != m.points.end() ? P3{p->second[0], p->second[1], p->second[2]} : P3{0, 0, 0});
        }
        faces.push_back(out);
    }
    return faces;
}

// The box of the faces' corners.
struct Box {
    P3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
};
inline Box BoxOf(const std::vector<DumpFace>& faces) {
    Box b;
    for (const auto& f : faces)
        for (const P3& p : f) {
            b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
            b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
        }
    return b;
}

// Signed volume inside the faces (positive facing outwards).
inline double Volume(const std::vector<DumpFace>& faces) {
    double v = 0;
    for (const auto& f : faces)
        for (size_t k = 1; k + 1 < f.size(); ++k) {
            const P3 &a = f[0], &b = f[k], &c = f[k + 1];
            v +=
                a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
        }
    return v / 6;
}

// Edges, by positions to a millionth, not run as often one way as the other.
inline int OpenEdges(const std::vector<DumpFace>& faces) {
    std::map<std::vector<long long>, int> run;
    auto key = [](const P3& a, const P3& b) {
        return std::vector<long long>{std::llround(a.x * 1e6), std::llround(a.y * 1e6),
                                      std::llround(a.z * 1e6), std::llround(b.x * 1e6),
                                      std::llround(b.y * 1e6), std::llround(b.z * 1e6)};
    };
    for (const auto& f : faces)
        for (size_t k = 0; k < f.size(); ++k) {
            const P3 &a = f[k], &b = f[(k + 1) % f.size()];
            ++run[key(a, b)];
            --run[key(b, a)];
        }
    int open = 0;
    for (const auto& [k, n] : run)
        open += n != 0;
    return open;
}

}  // namespace headless_test
