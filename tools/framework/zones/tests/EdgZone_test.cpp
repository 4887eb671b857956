// Edge zones: the records picks make, and the selection buttons' invert,
// connect, grow and shrink over a model of open and closed curves, a quad
// and a triangle, checked against the model's own edge lists.

#include "tools/framework/zones/EdgZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "geometry/curve/CurPick.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/RecordVpt.h"
#include "view/ESurPick.h"
#include "geometry/base/PntPick.h"
#include "view/PolPick.h"

namespace EdgZoneTest {

namespace {

using V = Vec3<double>;
using Key = std::tuple<int, int, int>;
constexpr double kNoT = std::numeric_limits<double>::max();

void Add(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    m.elems.Add(e, 8);
}

// Element 0: an open curve of 5 segments; 1: a closed curve of 4; 2: a quad;
// 3: a triangle; 4: an open curve of 1 segment.
class EdgZoneModel : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 12; ++i)
            m.pnts.AddPoint(V(i % 4, i / 4 + 0.25 * (i % 4) * (i % 4), 0), 12);
        AddCur({0, 1, 2, 3, 4, 5}, false);
        AddCur({6, 7, 8, 9}, true);
        const int q[4] = {0, 1, 5, 4};
        Add(m, new Quad<double>(m.pnts, nullptr, q));
        const int t[3] = {8, 9, 10};
        Add(m, new Triangle<double>(m.pnts, nullptr, t));
        AddCur({10, 11}, false);
    }
    void AddCur(std::initializer_list<int> pts, bool closed) {
        DynamicArray<int> idx;
        for (int p : pts)
            idx.Add(p, 8);
        Add(m, new NurbsCurve<double>(m.pnts, idx, closed));
    }
    // Every edge of the model in element and flat edge order.
    std::vector<Key> AllEdges() const {
        std::vector<Key> out;
        for (int i = 0; i < m.elems.Count(); ++i)
            for (int k = 0; k < m.elems[i]->CalcElemEdgCount(); ++k) {
                const SurfEtp s = m.elems[i]->CalcElemEdgEtp(k);
                out.emplace_back(i, s.loop, s.edge);
            }
        return out;
    }
    static std::vector<Key> Keys(const EdgZone& z) {
        std::vector<Key> out;
        for (const EdgTopo& e : z.Edges())
            out.emplace_back(e.elem, e.loop, e.edge);
        return out;
    }
    static std::set<Key> Set(const EdgZone& z) {
        const std::vector<Key> k = Keys(z);
        return std::set<Key>(k.begin(), k.end());
    }
    static void Put(EdgZone& z, std::initializer_list<Key> keys) {
        z.EdgesM().Reset();
        for (const Key& k : keys)
            z.EdgesM().Add(EdgTopo{std::get<0>(k), std::get<1>(k), std::get<2>(k)}, 8);
    }

    Nurbs<double> m;
    EditTool tool{m};
};

}  // namespace

// Edge picks only: a curve segment is stored with loop 0, a surface or
// polygon edge with its loop; a second pick of an edge and a point pick are
// refused; removing the only edge leaves 0 (the tool deletes the zone).
TEST_F(EdgZoneModel, PicksMakeRecords) {
    EdgZone z(tool, 0, false);
    const CurPick<double> seg(4, 2, -1, 0.5);
    const ESurPick<double> sedge(3, 1, 2, -1, kNoT);
    const PolPick<double> pedge(2, 0, 3, -1, kNoT);
    const PntPick<double> pnt(5);
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(z.AddPick(seg), 0);
    EXPECT_EQ(z.AddPick(sedge), 1);
    EXPECT_EQ(z.AddPick(pedge), 2);
    EXPECT_EQ(z.AddPick(seg), -1);
    EXPECT_EQ(z.AddPick(pnt), -1);
    EXPECT_EQ(Keys(z), (std::vector<Key>{{4, 0, 2}, {3, 1, 2}, {2, 0, 3}}));
    EXPECT_TRUE(z.IsSel());
    EXPECT_EQ(z.CalcPickUsability(seg, use), e_ZoneUse_Own);
    EXPECT_EQ(z.CalcPickUsability(CurPick<double>(4, 3, -1, 0.5), use), e_ZoneUse_Other);
    EXPECT_EQ(z.CalcPickUsability(pnt, use), e_ZoneUse_Other);
    EXPECT_EQ(use, e_Bool_Unset);

    std::unique_ptr<Zone> copy(z.Clone());
    EXPECT_EQ(Keys(static_cast<EdgZone&>(*copy)), Keys(z));
    // The last record takes the removed one's place.
    EXPECT_EQ(z.RemPick(seg), 2);
    EXPECT_EQ(Keys(z), (std::vector<Key>{{2, 0, 3}, {3, 1, 2}}));
    EXPECT_EQ(z.RemPick(seg), -1);
    EXPECT_EQ(z.RemPick(pnt), -1);
    EXPECT_EQ(z.RemPick(pedge), 1);
    EXPECT_EQ(z.RemPick(sedge), 0);
    EXPECT_FALSE(z.IsSel());
    EXPECT_EQ(Keys(static_cast<EdgZone&>(*copy)).size(), 3u);
}

