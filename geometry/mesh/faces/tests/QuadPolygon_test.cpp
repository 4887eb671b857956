// Quad polygons: a face seen as a four-sided patch outline by four of its
// outline corners, the points along each side, and the step to the face
// across a side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/mesh/faces/QuadPolygon.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace QuadPolygonTest {

using meshtest::Ints;
using meshtest::NoElems;
using meshtest::Vec;
using V3 = Vec3<double>;

namespace {

std::vector<int> Side(const QuadPolygon<double>& q, int side, bool reverse = false) {
    DynamicArray<int> out;
    q.CalcEdgPnts(out, side, reverse);
    return Vec(out);
}

QuadPolygon<double> Outline(std::vector<int> pnts, std::vector<int> corners) {
    QuadPolygon<double> q;
    for (int p : pnts)
        q.pnts.Add(p, 8);
    for (int k = 0; k < 4; ++k)
        q.corners[k] = corners[k];
    return q;
}

// The top-view frame: I along x, J along y.
CSys<double> TopFrame() {
    CSys<double> cs;
    cs.O = V3();
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    return cs;
}

// A (w+1) x (h+1) lattice; point (x, y) is y * (w + 1) + x; quads in the
// host's clockwise order seen from +z.
struct Block {
    NoElems elems;
    Polys set{elems};
    int w;
    Block(int w_, int h) : w(w_) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                set.pnts.AddPoint(V3(x, y, 0), 64);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_TRUE(set.AddPol(Ints({P(x, y + 1), P(x + 1, y + 1), P(x + 1, y), P(x, y)}), 8));
    }
    int P(int x, int y) const { return y * (w + 1) + x; }
    int Face(int x, int y) const { return y * w + x; }
};

}  // namespace

TEST(QuadPolygon, SidesRunBetweenCornersRoundTheOutline) {
    // Outline 10 .. 17, corners at positions 1, 3, 6, 7.
    const QuadPolygon<double> q = Outline({10, 11, 12, 13, 14, 15, 16, 17}, {1, 3, 6, 7});
    struct Case {
        int side;
        bool reverse;
        std::vector<int> pnts;
    };
    const Case cases[] = {
        {0, false, {11, 12, 13}},
        {1, false, {13, 14, 15, 16}},
        {2, false, {16, 17}},
        {3, false, {17, 10, 11}},  // wraps round
        {0, true, {11, 12, 13}},   // sides 0 and 1 never reversed
        {1, true, {13, 14, 15, 16}},
        {2, true, {17, 16}},
        {3, true, {11, 10, 17}},
        {4, false, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Side(q, c.side, c.reverse), c.pnts) << c.side << " " << c.reverse;
    // A corner standing twice gives a side of one point.
    const QuadPolygon<double> t = Outline({5, 6, 7}, {0, 0, 1, 2});
    EXPECT_EQ(Side(t, 0), (std::vector<int>{5}));
    EXPECT_EQ(Side(t, 3), (std::vector<int>{7, 5}));
    // Corners off the outline give nothing, and the lists are appended to.
    const QuadPolygon<double> bad = Outline({5, 6, 7}, {0, 9, 1, 2});
    EXPECT_TRUE(Side(bad, 0).empty());
    EXPECT_EQ(bad.CornerPnt(1), -1);
    EXPECT_EQ(bad.CornerPnt(4), -1);
    DynamicArray<int> out = Ints({1});
    q.CalcEdgPnts(out, 2, false);
    EXPECT_EQ(Vec(out), (std::vector<int>{1, 16, 17}));
}

TEST(QuadPolygon, ThreeByTwoBlockGivesEachQuadWithItsEdgePoints) {
    Block b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            for (int mode : {0, 1}) {
                QuadPolygon<double> q;
                CSys<double> frame = TopFrame();
                ASSERT_TRUE(b.set.CalcQPol(q, frame, b.Face(x, y), mode)) << x << y << mode;
                EXPECT_EQ(q.pol, b.Face(x, y));
                EXPECT_EQ(q.pnts.Count(), 4);
                // Corner 0 at the cell's low corner, then anticlockwise seen
                // from +z, against the host's order of the face.
                EXPECT_EQ(q.CornerPnt(0), b.P(x, y));
                const std::vector<int> ring = {b.P(x, y), b.P(x + 1, y), b.P(x + 1, y + 1), b.P(x, y + 1)};
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(q.CornerPnt(k), ring[k]) << x << y << k;
                    EXPECT_EQ(Side(q, k), (std::vector<int>{ring[k], ring[(k + 1) & 3]}));
                }
                // The frame is rebuilt along the first side.
                EXPECT_EQ(frame.O, V3(x, y, 0));
                EXPECT_NEAR(frame.I.x, 1, 1e-12);
                EXPECT_EQ(frame.K, V3(0, 0, 1));
            }
        }
}

