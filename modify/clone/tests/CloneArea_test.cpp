// The clones' area cut: the volumes thickened from the picked faces and
// surfaces, and clones of a closed source cut to them.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneRand.h"
#include "modify/clone/CloneSteps.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/CloneOpt.h"
#include "servers/table/CellClasses.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/TagValues.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace CloneAreaTest {

namespace {

using V3 = Vec3<double>;
constexpr double kU = ElemEdgPick<double>::kUnsetT;

// A closed cube of side 2 from the origin, its six faces turning outward,
// or inward as a host may store them.
struct CubeElems : meshtest::NoElems {
    explicit CubeElems(bool inward = false) {
        for (int k = 0; k < 8; ++k)
            points.Add(V3((k & 1) ? 2 : 0, (k & 2) ? 2 : 0, (k & 4) ? 2 : 0), 8);
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            const int turned[4] = {f[0], f[3], f[2], f[1]};
            elements.AddList(inward ? turned : f, 4);
        }
    }
    bool IsFace(int e) const override { return ElemPntCount(e) >= 3; }
};

// The unit square at z = 0 facing up, as a face and as a flat surface.
void UnitSquare(Polys& s) {
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        s.pnts.AddPoint(p, 8);
    ASSERT_TRUE(s.AddPol(meshtest::Ints({0, 1, 2, 3}), 4));
    solidfix::AddFace(s, {0, 1, 2, 3});
    s.surfTopo.AllocPntSurfI();
    s.surfTopo.AllocEdges();
}

Box3<double> BoxOf(const Polys& p) {
    Box3<double> b;
    p.CalcBox(b);
    return b;
}

}  // namespace

TEST(CloneArea, PickedItemsThickenIntoClosedVolumes) {
    meshtest::NoElems elems;
    Polys scene(elems);
    UnitSquare(scene);
    struct Case {
        bool face;  // the face, else the surface
        double d;
    };
    for (const Case& c : {Case{true, 3}, Case{false, 3}, Case{true, 0.25}, Case{false, 1e6}}) {
        SCOPED_TRACE(c.d);
        Container<GeomPick<double>> picks;
        if (c.face)
            picks.Add(new PolPick<double>(0, -1, -1, -1, kU), 1);
        else
            picks.Add(new ESurPick<double>(0, -1, -1, -1, kU), 1);
        CVolumes vols;
        ASSERT_TRUE(CloneObj::AllocAreaVolume(vols, scene, picks, c.d, 16));
        ASSERT_EQ(vols.Count(), 1);
        Polys& v = *vols.objects[0];
        EXPECT_TRUE(v.IsPolVolumeByEdges());
        const Box3<double> b = BoxOf(v);
        EXPECT_NEAR(b.min.x, 0, 1e-9);
        EXPECT_NEAR(b.max.x, 1, 1e-9);
        EXPECT_NEAR(b.min.y, 0, 1e-9);
        EXPECT_NEAR(b.max.y, 1, 1e-9);
        EXPECT_NEAR(b.min.z, 0, 1e-9 * c.d);
        EXPECT_NEAR(b.max.z, c.d, 1e-9 * c.d);
        double area = 0, volume = 0;
        v.CalcAreaVolume(area, volume);
        EXPECT_NEAR(std::fabs(volume), c.d, 1e-9 * c.d);
        // Every point is the writer's to make.
        for (int i = 0; i < v.pnts.Count(); ++i)
            EXPECT_EQ(v.pnts[i].state, e_PntState_New);
    }
}

TEST(CloneArea, NoVolumeWithoutAPickedItemOrADepth) {
    meshtest::NoElems elems;
    Polys scene(elems);
    UnitSquare(scene);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int item;
        double d;
    };
    for (const Case& c : {Case{0, 0}, Case{0, nan}, Case{0, inf}, Case{0, 1e-12}, Case{1, 2}, Case{-1, 2},
                          Case{INT_MAX, 2}}) {
        SCOPED_TRACE(c.item);
        SCOPED_TRACE(c.d);
        Container<GeomPick<double>> picks;
        picks.Add(new PolPick<double>(c.item, -1, -1, -1, kU), 1);
        picks.Add(new ESurPick<double>(c.item, -1, -1, -1, kU), 1);
        CVolumes vols;
        EXPECT_FALSE(CloneObj::AllocAreaVolume(vols, scene, picks, c.d, 16));
        EXPECT_EQ(vols.Count(), 0);
    }
    Container<GeomPick<double>> none;
    CVolumes vols;
    EXPECT_FALSE(CloneObj::AllocAreaVolume(vols, scene, none, 2, 16));
}

