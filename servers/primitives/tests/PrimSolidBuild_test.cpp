// The solid tools' builds through their records over a small host mesh: the
// solids written where they were sketched with the sketched sizes (corners
// and volumes), a flat box for depth 0, a box subtracted from a selected
// box, NURBS output, and refused writes that remove nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <numbers>
#include <random>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "library/ShapeLibrary.h"
#include "library/tests/LibFixtures.h"
#include "options/GlobalOpt.h"
#include "data_structures/cell/ValueCells.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace PrimSolidBuildTest {

using V = Vec3<double>;
using VH = std::vector<st_GCoreVertex*>;

class SolidBuild : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        SetTree(Opt::kPolygonsNurbs, 0);
        SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 0);
        SetSet(Opt::kBoolOpt, BoolObjOpt::kReduce, 0);
        Depth(0);
    }
    void TearDown() override {
        ToolRecordTest::TearDown();
        SetTree(Opt::kPolygonsNurbs, 0);
        Depth(0);
    }

    static void SetTree(int tag, int v) { *OptTreeTag(tag)->IntM() = v; }
    static void SetSet(int opt, int tag, int v) { *OptSetTag(opt, tag)->IntM() = v; }
    // The primitives' depth: "3D" with d, "2D" for 0.
    static void Depth(double d) {
        SetSet(Opt::kPrim, PrimOpt::kDepthType, d != 0 ? 1 : 0);
        *DblMP(g_opt->At<PrimOpt>(Opt::kPrim), PrimOpt::kDepth) = d;
    }

    // The box of the live faces' corners.
    void Bounds(V& lo, V& hi) {
        lo = V(1e300, 1e300, 1e300);
        hi = V(-1e300, -1e300, -1e300);
        for (const auto& f : Faces())
            for (const V& p : f) {
                lo = V(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = V(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
            }
    }
    int Count(uint32_t type) {
        int n = 0;
        for (st_GCorePolygon* h : mesh.Pols())
            n += mesh.PolOf(h)->type == type ? 1 : 0;
        return n;
    }
};

bool Near(const V& a, const V& b, double tol = 1e-9) {
    return (a - b).Length() < tol;
}

// Area of the polygon of n corners on a circle of radius r.
double Inscribed(double r, int n) {
    return 0.5 * n * r * r * std::sin(2 * std::numbers::pi / n);
}

// Without a selection "SUB" is turned off and the box is written plainly:
// a closed solid over the sketched corners, rising by the depth, its volume
// the product of the sizes.
TEST_F(SolidBuild, BoxWrittenWhereSketchedWithItsVolume) {
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 2);
    Depth(3);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(0, 0, 0), V(2, 0, 1)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    EXPECT_EQ(OptSetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode)->Int(), 0);
    EXPECT_EQ(Faces().size(), 6u);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_TRUE(Near(lo, V(0, 0, 0))) << lo.x << " " << lo.y << " " << lo.z;
    EXPECT_TRUE(Near(hi, V(2, 3, 1))) << hi.x << " " << hi.y << " " << hi.z;
    EXPECT_NEAR(Volume(), 6, 1e-9);
}

// Depth 0 goes to the flat write: one face over the rectangle.
TEST_F(SolidBuild, BoxOfNoDepthIsOneFlatFace) {
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(1, 0, 1), V(4, 0, 3)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0].size(), 4u);
    for (const V& p : faces[0])
        EXPECT_NEAR(p.y, 0, 1e-12);
    const V n = (faces[0][1] - faces[0][0]).Cross(faces[0][2] - faces[0][0]);
    // As the flat disc, and as the base of the solid box.
    EXPECT_LT(n.y, 0);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_TRUE(Near(lo, V(1, 0, 1)) && Near(hi, V(4, 0, 3)));
}

// "SUB" against the selected cube [-1, 3]^3: the box [1, 2] x [0, 5] x
// [1, 2] drills a blind hole of its overlap, and the cube's faces go.
TEST_F(SolidBuild, BoxSubtractedFromTheSelectedCube) {
    SelectedCube(-1, 4);
    const std::vector<st_GCorePolygon*> cube = mesh.Pols();
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 2);
    Depth(5);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(1, 0, 1), V(2, 0, 2)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    EXPECT_EQ(OptSetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode)->Int(), 2);
    // The overlap is [1, 2] x [0, 3] x [1, 2]: 3.
    EXPECT_NEAR(Volume(), 64 - 3, 1e-9);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_TRUE(Near(lo, V(-1, -1, -1)) && Near(hi, V(3, 3, 3)));
    int removed = 0;
    for (st_GCorePolygon* f : cube)
        removed += mesh.PolOf(f)->removed ? 1 : 0;
    EXPECT_GT(removed, 0);
}

