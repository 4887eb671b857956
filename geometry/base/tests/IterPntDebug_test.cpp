// The candidate query of the bounding tree by a point and the secant
// solvers' debug observer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "foundation/spatial/BBtree.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/IdT.h"
#include "geometry/base/IterPntDebug.h"
#include "options/GlobalOpt.h"

namespace IterPntDebugTest {

namespace {

using V3 = Vec3<double>;

// Element type of the test grid. The expected results are recomputed from this same box, so the
// tree and the plain scan start from identical data.
struct Item {
    Box3<double> box;
    Item() = default;
    Item(const V3& a, const V3& b) : box(a, b) {}
};

struct Quads {
    DynamicGrid<Item> g;
    Quads(int nu, int nv, std::mt19937& rng) {
        std::uniform_real_distribution<double> u(-1, 1);
        g.Alloc(nu, nv);
        for (int r = 0; r < nu; ++r)
            for (int c = 0; c < nv; ++c) {
                // The corner strays less than 0.4 from grid node (r, c). With an x extent between
                // 0.3 and 1.3, neighbouring boxes may overlap, while the positive extents keep min
                // below max.
                const V3 o(r + 0.4 * u(rng), c + 0.4 * u(rng), u(rng));
                ::new (static_cast<void*>(&g[r][c])) Item(o, o + V3(0.3 + std::abs(u(rng)), 0.5, 0.2));
            }
    }
};

// Index box with inclusive corners, hence the minus one: All(3, 3) runs from (0, 0) to (2, 2). The
// corners are written directly, so set is raised by hand.
Box2<int> All(int nu, int nv) {
    Box2<int> b;
    b.min = Vec2<int>(0, 0);
    b.max = Vec2<int>(nu - 1, nv - 1);
    b.set = true;
    return b;
}

// Compares the tree query with a plain scan over the grid: 30 random grids, ten queries each. The
// fixed seed makes a failing pair of s and k repeatable.
TEST(CalcPntInsideBubble, MatchesTheLeafTestOnEveryItem) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-2, 10);
    for (int s = 0; s < 30; ++s) {
        // Sizes run from 1 to 8, so single rows and even a single item can occur.
        const int nu = 1 + int(rng() % 8), nv = 1 + int(rng() % 8);
        Quads q(nu, nv, rng);
        BBtree3d t;
        t.AllocQuadsBBtree(q.g, All(nu, nv));
        for (int k = 0; k < 10; ++k) {
            // Scaling z by 0.2 keeps the point near the thin layer of boxes; the reach on the next
            // line lies between 0 and 5.
            const V3 p(u(rng), u(rng), u(rng) * 0.2);
            const double maxDist = std::abs(u(rng)) * 0.5;
            DynamicArray<IdT<double>> ids;
            ids.Add(IdT<double>{-7, 0.0}, 1);  // earlier output is kept
            t.CalcPntInsideBubble(ids, p, nu * nv, maxDist);
            ASSERT_GE(ids.Count(), 1);
            EXPECT_EQ(ids[0].id, -7);
            std::vector<std::pair<int, double>> got, want;
            // Starts at 1 to leave out the entry placed there before the query.
            for (int i = 1; i < ids.Count(); ++i)
                got.emplace_back(ids[i].id, ids[i].t);
            for (int r = 0; r < nu; ++r)
                for (int c = 0; c < nv; ++c) {
                    Bubble3<double> b;
                    b.SetBoxPersp(q.g[r][c].box);
                    const double d = p.Dist(b.cent);
                    // An item counts when the gap from p to its bubble is within reach: distance 5
                    // and radius 1 pass with a reach of 4. The id grows fastest along r, so with
                    // nu = 3 the cell r = 1, c = 2 is 7.
                    if (d - b.rad <= maxDist)
                        want.emplace_back(r + c * nu, d);
                }
            // Sorting by id makes the comparison independent of the order in which the tree
            // reports its hits.
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got.size(), want.size()) << s << "," << k;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].first, want[i].first);
                // The distance is to the centre, not reduced by the radius.
                EXPECT_DOUBLE_EQ(got[i].second, want[i].second);
            }
        }
    }
}

