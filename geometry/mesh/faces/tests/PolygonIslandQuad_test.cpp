// Splitting one-loop islands into quads and triangles: an L shape and a
// convex hexagon on the island's own corners, islands that refuse, corners
// without points and new-point numbers, and random star-shaped islands in
// random planes whose convex pieces keep the area and the winding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

namespace PolygonIslandQuadTest {

namespace {

using V3 = Vec3<double>;
using Isl = PolygonIsland<double>;
using Elems = Container<Element<double>>;

std::unique_ptr<Isl> MakeIsland(Points<double>& pts, const std::vector<std::vector<V3>>& loops,
                                int orient = -1) {
    // A place met again (a bridge) is the same point.
    std::vector<std::pair<V3, int>> seen;
    Container<Container<PRef<double>>> src;
    for (const auto& l : loops) {
        auto* c = new Container<PRef<double>>;
        for (const V3& p : l) {
            auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& q) { return q.first == p; });
            const int id = it != seen.end() ? it->second : pts.AddPoint(p, 8);
            if (it == seen.end())
                seen.emplace_back(p, id);
            *c += new PntPos<double>(p, id);
        }
        src += c;
    }
    return std::make_unique<Isl>(pts, nullptr, src, orient);
}

std::vector<V3> Corners(const Element<double>& e) {
    std::vector<V3> v;
    for (int k = 0; k < e.EdgCount(0); ++k)
        v.push_back(e.PC(PntTopo{-1, 0, k, 0}).CalcCp());
    return v;
}

// Twice the vector area (Newell).
V3 Newell(const std::vector<V3>& p) {
    V3 s;
    for (size_t i = 0; i < p.size(); ++i)
        s = s + p[i].Cross(p[(i + 1) % p.size()]);
    return s;
}

// Every corner turns the way of normal n (straight corners allowed).
bool IsConvex(const std::vector<V3>& p, const V3& n) {
    const size_t m = p.size();
    for (size_t i = 0; i < m; ++i) {
        const V3 a = p[(i + m - 1) % m], b = p[i], c = p[(i + 1) % m];
        if ((b - a).Cross(c - b).Dot(n) < -1e-9 * (1 + (b - a).Length() * (c - b).Length()))
            return false;
    }
    return true;
}

// The pieces cover the island: areas add up, each is convex, turns like
// the island, and has only the island's corners (point and position).
void CheckCover(const Isl& s, const Elems& out, const char* what) {
    std::vector<V3> loop;
    for (int k = 0; k < s.corners.Count(); ++k)
        loop.push_back(s.corners[k].pos);
    const V3 nw = Newell(loop);
    const double area = 0.5 * nw.Length();
    V3 n = nw;
    ASSERT_TRUE(n.Normalize()) << what;
    double sum = 0;
    for (const Element<double>* e : out) {
        ASSERT_TRUE(e->Type() == e_ElemType_Triangle || e->Type() == e_ElemType_Quad) << what;
        const std::vector<V3> c = Corners(*e);
        const V3 pn = Newell(c);
        EXPECT_GE(pn.Dot(n), -1e-9 * (1 + area)) << what;
        sum += 0.5 * pn.Length();
        EXPECT_TRUE(IsConvex(c, n)) << what;
        for (int k = 0; k < e->EdgCount(0); ++k) {
            const PRef<double>& r = e->PC(PntTopo{-1, 0, k, 0});
            bool found = false;
            for (int j = 0; j < s.corners.Count() && !found; ++j)
                found = s.corners[j].pnt == r.pnt && (s.corners[j].pos - r.CalcCp()).Length() < 1e-12;
            EXPECT_TRUE(found) << what;
        }
        EXPECT_EQ(e->elemIndex, s.elemIndex) << what;
        EXPECT_EQ(e->mat, s.mat) << what;
    }
    EXPECT_NEAR(sum, area, 1e-9 * (1 + area)) << what;
}

}  // namespace

