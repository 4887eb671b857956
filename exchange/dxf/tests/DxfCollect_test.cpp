// What the collection makes of each entity kind, and files that are cut,
// damaged or without layers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "exchange/dxf/tests/DxfTestUtil.h"

namespace {

using dxftest::Cp;
using dxftest::File;
using dxftest::Groups;
using dxftest::Layer;
using V3 = Vec3<double>;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(DxfCollect, FacesLayersAndLines) {
    Groups e;
    e(0, "3DFACE")(8, "Walls").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 1, 1, 0);
    e(0, "3DFACE")(8, "Walls").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(12, 1, 1, 0).Point(13, 1, 1, 2);
    e(0, "LINE")(8, "Nowhere").Point(10, 0, 0, 0).Point(11, 3, 4, 0);
    meshtest::NoElems es;
    CdxfBObj dxf(es);
    ASSERT_TRUE(dxftest::Read(File(Layer("0", 7) + Layer("Walls", 1), "", e.text), dxf));
    ASSERT_EQ(dxf.layers.Count(), 2);
    EXPECT_EQ(dxf.layers[1]->name, "Walls");
    EXPECT_EQ(dxf.layers[1]->sketch, 3);
    ASSERT_EQ(dxf.entities.Count(), 3);
    EXPECT_EQ(dxf.entities[0]->vertices.size(), 3u);
    EXPECT_EQ(dxf.entities[1]->vertices.size(), 4u) << "a fourth corner differing only in z";
    EXPECT_EQ(dxf.entities[0]->layer, 1);
    // A layer the table lacks is layer 0.
    const DxfEntity& line = *dxf.entities[2];
    EXPECT_EQ(line.layer, 0);
    ASSERT_EQ(line.segments.Count(), 1);
    ExpectNear(Cp(*line.segments[0], 1), V3(3, 4, 0));
}

