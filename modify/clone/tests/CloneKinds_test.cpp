// The clone objects' placements: array grids by their spacing rules, rails
// by count, gap and fit, scatter counts over an area, instances kept apart
// by collision, and the one random sequence they draw from.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "library/ShapeLibrary.h"
#include "library/tests/LibFixtures.h"
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneRand.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "options/drawing/CloneOpt.h"
#include "servers/table/CellClasses.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/VectorTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"
#include "tools/sketch/net/NetTool.h"

namespace CloneKindsTest {

namespace {

using V3 = Vec3<double>;

// A source cube of side 2 from the origin, one face over its points.
struct CubeElems : meshtest::NoElems {
    CubeElems() {
        for (int k = 0; k < 8; ++k)
            points.Add(V3((k & 1) ? 2 : 0, (k & 2) ? 2 : 0, (k & 4) ? 2 : 0), 8);
        const int face[4] = {0, 1, 3, 2};
        elements.AddList(face, 4);
    }
};

void SetInt(HCell& set, int i, int v) {
    int* p = set.GetTagTM(i)->IntDirt();
    ASSERT_NE(p, nullptr);
    *p = v;
}

void SetDbl(HCell& set, int i, double v) {
    double* p = DblMP(&set, i);
    ASSERT_NE(p, nullptr);
    *p = v;
    set.GetTagTM(i)->Dirty();
}

struct CloneFixture : ::testing::Test {
    sketchtest::SketchView view;
    CubeElems elems;

    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        view.View(e_PAxis_Top);
    }
    // The tool's first click at the origin.
    void Place(BTool& tool) { ASSERT_EQ(tool.MouseDown(view.At(V3()), view.scene), 6); }
    static void Build(CloneObj& obj) {
        obj.ResetGeom();
        obj.Refresh();
        obj.AllocClone(nullptr, 1e-6);
    }
    // The middle of each clone's eight points, in the tool's frame.
    static std::vector<V3> Centres(const CloneObj& obj) {
        std::vector<V3> out;
        const auto& pts = obj.RefsC().points;
        for (int k = 0; k + 8 <= pts.Count(); k += 8) {
            V3 sum;
            for (int j = 0; j < 8; ++j)
                sum += pts[k + j];
            out.push_back(sum * 0.125);
        }
        return out;
    }
    static double Width(const CloneObj& obj, int clone) {
        const auto& pts = obj.RefsC().points;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int j = 0; j < 8; ++j) {
            lo = std::min(lo, pts[8 * clone + j].x);
            hi = std::max(hi, pts[8 * clone + j].x);
        }
        return hi - lo;
    }
};

// ---- array

struct ArrayFix : CloneFixture {
    std::unique_ptr<ArrayCloneObj> obj;
    void SetUp() override {
        CloneFixture::SetUp();
        obj = std::make_unique<ArrayCloneObj>(elems, nullptr);
        Place(*obj->ArrM());
        SetDblDirtSynap(*obj->ArrM(), ArrayTool::kSizeX, 10);
        SetDblDirtSynap(*obj->ArrM(), ArrayTool::kSizeY, 0);
        SetDblDirtSynap(*obj->ArrM(), CsTool::kDepth, 0);
        HCell& d = *obj->DataM();
        SetInt(d, ArrayCloneOpt::kCountX, 3);
        SetInt(d, ArrayCloneOpt::kCountY, 1);
        SetInt(d, ArrayCloneOpt::kCountZ, 1);
    }
    std::vector<double> Starts() {
        std::vector<double> out;
        for (const V3& c : Centres(*obj))
            out.push_back(c.x - (obj->IsBound() ? 1 : 0));
        return out;
    }
};

TEST_F(ArrayFix, PivotSpacingSpreadsThePivotsOverTheSize) {
    Build(*obj);
    EXPECT_EQ(Starts(), (std::vector<double>{0, 5, 10}));
    EXPECT_EQ(obj->PlacedCount(), 3);
}

TEST_F(ArrayFix, BoundSpacingByCountLaysClonesEdgeToEdge) {
    SetInt(*obj->DataM(), ArrayCloneOpt::kSpacing, 1);
    Build(*obj);
    EXPECT_EQ(Starts(), (std::vector<double>{0, 4, 8}));
    EXPECT_TRUE(obj->IsBoundX() && obj->IsBoundY() && obj->IsBoundZ());
}

