// The shingle builder on small roof models: a gable roof's ridge, caps and
// barges, a hip roof's connectors and hip feet, valleys, flat and vertical
// faces, the grid against the cover outline, and the bounds that keep a
// build finite.

#include "architecture/roofs/ShingleRoof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"
#include "objects/gobj/GObjGeom.h"

namespace ShingleRoofTest {

namespace {

using V = Vec3<double>;
constexpr double kTol = 1e-5;

struct Shingles : ::testing::Test {
    std::string dir;
    ShapeElements elems;
    std::vector<std::unique_ptr<Shape3D>> owned;
    RoofShapes shapes;
    ShinglesPreset preset;
    RoofStatistic stat;
    const CSys<double> frame{V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()};

    void SetUp() override {
        const char* t = std::getenv("STAVORA_TEST_TMP");
        dir = std::string(t && *t ? t : "/tmp") + "/ShingleRoof/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A piece of a variant read from a fixture file.
    const Shape3D* Piece(int variant, const V& dim, std::vector<V> anchors = {}) {
        libfix::S3dDesc desc = libfix::UnitBox(dim, variant);
        desc.refPoints = anchors;
        const std::string path = dir + "/" + std::to_string(owned.size()) + ".s3d";
        libfix::WriteText(path, libfix::S3dText(desc));
        owned.push_back(std::make_unique<Shape3D>(&elems, 7));
        EXPECT_TRUE(owned.back()->LoadPath(path.c_str()));
        shapes.Add(owned.back().get());
        return owned.back().get();
    }
    // Builds over one volume; the pieces placed.
    bool Build(Polys& vol, Polys& out, int* pieces = nullptr) {
        shapes.Finish(preset.Val(ShinglesPreset::kDriftX));
        int n = pieces ? *pieces : 0;
        stat.Reset();
        const bool ok = ShingleRoof::BuildVolume(out, vol, frame, preset, shapes, kTol, &stat, n);
        if (pieces)
            *pieces = n;
        return ok;
    }
    int Placed() const {
        int n = 0;
        for (int i = 0; i < RoofStatistic::kCounters; ++i)
            n += stat.placed[i];
        return n;
    }
};

// Adds a face through the listed points.
void Face(Polys& p, std::initializer_list<int> idx) {
    DynamicArray<int> a;
    for (int i : idx)
        a.Add(i, 4);
    p.AddPol(a, 8);
}

// A gable roof over [0, a] x [0, b], eaves at z 0, ridge along x at y b / 2,
// z h; slopes, gable triangles and a bottom, faces out; placed by place
// when given.
void Gable(Polys& p, double a = 4, double b = 6, double h = 2, const CSys<double>* place = nullptr) {
    for (V v : {V(0, 0, 0), V(a, 0, 0), V(a, b, 0), V(0, b, 0), V(0, b / 2, h), V(a, b / 2, h)}) {
        if (place)
            place->CalcPntIjkToWorld(v, V(v));
        p.pnts.AddPoint(v, 6);
    }
    Face(p, {0, 1, 5, 4});  // front slope
    Face(p, {2, 3, 4, 5});  // back slope
    Face(p, {1, 2, 5});     // gable at x a
    Face(p, {3, 0, 4});     // gable at x 0
    Face(p, {0, 3, 2, 1});  // bottom
}

// A hip roof over [0, 8] x [0, 4], ridge from (2, 2, 1.5) to (6, 2, 1.5).
void Hip(Polys& p) {
    for (const V& v : {V(0, 0, 0), V(8, 0, 0), V(8, 4, 0), V(0, 4, 0), V(2, 2, 1.5), V(6, 2, 1.5)})
        p.pnts.AddPoint(v, 6);
    Face(p, {0, 1, 5, 4});
    Face(p, {2, 3, 4, 5});
    Face(p, {1, 2, 5});
    Face(p, {3, 0, 4});
    Face(p, {0, 3, 2, 1});
}

}  // namespace

TEST_F(Shingles, AGableRoofGetsOneRidgeWithItsEndsAndFourBargesLengthenedByTheOverhang) {
    Piece(Shape3D::kTop, V(0.3, 0.5, 0.2));
    Piece(Shape3D::kTopStart, V(0.3, 0.4, 0.2));
    Piece(Shape3D::kTopEnd, V(0.3, 0.4, 0.2));
    Piece(Shape3D::kBargeLeft, V(0.2, 1.0, 0.1));
    Piece(Shape3D::kBargeRight, V(0.2, 1.0, 0.1));
    const double barge = std::sqrt(13.0);  // each sloped side edge
    for (double overhang : {0.0, 0.5}) {
        SCOPED_TRACE(overhang);
        preset.numbers[ShinglesPreset::kOverhangY] = overhang;
        ShapeElements e;
        Polys vol(e), out(e);
        Gable(vol);
        ASSERT_TRUE(Build(vol, out));
        EXPECT_EQ(stat.placed[Shape3D::kTopStart], 1);
        EXPECT_EQ(stat.placed[Shape3D::kTopEnd], 1);
        // The ridge between the start and end pieces, caps of 0.5 m.
        EXPECT_EQ(stat.placed[Shape3D::kTop], int(std::ceil((4 - 0.4 - 0.4) / 0.5)));
        // Two barges of each side, each lengthened at its foot.
        const int perBarge = int(std::ceil(barge + overhang));
        EXPECT_EQ(stat.placed[Shape3D::kBargeLeft], 2 * perBarge);
        EXPECT_EQ(stat.placed[Shape3D::kBargeRight], 2 * perBarge);
        EXPECT_EQ(stat.placed[Shape3D::kShingle], 0) << "no shingle, no grid";
        ASSERT_EQ(stat.areas.Count(), 2);
        EXPECT_NEAR(stat.areas[0], 4 * barge, 1e-9);
        EXPECT_NEAR(stat.slopes[0], std::atan2(2.0, 3.0), 1e-9);
        // The barge caps reach down past the eaves by the overhang along the
        // slope, and no further.
        double minZ = 1e9;
        for (int i = 0; i < out.pnts.Count(); ++i)
            minZ = std::min(minZ, out.pnts.Pos(i).z);
        const double fall = overhang * 2 / barge;
        EXPECT_LT(minZ, -fall + 0.2) << "caps stand on the edge, their depth above it";
        EXPECT_GT(minZ, -fall - 0.25);
    }
}

TEST_F(Shingles, AHipRoofGetsAConnectorOfFourAnchorsWhereItsRidgeMeetsTwoHips) {
    Piece(Shape3D::kTop, V(0.3, 0.5, 0.2));
    Piece(Shape3D::kSlope, V(0.3, 0.5, 0.2));
    Piece(Shape3D::kSlopeEnd, V(0.3, 0.4, 0.2));
    // Connectors: the centre, then one anchor per branch. Three anchors fit
    // no ridge end, where three legs meet.
    Piece(Shape3D::kConnect, V(0.6, 0.6, 0.3), {V(0.5, 0.5, 0.5), V(1, 0.5, 0.5), V(0, 0.5, 0.5)});
    for (int withFour = 0; withFour < 2; ++withFour) {
        SCOPED_TRACE(withFour);
        if (withFour)
            Piece(Shape3D::kConnect, V(0.8, 0.8, 0.3),
                  {V(0.5, 0.5, 0.5), V(1, 0.5, 0.5), V(0, 0, 0.3), V(0, 1, 0.3)});
        ShapeElements e;
        Polys vol(e), out(e);
        Hip(vol);
        ASSERT_TRUE(Build(vol, out));
        EXPECT_EQ(stat.placed[Shape3D::kConnect], withFour ? 2 : 0) << "one at each ridge end";
        EXPECT_EQ(stat.placed[Shape3D::kSlopeEnd], 4) << "one at each eave corner";
        EXPECT_GT(stat.placed[Shape3D::kSlope], 4);
        EXPECT_GT(stat.placed[Shape3D::kTop], 0);
        if (!withFour)
            continue;
        // The connectors stand on the ridge ends: their centre anchor there
        // in plan, their height above it.
        int nearEnds = 0;
        for (int i = 0; i < out.pnts.Count(); ++i)
            for (const V& end : {V(2, 2, 1.5), V(6, 2, 1.5)})
                if ((out.pnts.Pos(i) - end).Length() <= std::sqrt(0.4 * 0.4 * 2 + 0.3 * 0.3) + 1e-9)
                    ++nearEnds;
        EXPECT_GE(nearEnds, 16) << "two boxes of eight corners around the ends";
    }
}

TEST_F(Shingles, ValleysFlatAndVerticalFacesGetNothing) {
    Piece(Shape3D::kTop, V(0.3, 0.5, 0.2));
    Piece(Shape3D::kSlope, V(0.3, 0.5, 0.2));
    Piece(Shape3D::kBargeLeft, V(0.2, 1.0, 0.1));
    Piece(Shape3D::kBargeRight, V(0.2, 1.0, 0.1));
    {
        // Two faces falling towards a horizontal valley along x at y 3.
        ShapeElements e;
        Polys vol(e), out(e);
        for (const V& v : {V(0, 0, 2), V(4, 0, 2), V(4, 3, 0), V(0, 3, 0), V(4, 6, 2), V(0, 6, 2)})
            vol.pnts.AddPoint(v, 6);
        Face(vol, {0, 1, 2, 3});
        Face(vol, {3, 2, 4, 5});
        ASSERT_TRUE(Build(vol, out));
        EXPECT_EQ(stat.placed[Shape3D::kTop], 0);
        EXPECT_EQ(stat.placed[Shape3D::kSlope], 0);
        EXPECT_GT(stat.placed[Shape3D::kBargeLeft] + stat.placed[Shape3D::kBargeRight], 0)
            << "the free sides";
    }
    {
        // A box: a flat top, vertical walls, a bottom.
        ShapeElements e;
        Polys vol(e), out(e);
        for (int k = 0; k < 8; ++k)
            vol.pnts.AddPoint(V(k & 1 ? 2 : 0, k & 2 ? 2 : 0, k & 4 ? 1 : 0), 8);
        const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : q)
            Face(vol, {f[0], f[1], f[2], f[3]});
        Piece(Shape3D::kShingle, V(0.4, 0.4, 0.02));
        ASSERT_TRUE(Build(vol, out));
        EXPECT_EQ(Placed(), 0);
        EXPECT_EQ(out.pols.Count(), 0);
        EXPECT_EQ(stat.areas.Count(), 0);
    }
}

TEST_F(Shingles, TheGridStaysInsideTheCoverOutlineAndFillsIt) {
    Piece(Shape3D::kShingle, V(0.5, 0.6, 0.02));
    preset.numbers[ShinglesPreset::kOverlayX] = 0.1;
    preset.numbers[ShinglesPreset::kOverlayY] = 0.2;
    preset.numbers[ShinglesPreset::kOverhangX] = 0.15;
    preset.numbers[ShinglesPreset::kOverhangY] = 0.25;
    const double slope = std::sqrt(13.0);
    struct Case {
        int flags;
        double drift;
    };
    for (const Case& c : {Case{0, 0}, Case{ShinglesPreset::kScaling, 0},
                          Case{ShinglesPreset::kOverlayYFix, 0}, Case{0, 0.5}}) {
        SCOPED_TRACE(c.flags * 10 + c.drift);
        preset.flags = c.flags;
        preset.numbers[ShinglesPreset::kDriftX] = c.drift;
        shapes = RoofShapes();
        shapes.Add(owned[0].get());
        ShapeElements e;
        Polys vol(e), out(e);
        Gable(vol);
        ASSERT_TRUE(Build(vol, out));
        ASSERT_GT(stat.placed[Shape3D::kShingle], 0);
        EXPECT_GT(
            stat.clipped[Shape3D::kShingle] + stat.clipped[Shape3D::kLeft] + stat.clipped[Shape3D::kRight],
            0);
        // Against the input: in the frame of its slope (u along the eave, v
        // up the slope, w along the normal) every point lies on the face
        // grown by OverhangX at the free sides and OverhangY at the eave,
        // within the shingle's depth above it (and within the clipping
        // slab's growth of ten tolerances).
        const double g = 10 * kTol + 1e-9;
        for (int i = 0; i < out.pnts.Count(); ++i) {
            const V p = out.pnts.Pos(i);
            const double y = p.y < 3 ? p.y : 6 - p.y;  // the back slope mirrored
            const double v = (3 * y + 2 * p.z) / slope, w = (-2 * y + 3 * p.z) / slope;
            EXPECT_GE(p.x, -0.15 - g);
            EXPECT_LE(p.x, 4.15 + g);
            EXPECT_GE(v, -0.25 - g) << p.x << " " << p.y << " " << p.z;
            EXPECT_LE(v, slope + g);
            EXPECT_GE(w, -1e-9);
            EXPECT_LE(w, 0.02 + 1e-9);
        }
        // Both slopes are covered alike: the grid is the same per face.
        EXPECT_EQ(stat.placed[Shape3D::kShingle] % 2, 0);
    }
}

TEST_F(Shingles, RandomGablesTurnedAndFarAwayKeepTheirGridOnTheFaces) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        // A gable a long, b deep, h high; turned about up and moved far.
        const double a = 1.5 + 3 * u(rng), b = 1.5 + 3 * u(rng), h = 0.3 + 2 * u(rng);
        const double turn = 2 * std::numbers::pi * u(rng);
        const V shift(1e4 * (u(rng) - 0.5), 1e4 * (u(rng) - 0.5), 100 * u(rng));
        const CSys<double> place(V(std::cos(turn), std::sin(turn), 0), V(-std::sin(turn), std::cos(turn), 0),
                                 V(0, 0, 1), shift);
        const V ws(0.2 + 0.4 * u(rng), 0.3 + 0.4 * u(rng), 0.01 + 0.03 * u(rng));
        owned.clear();
        shapes = RoofShapes();
        Piece(Shape3D::kShingle, ws);
        preset.Reset();
        preset.numbers[ShinglesPreset::kOverlayX] = 0.3 * ws.x * u(rng);
        preset.numbers[ShinglesPreset::kOverlayY] = 0.4 * ws.y * u(rng);
        const double ox = 0.3 * u(rng), oy = 0.3 * u(rng);
        preset.numbers[ShinglesPreset::kOverhangX] = ox;
        preset.numbers[ShinglesPreset::kOverhangY] = oy;
        preset.flags = trial % 4;
        preset.numbers[ShinglesPreset::kDriftX] = trial % 3 == 0 ? 0.5 : 0.0;
        ShapeElements e;
        Polys vol(e), out(e);
        Gable(vol, a, b, h, &place);
        ASSERT_TRUE(Build(vol, out));
        ASSERT_GT(stat.placed[Shape3D::kShingle] + stat.placed[Shape3D::kLeft] + stat.placed[Shape3D::kRight],
                  0);
        // Each point back in the roof's own frame, then in its slope's.
        const double s = std::hypot(b / 2, h);
        const double g = 10 * kTol + 1e-9 * shift.Length();
        for (int i = 0; i < out.pnts.Count(); ++i) {
            V l;
            place.CalcPntWorldToIjk(l, out.pnts.Pos(i));
            const double y = l.y < b / 2 ? l.y : b - l.y;
            const double v = (y * (b / 2) + l.z * h) / s, w = (-y * h + l.z * (b / 2)) / s;
            EXPECT_GE(l.x, -ox - g);
            EXPECT_LE(l.x, a + ox + g);
            EXPECT_GE(v, -oy - g);
            EXPECT_LE(v, s + g);
            EXPECT_GE(w, -g);
            EXPECT_LE(w, ws.z + g);
        }
    }
}