TEST(QuadPolygon, CornersOfLongerOutlinesByBoxOrByAngle) {
    NoElems elems;
    Polys set(elems);
    // A 4 x 2 rectangle with a point in the middle of each long side and a
    // shallow notch in the top: the box corners and the sharpest corners
    // are both the rectangle's corners.
    const std::vector<V3> pts = {V3(0, 0, 0), V3(2, 0, 0),   V3(4, 0, 0), V3(4, 2, 0),
                                 V3(3, 2, 0), V3(2, 1.8, 0), V3(1, 2, 0), V3(0, 2, 0)};
    for (const V3& p : pts)
        set.pnts.AddPoint(p, 8);
    ASSERT_TRUE(set.AddPol(Ints({7, 6, 5, 4, 3, 2, 1, 0}), 8));
    for (int mode : {0, 1}) {
        QuadPolygon<double> q;
        CSys<double> frame = TopFrame();
        ASSERT_TRUE(set.CalcQPol(q, frame, 0, mode)) << mode;
        EXPECT_EQ(q.CornerPnt(0), 0) << mode;
        std::vector<int> corners;
        for (int k = 0; k < 4; ++k)
            corners.push_back(q.CornerPnt(k));
        std::vector<std::vector<int>> sides;
        for (int k = 0; k < 4; ++k)
            sides.push_back(Side(q, k));
        // Seen from +z the sides run anticlockwise: along the bottom, up,
        // back along the notched top and down the left side.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(sides[k].front(), corners[k]);
            EXPECT_EQ(sides[k].back(), corners[(k + 1) & 3]);
        }
        EXPECT_EQ(corners, (std::vector<int>{0, 2, 3, 7})) << mode;
        EXPECT_EQ(sides[0], (std::vector<int>{0, 1, 2})) << mode;
        EXPECT_EQ(sides[2], (std::vector<int>{3, 4, 5, 6, 7})) << mode;
        size_t total = 0;
        for (const auto& s : sides)
            total += s.size() - 1;
        EXPECT_EQ(total, pts.size());
    }
}

TEST(QuadPolygon, RefusedInputs) {
    Block b(2, 1);
    b.set.pnts.AddPoint(V3(5, 5, 0), 4);
    const int line = b.set.pnts.AddPoint(V3(6, 5, 0), 4);
    ASSERT_TRUE(b.set.AddPol(Ints({line - 1, line}), 4));
    QuadPolygon<double> q;
    CSys<double> frame = TopFrame();
    const int off[2] = {b.P(0, 0), 99};
    const int same[2] = {b.P(0, 0), b.P(0, 0)};
    struct Case {
        const char* name;
        int face, mode;
        const int* pair;
    };
    const Case cases[] = {
        {"missing face", 7, 0, nullptr},      {"negative face", -1, 0, nullptr},
        {"two-point outline", 2, 0, nullptr}, {"unknown mode", 0, 2, nullptr},
        {"pair off the outline", 0, 0, off},  {"pair of one point", 0, 1, same},
    };
    for (const Case& c : cases) {
        q.pol = -5;
        EXPECT_FALSE(b.set.CalcQPol(q, frame, c.face, c.mode, c.pair, 0)) << c.name;
        EXPECT_EQ(q.pol, -5) << c.name;
    }
}

TEST(QuadPolygon, TriangleRepeatsOneCornerAndKeepsItsSidesInOrder) {
    NoElems elems;
    Polys set(elems);
    set.pnts.AddPoint(V3(0, 0, 0), 4);
    set.pnts.AddPoint(V3(4, 0, 0), 4);
    set.pnts.AddPoint(V3(0, 1, 0), 4);  // the shortest edge runs 2 -> 0
    ASSERT_TRUE(set.AddPol(Ints({0, 1, 2}), 4));
    QuadPolygon<double> q;
    CSys<double> frame = TopFrame();
    ASSERT_TRUE(set.CalcQPol(q, frame, 0, 0));
    int repeated = 0, points = 0;
    for (int k = 0; k < 4; ++k) {
        const std::vector<int> s = Side(q, k);
        if (s.size() == 1)
            ++repeated;
        else
            points += int(s.size()) - 1;
    }
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(points, 3);
    // The shortest edge is a side of its own.
    bool shortSide = false;
    for (int k = 0; k < 4; ++k) {
        const std::vector<int> s = Side(q, k);
        shortSide = shortSide || (s.size() == 2 && ((s[0] == 2 && s[1] == 0) || (s[0] == 0 && s[1] == 2)));
    }
    EXPECT_TRUE(shortSide);
}