TEST_F(ArrayFix, BoundSpacingByGapFitsOrStretches) {
    HCell& d = *obj->DataM();
    SetInt(d, ArrayCloneOpt::kSpacing, 1);
    SetInt(d, ArrayCloneOpt::kPriority, 1);
    SetDbl(d, ArrayCloneOpt::kGapX, 1);
    SetInt(d, ArrayCloneOpt::kScaling, 0);
    Build(*obj);
    EXPECT_EQ(Starts(), (std::vector<double>{0, 3, 6, 9}));
    EXPECT_DOUBLE_EQ(obj->ArrM()->SizeX(), 11);
    SetDblDirtSynap(*obj->ArrM(), ArrayTool::kSizeX, 10);
    SetInt(d, ArrayCloneOpt::kScaling, 1);
    Build(*obj);
    const std::vector<double> s = Starts();
    ASSERT_EQ(s.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The clones stretched to 1.75 start 2.75 apart.
        EXPECT_NEAR(s[k], 2.75 * k - 1 + 0.875, 1e-12);
        EXPECT_NEAR(Width(*obj, k), 1.75, 1e-12);
    }
    EXPECT_DOUBLE_EQ(obj->ArrM()->SizeX(), 10);
}

TEST_F(ArrayFix, CountZZeroBecomesOneAndTheToolFlat) {
    HCell& d = *obj->DataM();
    SetInt(d, ArrayCloneOpt::kCountZ, 3);
    obj->Refresh();
    EXPECT_EQ(obj->ArrM()->GetTagT(CsTool::kDepthType)->Int(), 1);
    SetInt(d, ArrayCloneOpt::kCountZ, 0);
    obj->Refresh();
    EXPECT_EQ(d.GetTagT(ArrayCloneOpt::kCountZ)->Int(), 1);
    EXPECT_EQ(obj->ArrM()->GetTagT(CsTool::kDepthType)->Int(), 0);
}

// Fault: a grid past any bound hung the host; now nothing is placed and the
// count is kept for the message.
TEST_F(ArrayFix, GridsPastTheLimitPlaceNothing) {
    HCell& d = *obj->DataM();
    SetDblDirtSynap(*obj->ArrM(), ArrayTool::kSizeY, 10);
    SetDblDirtSynap(*obj->ArrM(), CsTool::kDepth, 10);
    SetInt(d, ArrayCloneOpt::kCountX, 1000);
    SetInt(d, ArrayCloneOpt::kCountY, 1000);
    SetInt(d, ArrayCloneOpt::kCountZ, 2);
    Build(*obj);
    EXPECT_EQ(obj->PlacedCount(), 0);
    EXPECT_EQ(obj->OverLimit(), 2e6);
}

// Random variation draws three offsets per clone even when they are 0, then
// the scale; a turn draws once more.
TEST_F(ArrayFix, RandomDrawsFollowOneSequence) {
    HCell& r = *obj->RandOptM();
    SetInt(r, CloneRandOpt::kEnabled, 1);
    for (const double rot : {0.0, 0.5}) {
        SCOPED_TRACE(rot);
        SetDbl(r, CloneRandOpt::kRot, rot);
        SeedCloneRand(7);
        Build(*obj);
        const double next = CloneRandU();
        SeedCloneRand(7);
        const int draws = 3 * (rot != 0 ? 5 : 4);
        for (int k = 0; k < draws; ++k)
            CloneRandU();
        EXPECT_EQ(next, CloneRandU());
    }
}

// ---- rails

struct RailFix : ArrayFix {
    Curs rails;
    void Rail(const std::vector<V3>& pts, bool closed) {
        Curs::V3Arr a;
        for (const V3& p : pts)
            a.Add(p, 8);
        ASSERT_GE(rails.AddPolyLine(a, closed, -1, 1), 0);
    }
    void Run(int spacing, int count) {
        HCell& rail = *obj->RailOptM();
        SetInt(rail, CloneRailOpt::kSpacing, spacing);
        SetInt(rail, CloneRailOpt::kCount, count);
        // The rail kinds bind the pivot to the rail's spacing; here the
        // grid's spacing stands in for it.
        SetInt(*obj->DataM(), ArrayCloneOpt::kSpacing, spacing);
        obj->ResetGeom();
        obj->Refresh();
        Cur& c = *rails.CurAt(rails.CurCount() - 1);
        obj->AllocRailClone(c, c, fwtest::kWorld, *obj->RailOptC(), 1, 1e-6);
    }
    std::vector<V3> RayOrigins() {
        std::vector<V3> out;
        for (int k = 0; k < obj->RailRays().Count(); ++k)
            out.push_back(obj->RailRays()[k].o);
        return out;
    }
};