TEST(CloneArea, SurfaceDivisionsAreBounded) {
    for (const int stored : {INT_MIN, -5, 0, 1, 16, kMaxNurbsDiv, kMaxNurbsDiv + 1, INT_MAX})
        EXPECT_EQ(CloneNurbsDiv(stored), std::clamp(stored, 1, kMaxNurbsDiv)) << stored;
    // A curved patch: its faces follow the division up to the bound.
    meshtest::NoElems elems;
    Polys scene(elems);
    std::vector<std::vector<int>> idx(3, std::vector<int>(3));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            idx[u][v] = scene.pnts.AddPoint(V3(u, v, u == 1 ? 0.5 : 0.0), 16);
    solidfix::AddPatch(scene, idx);
    scene.surfTopo.AllocPntSurfI();
    scene.surfTopo.AllocEdges();
    Container<GeomPick<double>> picks;
    picks.Add(new ESurPick<double>(0, -1, -1, -1, kU), 1);
    const auto faces = [&](int div) {
        CVolumes vols;
        EXPECT_TRUE(CloneObj::AllocAreaVolume(vols, scene, picks, 1, div));
        return vols.Count() == 1 ? vols.objects[0]->pols.Count() : -1;
    };
    EXPECT_EQ(faces(-7), faces(1));
    EXPECT_LT(faces(2), faces(8));
    // A stored division past the bound divides no finer than the bound: a
    // top and a base of kMaxNurbsDiv squared cells, four walls of
    // kMaxNurbsDiv, at most four faces a cell.
    const int most = faces(INT_MAX);
    EXPECT_GT(most, faces(8));
    EXPECT_LE(most, 4 * (2 * kMaxNurbsDiv * kMaxNurbsDiv + 4 * kMaxNurbsDiv));
}

// Clones of the cube scattered over the picked unit square: each is cut to
// the square's column, a closed box of 1 x 1 x 2 whose faces turn as the
// source's do; with "Boolean" 0 they stay whole references.
TEST(CloneArea, SurfaceClonesAreCutToThePickedArea) {
    ASSERT_TRUE(RegisterCellClasses());
    meshtest::NoElems sceneElems;
    GObj scene(sceneElems);
    UnitSquare(scene.GeomM()->polys);
    struct Case {
        int boolean;
        bool inward;
    };
    for (const Case& c : {Case{1, false}, Case{1, true}, Case{0, false}}) {
        const int boolean = c.boolean;
        SCOPED_TRACE(boolean);
        SCOPED_TRACE(c.inward);
        CubeElems elems(c.inward);
        SurfaceCloneObj obj(elems, nullptr);
        obj.Refresh();
        obj.PickM()->IniExSceneObj(scene);
        e_Bool use = e_Bool_Unset;
        ASSERT_EQ(obj.PickM()->AddPickToZones(0, ESurPick<double>(0, -1, -1, -1, kU), use, 4), 0);
        int* on = obj.GetTagTM(CloneObj::kBoolean)->IntDirt();
        ASSERT_NE(on, nullptr);
        *on = boolean;
        int* count = obj.DataM()->GetTagTM(SurfaceCloneOpt::kCount)->IntDirt();
        ASSERT_NE(count, nullptr);
        *count = 3;
        obj.Refresh();
        ASSERT_TRUE(obj.IsAreaPick());
        EXPECT_EQ(obj.IsAreaCut(), boolean != 0);
        SeedCloneRand(5);
        obj.ResetGeom();
        obj.AllocClone(&scene, 1e-6);
        EXPECT_EQ(obj.PlacedCount(), 3);
        ASSERT_NE(obj.AreaObj(), nullptr);
        ASSERT_NE(obj.AreaObj()->Geom(), nullptr);
        EXPECT_EQ(obj.AreaObj()->Geom()->vols.Count(), 1);
        if (boolean == 0) {
            EXPECT_EQ(obj.RefsC().points.Count(), 3 * 8);
            EXPECT_TRUE(obj.Geom() == nullptr || obj.Geom()->polys.pols.Count() == 0);
            continue;
        }
        EXPECT_EQ(obj.RefsC().points.Count(), 0) << "cut clones are faces, not references";
        ASSERT_NE(obj.Geom(), nullptr);
        Polys& cut = obj.GeomM()->polys;
        ASSERT_GT(cut.pols.Count(), 0);
        EXPECT_TRUE(cut.IsPolVolumeByEdges());
        const Box3<double> b = BoxOf(cut);
        for (const auto& [got, want] : {std::pair{b.min, V3(0, 0, 0)}, std::pair{b.max, V3(1, 1, 2)}}) {
            EXPECT_NEAR(got.x, want.x, 1e-6);
            EXPECT_NEAR(got.y, want.y, 1e-6);
            EXPECT_NEAR(got.z, want.z, 1e-6);
        }
        double area = 0, volume = 0;
        cut.CalcAreaVolume(area, volume);
        EXPECT_NEAR(volume, c.inward ? -6.0 : 6.0, 1e-6);
        for (int i = 0; i < cut.pnts.Count(); ++i)
            EXPECT_EQ(cut.pnts[i].state, e_PntState_New);
    }
}

}  // namespace CloneAreaTest