TEST(PolygonIslandQuad, LShapeAndHexagonOnTheirOwnCorners) {
    const double c30 = std::sqrt(3.0) / 2;
    struct Case {
        const char* what;
        std::vector<V3> loop;
        int orient;
    };
    const Case cases[] = {
        {"L shape", {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0)}, 1},
        {"L shape the other way",
         {V3(0, 2, 0), V3(1, 2, 0), V3(1, 1, 0), V3(2, 1, 0), V3(2, 0, 0), V3(0, 0, 0)},
         0},
        {"L shape, orientation unset",
         {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0)},
         -1},
        {"L shape, reflex first corner",
         {V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0), V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0)},
         1},
        {"hole joined by a bridge",
         {V3(0, 0, 0), V3(6, 0, 0), V3(6, 6, 0), V3(0, 6, 0), V3(0, 0, 0), V3(2, 2, 0), V3(2, 4, 0),
          V3(4, 4, 0), V3(4, 2, 0), V3(2, 2, 0)},
         1},
        {"two squares meeting at a corner",
         {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(4, 2, 0), V3(4, 4, 0), V3(2, 4, 0), V3(2, 2, 0),
          V3(0, 2, 0)},
         1},
        {"hexagon",
         {V3(1, 0, 0), V3(0.5, c30, 0), V3(-0.5, c30, 0), V3(-1, 0, 0), V3(-0.5, -c30, 0), V3(0.5, -c30, 0)},
         1},
    };
    for (const Case& c : cases) {
        Points<double> pts;
        std::unique_ptr<Isl> s = MakeIsland(pts, {c.loop}, c.orient);
        s->elemIndex = 5;
        s->mat = 3;
        Elems out;
        out += s->Clone(pts);  // pieces are appended after what is there
        ASSERT_TRUE(s->CalcQuad(pts, out, 1e-9)) << c.what;
        ASSERT_GE(out.Count(), 3) << c.what;
        Elems pieces;
        for (int i = 1; i < out.Count(); ++i)
            pieces += out[i]->Clone(pts);
        CheckCover(*s, pieces, c.what);
        // Corners read unchanged are marked changed.
        for (const Element<double>* e : pieces)
            for (int k = 0; k < e->EdgCount(0); ++k)
                EXPECT_EQ(e->PC(PntTopo{-1, 0, k, 0}).state, e_PRefState_Dirty) << c.what;
    }
    // A hexagon at most four corners a piece: two quads.
    Points<double> pts;
    std::unique_ptr<Isl> hex = MakeIsland(pts, {{V3(1, 0, 0), V3(0.5, c30, 0), V3(-0.5, c30, 0), V3(-1, 0, 0),
                                                 V3(-0.5, -c30, 0), V3(0.5, -c30, 0)}});
    Elems out;
    ASSERT_TRUE(hex->CalcQuad(pts, out, 1e-9));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0]->Type(), e_ElemType_Quad);
    EXPECT_EQ(out[1]->Type(), e_ElemType_Quad);
}

TEST(PolygonIslandQuad, Refusals) {
    Points<double> pts;
    std::unique_ptr<Isl> holed = MakeIsland(
        pts, {{V3(0, 0, 0), V3(0, 6, 0), V3(6, 6, 0), V3(6, 0, 0)}, {V3(1, 1, 0), V3(2, 4, 0), V3(4, 1, 0)}});
    std::unique_ptr<Isl> tri = MakeIsland(pts, {{V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}});
    std::unique_ptr<Isl> line = MakeIsland(pts, {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}});
    Isl empty(&pts);
    for (const Isl* s : {holed.get(), tri.get(), line.get(), &empty}) {
        Elems out;
        EXPECT_FALSE(s->CalcQuad(pts, out, 1e-9));
        EXPECT_EQ(out.Count(), 0);
    }
}