void ExpectPnts(const std::vector<V3>& got, const std::vector<V3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, 1e-9) << k;
        EXPECT_NEAR(got[k].y, want[k].y, 1e-9) << k;
        EXPECT_NEAR(got[k].z, want[k].z, 1e-9) << k;
    }
}

TEST_F(RailFix, OpenRailByCount) {
    Rail({V3(0, 0, 0), V3(10, 0, 0)}, false);
    Run(0, 3);
    ExpectPnts(RayOrigins(), {V3(0, 0, 0), V3(5, 0, 0), V3(10, 0, 0)});
    // Each clone stands on the rail: its middle one above its pivot.
    ExpectPnts(Centres(*obj), {V3(0, 0, 1), V3(5, 0, 1), V3(10, 0, 1)});
    // Bound spacing lays them from their minimum (the grid stand-in binds Y
    // as well).
    Run(1, 3);
    ExpectPnts(Centres(*obj), {V3(1, 1, 1), V3(5, 1, 1), V3(9, 1, 1)});
}

// Fault: one clone on an open rail divided by zero; it stands at the start,
// unscaled.
TEST_F(RailFix, SingleCloneOfAnOpenRailStandsAtItsStart) {
    Rail({V3(0, 0, 0), V3(10, 0, 0)}, false);
    Run(0, 1);
    ExpectPnts(RayOrigins(), {V3(0, 0, 0)});
    EXPECT_NEAR(Width(*obj, 0), 2, 1e-12);
}

TEST_F(RailFix, ClosedSquareGetsAClonePerCorner) {
    const std::vector<V3> square = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    Rail(square, true);
    Run(0, 4);
    ExpectPnts(RayOrigins(), square);
    // Open, three sides: the four clones are the corners again.
    Rail(square, false);
    Run(0, 4);
    ExpectPnts(RayOrigins(), square);
}

TEST_F(RailFix, TurnsDivideIntoCountPieces) {
    struct Case {
        double angle;
        std::vector<double> degrees;
    };
    const Case cases[] = {{2 * std::numbers::pi, {0, 90, 180, 270}}, {std::numbers::pi, {0, 60, 120, 180}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        ASSERT_GE(rails.AddArc(2, k.angle, -1, 1), 0);
        Run(0, 4);
        // On the circle of radius 2, at the angles from the arc's start.
        const std::vector<V3> got = RayOrigins();
        ASSERT_EQ(got.size(), k.degrees.size());
        const double start = std::atan2(got[0].y, got[0].x);
        for (size_t j = 0; j < got.size(); ++j) {
            EXPECT_NEAR(got[j].Length(), 2, 1e-6) << j;
            double a = (std::atan2(got[j].y, got[j].x) - start) * 180 / std::numbers::pi;
            a = a < -1e-6 ? a + 360 : a;
            EXPECT_NEAR(a, k.degrees[j], 1e-4) << j;
        }
    }
}

// ---- line: the chain's value type follows "Mode"

TEST_F(CloneFixture, LineModeSetsTheChainValueType) {
    LineCloneObj obj(elems, nullptr);
    NetTool* net = obj.NetM();
    ASSERT_NE(net, nullptr);
    const Cell* c = net->GetTagT(NetTool::kToolValType)->Get();
    ASSERT_TRUE(c && c->IsInherited(ValType::kCellKey));
    const HCell& vt = *static_cast<const HCell*>(c);
    struct Case {
        int mode, type, adjust, range;
    };
    for (const Case& k : {Case{1, 0, 1, 1}, Case{0, -1, -1, -1}, Case{2, -1, -1, -1}}) {
        SCOPED_TRACE(k.mode);
        SetInt(*obj.DataM(), LineCloneOpt::kMode, k.mode);
        obj.Refresh();
        EXPECT_EQ(IntOf(vt, ValType::kType), k.type);
        EXPECT_EQ(IntOf(vt, ValType::kAdjust), k.adjust);
        EXPECT_EQ(IntOf(vt, ValType::kRange), k.range);
    }
}

// ---- surface

TEST(SurfaceClone, CountsPerSquareUnit) {
    EXPECT_EQ(SurfaceCloneObj::CalcCount(1, 16, 2.5, false), 32);
    EXPECT_EQ(SurfaceCloneObj::CalcCount(1, 16, 2.5, true), 416);
    EXPECT_EQ(SurfaceCloneObj::CalcCount(1, 16, 0.9, false), 0);
    EXPECT_EQ(SurfaceCloneObj::CalcCount(0, 16, 0.9, false), 16);
    EXPECT_EQ(SurfaceCloneObj::CalcCount(2, 16, 2.5, false), -1);
}

TEST_F(CloneFixture, SurfaceScattersByArea) {
    SurfaceCloneObj obj(elems, nullptr);
    // The first refresh sees a new pick tool and empties the sampling.
    obj.Refresh();
    meshtest::NoElems sceneElems;
    GObj scene(sceneElems);
    // Two triangles of 0.5 and 2 square units: 2.5 in all.
    Points<double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(10, 0, 0), V3(12, 0, 0), V3(10, 2, 0)})
        pts.AddPoint(p, 6);
    DynamicArray<Vec3<int>> tris;
    tris.Add(Vec3<int>(0, 1, 2), 2);
    tris.Add(Vec3<int>(3, 4, 5), 2);
    obj.SetSampling(pts, tris);
    EXPECT_DOUBLE_EQ(obj.SampleArea(), 2.5);
    SetInt(*obj.DataM(), SurfaceCloneOpt::kCountMode, 1);
    SetInt(*obj.DataM(), SurfaceCloneOpt::kCount, 16);
    obj.Refresh();
    SeedCloneRand(3);
    obj.AllocClone(&scene, 1e-6);
    EXPECT_EQ(obj.PlacedCount(), 32);
    // Every clone stands on a triangle, its pivot there; four fifths by area
    // on the larger.
    int large = 0;
    for (const V3& c : Centres(obj)) {
        const V3 foot = c - V3(0, 0, 1);
        EXPECT_NEAR(foot.z, 0, 1e-9);
        if (foot.x >= 10) {
            ++large;
            EXPECT_LE(foot.x - 10 + foot.y, 2 + 1e-9);
        } else {
            EXPECT_LE(foot.x + foot.y, 1 + 1e-9);
        }
    }
    EXPECT_GT(large, 16);
    // Without a sampled area nothing is placed.
    obj.ResetSampling();
    obj.ResetGeom();
    obj.AllocClone(&scene, 1e-6);
    EXPECT_EQ(obj.PlacedCount(), 0);
}

