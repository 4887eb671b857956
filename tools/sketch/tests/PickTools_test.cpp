// The segment and surface pick sketchers over the object pick scene
// (objects/gobj/tests/GObjPickScene.h): which picks open zones, where a segment
// pick is aligned, the offset export against the object's segment numbers,
// and surface zones that merge into the connected groups of the faces picked.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "options/PresetOpt.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/PickSurfTool.h"
#include "tools/sketch/SegTool.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace PickToolsTest {

namespace {

using V = Vec3<double>;
constexpr double kU = CurPick<double>::kUnsetT;

int Int(const HCell& c, int tag) {
    return c.GetTag(tag)->Int();
}

const ValType& DistValType(const SegTool& t) {
    return *static_cast<const ValType*>(t.GetTag(SegTool::kTagDistValType)->Get());
}

// Offers one pick through the edit tool's own adder, as a click does: a
// pick some zone already owns is skipped.
bool Click(EditTool& t, const GeomPick<double>& pick) {
    Container<GeomPick<double>> picks;
    picks.Add(pick.Clone(), 1);
    DynamicArray<int> zoneOfPick;
    zoneOfPick.Add(-1, 1);
    return t.AddPicksToZones(0, zoneOfPick, picks, Interval{0, 1});
}

struct PickScene : ::testing::Test {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    GObj obj{elems};

    void SetUp() override {
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        gobjtest::AddPickScene(*obj.Geom());
        // Curve 1, two more segments: its numbers follow curve 0's.
        VectorArray<V, double> line;
        for (const V& p : {V(5, 0, 0), V(6, 0, 0), V(6, 1, 0)})
            line.Add(p, 4);
        ASSERT_EQ(obj.Geom()->curs.AddPolyLine(line, false, -1, 4), 1);
    }
};

}  // namespace

// Tags, defaults, masks and the registry entries of both tools; the snap
// engine's form shows lengths, neither adjusted nor limited, without
// marking its tags dirty.
TEST_F(PickScene, TagsDefaultsAndNames) {
    SegTool seg;
    ASSERT_EQ(seg.TagCount(), 7);
    EXPECT_TRUE(seg.GetTag(0)->IsName("Fix"));
    EXPECT_TRUE(seg.GetTag(6)->IsName("DistValType"));
    EXPECT_EQ(seg.GetTag(6)->Get()->CellSKey(), ValType::kCellKey);
    EXPECT_EQ(seg.PickMask(), 0x1400u);
    seg.AllocTags();
    EXPECT_EQ(seg.TagCount(), 7);

    SegTool engine(obj);
    const ValType& vt = DistValType(engine);
    EXPECT_EQ(Int(vt, ValType::kType), 1);
    EXPECT_EQ(Int(vt, ValType::kAdjust), 0);
    EXPECT_EQ(Int(vt, ValType::kRange), 0);
    // No more marks than a plain tool's fresh tags carry.
    for (int k = 0; k < vt.TagCount(); ++k)
        EXPECT_EQ(vt.GetTagT(k)->IsDirty(), DistValType(seg).GetTagT(k)->IsDirty()) << k;
    EXPECT_EQ(engine.GetTagT(6)->IsDirty(), seg.GetTagT(6)->IsDirty());
    engine.Refresh();
    ASSERT_FALSE(engine.GetTagT(6)->IsDirty());
    *engine.GetTagM(0)->IntM() = 1;
    *static_cast<ValType*>(engine.GetTagM(6)->GetM())->GetTagM(ValType::kRange)->IntM() = 3;
    engine.DefaultTags();
    EXPECT_EQ(Int(engine, 0), 0);
    EXPECT_EQ(Int(DistValType(engine), ValType::kRange), 0);
    EXPECT_TRUE(engine.GetTagT(6)->IsDirty());

    PickSurfTool surf;
    ASSERT_EQ(surf.TagCount(), 7);
    EXPECT_TRUE(surf.GetTag(6)->IsName("PickMode"));
    EXPECT_EQ(Int(surf, PickSurfTool::kTagPickMode), 0);
    EXPECT_EQ(surf.PickMask(), 0x60u);
    *surf.GetTagM(6)->IntM() = 2;
    *surf.GetTagM(0)->IntM() = 1;
    surf.DefaultTags();
    EXPECT_EQ(Int(surf, 6), 0);
    EXPECT_EQ(Int(surf, 0), 0);

    struct Entry {
        const char* name;
        uint64_t key;
    };
    for (const Entry& e :
         {Entry{"SegTool", SegTool::kCellKey}, Entry{"PickSurfTool", PickSurfTool::kCellKey}}) {
        std::unique_ptr<Cell> c(Cell::CreateByKey(e.key));
        ASSERT_NE(c, nullptr) << e.name;
        EXPECT_STREQ(c->CellName(), e.name);
        EXPECT_TRUE(c->IsInherited(EditTool::kCellKey)) << e.name;
    }
}