// A flat cylinder faces the way the flat box does: down the sketch's K,
// as the base of the solid.
TEST_F(SolidBuild, FlatDiscFacesAsTheFlatBox) {
    auto& cyl = Activate<st_CylinderData>(Activate_q_CylinderTool);
    Click(cyl.Circ(), {V(5, 0, 5), V(7, 0, 5)});
    EXPECT_EQ(cyl.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 1u);
    const V n = (faces[0][1] - faces[0][0]).Cross(faces[0][2] - faces[0][0]);
    EXPECT_LT(n.y, 0);
}

// A flat box with "SUB" goes to the flat write: a prism along the sketch's
// K through the selected cube, a hole right through it.
TEST_F(SolidBuild, FlatBoxSubtractedCutsAHoleThrough) {
    SelectedCube(-1, 4);
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 2);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(1, 0, 1), V(2, 0, 2)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    EXPECT_NEAR(Volume(), 64 - 4, 1e-9);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_TRUE(Near(lo, V(-1, -1, -1)) && Near(hi, V(3, 3, 3)));
}

// The tube ("Prim" 2) of radius 2, wall 0.5, height 1.5 about its centre;
// the sphere of radius 1.5; the volumes of their polygon bodies.
TEST_F(SolidBuild, TubeAndSphereVolumes) {
    SetSet(Opt::kCyl, CylObjOpt::kPrim, 2);
    SetSet(Opt::kCyl, CylObjOpt::kSides, 8);
    *DblMP(g_opt->At<CylObjOpt>(Opt::kCyl), CylObjOpt::kOffset) = 0.5;
    Depth(1.5);
    auto& cyl = Activate<st_CylinderData>(Activate_q_CylinderTool);
    Click(cyl.Circ(), {V(5, 0, 5), V(7, 0, 5)});
    EXPECT_EQ(cyl.Build(mesh.Op()), nullptr);
    const double tube = Volume();
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_NEAR(lo.y, 0, 1e-9);
    EXPECT_NEAR(hi.y, 1.5, 1e-9);
    // The wall lies outside the sketched radius.
    EXPECT_NEAR(hi.x, 7.5, 1e-9);
    EXPECT_NEAR(lo.x, 2.5, 1e-9);
    EXPECT_NEAR(tube, (Inscribed(2.5, 32) - Inscribed(2, 32)) * 1.5, 1e-9);

    SetSet(Opt::kSph, SphObjOpt::kSides, 6);
    Depth(0);
    auto& sph = Activate<st_SphereData>(Activate_q_SphereTool);
    Click(sph.Circ(), {V(-5, 0, 0), V(-3.5, 0, 0)});
    EXPECT_EQ(sph.Build(mesh.Op()), nullptr);
    const double sphere = Volume() - tube;
    const double ball = 4.0 / 3.0 * std::numbers::pi * 1.5 * 1.5 * 1.5;
    EXPECT_GT(sphere, 0.95 * ball);
    EXPECT_LT(sphere, ball);
}

// The arc section: a pie of radius 2 over a quarter turn, height 1; with
// "Invert" a ring of width 1 over it. Volumes below the sector's.
TEST_F(SolidBuild, ArcSectionPieAndRing) {
    SetSet(Opt::kArcsec, ArcsecObjOpt::kSides, 8);
    SetSet(Opt::kArcsec, ArcsecObjOpt::kInvert, 0);
    Depth(1);
    auto& arc = Activate<st_ArcSectionData>(Activate_q_ArcSectionTool);
    Click(arc.Arc(), {V(0, 0, 0), V(2, 0, 0), V(0, 0, 2)});
    ASSERT_TRUE(arc.Arc().IsValidArc());
    EXPECT_EQ(arc.Build(mesh.Op()), nullptr);
    const double pie = Volume();
    EXPECT_GT(pie, 0.98 * std::numbers::pi);
    EXPECT_LT(pie, std::numbers::pi + 1e-9);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 1, 1e-9);
    EXPECT_NEAR(std::max(std::fabs(lo.x), std::fabs(hi.x)), 2, 1e-9);

    // The ring from radius 2 to 3 about (10, 0), away from the pie.
    SetSet(Opt::kArcsec, ArcsecObjOpt::kInvert, 1);
    *DblMP(g_opt->At<ArcsecObjOpt>(Opt::kArcsec), ArcsecObjOpt::kInvRad) = 1;
    auto& ring = Activate<st_ArcSectionData>(Activate_q_ArcSectionTool);
    Click(ring.Arc(), {V(10, 0, 0), V(12, 0, 0), V(10, 0, 2)});
    ASSERT_TRUE(ring.Arc().IsValidArc());
    EXPECT_EQ(ring.Build(mesh.Op()), nullptr);
    SetSet(Opt::kArcsec, ArcsecObjOpt::kInvert, 0);
    const double band = Volume() - pie, sector = std::numbers::pi / 4 * (9 - 4);
    EXPECT_GT(band, 0.98 * sector);
    EXPECT_LT(band, sector + 1e-9);
    Bounds(lo, hi);
    EXPECT_NEAR(hi.x, 13, 1e-9);
}

