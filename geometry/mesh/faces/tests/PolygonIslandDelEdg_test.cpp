// Degenerate edges of islands: which edges are flagged (a loop left with two
// edges goes whole), and deleting flagged edges (a collapsed edge loses one
// corner, a real one both, a merge makes an edge collapsed), for islands and
// quads alike, and on random convex islands with doubled corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"

namespace PolygonIslandDelEdgTest {

namespace {

using V3 = Vec3<double>;
using Isl = PolygonIsland<double>;

// A corner: a point of the table and its state.
struct C {
    int pnt;
    int state = -1;
};

// Table points 0..n-1 at the given positions; loops of corners on them.
struct Fix {
    Points<double> pts;
    explicit Fix(const std::vector<V3>& at) {
        for (const V3& p : at)
            pts.AddPoint(p, 8);
    }
    std::unique_ptr<Isl> Island(const std::vector<std::vector<C>>& loops) {
        Container<Container<PRef<double>>> src;
        for (const auto& l : loops) {
            auto* c = new Container<PRef<double>>;
            for (const C& k : l) {
                auto* r = new PntPos<double>(pts[k.pnt].pos, k.pnt);
                r->state = k.state;
                *c += r;
            }
            src += c;
        }
        return std::make_unique<Isl>(pts, nullptr, src, 0);
    }
};

// Square (0,0)-(4,4) as points 0..3, a triangle hole as 4..6, and point 7
// at point 1's place.
std::vector<V3> Square() {
    return {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0),
            V3(1, 1, 0), V3(3, 1, 0), V3(2, 3, 0), V3(4, 0, 0)};
}

DynamicArray<bool> Flags(int n, const std::vector<int>& set) {
    DynamicArray<bool> f;
    for (int i = 0; i < n; ++i)
        f.Add(false, 8);
    for (int k : set)
        f[k] = true;
    return f;
}

std::vector<std::vector<int>> LoopPnts(const Isl& s) {
    std::vector<std::vector<int>> v;
    for (const Interval& l : s.loops) {
        v.emplace_back();
        for (int k = 0; k < l.count; ++k)
            v.back().push_back(s.corners[l.start + k].pnt);
    }
    return v;
}

// The same cyclic sequence, from any start.
bool SameRing(std::vector<int> a, const std::vector<int>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i <= a.size(); ++i) {
        if (a == b)
            return true;
        std::rotate(a.begin(), a.begin() + 1, a.end());
    }
    return false;
}

double Area(const Isl& s) {
    V3 sum;
    const Interval l = s.loops[0];
    for (int k = 0; k < l.count; ++k)
        sum = sum + s.corners[l.start + k].pos.Cross(s.corners[l.start + (k + 1) % l.count].pos);
    return 0.5 * sum.Length();
}

}  // namespace