// Only edges open zones, each pick its own (the same edge twice gives two),
// aligned to the segment's nearer end; a click on an edge a zone owns keeps
// the one zone.
TEST_F(PickScene, SegmentPicksOpenOneZoneEach) {
    SegTool t(obj);
    const BaseSeg<double>* seg = obj.PickSeg(CurPick<double>(0, 1, -1, kU));
    ASSERT_NE(seg, nullptr);
    const double lateT = (seg->MidT() + seg->EndT()) / 2;
    const double earlyT = (seg->StartT() + seg->MidT()) / 2;
    const BaseSeg<double>* edge = obj.PickSeg(ESurPick<double>(0, 0, 2, -1, kU));
    ASSERT_NE(edge, nullptr);
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        int pntI;  // the zone pick's point; -2 for no zone
    };
    Case cases[] = {
        {"curve point", std::make_unique<CurPick<double>>(0, -1, 1, kU), -2},
        {"whole quad", std::make_unique<PolPick<double>>(0, -1, -1, -1, kU), -2},
        {"whole surface", std::make_unique<ESurPick<double>>(0, -1, -1, -1, kU), -2},
        {"segment, no parameter", std::make_unique<CurPick<double>>(0, 1, -1, kU), 0},
        {"segment, late", std::make_unique<CurPick<double>>(0, 1, -1, lateT), seg->Count() - 1},
        {"segment, early", std::make_unique<CurPick<double>>(0, 1, -1, earlyT), 0},
        {"surface edge, late", std::make_unique<ESurPick<double>>(0, 0, 2, -1, edge->EndT()),
         edge->Count() - 1},
        {"quad edge", std::make_unique<PolPick<double>>(0, 0, 1, -1, kU), -1},
    };
    int zones = 0;
    for (Case& c : cases) {
        e_Bool use = e_Bool_Unset;
        const int z = t.AddPickToZones(0, *c.pick, use, 4);
        if (c.pntI == -2) {
            EXPECT_EQ(z, -1) << c.what;
            continue;
        }
        ASSERT_EQ(z, zones++) << c.what;
        const auto* zone = dynamic_cast<const SegValZone*>(t.Group(0)[z]);
        ASSERT_NE(zone, nullptr) << c.what;
        EXPECT_TRUE(zone->Pick()->IsEqualItemEdg(*c.pick)) << c.what;
        EXPECT_EQ(zone->Pick()->EdgPntI(), c.pntI) << c.what;
    }
    EXPECT_EQ(t.Group(0).Count(), zones);
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(t.AddPickToZones(1, CurPick<double>(0, 0, -1, kU), use, 4), -1) << "no such group";

    SegTool clicked(obj);
    EXPECT_TRUE(Click(clicked, CurPick<double>(0, 1, -1, earlyT)));
    EXPECT_FALSE(Click(clicked, CurPick<double>(0, 1, -1, lateT)));
    EXPECT_EQ(clicked.Group(0).Count(), 1);
}