TEST(QuadPolygon, NeighbourAcrossEachSideOfABlock) {
    Block b(3, 2);
    QPolGrid placed;
    placed.Alloc(3, 2);
    QuadPolygon<double> start;
    CSys<double> frame = TopFrame();
    ASSERT_TRUE(b.set.CalcQPol(start, frame, b.Face(1, 0), 0));
    placed.ItemM(1, 0) = start;
    // Face (1, 0): side 0 runs along its bottom (the block's edge), side 1
    // up its right edge, side 2 back along its top, side 3 down its left.
    struct Case {
        int side;
        int face;  // -1: nothing across
    };
    const Case cases[] = {{0, -1}, {1, b.Face(2, 0)}, {2, b.Face(1, 1)}, {3, b.Face(0, 0)}, {4, -1}};
    for (const Case& c : cases) {
        QuadPolygon<double> q;
        const bool ok = b.set.CalculateAdjacentQPol(q, start, placed, c.side, 0);
        EXPECT_EQ(ok, c.face >= 0) << c.side;
        if (!ok)
            continue;
        EXPECT_EQ(q.pol, c.face);
        // The shared side is the opposite side of the neighbour, run back.
        std::vector<int> mine = Side(start, c.side), theirs = Side(q, (c.side + 2) & 3);
        std::reverse(theirs.begin(), theirs.end());
        EXPECT_EQ(mine, theirs) << c.side;
    }
    // A placed neighbour is no candidate.
    QuadPolygon<double> left;
    ASSERT_TRUE(b.set.CalculateAdjacentQPol(left, start, placed, 3, 0));
    placed.ItemM(0, 0) = left;
    QuadPolygon<double> q;
    EXPECT_FALSE(b.set.CalculateAdjacentQPol(q, start, placed, 3, 0));
    // Walking up from there reaches the row above, beside the start's upper
    // neighbour.
    ASSERT_TRUE(b.set.CalculateAdjacentQPol(q, left, placed, 2, 0));
    EXPECT_EQ(q.pol, b.Face(0, 1));
}

TEST(QuadPolygon, RandomConvexOutlinesSplitIntoFourSidesInOrder) {
    std::mt19937 rng(1152);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    for (int trial = 0; trial < 200; ++trial) {
        NoElems elems;
        Polys set(elems);
        const int n = 5 + int(rng() % 8);
        // Points on an ellipse at increasing angles, clockwise as the host
        // keeps faces.
        std::vector<double> ang;
        for (int i = 0; i < n; ++i)
            ang.push_back(-2 * std::numbers::pi * (i + 0.5 + jitter(rng)) / n);
        DynamicArray<int> idx;
        for (int i = 0; i < n; ++i)
            idx.Add(set.pnts.AddPoint(V3(3 * std::cos(ang[i]), std::sin(ang[i]), 1), n), n);
        ASSERT_TRUE(set.AddPol(idx, 4));
        for (int mode : {0, 1}) {
            QuadPolygon<double> q;
            CSys<double> frame = TopFrame();
            ASSERT_TRUE(set.CalcQPol(q, frame, 0, mode)) << trial;
            // Four different corners whose sides cover the outline once.
            size_t total = 0;
            for (int k = 0; k < 4; ++k) {
                const std::vector<int> s = Side(q, k);
                ASSERT_GE(s.size(), 2u) << trial << " " << mode;
                EXPECT_EQ(s.back(), q.CornerPnt((k + 1) & 3));
                total += s.size() - 1;
            }
            EXPECT_EQ(total, size_t(n)) << trial << " " << mode;
            // Corner 0 is the corner nearest the box's low corner.
            double best = 1e300;
            int bestK = -1;
            Vec2<double> mn(1e300, 1e300);
            for (int i = 0; i < q.pos.Count(); ++i) {
                mn.x = std::min(mn.x, q.pos[i].x);
                mn.y = std::min(mn.y, q.pos[i].y);
            }
            for (int k = 0; k < 4; ++k) {
                const double d = q.pos[q.corners[k]].DistSq(mn);
                if (d < best) {
                    best = d;
                    bestK = k;
                }
            }
            EXPECT_EQ(bestK, 0) << trial << " " << mode;
        }
    }
}

}  // namespace QuadPolygonTest
