// Entities built into the objects of their layers: closing, knots, blocks
// placed through their inserts' systems, cycles cut.

#include <gtest/gtest.h>

#include <cmath>

#include "exchange/dxf/tests/DxfTestUtil.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/pol/Pol.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

using dxftest::Cp;
using dxftest::File;
using dxftest::Groups;
using dxftest::Layer;
using V3 = Vec3<double>;

struct Built {
    meshtest::NoElems es;
    CdxfBObj dxf{es};
    Container<GObj> objects;
    DxfBuildNotes notes;
    bool ok = false;

    Built(const std::string& layers, const std::string& blocks, const std::string& entities) {
        ok = dxftest::Read(File(layers, blocks, entities), dxf);
        if (ok)
            BuildDxfLayers(dxf, es, objects, notes);
    }
    Curs& CursOf(int layer) { return objects[layer]->GeomM()->curs; }
};

std::string Block(const std::string& name, const std::string& entities) {
    Groups g;
    g(0, "BLOCK")(8, "0")(2, name)(70, 0.0).Point(10, 0, 0, 0);
    g.text += entities;
    g(0, "ENDBLK")(8, "0");
    return g.text;
}

std::string Insert(const std::string& block, const std::string& layer, V3 at, double scale, double angle) {
    Groups g;
    g(0, "INSERT")(8, layer)(2, block).Point(10, at.x, at.y, at.z)(41, scale)(42, scale)(43, scale)(50,
                                                                                                    angle);
    return g.text;
}

TEST(DxfBuild, ClosedPolylineGetsItsClosingSegment) {
    Groups e;
    e(0, "LWPOLYLINE")(8, "0")(90, 3.0)(70, 1.0)(10, 0.0)(20, 0.0)(10, 1.0)(20, 0.0)(10, 1.0)(20, 1.0);
    Built b(Layer("0", 10), "", e.text);
    ASSERT_TRUE(b.ok);
    Curs& curs = b.CursOf(0);
    ASSERT_EQ(curs.CurCount(), 1);
    const Cur& c = *curs.CurAt(0);
    EXPECT_EQ(c.sketchCol, 9);
    EXPECT_TRUE(c.closed);
    ASSERT_EQ(c.SegCount(), 3);
    const V3 a = Cp(*c.SegAt(2), 0), z = Cp(*c.SegAt(2), 1);
    EXPECT_EQ(a, V3(1, 1, 0));
    EXPECT_EQ(z, V3(0, 0, 0));
}

// A block's circle of radius 1 at (2, 0, 0) inserted at (10, 0, 0), scale 2,
// turned 90 degrees: radius 2 about (10, 4, 0). Inserted twice, two curves.
TEST(DxfBuild, BlocksThroughTheirInserts) {
    Groups circle;
    circle(0, "CIRCLE")(8, "0").Point(10, 2, 0, 0)(40, 1.0);
    const std::string inserts = Insert("C", "0", V3(10, 0, 0), 2, 90) + Insert("C", "0", V3(10, 0, 0), 2, 90);
    Built b(Layer("0", 7), Block("C", circle.text), inserts);
    ASSERT_TRUE(b.ok);
    Curs& curs = b.CursOf(0);
    ASSERT_EQ(curs.CurCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Cur& c = *curs.CurAt(i);
        ASSERT_GE(c.SegCount(), 4);
        for (int s = 0; s < c.SegCount(); ++s) {
            // Each piece's ends lie on the circle.
            const V3 e = Cp(*c.SegAt(s), 0);
            EXPECT_NEAR(std::hypot(e.x - 10, e.y - 4), 2, 1e-9);
            EXPECT_NEAR(e.z, 0, 1e-9);
        }
    }
}

// A block reaching itself is built once and cut there, told in the notes; a
// reference to no block builds nothing; of two blocks of one name the first
// serves.
TEST(DxfBuild, CyclesCutUnknownBlocksSkipped) {
    Groups line;
    line(0, "LINE")(8, "0").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
    Groups other;
    other(0, "LINE")(8, "0").Point(10, 0, 0, 0).Point(11, 0, 7, 0);
    const std::string loop = Block("A", line.text + Insert("B", "0", V3(0, 1, 0), 1, 0)) +
                             Block("B", Insert("A", "0", V3(0, 1, 0), 1, 0)) + Block("A", other.text);
    Built b(Layer("0", 7), loop, Insert("A", "0", V3(), 1, 0) + Insert("Missing", "0", V3(), 1, 0));
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.CursOf(0).CurCount(), 1);
    EXPECT_EQ(b.notes.cutInserts, 1);
    const V3 end = Cp(*b.CursOf(0).CurAt(0)->SegAt(0), 1);
    EXPECT_EQ(end, V3(1, 0, 0));
}

// Splines get default clamped knots; one of a single point is skipped.
TEST(DxfBuild, SplinesGetDefaultKnots) {
    Groups e;
    e(0, "SPLINE")(8, "0")(70, 8.0)(71, 3.0)(72, 0.0)(73, 6.0);
    for (int i = 0; i < 6; ++i)
        e.Point(10, i, i % 2, 0)(41, 1.0);
    e(0, "SPLINE")(8, "0")(70, 8.0)(71, 3.0)(72, 0.0)(73, 1.0).Point(10, 9, 9, 0);
    Built b(Layer("0", 7), "", e.text);
    ASSERT_TRUE(b.ok);
    ASSERT_EQ(b.CursOf(0).CurCount(), 1);
    EXPECT_EQ(b.notes.skippedSplines, 1);
    const BaseSeg<double>& s = *b.CursOf(0).CurAt(0)->SegAt(0);
    EXPECT_EQ(s.Count(), 6);
    EXPECT_EQ(s.Degree(), 3);
    // Clamped: the curve starts and ends at its end control points.
    V3 p;
    s.CalcPnt(p, s.StartT());
    EXPECT_NEAR((p - V3(0, 0, 0)).Length(), 0, 1e-9);
}

// Faces become polygons in their layer's colour; entities of a block never
// inserted appear nowhere.
TEST(DxfBuild, FacesAndUnusedBlocks) {
    Groups face;
    face(0, "3DFACE")(8, "W").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 0, 1, 0);
    Groups unused;
    unused(0, "LINE")(8, "0").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
    Built b(Layer("0", 7) + Layer("W", 23), Block("U", unused.text), face.text);
    ASSERT_TRUE(b.ok);
    const Polys& polys = b.objects[1]->GeomM()->polys;
    ASSERT_EQ(polys.pols.Count(), 1);
    EXPECT_EQ(polys.pols[0]->Count(), 4);
    EXPECT_EQ(polys.pols[0]->sketch, 9);
    EXPECT_EQ(b.CursOf(0).CurCount(), 0);
}

}  // namespace