// LWPOLYLINE: closed with three segments (the closing one added by Build);
// flag 128 gives nothing, its vertices reaching no entity before it.
TEST(DxfCollect, PolylinesByFlags) {
    Groups e;
    e(0, "LWPOLYLINE")(8, "0")(90, 4.0)(70, 1.0);
    for (const auto& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        e(10, p.x)(20, p.y);
    e(0, "LWPOLYLINE")(8, "0")(90, 2.0)(70, 128.0)(10, 5.0)(20, 5.0)(10, 6.0)(20, 6.0);
    meshtest::NoElems es;
    CdxfBObj dxf(es);
    ASSERT_TRUE(dxftest::Read(File(Layer("0", 7), "", e.text), dxf));
    ASSERT_EQ(dxf.entities.Count(), 1);
    const DxfEntity& pl = *dxf.entities[0];
    EXPECT_TRUE(pl.closed);
    ASSERT_EQ(pl.segments.Count(), 3);
    ExpectNear(Cp(*pl.segments[2], 1), V3(0, 1, 0));
}

// An arc seen from below lies about the mirrored centre, its local X along
// world -X; a half ellipse still gives the whole one.
TEST(DxfCollect, ArcsAndEllipsesInTheirSystems) {
    Groups e;
    e(0, "ARC")(8, "0").Point(10, 5, 0, 0)(40, 1.0)(50, 0.0)(51, 90.0).Point(210, 0, 0, -1);
    e(0, "ELLIPSE")(8, "0").Point(10, 1, 2, 3).Point(11, 2, 0, 0)(40, 0.5)(41, 0.0)(42, std::numbers::pi);
    meshtest::NoElems es;
    CdxfBObj dxf(es);
    ASSERT_TRUE(dxftest::Read(File(Layer("0", 7), "", e.text), dxf));
    ASSERT_EQ(dxf.entities.Count(), 2);
    const DxfEntity& arc = *dxf.entities[0];
    ASSERT_TRUE(arc.cs);
    ExpectNear(arc.cs->O, V3(-5, 0, 0));
    ExpectNear(arc.cs->I, V3(-1, 0, 0));
    const DxfEntity& ell = *dxf.entities[1];
    ASSERT_TRUE(ell.cs);
    ExpectNear(ell.cs->O, V3(1, 2, 3));
    ASSERT_GE(ell.segments.Count(), 4);
    // The pieces close on themselves: a full ellipse of semi-axes 2 and 1.
    ExpectNear(Cp(*ell.segments[0], 0), Cp(*ell.segments.Last(), ell.segments.Last()->Count() - 1));
    double maxX = 0, maxY = 0;
    for (int i = 0; i < ell.segments.Count(); ++i)
        for (int k = 0; k < ell.segments[i]->Count(); ++k) {
            maxX = std::max(maxX, std::fabs(Cp(*ell.segments[i], k).x));
            maxY = std::max(maxY, std::fabs(Cp(*ell.segments[i], k).y));
        }
    EXPECT_NEAR(maxX, 2, 1e-9);
    EXPECT_NEAR(maxY, 1, 1e-9);
}

// A spline keeps its weighted control points and none of the file's knots;
// its degree is the true remainder of degree + 4 by 4.
TEST(DxfCollect, SplinesKeepPointsNotKnots) {
    Groups e;
    e(0, "SPLINE")(8, "0")(70, 8.0)(71, 3.0)(72, 10.0)(73, 6.0);
    for (int k : {0, 0, 0, 0, 1, 2, 3, 3, 3, 3})
        e(40, double(k));
    for (int i = 0; i < 6; ++i)
        e.Point(10, i, i % 2, 0)(41, i == 2 ? 2.0 : 1.0);
    meshtest::NoElems es;
    CdxfBObj dxf(es);
    ASSERT_TRUE(dxftest::Read(File(Layer("0", 7), "", e.text), dxf));
    ASSERT_EQ(dxf.entities.Count(), 1);
    const DxfEntity& s = *dxf.entities[0];
    ASSERT_TRUE(s.spline);
    EXPECT_EQ(s.spline->degree, 3);
    ASSERT_EQ(s.spline->cps.size(), 6u);
    EXPECT_EQ(s.segments.Count(), 0);
}

// No LAYER table: one layer "0" takes every entity.
TEST(DxfCollect, NoLayerTableGivesLayerZero) {
    Groups e;
    e(0, "LINE")(8, "Walls").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
    meshtest::NoElems es;
    CdxfBObj dxf(es);
    ASSERT_TRUE(dxftest::Read(File("", "", e.text), dxf));
    ASSERT_EQ(dxf.layers.Count(), 1);
    EXPECT_EQ(dxf.layers[0]->name, "0");
    EXPECT_EQ(dxf.entities[0]->layer, 0);
}

// A file that does not exist fails; every cut of a sound file reads or
// fails without harm, and never gives more entities than the whole.
TEST(DxfCollect, MissingAndCutFiles) {
    meshtest::NoElems es;
    {
        CdxfBObj dxf(es);
        EXPECT_FALSE(ReadDxfFile(dxftest::TmpPath("none/none.dxf"), dxf));
    }
    Groups e;
    e(0, "LWPOLYLINE")(8, "0")(90, 3.0)(70, 1.0)(10, 0.0)(20, 0.0)(10, 1.0)(20, 0.0)(10, 1.0)(20, 1.0);
    e(0, "CIRCLE")(8, "0").Point(10, 1, 1, 0)(40, 2.0);
    e(0, "SPLINE")(8, "0")(70, 8.0)(71, 2.0)(72, 0.0)(73, 3.0)
        .Point(10, 0, 0, 0)
        .Point(10, 1, 1, 0)
        .Point(10, 2, 0, 0);
    const std::string whole = File(Layer("0", 7), "", e.text);
    for (size_t n = 0; n < whole.size(); n += 3) {
        CdxfBObj dxf(es);
        dxftest::Read(whole.substr(0, n), dxf, "cut.dxf");
        EXPECT_LE(dxf.entities.Count(), 3) << n;
    }
}

}  // namespace