TEST(PolygonIslandDelEdg, FlagsDegenerateEdges) {
    struct Case {
        const char* what;
        std::vector<std::vector<C>> loops;
        std::vector<int> flagged;  // empty: no flag list
    };
    const Case cases[] = {
        {"none", {{{0}, {1}, {2}, {3}}}, {}},
        {"doubled corner", {{{0}, {1}, {1}, {2}, {3}}}, {1}},
        {"doubled across the loop's end", {{{0}, {1}, {2}, {3}, {0}}}, {4}},
        {"other state", {{{0}, {1}, {1, 0}, {2}, {3}}}, {}},
        {"two corners without points", {{{0}, {1}, {-1}, {-1}, {2}}}, {}},
        {"hole left with two edges goes whole", {{{0}, {1}, {2}, {3}}, {{4}, {4}, {5}}}, {4, 5, 6}},
        {"outline left with two edges goes whole", {{{0}, {1}, {1}}, {{4}, {5}, {6}}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Fix f(Square());
        auto loops = c.loops;
        // A corner without a point sits at the origin.
        for (auto& l : loops)
            for (C& k : l)
                if (k.pnt < 0)
                    k.pnt = 0;
        std::unique_ptr<Isl> s = f.Island(loops);
        for (int l = 0; l < int(c.loops.size()); ++l)
            for (int k = 0; k < int(c.loops[l].size()); ++k)
                if (c.loops[l][k].pnt < 0)
                    s->corners[s->loops[l].start + k].pnt = -1;
        DynamicArray<bool> flags;
        EXPECT_EQ(s->CalcElemEdgErr(flags), !c.flagged.empty()) << c.what;
        if (c.flagged.empty()) {
            EXPECT_EQ(flags.Count(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(flags.Count(), s->corners.Count()) << c.what;
        for (int k = 0; k < flags.Count(); ++k)
            EXPECT_EQ(flags[k], std::count(c.flagged.begin(), c.flagged.end(), k) > 0) << c.what << " " << k;
    }
    // A list of another size is started afresh; one of the right size keeps
    // its flags.
    Fix f(Square());
    std::unique_ptr<Isl> s = f.Island({{{0}, {1}, {1}, {2}, {3}}});
    DynamicArray<bool> flags = Flags(2, {0});
    ASSERT_TRUE(s->CalcElemEdgErr(flags));
    EXPECT_EQ(flags.Count(), 5);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    std::unique_ptr<Isl> clean = f.Island({{{0}, {1}, {2}, {3}}});
    DynamicArray<bool> preset = Flags(4, {2});
    EXPECT_TRUE(clean->CalcElemEdgErr(preset));
    EXPECT_TRUE(preset[2]);
}

TEST(PolygonIslandDelEdg, DeletesFlaggedEdges) {
    struct Case {
        const char* what;
        std::vector<std::vector<C>> loops;
        std::vector<int> flagged;
        std::vector<std::vector<int>> left;  // empty: null
        bool merge = false;
    };
    const Case cases[] = {
        {"collapsed edge loses its end", {{{0}, {1}, {1}, {2}, {3}}}, {1}, {{0, 1, 2, 3}}},
        {"real edge loses both ends", {{{0}, {1}, {7}, {2}, {3}}}, {1}, {{0, 2, 3}}},
        {"merged points collapse", {{{0}, {1}, {7}, {2}, {3}}}, {1}, {{0, 1, 2, 3}}, true},
        {"hole left with one corner goes", {{{0}, {1}, {2}, {3}}, {{4}, {5}, {6}}}, {4}, {{0, 1, 2, 3}}},
        {"hole edge collapsed", {{{0}, {1}, {2}, {3}}, {{4}, {5}, {5}, {6}}}, {5}, {{0, 1, 2, 3}, {4, 5, 6}}},
        {"outline left with two corners", {{{0}, {1}, {2}, {3}}}, {0}, {}},
        {"outline emptied", {{{0}, {1}, {2}, {3}}}, {0, 2}, {}},
    };
    for (const Case& c : cases) {
        Fix f(Square());
        std::unique_ptr<Isl> s = f.Island(c.loops);
        s->elemIndex = 6;
        s->mat = 2;
        MergePnts<double> merge;
        merge.ResetPnts(f.pts.Count());
        ASSERT_TRUE(merge.Merge2Pnt(f.pts, 1, 7, 1e-9));
        std::unique_ptr<Element<double>> e(
            s->CloneDelEdg(f.pts, Flags(s->corners.Count(), c.flagged), c.merge ? &merge : nullptr));
        if (c.left.empty()) {
            EXPECT_EQ(e, nullptr) << c.what;
            continue;
        }
        ASSERT_TRUE(e) << c.what;
        ASSERT_EQ(e->Type(), e_ElemType_PolygonIsland) << c.what;
        const Isl& r = static_cast<const Isl&>(*e);
        const auto got = LoopPnts(r);
        ASSERT_EQ(got.size(), c.left.size()) << c.what;
        for (size_t l = 0; l < got.size(); ++l)
            EXPECT_TRUE(SameRing(got[l], c.left[l])) << c.what << " loop " << l;
        EXPECT_EQ(r.Orient(), -1);
        EXPECT_EQ(r.elemIndex, 6);
        EXPECT_EQ(r.mat, 2);
        Vec3<double> n0, n1;
        ASSERT_TRUE(s->CalcSurfNorm(n0));
        ASSERT_TRUE(r.CalcSurfNorm(n1));
        EXPECT_GT(n0.Dot(n1), 0.99) << c.what;
    }
}

// An island whose first corners give no normal keeps the face when what is
// left has one (the doubled first corner is the very edge deleted), and
// gives nothing when all that is left lies on a line; nothing flagged gives
// a copy.
TEST(PolygonIslandDelEdg, NoNormalAndNothingFlagged) {
    Fix f({V3(0, 0, 0), V3(1, 0, 0), V3(2, 2, 0), V3(-1, 0, 0), V3(1, 0, 0), V3(3, 0, 0)});
    std::unique_ptr<Isl> first = f.Island({{{0}, {0}, {1}, {2}, {3}}});
    Vec3<double> n;
    ASSERT_FALSE(first->CalcSurfNorm(n));
    DynamicArray<bool> flags;
    ASSERT_TRUE(first->CalcElemEdgErr(flags));
    std::unique_ptr<Element<double>> kept(first->CloneDelEdg(f.pts, flags, nullptr));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(SameRing(LoopPnts(static_cast<const Isl&>(*kept))[0], {0, 1, 2, 3}));
    std::unique_ptr<Isl> line = f.Island({{{0}, {1}, {2}, {4}, {5}}});
    EXPECT_EQ(line->CloneDelEdg(f.pts, Flags(5, {1}), nullptr), nullptr);

    std::unique_ptr<Isl> s = f.Island({{{0}, {1}, {4}, {2}, {3}}});
    std::unique_ptr<Element<double>> same(s->CloneDelEdg(f.pts, Flags(5, {}), nullptr));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->IsEqual(*s));
    // Flags past the corners are not read.
    std::unique_ptr<Element<double>> past(s->CloneDelEdg(f.pts, Flags(9, {7}), nullptr));
    ASSERT_TRUE(past);
    EXPECT_TRUE(past->IsEqual(*s));
}

// Flag then delete through the surface interface: an island and a quad with
// a doubled corner lose it and keep their area.
TEST(PolygonIslandDelEdg, IslandAndQuadLoseDoubledCorners) {
    Fix f(Square());
    std::unique_ptr<Isl> isl = f.Island({{{0}, {1}, {1}, {2}, {3}}});
    const int qi[4] = {0, 1, 1, 2};
    Quad<double> quad(f.pts, nullptr, qi);
    struct Row {
        const Surface<double>* s;
        int type, corners;
        double area;
    };
    const Row rows[] = {{isl.get(), e_ElemType_PolygonIsland, 4, 16}, {&quad, e_ElemType_Triangle, 3, 8}};
    for (const Row& r : rows) {
        DynamicArray<bool> flags;
        ASSERT_TRUE(r.s->CalcElemEdgErr(flags));
        std::unique_ptr<Element<double>> e(r.s->CloneDelEdg(f.pts, flags, nullptr));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Type(), r.type);
        ASSERT_EQ(e->CalcPRefCount(), r.corners);
        V3 sum;
        for (int k = 0; k < r.corners; ++k) {
            const V3 a = e->PC(PntTopo{-1, 0, k, 0}).CalcCp(), b = e->PC(PntTopo{-1, 0, k, 1}).CalcCp();
            sum = sum + a.Cross(b);
        }
        EXPECT_NEAR(0.5 * sum.Length(), r.area, 1e-12);
        DynamicArray<bool> again;
        EXPECT_FALSE(e->CalcElemEdgErr(again));
    }
}

// Random convex islands with random corners doubled: exactly the doubled
// edges are flagged, and deleting them leaves the distinct corners in order
// with the same area.
TEST(PolygonIslandDelEdg, RandomDoubledCorners) {
    std::mt19937 rng(1140);
    std::uniform_real_distribution<double> ang(0, 6.283185307179586), u(0, 1);
    for (int trial = 0; trial < 80; ++trial) {
        const int n = 3 + trial % 7;
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(ang(rng));
        std::sort(angles.begin(), angles.end());
        std::vector<V3> at;
        for (double t : angles)
            at.push_back(
                V3(5 * std::cos(t), 5 * std::sin(t), 1.5 * std::cos(t) - std::sin(t)));  // a tilted plane
        Fix f(at);
        std::vector<C> loop;
        std::vector<int> doubled, distinct;
        for (int i = 0; i < n; ++i) {
            distinct.push_back(i);
            loop.push_back({i});
            if (u(rng) < 0.4) {
                doubled.push_back(int(loop.size()) - 1);
                loop.push_back({i});
            }
        }
        std::unique_ptr<Isl> s = f.Island({loop});
        DynamicArray<bool> flags;
        ASSERT_EQ(s->CalcElemEdgErr(flags), !doubled.empty());
        for (int k = 0; k < flags.Count(); ++k)
            EXPECT_EQ(flags[k], std::count(doubled.begin(), doubled.end(), k) > 0);
        if (doubled.empty())
            continue;
        std::unique_ptr<Element<double>> e(s->CloneDelEdg(f.pts, flags, nullptr));
        ASSERT_TRUE(e);
        const Isl& r = static_cast<const Isl&>(*e);
        const auto got = LoopPnts(r);
        ASSERT_EQ(got.size(), 1u);
        std::vector<int> rev(distinct.rbegin(), distinct.rend());
        EXPECT_TRUE(SameRing(got[0], distinct) || SameRing(got[0], rev));
        EXPECT_NEAR(Area(r), Area(*s), 1e-9);
    }
}

}  // namespace PolygonIslandDelEdgTest
