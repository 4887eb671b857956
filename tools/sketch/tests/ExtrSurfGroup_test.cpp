// The extrusion pick tool over the snap engine's object: touching surfaces
// (rational patches sharing an edge's points) and faces merge into one zone
// with grouping on, every picked item is in exactly one connected zone, and
// re-forming the zones after a change of "Grouping" keeps every pick.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "geometry/curve/CurPick.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/snap/CSnap.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace ExtrSurfGroupTest {

namespace {

using V = Vec3<double>;
constexpr double kU = CurPick<double>::kUnsetT;
using Item = std::pair<bool, int>;  // (polygon, index)

// A strip of quadratic rational patches along x, patch i over [2i, 2i + 2]
// sharing its first column of points with patch i - 1; kApart more patches
// far away; a row of unit quads at z 7 sharing corners, and one face apart.
struct Strip : ::testing::Test {
    static constexpr int kPatches = 6;
    static constexpr int kApart = 2;
    static constexpr int kQuads = 6;
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    SnapLw snap{elems};

    void SetUp() override {
        ASSERT_TRUE(snap.AllocObjectTopo(false));
        Polys& s = snap.Geom()->polys;
        std::vector<int> last;
        for (int i = 0; i < kPatches + kApart; ++i) {
            const double x0 = i < kPatches ? 2.0 * i : 100.0 + 10 * i;
            if (i >= kPatches)
                last.clear();
            last = Patch(s, x0, last);
        }
        std::vector<int> bottom, top;
        for (int i = 0; i <= kQuads; ++i) {
            bottom.push_back(s.pnts.AddPoint(V(i, 0, 7), 16));
            top.push_back(s.pnts.AddPoint(V(i, 1, 7), 16));
        }
        for (int i = 0; i < kQuads; ++i)
            ASSERT_TRUE(s.AddPol(Ints({bottom[i], bottom[i + 1], top[i + 1], top[i]}), 4));
        ASSERT_TRUE(s.AddPol(Ints({s.pnts.AddPoint(V(50, 0, 7), 4), s.pnts.AddPoint(V(51, 0, 7), 4),
                                   s.pnts.AddPoint(V(51, 1, 7), 4)}),
                             4));
    }
    static DynamicArray<int> Ints(std::initializer_list<int> v) {
        DynamicArray<int> a;
        for (int i : v)
            a.Add(i, 4);
        return a;
    }
    // Its last column of point indices.
    static std::vector<int> Patch(Polys& s, double x0, const std::vector<int>& first) {
        std::vector<std::vector<int>> idx(3, std::vector<int>(3));
        const std::vector<std::vector<double>> w(3, {1.0, 0.7, 1.0});
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                idx[u][v] = u == 0 && !first.empty() ? first[v]
                                                     : s.pnts.AddPoint(V(x0 + u, v, u == 1 ? 0.5 : 0.0), 64);
        solidfix::AddPatch(s, idx, &w);
        return idx[2];
    }
    static int Add(ExtrSurfTool& t, const Item& it) {
        e_Bool use = e_Bool_Unset;
        if (it.first)
            return t.AddPickToZones(0, PolPick<double>(it.second, -1, -1, -1, kU), use, 4);
        return t.AddPickToZones(0, ESurPick<double>(it.second, -1, -1, -1, kU), use, 4);
    }
    // Zones as sorted item lists, sorted.
    static std::vector<std::vector<Item>> Zones(const ExtrSurfTool& t) {
        std::vector<std::vector<Item>> out;
        for (int z = 0; z < t.Group(0).Count(); ++z) {
            Container<GeomPick<double>> picks;
            EXPECT_TRUE(t.Group(0)[z]->ExportPicks(picks));
            out.emplace_back();
            for (int i = 0; i < picks.Count(); ++i)
                out.back().emplace_back(picks[i]->IsPolPick(), picks[i]->ItemI());
            std::sort(out.back().begin(), out.back().end());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // From the input: patches touch when they are neighbours in the strip,
    // quads when neighbours in the row; nothing else touches.
    static bool Touch(const Item& a, const Item& b) {
        if (a.first != b.first)
            return false;
        const int limit = a.first ? kQuads : kPatches;
        return a.second < limit && b.second < limit && std::abs(a.second - b.second) == 1;
    }
    static bool Connected(const std::vector<Item>& zone) {
        std::vector<Item> reached = {zone[0]};
        for (size_t k = 0; k < reached.size(); ++k)
            for (const Item& it : zone)
                if (Touch(reached[k], it) && std::find(reached.begin(), reached.end(), it) == reached.end())
                    reached.push_back(it);
        return reached.size() == zone.size();
    }
};

}  // namespace

// Patches 0 and 2 open two zones; patch 1 touches both: zone 0 takes it and
// zone 1 absorbs zone 0, so the answer is 0 and one zone is left. With a
// zone apart in between, the answer is the absorbing zone's index after
// the removal. Curve picks and whole-element picks of other kinds are
// refused and change nothing.
TEST_F(Strip, TouchingSurfacesMergeIntoOneZone) {
    ExtrSurfTool t(snap, 1);
    EXPECT_EQ(Add(t, {false, 0}), 0);
    EXPECT_EQ(Add(t, {false, 2}), 1);
    EXPECT_EQ(Add(t, {false, 1}), 0);
    EXPECT_EQ(Zones(t), (std::vector<std::vector<Item>>{{{false, 0}, {false, 1}, {false, 2}}}));
    const auto* zone = dynamic_cast<const SurfZone*>(t.Group(0)[0]);
    ASSERT_NE(zone, nullptr);
    EXPECT_NE(zone->Hnd(), nullptr) << "value type 1 gives the zone a value handle";

    ExtrSurfTool u(snap, 1);
    EXPECT_EQ(Add(u, {false, 3}), 0);
    EXPECT_EQ(Add(u, {false, kPatches}), 1) << "apart";
    EXPECT_EQ(Add(u, {false, 5}), 2);
    EXPECT_EQ(Add(u, {false, 4}), 1) << "zone 0 took it, zone 2 absorbed zone 0 and moved down";
    EXPECT_EQ(u.Group(0).Count(), 2);
    EXPECT_EQ(Add(u, {true, 0}), 2) << "a face touches no surface";
    EXPECT_EQ(Add(u, {true, 1}), 2);

    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(u.AddPickToZones(0, CurPick<double>(0, 0, -1, kU), use, 4), -1);
    EXPECT_EQ(u.AddPickToZones(1, ESurPick<double>(0, -1, -1, -1, kU), use, 4), -1) << "no group 1";
    EXPECT_EQ(u.Group(0).Count(), 3);
}

// Random picks in random order, repeats included: every picked item lies
// in exactly one zone, each zone is connected in the input, and zones never
// outnumber items. Grouping off gives one zone per pick; re-forming with
// grouping on and then off again keeps the picks.
TEST_F(Strip, RandomPicksFormConnectedZones) {
    std::mt19937 rng(52);
    const int patches = kPatches + kApart;
    const int faces = kQuads + 1;
    for (int round = 0; round < 30; ++round) {
        ExtrSurfTool t(snap, round % 2 == 0 ? 1 : -1);
        std::set<Item> picked;
        const int n = 1 + int(rng() % 14);
        for (int k = 0; k < n; ++k) {
            const bool pol = rng() % 2 == 0;
            const Item it{pol, int(rng() % (pol ? faces : patches))};
            const bool fresh = picked.insert(it).second;
            if (fresh) {
                ASSERT_GE(Add(t, it), 0);
            }
        }
        auto check = [&](bool grouping) {
            const auto zones = Zones(t);
            std::vector<Item> all;
            for (const auto& z : zones) {
                ASSERT_FALSE(z.empty());
                EXPECT_TRUE(!grouping || Connected(z)) << "round " << round;
                if (!grouping) {
                    EXPECT_EQ(z.size(), 1u);
                }
                all.insert(all.end(), z.begin(), z.end());
            }
            std::sort(all.begin(), all.end());
            EXPECT_EQ(all, std::vector<Item>(picked.begin(), picked.end())) << "round " << round;
        };
        check(true);
        *t.GetTagM(ExtrSurfTool::kGrouping)->IntM() = 0;
        t.RefreshGrouping();
        check(false);
        *t.GetTagM(ExtrSurfTool::kGrouping)->IntM() = 1;
        t.RefreshGrouping();
        check(true);
    }
}

// The value type reaches "HndValType" as (type, 0, 0); -1 keeps its
// defaults and the zones get no handle. The masks are the tool's own.
TEST_F(Strip, ValueTypeAndMasks) {
    for (const int type : {-1, 0, 1, 2}) {
        ExtrSurfTool t(snap, type);
        const auto& vt = *static_cast<const HCell*>(t.GetTag(ExtrSurfTool::kHndValType)->Get());
        if (type != -1) {
            EXPECT_EQ(vt.GetTag(0)->Int(), type);
            EXPECT_EQ(vt.GetTag(1)->Int(), 0);
            EXPECT_EQ(vt.GetTag(2)->Int(), 0);
        }
        ASSERT_EQ(Add(t, {false, 0}), 0);
        const auto* zone = dynamic_cast<const SurfZone*>(t.Group(0)[0]);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->Hnd() != nullptr, vt.GetTag(0)->Int() != -1) << type;
        EXPECT_EQ(t.PickMask(), 0x60u);
        EXPECT_EQ(t.PickMaskCtrl(), 0xC60u);
    }
}

}  // namespace ExtrSurfGroupTest
