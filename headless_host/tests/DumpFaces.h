#pragma once
// The FACE polygons of a dump as point positions, by surface, and the checks
// the wall and window script tests make on them: the signed volume inside
// them and the edges not run as often one way as the other.

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace headless_test {

struct P3 {
    double x, y, z;
};
using DumpFace = std::vector<P3>;

// The FACE polygons of layer 1 with one surface in a dump.
inline std::vector<DumpFace> Faces(const std::string& dump, const std::string& surface) {
    std::map<int, P3> pts;
    std::vector<DumpFace> faces;
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
        int n = 0, layer = 0;
        P3 p{};
        if (std::sscanf(line.c_str(), "point %d: layer %d (%lf %lf %lf)", &n, &layer, &p.x, &p.y, &p.z) ==
            5) {
            pts[n] = p;
            continue;
        }
        const std::string key = "FACE layer 1 surface \"" + surface + "\" points ";
        const size_t at = line.find(key);
        if (line.rfind("polygon ", 0) != 0 || at == std::string::npos)
            continue;
        std::istringstream idx(line.substr(at + key.size()));
        DumpFace f;
        for (int i; idx >> i;)
            f.push_back(pts[i]);
        faces.push_back(f);
    }
    return faces;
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
