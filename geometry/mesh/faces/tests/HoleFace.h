#pragma once
// Test faces with holes over one point table in the z = 0 plane: a random
// star-shaped outline around the origin with random star-shaped holes, one
// per cell of a grid well inside it, so no loops meet; and the pipeline the
// faces' writers run: projections, joined chain, 2-D positions.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "foundation/PlaneGeom.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/faces/Polygon2D.h"

namespace holeface {

// A star-shaped loop of n corners around c, radii in [rLo, rHi], appended to
// the table; anticlockwise seen from +z unless cw.
inline DynamicArray<int> StarLoop(Points<double>& table, std::mt19937& rng, Vec2<double> c, int n, double rLo,
                                  double rHi, bool cw) {
    std::uniform_real_distribution<double> r(rLo, rHi), j(-0.3, 0.3);
    DynamicArray<int> idx;
    for (int k = 0; k < n; ++k) {
        const double a = (k + 0.5 + j(rng)) * 2 * std::numbers::pi / n * (cw ? -1 : 1);
        const double rad = r(rng);
        idx.Add(table.AddPoint(Vec3<double>(c.x + rad * std::cos(a), c.y + rad * std::sin(a), 0), 64), 64);
    }
    return idx;
}

// Twice the signed area of the loop (positive anticlockwise).
template <class P>
double Area2(const P& table, const DynamicArray<int>& idx) {
    double s = 0;
    for (int i = 0; i < idx.Count(); ++i) {
        const Vec3<double>&a = table.Pos(idx[i]), &b = table.Pos(idx[(i + 1) % idx.Count()]);
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

struct Face {
    Points<double> table;
    DynamicArray<int> outline;
    std::vector<DynamicArray<int>> holes;
    std::unique_ptr<Polygon2D<double>> out2d;
    Container<Polygon2D<double>> holes2d;

    // Outline of n corners of radius 8 to 10; up to holeCount holes of 3 to
    // 9 corners in the cells of a 6 x 6 grid of side 2 inside it.
    Face(std::mt19937& rng, int n, int holeCount) {
        std::uniform_int_distribution<int> hc(3, 9), dir(0, 1);
        outline = StarLoop(table, rng, Vec2<double>(0, 0), n, 8, 10, dir(rng) == 1);
        // Holes stay inside the circle the outline's sides keep clear of
        // (corner angles move by at most 0.3 of their step).
        const double inner = 8 * std::cos(std::min(1.6 * std::numbers::pi / n, std::numbers::pi / 2)) - 0.2;
        std::vector<Vec2<double>> cells;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const Vec2<double> c(-5 + 2 * i, -5 + 2 * j);
                if (c.Length() + 0.9 < inner)
                    cells.push_back(c);
            }
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int h = 0; h < holeCount && h < int(cells.size()); ++h)
            holes.push_back(StarLoop(table, rng, cells[h], hc(rng), 0.3, 0.9, dir(rng) == 1));
    }
    Face() = default;

    // The projections: the outline's own frame, holes against it.
    void Project() {
        out2d = std::make_unique<Polygon2D<double>>(table, outline, true, true, false, nullptr, false);
        holes2d.Reset();
        for (auto& h : holes)
            holes2d.Add(new Polygon2D<double>(table, h, false, true, false, &out2d->cs, out2d->acw), 8);
    }
    Pol2DIHWrapD Wrap(Vec3<double> n = Vec3<double>(0, 0, 1)) const {
        return Pol2DIHWrapD{&table, out2d.get(), &holes2d, n};
    }
    // The 2-D positions of a chain in the outline's frame.
    VectorArray<Vec2<double>, double> Pos2d(const DynamicArray<int>& chain) const {
        VectorArray<Vec2<double>, double> p;
        p.ReAlloc(chain.Count());
        for (int i = 0; i < chain.Count(); ++i)
            p[i] = out2d->cs.CalcPntWorldToIj(table.Pos(chain[i]));
        return p;
    }
    // The area inside the outline and outside the holes.
    double Area() const {
        double a = std::abs(Area2(table, outline));
        for (const auto& h : holes)
            a -= std::abs(Area2(table, h));
        return a / 2;
    }
    int CornerCount() const {
        int c = outline.Count();
        for (const auto& h : holes)
            c += h.Count();
        return c;
    }
};

// Adds a point to the table and returns its index.
inline int Pt(Points<double>& t, double x, double y) {
    return t.AddPoint(Vec3<double>(x, y, 0), 16);
}

}  // namespace holeface