// NURBS output: surfaces, no faces, whatever the mode.
TEST_F(SolidBuild, NurbsBoxAndSphereWriteSurfaces) {
    SetTree(Opt::kPolygonsNurbs, 1);
    Depth(2);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(0, 0, 0), V(2, 0, 1)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    const size_t afterBox = mesh.Pols().size();
    EXPECT_EQ(Count(HOST_ID_FACE), 0);
    EXPECT_EQ(afterBox, 6u);
    auto& sph = Activate<st_SphereData>(Activate_q_SphereTool);
    Click(sph.Circ(), {V(5, 0, 0), V(6, 0, 0)});
    EXPECT_EQ(sph.Build(mesh.Op()), nullptr);
    EXPECT_EQ(mesh.Pols().size(), afterBox + 8);
    EXPECT_EQ(Count(HOST_ID_FACE), 0);
}

// A mesh that refuses polygons: every build answers the error, and "SUB"
// removes nothing of the selected cube.
TEST_F(SolidBuild, RefusedWritesReportAnErrorAndRemoveNothing) {
    SelectedCube(-1, 4);
    const std::vector<st_GCorePolygon*> cube = mesh.Pols();
    SetSet(Opt::kBoolOpt, BoolObjOpt::kBoolMode, 2);
    Depth(5);
    mesh.refusePolys = true;
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(1, 0, 1), V(2, 0, 2)});
    EXPECT_STREQ(box.Build(mesh.Op()), kDrawnWriteError);
    for (st_GCorePolygon* f : cube)
        EXPECT_FALSE(mesh.PolOf(f)->removed);

    auto& cyl = Activate<st_CylinderData>(Activate_q_CylinderTool);
    Click(cyl.Circ(), {V(1, 0, 1), V(2, 0, 1)});
    EXPECT_STREQ(cyl.Build(mesh.Op()), kDrawnWriteError);
    auto& sph = Activate<st_SphereData>(Activate_q_SphereTool);
    Click(sph.Circ(), {V(1, 0, 1), V(2, 0, 1)});
    EXPECT_STREQ(sph.Build(mesh.Op()), kDrawnWriteError);
    auto& arc = Activate<st_ArcSectionData>(Activate_q_ArcSectionTool);
    Click(arc.Arc(), {V(1, 0, 1), V(2, 0, 1), V(1, 0, 2)});
    EXPECT_STREQ(arc.Build(mesh.Op()), kDrawnWriteError);
    for (st_GCorePolygon* f : cube)
        EXPECT_FALSE(mesh.PolOf(f)->removed);
    EXPECT_EQ(mesh.Pols().size(), cube.size());
}

// Random boxes and cylinders, tiny to large, with depths of either sign:
// each lies over its sketch between the ground and the depth, faces out,
// with the volume of its sizes.
TEST_F(SolidBuild, RandomBoxesAndCylindersKeepTheirVolumes) {
    std::mt19937 rng(106);
    std::uniform_real_distribution<double> unit(0, 1);
    SetSet(Opt::kCyl, CylObjOpt::kPrim, 0);
    SetSet(Opt::kCyl, CylObjOpt::kSides, 3);
    for (int i = 0; i < 12; ++i) {
        const double scale = std::pow(10.0, -2 + 4 * unit(rng));
        const double x0 = scale * (unit(rng) - 0.5), z0 = scale * (unit(rng) - 0.5);
        const double w = scale * (0.1 + unit(rng)), l = scale * (0.1 + unit(rng));
        const double d = scale * (0.1 + unit(rng)) * (i % 2 ? -1 : 1);
        Depth(d);
        const double before = Volume();
        auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
        Click(box.Rect(), {V(x0, 0, z0), V(x0 + w, 0, z0 + l)});
        EXPECT_EQ(box.Build(mesh.Op()), nullptr);
        // The clicks reach the sketch through the view's single-precision
        // pixels.
        const double vb = w * l * std::fabs(d);
        EXPECT_NEAR(Volume() - before, vb, 1e-6 * vb + 1e-12 * std::fabs(before)) << i;

        const double mid = Volume();
        auto& cyl = Activate<st_CylinderData>(Activate_q_CylinderTool);
        Click(cyl.Circ(), {V(x0, 0, z0), V(x0 + w, 0, z0)});
        EXPECT_EQ(cyl.Build(mesh.Op()), nullptr);
        const double vc = Inscribed(w, 12) * std::fabs(d);
        EXPECT_NEAR(Volume() - mid, vc, 1e-6 * vc + 1e-12 * std::fabs(mid)) << i;
    }
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_LT(lo.y, 0);
    EXPECT_GT(hi.y, 0);
}

