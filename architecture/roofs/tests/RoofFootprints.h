#pragma once
// Footprints for the roof tests, as plan points anticlockwise: fixed shapes
// (rectangle, L, U, T, H, a comb, collinear runs) and seeded random ones
// (star-shaped, rectilinear cell unions), and the checks every roof must
// pass against its footprint.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "foundation/Vec.h"

namespace roof_test {

using P2 = Vec2<double>;
using Outline = std::vector<P2>;

inline double Area(const Outline& o) {
    double a = 0;
    for (size_t i = 0; i < o.size(); ++i)
        a += o[i].Cross(o[(i + 1) % o.size()]);
    return a / 2;
}

inline Outline Rect(double w, double h) {
    return {{0, 0}, {w, 0}, {w, h}, {0, h}};
}

// Polygons given as integer corners, anticlockwise.
inline Outline Poly(std::initializer_list<std::pair<double, double>> pts) {
    Outline o;
    for (auto [x, y] : pts)
        o.push_back(P2(x, y));
    return o;
}

inline Outline LShape() {
    return Poly({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}});
}
inline Outline UShape() {
    return Poly({{0, 0}, {7, 0}, {7, 6}, {5, 6}, {5, 2}, {2, 2}, {2, 6}, {0, 6}});
}
inline Outline TShape() {
    return Poly({{2, 0}, {4, 0}, {4, 3}, {6, 3}, {6, 5}, {0, 5}, {0, 3}, {2, 3}});
}
inline Outline HShape() {
    return Poly(
        {{0, 0}, {2, 0}, {2, 3}, {5, 3}, {5, 0}, {7, 0}, {7, 8}, {5, 8}, {5, 5}, {2, 5}, {2, 8}, {0, 8}});
}
// Teeth of equal width: many events at one height.
inline Outline Comb(int teeth) {
    Outline o{{0, 0}, {double(4 * teeth - 2), 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = 4.0 * k;
        o.push_back(P2(x + 2, 6));
        o.push_back(P2(x, 6));
        if (k > 0) {
            o.push_back(P2(x, 2));
            o.push_back(P2(x - 2, 2));
        }
    }
    return o;
}

// Random radii about the origin at angles jittered in equal sectors, so
// that every vertex is seen from the origin (a simple outline); radii 3 to
// 10, now and then a deep notch of 1 to 2.
inline Outline Star(uint64_t seed, int n) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.05 + 0.9 * u(rng)) / n * 2 * std::numbers::pi;
        const double r = u(rng) < 0.15 ? 1 + u(rng) : 3 + 7 * u(rng);
        o.push_back(P2(r * std::cos(a), r * std::sin(a)));
    }
    return o;
}

// A union of grid cells grown from one cell, without holes (a cell is
// taken only when it keeps the union simply connected). Cells touching one
// other cell are preferred, so the union branches and its outline is long.
using Cells = std::set<std::pair<int, int>>;
inline Cells GrowCells(std::mt19937_64& rng, int cells) {
    Cells in{{0, 0}};
    auto has = [&](int x, int y) { return in.count({x, y}) > 0; };
    // A new cell keeps the union free of holes and pinches when its eight
    // neighbours that are in the union form one run around it.
    auto simple = [&](int x, int y) {
        const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        bool ring[8];
        for (int k = 0; k < 8; ++k)
            ring[k] = has(x + dx[k], y + dy[k]);
        // Diagonal neighbours count only with an edge neighbour beside them.
        for (int k = 1; k < 8; k += 2)
            if (ring[k] && !ring[k - 1] && !ring[(k + 1) % 8])
                return false;
        int runs = 0;
        for (int k = 0; k < 8; ++k)
            if (ring[k] && !ring[(k + 7) % 8])
                ++runs;
        return runs == 1;
    };
    std::uniform_int_distribution<int> dir(0, 3);
    while (int(in.size()) < cells) {
        auto it = in.begin();
        std::advance(it, std::uniform_int_distribution<int>(0, int(in.size()) - 1)(rng));
        const int d = dir(rng);
        const int x = it->first + (d == 0) - (d == 2), y = it->second + (d == 1) - (d == 3);
        const int touching = has(x + 1, y) + has(x - 1, y) + has(x, y + 1) + has(x, y - 1);
        if (!has(x, y) && simple(x, y) &&
            (touching == 1 || std::uniform_real_distribution<double>(0, 1)(rng) < 0.2))
            in.insert({x, y});
    }
    return in;
}

// The cells' boundary, anticlockwise; corners on straight runs kept when
// keepCollinear. Grid line k lies at gx[k - lo] (gy for rows), lo the least
// coordinate of the cells.
inline Outline CellsOutline(const Cells& in, bool keepCollinear, const std::vector<double>& gx,
                            const std::vector<double>& gy, int lo) {
    auto has = [&](int x, int y) { return in.count({x, y}) > 0; };
    // Boundary edges with the cells on their left, chained.
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> edges;
    for (auto [x, y] : in) {
        if (!has(x, y - 1))
            edges.push_back({{x, y}, {x + 1, y}});
        if (!has(x + 1, y))
            edges.push_back({{x + 1, y}, {x + 1, y + 1}});
        if (!has(x, y + 1))
            edges.push_back({{x + 1, y + 1}, {x, y + 1}});
        if (!has(x - 1, y))
            edges.push_back({{x, y + 1}, {x, y}});
    }
    std::vector<std::pair<int, int>> chain{edges[0].first};
    std::pair<int, int> cur = edges[0].second;
    std::vector<bool> used(edges.size(), false);
    used[0] = true;
    while (cur != chain[0]) {
        chain.push_back(cur);
        for (size_t k = 0; k < edges.size(); ++k)
            if (!used[k] && edges[k].first == cur) {
                used[k] = true;
                cur = edges[k].second;
                break;
            }
    }
    Outline o;
    const size_t n = chain.size();
    for (size_t i = 0; i < n; ++i) {
        const auto a = chain[(i + n - 1) % n], b = chain[i], c = chain[(i + 1) % n];
        const bool straight =
            (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first) == 0;
        if (straight && !keepCollinear)
            continue;
        o.push_back(P2(gx[b.first - lo], gy[b.second - lo]));
    }
    return o;
}

// The least and the one past the largest grid coordinate of the cells.
inline std::pair<int, int> CellsRange(const Cells& in) {
    int lo = 0, hi = 0;
    for (auto [x, y] : in) {
        lo = std::min(lo, std::min(x, y));
        hi = std::max(hi, std::max(x, y) + 1);
    }
    return {lo, hi};
}

// The outline of grown cells (GrowCells) size units wide, or with uneven of
// random widths between size / 2 and 3 size / 2 per row and column.
inline Outline Rectilinear(uint64_t seed, int cells, bool keepCollinear, double size = 1,
                           bool uneven = false) {
    std::mt19937_64 rng(seed);
    const Cells in = GrowCells(rng, cells);
    const auto [lo, hi] = CellsRange(in);
    std::vector<double> gx, gy;
    double ax = 0, ay = 0;
    for (int k = lo; k <= hi; ++k) {
        gx.push_back(uneven ? ax : k * size);
        gy.push_back(uneven ? ay : k * size);
        ax += size * (0.5 + std::uniform_real_distribution<double>(0, 1)(rng));
        ay += size * (0.5 + std::uniform_real_distribution<double>(0, 1)(rng));
    }
    return CellsOutline(in, keepCollinear, gx, gy, lo);
}

}  // namespace roof_test