// Offsets by the object's segment numbers (curve 0 has 0 and 1, curve 1 has
// 2 and 3): values inside the tolerance go out as 0 for curve segments,
// surface edges keep theirs exactly.
TEST_F(PickScene, OffsetExportAgainstSegmentNumbers) {
    SegTool t(obj);
    struct Pick {
        std::unique_ptr<GeomPick<double>> pick;
        double value;
    };
    Pick picks[] = {
        {std::make_unique<CurPick<double>>(0, 1, -1, kU), 0.0004},
        {std::make_unique<CurPick<double>>(1, 0, -1, kU), 2.5},
        {std::make_unique<CurPick<double>>(1, 1, -1, kU), -0.0009},
        {std::make_unique<ESurPick<double>>(0, 0, 2, -1, kU), 0.0004},
        {std::make_unique<ESurPick<double>>(0, 0, 0, -1, kU), -3},
        {std::make_unique<CurPick<double>>(9, 0, -1, kU), 7},  // the object lacks it
    };
    for (Pick& p : picks) {
        e_Bool use = e_Bool_Unset;
        const int z = t.AddPickToZones(0, *p.pick, use, 4);
        ASSERT_GE(z, 0);
        t.GroupM(0)[z]->SetValues(p.value);
    }
    DynamicArray<int> segIds;
    DynamicArray<double> offsets;
    offsets.Add(99, 1);
    Container<HndParam> edges;
    ASSERT_TRUE(t.ExportOffsetParam(segIds, offsets, edges, 0.001));
    ASSERT_EQ(segIds.Count(), 4);
    EXPECT_EQ(std::vector<int>(segIds.begin(), segIds.end()), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(std::vector<double>(offsets.begin(), offsets.end()), (std::vector<double>{0, 0, 2.5, 0}));
    // The numbers are the segments' own ids, as the builds read them.
    EXPECT_EQ(obj.PickSeg(CurPick<double>(1, 0, -1, kU))->id, 2);
    ASSERT_EQ(edges.Count(), 2);
    EXPECT_EQ(edges[0]->value, 0.0004);
    EXPECT_EQ(edges[1]->value, -3);
    EXPECT_TRUE(edges[0]->pick.Get()->IsEqualItemEdg(ESurPick<double>(0, 0, 2, -1, kU)));
    EXPECT_TRUE(edges[1]->pick.Get()->IsEqualItemEdg(ESurPick<double>(0, 0, 0, -1, kU)));

    // No zones: the offsets are cleared to the segment count, nothing exported.
    SegTool empty(obj);
    DynamicArray<double> cleared;
    cleared.Add(5, 1);
    Container<HndParam> none;
    EXPECT_FALSE(empty.ExportOffsetParam(segIds, cleared, none, 0.001));
    EXPECT_EQ(std::vector<double>(cleared.begin(), cleared.end()), (std::vector<double>(4, 0.0)));
    EXPECT_EQ(none.Count(), 0);
}

// An object without curves numbers no segment: the caller's offsets stay,
// surface edges still go out.
TEST(PickToolsNoCurves, OffsetsStayWithoutSegments) {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    GObj obj{elems};
    ASSERT_TRUE(obj.AllocObjectTopo(false));
    gobjtest::AddPickScene(*obj.Geom());
    obj.Geom()->curs.CurList.Reset();
    SegTool t(obj);
    e_Bool use = e_Bool_Unset;
    ASSERT_EQ(t.AddPickToZones(0, ESurPick<double>(0, 0, 1, -1, kU), use, 4), 0);
    t.GroupM(0)[0]->SetValues(1.5);
    DynamicArray<int> segIds;
    DynamicArray<double> offsets;
    offsets.Add(8, 1);
    Container<HndParam> edges;
    EXPECT_TRUE(t.ExportOffsetParam(segIds, offsets, edges, 0.001));
    EXPECT_EQ(segIds.Count(), 0);
    ASSERT_EQ(offsets.Count(), 1);
    EXPECT_EQ(offsets[0], 8);
    ASSERT_EQ(edges.Count(), 1);
    EXPECT_EQ(edges[0]->value, 1.5);

    SegTool bare;
    EXPECT_FALSE(bare.ExportOffsetParam(segIds, offsets, edges, 0.001)) << "no zone group";
}

namespace {

// A grid of unit quads at z 9 over the scene, sharing corner points with
// their neighbours, diagonal ones included, and some triangles apart.
struct SurfGrid : PickScene {
    static constexpr int kN = 5;
    int first = 0;  // face index of grid cell (0, 0)
    int apart = 0;  // first of the lone triangles
    static constexpr int kApart = 3;

    void SetUp() override {
        PickScene::SetUp();
        GObjGeom& g = *obj.Geom();
        std::vector<int> p((kN + 1) * (kN + 1));
        for (int j = 0; j <= kN; ++j)
            for (int i = 0; i <= kN; ++i)
                p[j * (kN + 1) + i] = g.polys.pnts.AddPoint(V(i, j, 9), 64);
        first = g.polys.pols.Count();
        for (int j = 0; j < kN; ++j)
            for (int i = 0; i < kN; ++i) {
                DynamicArray<int> q;
                for (int k : {j * (kN + 1) + i, j * (kN + 1) + i + 1, (j + 1) * (kN + 1) + i + 1,
                              (j + 1) * (kN + 1) + i})
                    q.Add(p[k], 4);
                ASSERT_TRUE(g.polys.AddPol(q, 4));
            }
        apart = g.polys.pols.Count();
        for (int k = 0; k < kApart; ++k) {
            DynamicArray<int> tri;
            for (const V& v : {V(20 + 3 * k, 0, 9), V(21 + 3 * k, 0, 9), V(21 + 3 * k, 1, 9)})
                tri.Add(g.polys.pnts.AddPoint(v, 16), 4);
            ASSERT_TRUE(g.polys.AddPol(tri, 4));
        }
    }
    int Cell(int i, int j) const { return first + j * kN + i; }
    static PolPick<double> Face(int f) { return PolPick<double>(f, -1, -1, -1, kU); }
};

std::vector<std::vector<int>> ZoneFaces(const EditTool& t) {
    std::vector<std::vector<int>> out;
    for (int z = 0; z < t.Group(0).Count(); ++z) {
        const auto* zone = dynamic_cast<const SurfZone*>(t.Group(0)[z]);
        if (!zone)
            continue;
        DynamicArray<int> ids;
        zone->ExportSurfI(ids);
        out.emplace_back(ids.begin(), ids.end());
        std::sort(out.back().begin(), out.back().end());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Cells A (0,0) and C (2,0) start two zones; B (1,0) touches both: it goes
// into zone 0, which zone 1 absorbs, and the answer is 0, the absorbing
// zone's new index; a pick linking three zones leaves one. Single-pick mode keeps only the last pick's zone;
// other picks are refused.
TEST_F(SurfGrid, MergeSinglePickAndRefusals) {
    PickSurfTool t(obj);
    e_Bool use = e_Bool_Unset;
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(0, 0)), use, 4), 0);
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(2, 0)), use, 4), 1);
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(4, 4)), use, 4), 2);
    EXPECT_EQ(t.AddPickToZones(0, Face(Cell(1, 0)), use, 4), 0);
    EXPECT_EQ(ZoneFaces(t),
              (std::vector<std::vector<int>>{{Cell(0, 0), Cell(1, 0), Cell(2, 0)}, {Cell(4, 4)}}));
    EXPECT_EQ(t.AddPickToZones(0, ESurPick<double>(0, -1, -1, -1, kU), use, 4), 2) << "a surface apart";

    const std::unique_ptr<GeomPick<double>> refused[] = {
        std::make_unique<CurPick<double>>(0, 0, -1, kU),
        std::make_unique<CurPick<double>>(0, -1, -1, kU),
    };
    for (const auto& p : refused)
        EXPECT_EQ(t.AddPickToZones(0, *p, use, 4), -1);
    EXPECT_EQ(t.Group(0).Count(), 3);

    // (1,3) touches three zones: all three end as one.
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(0, 2)), use, 4), 3);
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(2, 2)), use, 4), 4);
    ASSERT_EQ(t.AddPickToZones(0, Face(Cell(1, 4)), use, 4), 5);
    EXPECT_EQ(t.AddPickToZones(0, Face(Cell(1, 3)), use, 4), 3);
    ASSERT_EQ(t.Group(0).Count(), 4);
    const auto* linked = dynamic_cast<const SurfZone*>(t.Group(0)[3]);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->PickCount(), 4);

    *t.GetTagM(PickSurfTool::kTagPickMode)->IntM() = 1;
    EXPECT_EQ(t.AddPickToZones(0, Face(Cell(3, 3)), use, 4), 0);
    EXPECT_EQ(t.AddPickToZones(0, Face(Cell(0, 4)), use, 4), 0);
    EXPECT_EQ(ZoneFaces(t), (std::vector<std::vector<int>>{{Cell(0, 4)}}));
}