// A box whose side is not above the view threshold writes nothing; fault:
// it said nothing either. Told now, the edit dropped.
TEST_F(SolidBuild, BoxOfNoWidthWritesNothingAndSaysWhy) {
    Depth(1);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(0, 0, 0), V(2, 0, 0)});
    EXPECT_STREQ(box.Build(mesh.Op()), kSolidTooSmall);
    EXPECT_TRUE(mesh.Pols().empty());
}

// Fault: the panels' "Surface" showed the choice but the builds wrote the
// host's current surface. Every solid's new faces take the surface chosen;
// without a choice, the host's current one.
TEST_F(SolidBuild, SolidsWriteTheChosenSurface) {
    Depth(1);
    for (const char* chosen : {"Brick", ""}) {
        SCOPED_TRACE(chosen);
        set_chosen_surface_name(chosen);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
        Click(box.Rect(), {V(0, 0, 0), V(2, 0, 1)});
        EXPECT_EQ(box.Build(mesh.Op()), nullptr);
        auto& sph = Activate<st_SphereData>(Activate_q_SphereTool);
        Click(sph.Circ(), {V(5, 0, 0), V(6, 0, 0)});
        EXPECT_EQ(sph.Build(mesh.Op()), nullptr);
        int faces = 0;
        for (st_GCorePolygon* h : mesh.Pols()) {
            const auto* p = mesh.PolOf(h);
            if (p->removed)
                continue;
            ++faces;
            ASSERT_NE(p->surface, nullptr);
            EXPECT_STREQ(p->surface, chosen[0] ? chosen : mesh.currentSurface.c_str());
        }
        EXPECT_GT(faces, 6);
    }
    set_chosen_surface_name(nullptr);
}

// Fault: an arc section past the turn limit wrote nothing and said
// nothing. Told now, nothing written; at the limit it is built (one turn).
TEST_F(SolidBuild, ArcSectionPastTheTurnLimitSaysWhy) {
    SetSet(Opt::kArcsec, ArcsecObjOpt::kSides, 2);
    SetSet(Opt::kArcsec, ArcsecObjOpt::kInvert, 0);
    Depth(1);
    for (const double turns : {40.0, -33.0, 32.0}) {
        SCOPED_TRACE(turns);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        auto& arc = Activate<st_ArcSectionData>(Activate_q_ArcSectionTool);
        Click(arc.Arc(), {V(0, 0, 0), V(2, 0, 0), V(0, 0, 2)});
        *DblMP(arc.Arc().SizeM(), ArcToolSize::kAngle) = turns * 2 * std::numbers::pi;
        ASSERT_TRUE(arc.Arc().IsValidArc());
        if (std::fabs(turns) > 32) {
            EXPECT_STREQ(arc.Build(mesh.Op()), kSolidPastTurns);
            EXPECT_TRUE(Faces().empty());
        } else {
            EXPECT_EQ(arc.Build(mesh.Op()), nullptr);
            EXPECT_NEAR(Volume(), Inscribed(2, 8), 1e-9);
        }
    }
}

// A shape library on disk under the test's folder, the global preset path
// on it, for the library boxes.
class LibraryBox : public SolidBuild {
protected:
    void SetUp() override {
        SolidBuild::SetUp();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/PrimSolidBuildLibrary";
        std::filesystem::remove_all(root);
        // A box of the lower half of the unit box, so the 3-D placement is
        // told from the whole cube; its outline the unit square.
        libfix::S3dDesc d = libfix::UnitBox(V(1, 1, 1));
        d.boxes[0].hi.z = 0.5;
        for (int kind : {1, 2})
            libfix::PutLibFile(root, kind, "blocks", "half.s3d", libfix::S3dText(d));
        libfix::PutLibFile(root, 2, "empty", "none.s3d", "damaged");
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(root.c_str());
    }
    void TearDown() override {
        SetSet(Opt::kBox, BoxObjOpt::kPrim, 0);
        GlobalOptOfTree()->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString("");
        SolidBuild::TearDown();
    }
    fwtest::ScopedOptLeg leg;
    std::string root;
};