TEST(CalcPntInsideBubble, NaNPointOrNegativeReachFindsNothing) {
    std::mt19937 rng(3);
    Quads q(3, 3, rng);
    BBtree3d t;
    t.AllocQuadsBBtree(q.g, All(3, 3));
    DynamicArray<IdT<double>> ids;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    t.CalcPntInsideBubble(ids, V3(nan, 0, 0), 9, 100.0);
    EXPECT_EQ(ids.Count(), 0);
    t.CalcPntInsideBubble(ids, V3(1, 1, 0), 9, nan);
    EXPECT_EQ(ids.Count(), 0);
    t.CalcPntInsideBubble(ids, V3(1000, 0, 0), 0, 1.0);  // a step of 0 still grows
    EXPECT_EQ(ids.Count(), 0);
    // The earlier calls added nothing, so the nine items counted here come from this call alone.
    t.CalcPntInsideBubble(ids, V3(1, 1, 0), 0, 1e9);
    EXPECT_EQ(ids.Count(), 9);
}

TEST(IterPntDebug, WithoutOptionsOrObserverTheDefaultsHold) {
    double alpha = 0;
    int32_t cap = 0;
    // The template arguments are spelled out because a null pointer gives nothing to deduce the
    // point type from.
    IterSecantParams<double, V3>(nullptr, alpha, cap);
    EXPECT_EQ(alpha, 0.1);
    EXPECT_EQ(cap, 64);
    IterPntDebug<double, V3> dbg;  // no option set
    IterSecantParams(&dbg, alpha, cap);
    EXPECT_EQ(alpha, 0.1);
    EXPECT_EQ(cap, 64);
    EXPECT_FALSE(dbg.IsSingle());
    EXPECT_FALSE(dbg.IsSIngleId(0));
}

TEST(IterPntDebug, OptionsSteerTheRunButTheCapStaysBounded) {
    NurbsDebugOpt opt;
    IterPntDebug<double, V3> dbg;
    dbg.opt = &opt;
    // The observer keeps the address of item, so a later assignment to item changes the watched id
    // without touching dbg.
    int32_t item = 4;
    dbg.singleId = &item;
    auto setInt = [&](int tag, int v) { opt.At<IntCell>(tag)->m_val = v; };
    opt.At<DblCell>(NurbsDebugOpt::kIterAlpha)->m_val = 0.25;
    struct Case {
        int maxCnt;
        int cap;
    };
    // A huge or non-positive count is held to the bounded range.
    const Case cases[] = {{10, 10}, {64, 64}, {1000, 64}, {0, 1}, {-5, 1}};
    for (const Case& c : cases) {
        setInt(NurbsDebugOpt::kIterMaxCnt, c.maxCnt);
        // Both outputs are cleared in every round, so a value left from the previous case cannot
        // satisfy the checks.
        double alpha = 0;
        int32_t cap = 0;
        IterSecantParams(&dbg, alpha, cap);
        EXPECT_EQ(alpha, 0.25);
        EXPECT_EQ(cap, c.cap) << c.maxCnt;
    }
    // An alpha that is not a number is passed over and the caller's own default comes back.
    opt.At<DblCell>(NurbsDebugOpt::kIterAlpha)->m_val = std::nan("");
    EXPECT_EQ(dbg.Alpha(0.1), 0.1);

    // The watched item on its last allowed pass.
    setInt(NurbsDebugOpt::kIterMaxCnt, 10);
    // Passes count from 0, so a cap of 10 makes 9 the last one. The option's id must also equal
    // item, both 4 here.
    setInt(NurbsDebugOpt::kIterSingleId, 4);
    EXPECT_FALSE(dbg.IsSIngleId(9));  // drawing off
    setInt(NurbsDebugOpt::kIterSingle, 1);
    EXPECT_TRUE(dbg.IsSIngleId(9));
    EXPECT_FALSE(dbg.IsSIngleId(8));
    item = 5;
    EXPECT_FALSE(dbg.IsSIngleId(9));

    EXPECT_FALSE(dbg.IsShowDestPnt());
    setInt(NurbsDebugOpt::kIterShowDestPath, 1);
    EXPECT_TRUE(dbg.IsShowDestPath());
    dbg.pathA.Add(V3(1, 2, 3), 4);
    dbg.pathB.Add(V3(1, 2, 3), 4);
    // Counts cannot be negative, so a zero sum shows that both paths were emptied.
    dbg.EmptyPaths();
    EXPECT_EQ(dbg.pathA.Count() + dbg.pathB.Count(), 0);
}

}  // namespace

}  // namespace IterPntDebugTest
