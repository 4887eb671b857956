#pragma once
// The faces of one surface in a headless host dump, for the script tests
// of tools that write closed bodies: their corners, whether every edge is
// walked once each way, and their extent along an axis.

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace headless_test {

struct DumpMesh {
    std::vector<std::vector<double>> points;
    std::vector<std::vector<int>> faces;  // the FACE polygons of one surface
};

// The points and the faces of the surface in a dump.
inline DumpMesh ReadFaces(const std::string& dump, const std::string& surface) {
    DumpMesh m;
    std::istringstream in(dump);
    std::string line;
    const std::string face = "FACE layer 1 surface \"" + surface + "\" points ";
    while (std::getline(in, line)) {
        if (line.rfind("point ", 0) == 0) {
            const size_t a = line.find('('), b = line.find(')');
            std::istringstream p(line.substr(a + 1, b - a - 1));
            std::vector<double> xyz(3);
            p >> xyz[0] >> xyz[1] >> xyz[2];
            m.points.push_back(xyz);
        } else if (line.rfind("polygon ", 0) == 0 && line.find(face) != std::string::npos) {
            std::istringstream p(line.substr(line.find(face) + face.size()));
            std::vector<int> f;
            int i;
            while (p >> i)
                f.push_back(i);
            m.faces.push_back(f);
        }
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
            lo = std::min(lo, m.points[size_t(i)][size_t(axis)]);
            hi = std::max(hi, m.points[size_t(i)][size_t(axis)]);
        }
    return {lo, hi};
}

}  // namespace headless_test