// A divided island: corners without points (the split must not take them
// for one point) and new-point numbers, which stay numbers.
TEST(PolygonIslandQuad, CornersWithoutPointsAndNewNumbers) {
    Points<double> pts;
    std::unique_ptr<Isl> s = MakeIsland(pts, {{V3(0, 0, 0), V3(2, 0, 0), V3(4, 0, 0), V3(4, 2, 0),
                                               V3(4, 4, 0), V3(2, 2, 0), V3(0, 4, 0), V3(0, 2, 0)}});
    for (int k : {1, 3, 7})
        s->corners[k].pnt = -1;
    s->corners[5].pnt = 40;
    s->corners[5].state = e_PRefState_NewPnt;
    Elems out;
    ASSERT_TRUE(s->CalcQuad(pts, out, 1e-9));
    CheckCover(*s, out, "divided");
    for (const Element<double>* e : out)
        for (int k = 0; k < e->EdgCount(0); ++k) {
            const PRef<double>& r = e->PC(PntTopo{-1, 0, k, 0});
            if (r.pnt == 40) {
                EXPECT_EQ(r.state, e_PRefState_NewPnt);
            }
            if (r.pnt < 0) {
                EXPECT_EQ(r.state, -1);
            }
        }
}

// Two lobes meeting at a place held by two different points: whatever the
// convex split cannot take is cut into triangles, so the face stays whole.
TEST(PolygonIslandQuad, PinchedIslandIsCovered) {
    Points<double> pts;
    std::unique_ptr<Isl> s = MakeIsland(pts, {{V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(4, 2, 0),
                                               V3(4, 4, 0), V3(2, 4, 0), V3(2, 2, 0), V3(0, 2, 0)}});
    s->corners[6].pnt = pts.AddPoint(V3(2, 2, 0), 8);
    Elems out;
    ASSERT_TRUE(s->CalcQuad(pts, out, 1e-9));
    CheckCover(*s, out, "pinched");
}

// Random star-shaped islands (simple, often not convex) in random planes,
// either winding: the pieces cover them.
TEST(PolygonIslandQuad, RandomIslandsAreCovered) {
    std::mt19937 rng(1141);
    std::uniform_real_distribution<double> u(-1, 1), ang(0, 6.283185307179586), rad(0.3, 3);
    int ran = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 4 + trial % 12;
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(ang(rng));
        std::sort(angles.begin(), angles.end());
        // Corners too close in angle make slivers the test cannot judge; a
        // gap of half a turn or more lets the closing edge cross the others.
        bool bad = false;
        for (int i = 0; i < n; ++i) {
            const double gap =
                std::fmod(angles[(i + 1) % n] - angles[i] + 6.283185307179586, 6.283185307179586);
            bad = bad || gap < 0.05 || gap > 3.1;
        }
        if (bad)
            continue;
        V3 ex(u(rng), u(rng), u(rng)), ey(u(rng), u(rng), u(rng));
        if (!ex.Normalize())
            continue;
        ey = ey - ex * ey.Dot(ex);
        if (!ey.Normalize())
            continue;
        const V3 o(u(rng) * 10, u(rng) * 10, u(rng) * 10);
        std::vector<V3> loop;
        for (double t : angles) {
            const double r = trial % 3 == 0 ? 2.0 : rad(rng);
            loop.push_back(o + ex * (r * std::cos(t)) + ey * (r * std::sin(t)));
        }
        if (trial % 2)
            std::reverse(loop.begin(), loop.end());
        Points<double> pts;
        std::unique_ptr<Isl> s = MakeIsland(pts, {loop}, trial % 4 == 1 ? 1 : -1);
        Elems out;
        ASSERT_TRUE(s->CalcQuad(pts, out, 1e-9)) << trial;
        CheckCover(*s, out, "random");
        ++ran;
        if (trial % 3 == 0) {
            // Convex: at most n - 2 pieces, quads wherever four corners are left.
            EXPECT_LE(out.Count(), n - 2);
        }
    }
    EXPECT_GT(ran, 40);
}

}  // namespace PolygonIslandQuadTest