// Curve records go with RemCurEtp, polygon and surface records with
// RemSurEtp; records of elements the model lacks stay.
TEST_F(EdgZoneModel, RemoveByKind) {
    EdgZone z(tool, 0, false);
    Put(z, {{0, 0, 1}, {2, 0, 0}, {1, 0, 3}, {3, 0, 2}, {99, 0, 0}});
    z.RemCurEtp();
    EXPECT_EQ(Set(z), (std::set<Key>{{2, 0, 0}, {3, 0, 2}, {99, 0, 0}}));
    Put(z, {{0, 0, 1}, {2, 0, 0}, {1, 0, 3}, {3, 0, 2}, {99, 0, 0}});
    z.RemSurEtp();
    EXPECT_EQ(Set(z), (std::set<Key>{{0, 0, 1}, {1, 0, 3}, {99, 0, 0}}));
}

// Invert on random subsets: the inverse holds exactly the model's other
// edges in element and edge order, and inverting twice gives the starting
// set in that order. A zone of every edge inverts to nothing; the all-edges
// zone lists the model's edges.
TEST_F(EdgZoneModel, InvertIsTheComplementAndTwiceRestores) {
    const std::vector<Key> all = AllEdges();
    ASSERT_EQ(all.size(), 5u + 4u + 4u + 3u + 1u);
    EdgZone full(tool, 0, true);
    EXPECT_EQ(Keys(full), all);
    full.Invert();
    EXPECT_TRUE(Keys(full).empty());

    std::mt19937 rng(49);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<Key> pick;
        for (const Key& k : all)
            if (rng() % 3 == 0)
                pick.push_back(k);
        std::shuffle(pick.begin(), pick.end(), rng);
        EdgZone z(tool, 0, false);
        for (const Key& k : pick)
            z.EdgesM().Add(EdgTopo{std::get<0>(k), std::get<1>(k), std::get<2>(k)}, 8);
        z.Invert();
        std::vector<Key> expect;
        for (const Key& k : all)
            if (std::find(pick.begin(), pick.end(), k) == pick.end())
                expect.push_back(k);
        EXPECT_EQ(Keys(z), expect) << trial;
        z.Invert();
        std::vector<Key> sorted;
        for (const Key& k : all)
            if (std::find(pick.begin(), pick.end(), k) != pick.end())
                sorted.push_back(k);
        EXPECT_EQ(Keys(z), sorted) << trial;
    }
}

// Grow adds the neighbours of stored runs along the curve chains (wrapping
// on a closed curve), after the stored records; Shrink removes a run's ends
// and, on open curves, the first and last segments.
TEST_F(EdgZoneModel, GrowAndShrinkAlongChains) {
    struct Case {
        const char* what;
        std::vector<Key> start;
        std::vector<Key> grown;
        std::vector<Key> shrunk;
    };
    const Case cases[] = {
        {"open middle", {{0, 0, 2}}, {{0, 0, 2}, {0, 0, 1}, {0, 0, 3}}, {}},
        {"open all",
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}},
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}},
         {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
        {"open start", {{0, 0, 0}}, {{0, 0, 0}, {0, 0, 1}}, {}},
        {"closed first", {{1, 0, 0}}, {{1, 0, 0}, {1, 0, 1}, {1, 0, 3}}, {}},
        {"closed all",
         {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}},
         {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}},
         {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}}},
        {"closed run", {{1, 0, 3}, {1, 0, 0}}, {{1, 0, 3}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}}, {}},
        {"one segment", {{4, 0, 0}}, {{4, 0, 0}}, {}},
        // Faces neither grow nor shrink.
        {"quad", {{2, 0, 1}}, {{2, 0, 1}}, {{2, 0, 1}}},
    };
    for (const Case& c : cases) {
        EdgZone g(tool, 0, false), s(tool, 0, false);
        for (const Key& k : c.start) {
            g.EdgesM().Add(EdgTopo{std::get<0>(k), std::get<1>(k), std::get<2>(k)}, 8);
            s.EdgesM().Add(EdgTopo{std::get<0>(k), std::get<1>(k), std::get<2>(k)}, 8);
        }
        g.Grow();
        s.Shrink();
        EXPECT_EQ(Keys(g), c.grown) << c.what;
        EXPECT_EQ(Set(s), std::set<Key>(c.shrunk.begin(), c.shrunk.end())) << c.what;
    }
    EdgZone empty(tool, 0, false);
    empty.Grow();
    EXPECT_TRUE(Keys(empty).empty());
}