// Fault: "LIB2D" and "LIB3D" with a valid shape chosen reported a build and
// wrote nothing. The 2-D kind extrudes the shape's outline over the
// rectangle by the depth; the 3-D kind places the shape's faces in the
// rectangle (depth along -K of the sketch as the Parts place it); both
// close and face out.
TEST_F(LibraryBox, LibraryKindsWriteTheChosenShape) {
    struct Case {
        int kind;
        double depth, volume;
    } cases[] = {{2, 3, 2 * 1 * 3}, {3, 3, 2 * 1 * 3 * 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (st_GCorePolygon* h : mesh.Pols())
            mesh.PolOf(h)->removed = true;
        SetSet(Opt::kBox, BoxObjOpt::kPrim, c.kind);
        Depth(c.depth);
        auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
        ASSERT_NE(box.shapeLib.GetM(), nullptr);
        ASSERT_GT(box.shapeLib.GetM()->PresetCount(), 0);
        Click(box.Rect(), {V(0, 0, 0), V(2, 0, 1)});
        EXPECT_EQ(box.Build(mesh.Op()), nullptr);
        EXPECT_EQ(Faces().size(), 6u);
        EXPECT_NEAR(Volume(), c.volume, 1e-9);
        V lo, hi;
        Bounds(lo, hi);
        EXPECT_TRUE(Near(lo, V(0, 0, 0)) && Near(hi, V(2, c.volume / 2, 1)))
            << lo.x << " " << lo.y << " " << lo.z << " / " << hi.x << " " << hi.y << " " << hi.z;
    }
}

// Fault: "DEF" never showed. With a shape chosen the box's "DEF" button
// shows, and pressed it takes the shape's size in the rectangle's plane.
TEST_F(LibraryBox, DefShowsWithAShapeAndTakesItsSize) {
    SetSet(Opt::kBox, BoxObjOpt::kPrim, 3);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    RectTool& t = box.Rect();
    Click(t, {V(0, 0, 0), V(2, 0, 1)});
    t.DirtyRecur();
    t.Refresh();
    ASSERT_NE(t.DefBut().Get(), nullptr);
    EXPECT_EQ(t.DefBut().Get()->shown, 1);
    *t.GetTagM(CsTool::kDef)->IntDirt() = 1;
    t.DirtyRecur();
    t.Refresh();
    EXPECT_NEAR(t.SizeX(), 1, 1e-9);
    EXPECT_NEAR(t.SizeY(), 1, 1e-9);
}

// A library box whose chosen file holds no shape writes nothing and says
// why.
TEST_F(LibraryBox, LibraryBoxWithoutAShapeSaysWhy) {
    SetSet(Opt::kBox, BoxObjOpt::kPrim, 3);
    Depth(1);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    CShapeLibrary& lib = *box.shapeLib.GetM();
    for (int d = 0; d < lib.DirCount(); ++d)
        if (std::string(lib.DirName(d)) == "empty")
            lib.ChangeDirIndex_LOCK(d);
    Click(box.Rect(), {V(0, 0, 0), V(2, 0, 1)});
    EXPECT_STREQ(box.Build(mesh.Op()), kSolidNoShape);
    EXPECT_TRUE(mesh.Pols().empty());
}

// "LIB2D" without depth writes the outline's face over the rectangle,
// facing as the flat box does.
TEST_F(LibraryBox, FlatLibraryBoxIsTheOutlinesFace) {
    SetSet(Opt::kBox, BoxObjOpt::kPrim, 2);
    auto& box = Activate<st_BoxData>(Activate_q_BoxTool);
    Click(box.Rect(), {V(1, 0, 1), V(4, 0, 3)});
    EXPECT_EQ(box.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_GE(faces[0].size(), 3u);
    const V n = (faces[0][1] - faces[0][0]).Cross(faces[0][2] - faces[0][0]);
    EXPECT_LT(n.y, 0);
    V lo, hi;
    Bounds(lo, hi);
    EXPECT_TRUE(Near(lo, V(1, 0, 1)) && Near(hi, V(4, 0, 3)));
}

}  // namespace PrimSolidBuildTest