// Random picks in random order, repeats and corner-only contacts included:
// the zones are exactly the connected groups of the picked faces, with
// connection read from the faces' point indices in the input.
TEST_F(SurfGrid, ZonesAreTheConnectedGroupsOfThePicks) {
    const GObjGeom& g = *obj.Geom();
    const int faces = g.polys.pols.Count() - first;
    auto touch = [&](int a, int b) {
        const Pol& pa = *g.polys.pols[a];
        const Pol& pb = *g.polys.pols[b];
        for (int i = 0; i < pa.Count(); ++i)
            for (int k = 0; k < pb.Count(); ++k)
                if (pa.corners[i] == pb.corners[k])
                    return true;
        return false;
    };
    std::mt19937 rng(51);
    for (int round = 0; round < 40; ++round) {
        PickSurfTool t(obj);
        std::vector<int> picked;
        const int n = 1 + int(rng() % 24);
        for (int k = 0; k < n; ++k) {
            const int f = first + int(rng() % faces);
            Click(t, Face(f));
            if (std::find(picked.begin(), picked.end(), f) == picked.end())
                picked.push_back(f);
        }
        // Groups by union-find over the picked faces.
        std::vector<int> root(picked.size());
        std::iota(root.begin(), root.end(), 0);
        auto find = [&](int i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        for (size_t a = 0; a < picked.size(); ++a)
            for (size_t b = a + 1; b < picked.size(); ++b)
                if (touch(picked[a], picked[b]))
                    root[find(int(a))] = find(int(b));
        std::vector<std::vector<int>> expected;
        for (size_t a = 0; a < picked.size(); ++a) {
            if (find(int(a)) != int(a))
                continue;
            expected.emplace_back();
            for (size_t b = 0; b < picked.size(); ++b)
                if (find(int(b)) == int(a))
                    expected.back().push_back(picked[b]);
            std::sort(expected.back().begin(), expected.back().end());
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(ZoneFaces(t), expected) << "round " << round;
    }
}

}  // namespace PickToolsTest