// ---- instances of a library shape

struct InstFix : CloneFixture {
    std::string root;
    LibSlot slot;
    void SetUp() override {
        CloneFixture::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/CloneKinds";
        std::filesystem::remove_all(root);
        libfix::PutLibFile(root, 2, "boxes", "a.s3d", libfix::S3dText(libfix::UnitBox(V3(2, 1, 1))));
        slot.kind = 2;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    BShapeLibrary* Lib() {
        auto* lib = new BShapeLibrary;
        LibSlot* slots[] = {&slot};
        lib->IniElemRootPathNotify(nullptr, root.c_str());
        lib->SetSlots(slots, 1);
        lib->ChangeLibIndex_LOCK(0, true);
        return lib;
    }
};

TEST_F(InstFix, SelfCollisionDropsTheSecondAtOneSpot) {
    for (const int collType : {1, 0}) {
        SCOPED_TRACE(collType);
        PointCloneObj obj(elems, Lib());
        HCell& src = *obj.SrcOptM();
        SetInt(src, CloneSrcOpt::kType, 1);
        SetInt(src, CloneSrcOpt::kInstance, 1);
        SetInt(*obj.CollOptM(), CloneCollOpt::kType, collType);
        SetInt(*obj.CollOptM(), CloneCollOpt::kSelf, 1);
        Place(*obj.VecM());
        ASSERT_TRUE(obj.IsInst());
        SrcCloneDat dat;
        ASSERT_TRUE(obj.CalcSrcCloneDat(dat));
        EXPECT_EQ(dat.size, V3(2, 1, 1));
        const CSys<double> at = fwtest::kWorld;
        obj.AddClone(&at, nullptr, dat, nullptr, 1e-6, 2);
        obj.AddClone(&at, nullptr, dat, nullptr, 1e-6, 2);
        ASSERT_NE(obj.Geom(), nullptr);
        EXPECT_EQ(obj.Geom()->polys.shpInsts.Count(), collType == 0 ? 2 : 1);
    }
}

}  // namespace

}  // namespace CloneKindsTest
