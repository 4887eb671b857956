// Curve groups of circles and lines cut at their crossings and divided: the
// loops lie on the curves they came from (rational arcs keep their weights
// through the welds at their ends) and the inner loops tile the outline.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CGroupsCirclesTest {

using namespace curstest;

constexpr double kTol = 1e-6;
// Ends welded at a crossing move within the cut tolerance; an arc end that
// took its neighbour's weight left the circle by 0.005 or more.
constexpr double kOff = 2 * kTol;

// An input curve in z = 0: a circle (centre, radius) or a line (two ends).
struct Shape {
    bool circle;
    V3 a, b;  // circle: a the centre, b.x the radius
    double Dist(const V3& p) const {
        if (circle)
            return std::abs(std::hypot(p.x - a.x, p.y - a.y) - b.x) + std::abs(p.z);
        const V3 d = b - a;
        const double t = std::clamp((p - a).Dot(d) / d.Dot(d), 0.0, 1.0);
        return (a + d * t - p).Length();
    }
};

void AddShape(Curs& s, const Shape& sh) {
    if (!sh.circle) {
        s.AddLine(sh.a, sh.b, 1, 4);
        return;
    }
    const int c = s.AddCircle(sh.b.x, 1, 4);
    ASSERT_GE(c, 0);
    s.TransfCurve(CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), sh.a), c);
}

// Samples of a loop, many per segment, as a polygon in x-y.
std::vector<V3> Samples(const Cur& c, int per = 64) {
    std::vector<V3> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>* s = c.SegAt(j);
        for (int i = 0; i < per; ++i) {
            V3 p;
            s->CalcPnt(p, s->StartT() + (s->EndT() - s->StartT()) * i / per);
            out.push_back(p);
        }
    }
    return out;
}

double Area(const std::vector<V3>& p) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i)
        s += p[i].x * p[(i + 1) % p.size()].y - p[i].y * p[(i + 1) % p.size()].x;
    return s / 2;
}

// The largest distance of a loop's samples from the nearest input curve.
double WorstOff(const Cur& c, const std::vector<Shape>& shapes) {
    double worst = 0;
    for (const V3& p : Samples(c)) {
        double d = 1e300;
        for (const Shape& sh : shapes)
            d = std::min(d, sh.Dist(p));
        worst = std::max(worst, d);
    }
    return worst;
}

// Cuts, divides and groups the shapes; checks every loop against the input
// and the inner loops' areas against the outline's. Counts inner loops.
int CheckLoops(const std::vector<Shape>& shapes, const std::string& what) {
    SCOPED_TRACE(what);
    Curs src;
    for (const Shape& sh : shapes)
        AddShape(src, sh);
    Container<Index> scratch;
    src.CutCurs(scratch, kTol, e_PAxis_Back);
    Curs cut;
    src.DivideCutCurs(cut, false, f_CutCurFlag_NewCur, kTol);
    CGroups groups(cut, e_PAxis_Back, kTol);
    groups.Alloc(e_PAxis_Back, kTol);
    int inner = 0;
    for (int k = 0; k < groups.groups.Count(); ++k) {
        const CurGroup* g = groups.groups[k];
        if (!g || g->outline.CurCount() != 1)
            continue;
        const Cur& out = *g->outline.CurAt(0);
        EXPECT_LT(WorstOff(out, shapes), kOff) << "outline";
        const double outArea = std::abs(Area(Samples(out)));
        double sum = 0;
        for (int i = 0; i < g->inlines.CurCount(); ++i) {
            const Cur& c = *g->inlines.CurAt(i);
            EXPECT_LT(WorstOff(c, shapes), kOff) << "inner loop " << i;
            sum += std::abs(Area(Samples(c)));
            ++inner;
        }
        // Chords of the samples differ between the outline and the inner
        // loops; far below what an arc off its circle costs.
        EXPECT_NEAR(sum, outArea, 1e-4 * (1 + outArea)) << "inner loop areas add up to the outline's";
    }
    return inner;
}

// Fault: locking the pieces of a cut circle gave each arc end the
// neighbour's weight, and the inner loops' arcs left the circle by up to
// 0.022.
TEST(CGroupsCircles, LoopsOfCutCirclesLieOnTheCircles) {
    struct Row {
        const char* name;
        std::vector<Shape> shapes;
        int inner;
    };
    const Row rows[] = {
        {"circle and line", {{true, V3(0, 0, 0), V3(2, 0, 0)}, {false, V3(-3, 0.5, 0), V3(3, 0.5, 0)}}, 2},
        {"circle and two lines",
         {{true, V3(1, 1, 0), V3(2, 0, 0)},
          {false, V3(-2, 0.3, 0), V3(4, 0.3, 0)},
          {false, V3(1.7, -2, 0), V3(1.7, 4, 0)}},
         4},
        {"two overlapping circles",
         {{true, V3(0, 0, 0), V3(2, 0, 0)}, {true, V3(1.5, 0.2, 0), V3(1.3, 0, 0)}},
         3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckLoops(r.shapes, r.name), r.inner) << r.name;
}

// Random circles and lines on a coarse grid of centres: every loop lies on
// the input curves and the inner loops tile each outline.
TEST(CGroupsCircles, RandomCirclesAndLines) {
    std::mt19937 g(4343);
    std::uniform_int_distribution<int> coord(-4, 4), radius(2, 6), count(1, 2);
    int inner = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<Shape> shapes;
        for (int i = count(g); i > 0; --i)
            shapes.push_back({true, V3(coord(g) * 0.5, coord(g) * 0.5, 0), V3(radius(g) * 0.5 + 0.07, 0, 0)});
        for (int i = count(g); i > 0; --i) {
            const double angle = std::uniform_real_distribution<double>(0, 3.14159)(g);
            const V3 c(coord(g) * 0.3, coord(g) * 0.3, 0), d(std::cos(angle) * 6, std::sin(angle) * 6, 0);
            shapes.push_back({false, c - d, c + d});
        }
        inner += CheckLoops(shapes, "round " + std::to_string(round));
    }
    EXPECT_GT(inner, 100);
}

}  // namespace CGroupsCirclesTest