// On random subsets of the curves: Grow keeps every stored edge and adds
// only unstored edges next to a stored one; Shrink keeps a subset whose
// removed edges each had an unstored neighbour or an open end.
TEST_F(EdgZoneModel, GrowAndShrinkInvariants) {
    const int segs[] = {5, 4};
    const bool closed[] = {false, true};
    std::mt19937 rng(7);
    for (int trial = 0; trial < 60; ++trial) {
        const int e = trial % 2;
        const int n = segs[e];
        std::vector<bool> in(n);
        EdgZone z(tool, 0, false);
        for (int k = 0; k < n; ++k)
            if ((in[k] = rng() % 2 == 0))
                z.EdgesM().Add(EdgTopo{e, 0, k}, 8);
        auto stored = [&](int k) {
            if (k < 0 || k >= n)
                return closed[e] ? bool(in[(k + n) % n]) : false;
            return bool(in[k]);
        };
        auto hasEnd = [&](int k) { return !closed[e] && (k == 0 || k == n - 1); };
        std::unique_ptr<Zone> g(z.Clone());
        g->Grow();
        const std::set<Key> grown = Set(static_cast<EdgZone&>(*g));
        EXPECT_EQ(grown.size(), static_cast<EdgZone&>(*g).Edges().Count()) << "no duplicates";
        for (int k = 0; k < n; ++k) {
            const bool now = grown.count({e, 0, k}) > 0;
            const bool expect = in[k] || ((stored(k - 1) && (closed[e] || k > 0)) ||
                                          (stored(k + 1) && (closed[e] || k < n - 1)));
            EXPECT_EQ(now, expect && z.Edges().Count() > 0) << trial << " edge " << k;
        }
        z.Shrink();
        const std::set<Key> shrunk = Set(z);
        for (int k = 0; k < n; ++k) {
            const bool now = shrunk.count({e, 0, k}) > 0;
            const bool interior = (closed[e] || (k > 0 && k < n - 1)) && stored(k - 1) && stored(k + 1);
            EXPECT_EQ(now, in[k] && interior && !hasEnd(k)) << trial << " edge " << k;
        }
    }
}

// Connect replaces the records by every edge of each element touched, in
// the element's forward order.
TEST_F(EdgZoneModel, ConnectTakesWholeElements) {
    EdgZone z(tool, 0, false);
    Put(z, {{3, 0, 1}, {0, 0, 4}, {0, 0, 2}});
    z.Connect();
    std::vector<Key> expect;
    for (const Key& k : AllEdges())
        if (std::get<0>(k) == 0 || std::get<0>(k) == 3)
            expect.push_back(k);
    EXPECT_EQ(Keys(z), expect);
}

// Records naming an element or an edge the model lacks (the model changed
// under the zone) are skipped: invert, connect, grow and shrink walk only
// what the model has, the drawing draws only those edges, the control points
// come from them alone. Without a model nothing changes.
TEST_F(EdgZoneModel, RecordsTheModelLacksAreSkipped) {
    EdgZone z(tool, 0, false);
    const std::initializer_list<Key> bad = {{77, 0, 0}, {0, 0, 9}, {0, 3, 0}, {-1, 0, 0}, {2, 0, -2}};
    Put(z, bad);
    z.EdgesM().Add(EdgTopo{0, 0, 1}, 8);
    RecordVpt v;
    z.Draw(v, 0, 0);
    RecordVpt one;
    EdgZone good(tool, 0, false);
    Put(good, {{0, 0, 1}});
    good.Draw(one, 0, 0);
    EXPECT_EQ(v.prims.size(), one.prims.size());
    EXPECT_FALSE(one.prims.empty());
    VectorArray<Vec3<double>, double> cp, cpGood;
    EXPECT_TRUE(z.ExportCP(cp));
    EXPECT_TRUE(good.ExportCP(cpGood));
    ASSERT_EQ(cp.Count(), 2);
    ASSERT_EQ(cpGood.Count(), 2);
    // The segment's points are the model's points 1 and 2.
    EXPECT_EQ(cp[0], m.pnts[1].pos);
    EXPECT_EQ(cp[1], m.pnts[2].pos);

    std::unique_ptr<Zone> g(z.Clone()), s(z.Clone()), c(z.Clone());
    g->Grow();
    EXPECT_EQ(Set(static_cast<EdgZone&>(*g)).count({0, 0, 0}), 1u);
    EXPECT_EQ(Set(static_cast<EdgZone&>(*g)).count({0, 0, 2}), 1u);
    s->Shrink();
    EXPECT_EQ(Set(static_cast<EdgZone&>(*s)).count({0, 0, 1}), 0u);
    c->Connect();
    EXPECT_EQ(static_cast<EdgZone&>(*c).Edges().Count(), 5);
    z.Invert();
    EXPECT_EQ(Keys(z).size(), AllEdges().size() - 1);

    EditTool bare;
    EdgZone lone(bare, 0, true);
    EXPECT_FALSE(lone.IsSel());
    Put(lone, {{0, 0, 1}});
    lone.Invert();
    lone.Grow();
    lone.Connect();
    EXPECT_EQ(Keys(lone), (std::vector<Key>{{0, 0, 1}}));
    EXPECT_FALSE(lone.ExportCP(cp));
}

}  // namespace EdgZoneTest