TEST_F(Shingles, SidePiecesDefaultToTheShingleOrWhenRowsAreStaggered) {
    const Shape3D* tile = Piece(Shape3D::kShingle, V(0.3, 0.4, 0.02));
    const Shape3D* left = Piece(Shape3D::kLeft, V(0.2, 0.4, 0.02));
    RoofShapes a = shapes;
    a.Finish(0);
    EXPECT_EQ(a.At(Shape3D::kLeft), left);
    EXPECT_EQ(a.At(Shape3D::kRight), tile);
    RoofShapes b = shapes;
    b.Finish(0.5);
    EXPECT_EQ(b.At(Shape3D::kLeft), tile);
    // A later shape of a variant replaces an earlier one; no shingle, no
    // defaults.
    RoofShapes c;
    c.Add(left);
    c.Finish(0.5);
    EXPECT_EQ(c.At(Shape3D::kShingle), nullptr);
    EXPECT_EQ(c.At(Shape3D::kLeft), left);
    EXPECT_EQ(c.At(Shape3D::kRight), nullptr);
}

TEST_F(Shingles, SizesAndOverlaysThatWouldNotEndGiveNoPieces) {
    const struct {
        const char* name;
        V shingle;
        double ox, oy;
        bool any;
    } cases[] = {
        {"no wider than the overlay", V(0.1, 0.6, 0.02), 0.1, 0.2, false},
        {"narrower than the overlay", V(0.05, 0.6, 0.02), 0.1, 0.2, false},
        {"no taller than the overlay", V(0.5, 0.2, 0.02), 0.1, 0.2, false},
        {"a usual shingle", V(0.5, 0.6, 0.02), 0.1, 0.2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shapes = RoofShapes();
        Piece(Shape3D::kShingle, c.shingle);
        Piece(Shape3D::kTop, V(0.3, 0.1, 0.1));  // as tall as its overlay
        preset.numbers[ShinglesPreset::kOverlayX] = c.ox;
        preset.numbers[ShinglesPreset::kOverlayY] = c.oy;
        preset.numbers[ShinglesPreset::kOverlayTop] = 0.1;
        ShapeElements e;
        Polys vol(e), out(e);
        Gable(vol);
        ASSERT_TRUE(Build(vol, out));
        EXPECT_EQ(stat.placed[Shape3D::kShingle] > 0, c.any);
        EXPECT_EQ(stat.placed[Shape3D::kTop], 0);
    }
}

TEST_F(Shingles, OneRowKeepsItsOverlayAndTheBuildIsBounded) {
    // A face whose cover is shorter than a shingle but taller than the
    // overlay: one row at the eave, not a division by 1 - 1.
    Piece(Shape3D::kShingle, V(0.5, 2.0, 0.02));
    preset.numbers[ShinglesPreset::kOverlayY] = 0.5;
    {
        ShapeElements e;
        Polys vol(e), out(e);
        for (const V& v : {V(0, 0, 0), V(3, 0, 0), V(3, 1, 0.5), V(0, 1, 0.5)})
            vol.pnts.AddPoint(v, 4);
        Face(vol, {0, 1, 2, 3});
        ASSERT_TRUE(Build(vol, out));
        // One row of six columns: the free sides take the shingle as their
        // left and right pieces.
        EXPECT_EQ(stat.placed[Shape3D::kShingle] + stat.placed[Shape3D::kLeft] + stat.placed[Shape3D::kRight],
                  6);
        EXPECT_EQ(stat.placed[Shape3D::kLeft], 1);
        for (int i = 0; i < out.pnts.Count(); ++i)
            ASSERT_TRUE(std::isfinite(out.pnts.Pos(i).x) && std::isfinite(out.pnts.Pos(i).z));
    }
    // The piece limit: a build that would pass it stops there and says so.
    libfix::FakeHost host;
    host.Install();
    ShapeElements e;
    Polys vol(e), out(e);
    Gable(vol);
    int pieces = ShingleRoof::kMaxPieces - 5;
    EXPECT_FALSE(Build(vol, out, &pieces));
    EXPECT_EQ(pieces, ShingleRoof::kMaxPieces);
    EXPECT_EQ(Placed(), 5);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Too many shingle pieces!"}));
    host.Remove();
}

TEST(ShingleRoofTool, TooManyRoofPolygonsAreRefusedWithAMessage) {
    libfix::FakeHost host;
    host.Install();
    EXPECT_TRUE(ShingleRoof::CheckRoofPolygonCount(1024));
    EXPECT_TRUE(host.errors.empty());
    EXPECT_FALSE(ShingleRoof::CheckRoofPolygonCount(1025));
    // The title is the message's first line (the fake keeps that one).
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Roof Error!"}));
    host.Remove();
}

TEST_F(Shingles, TheObjectBuildsItsVolumesWithTheShapesOfItsList) {
    libfix::PutLibFile(dir, 7, "clay", "tile.s3d",
                       libfix::S3dText(libfix::UnitBox(V(0.5, 0.6, 0.02), Shape3D::kShingle)));
    libfix::PutLibFile(dir, 7, "clay", "ridge.s3d",
                       libfix::S3dText(libfix::UnitBox(V(0.3, 0.5, 0.1), Shape3D::kTop)));
    // The shapes load from the preset browser's root.
    BShapeLibrary presets;
    presets.IniElemRootPathNotify(nullptr, dir.c_str());
    ShingleRoof roof(elems, &presets, nullptr);
    const std::string clay = dir + "/ShapeLibShingle/clay/";
    WFILE a, b;
    std::strncpy(a.path, (clay + "tile.s3d").c_str(), sizeof a.path - 1);
    std::strncpy(b.path, (clay + "ridge.s3d").c_str(), sizeof b.path - 1);
    ASSERT_TRUE(roof.AddListFile(a, 7));
    ASSERT_TRUE(roof.AddListFile(b, 7));
    ShapeElements e;
    Polys vol(e);
    Gable(vol);
    roof.GeomM()->vols.AddObject(vol, false, 8);
    const RoofShapes fromList(roof);
    ASSERT_NE(fromList.At(Shape3D::kShingle), nullptr);
    ASSERT_NE(fromList.At(Shape3D::kTop), nullptr);
    EXPECT_EQ(fromList.At(Shape3D::kLeft), fromList.At(Shape3D::kShingle)) << "the side slots default";
    Polys out(e);
    EXPECT_TRUE(roof.BuildShingles(out, frame, roof.ShinglePreset(), fromList, kTol, &stat));
    EXPECT_EQ(stat.areas.Count(), 2);
    EXPECT_GT(stat.placed[Shape3D::kShingle], 0);
    EXPECT_EQ(stat.placed[Shape3D::kTop], int(std::ceil(4 / 0.5)));
}

}  // namespace ShingleRoofTest
