// 3-D shape files and placement: the text layout read and written back byte
// for byte, damaged and hostile files, older versions, the rigid-interval
// stretch, windows' mitres, fences, elements and the outline.

#include "library/Shape3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "library/ShapeGeom.h"
#include "library/tests/LibFixtures.h"

namespace Shape3DTest {

namespace {

using V = Vec3<double>;

// What a shape holds: its file as it writes it, and what the file does not
// show.
struct Held {
    // The bytes SaveFile writes for the shape, so comparing this one string covers everything the
    // file format carries.
    std::string text;
    bool valid = false;
    // Compared along with the text because two shapes with equal files can still differ here; a
    // successful load leaves 1.
    int state = 0;
    Box3<double> box;
    int polys = 0;
};

// Gives each test a directory named after it, so files left by one test cannot be read by another.
// SetUp empties the directory first, which keeps a rerun from picking up files of the run before.
// Nothing is removed afterwards, so the files of a failed test can be inspected.
class S3dTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable comes back as null and a set but empty one as "", and both fall back
        // to /tmp. The null test must stay first, since the second test dereferences the pointer.
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_dir = std::string(t && *t ? t : "/tmp") + "/shape3d/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir + "/s.s3d";
    }
    // A shape of kind read from desc's text.
    bool Load(Shape3D& s, const libfix::S3dDesc& desc) {
        // The && stops before LoadPath when the text could not be written, so a stale s.s3d is not
        // read in its place.
        return libfix::WriteText(m_file, libfix::S3dText(desc)) && s.LoadPath(m_file.c_str());
    }
    // Takes a snapshot by saving the shape and reading the bytes back. It writes held.s3d rather
    // than m_file, so the file a test is loading stays untouched. Every call overwrites held.s3d,
    // which is harmless because the text is kept in the returned Held.
    Held HeldBy(const Shape3D& s) const {
        Held h;
        const std::string path = m_dir + "/held.s3d";
        EXPECT_TRUE(s.SaveFile(path.c_str()));
        h.text = libfix::ReadText(path);
        h.valid = s.valid;
        h.state = s.state;
        h.box = s.box;
        h.polys = s.polys.pols.Count();
        return h;
    }
    // Takes a second snapshot and compares it field by field with the earlier one. Used after a
    // refused load to show that the load changed nothing.
    void ExpectHeld(const Shape3D& s, const Held& was) const {
        const Held now = HeldBy(s);
        EXPECT_EQ(now.text, was.text);
        EXPECT_EQ(now.valid, was.valid);
        EXPECT_EQ(now.state, was.state);
        EXPECT_EQ(now.box.min, was.box.min);
        EXPECT_EQ(now.box.max, was.box.max);
        EXPECT_EQ(now.polys, was.polys);
    }
    std::string m_dir;
    std::string m_file;
};

// A shape built in code with every block of the file filled.
void BuildFull(Shape3D& s) {
    s.subType = 1;
    s.variant = 1;
    s.dim = V(2, 1.5, 0.25);
    s.patternRange = Range<double>(0.2, 0.8);
    // The fourth point repeats the first, so the outline is a closed triangle.
    s.outline.Add(V(0, 0, 0), 4);
    s.outline.Add(V(1, 0, 0), 4);
    s.outline.Add(V(0.5, 1, 0), 4);
    s.outline.Add(V(0, 0, 0), 4);
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0.5, 0.5, 1)})
        s.polys.pnts.AddPoint(p, 5);
    // A square base and two triangles that meet at the apex, point 4. The -1 pads a triangle to
    // four entries and is skipped below, so the faces have 4, 3 and 3 corners.
    const int faces[3][4] = {{0, 1, 2, 3}, {0, 1, 4, -1}, {2, 3, 4, -1}};
    for (const auto& f : faces) {
        DynamicArray<int> idx;
        for (int c : f)
            if (c >= 0)
                idx.Add(c, 4);
        s.polys.AddPol(idx, 3);
    }
    s.polys.pols[0]->sketch = 3;
    // Surfaces 5 and 2 of a list of six; the third face has none.
    for (int m = 0; m < 6; ++m) {
        BMaterial* b = new BMaterial;
        b->m_val.SetString(("mat" + std::to_string(m)).c_str());
        // Red depends on the index, so a surface can be recognised after its number has changed:
        // number 5 has 0.5, which the read-back test looks for.
        b->m_color = V(0.1 * m, 0.2, 0.3);
        s.materials.Add(b, 6);
    }
    // Just two of the six surfaces are used, and the face with the lower index uses the higher
    // number. A writer that numbered surfaces in order of first use would give 0 and 1 here, not
    // the 1 and 0 the test expects.
    s.polys.pols[0]->mat = 5;
    s.polys.pols[0]->fourth = 7;
    s.polys.pols[1]->mat = 2;
    s.polys.pols[1]->fourth = -1;
    // A quarter turn about Z with an origin off zero, so swapped axes or a lost origin would
    // change the values read back.
    CSys<double> cs(V(0, 1, 0), V(-1, 0, 0), V(0, 0, 1), V(0.5, 0.5, 0));
    VectorArray<V, double> extra;
    extra.Add(V(0.25, 0.5, 0), 1);
    s.polys.shpInsts.Add(new ShpInst(cs, V(1, 2, 3), &extra, nullptr, 8, "plants", "fern.s3d"), 1);
    const int mi = s.polys.uvMaps.AddEmptyMap("UV1", 3);
    Polys::Map* map = s.polys.uvMaps[mi];
    map->uvs.Add(Vec2<double>(0, 0), 3);
    map->uvs.Add(Vec2<double>(1, 0), 3);
    map->uvs.Add(Vec2<double>(1, 1), 3);
    // Gives every face one entry per corner: the square gets 0, 1, 2, 0, the first triangle 0, 1,
    // 2, and the last face -1 throughout, which stands for corners without a texture coordinate.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < s.polys.pols[f]->Count(); ++c)
            map->List(f)->Add(f == 2 ? -1 : c % 3, 4);
    // The X axis gets two rigid ranges, Z gets one and Y stays empty, so a reader that mixes up
    // the axes or skips an empty list is caught by the counts.
    s.srcPivots[0].Add(Range<double>(0, 0.1), 2);
    s.srcPivots[0].Add(Range<double>(0.9, 1), 2);
    s.srcPivots[2].Add(Range<double>(0.25, 0.5), 1);
    s.refPoints.Add(V(0.5, 0, 0), 1);
    // Called after the points, faces and pivots are in place, as the other tests here do before
    // they place a shape built in code.
    s.RefreshGeometry();
    // Set by hand because this shape did not come from LoadPath, which is what sets it for a shape
    // read from a file.
    s.valid = true;
}

}  // namespace

// Saves the full shape, loads it into a second one and compares block by block, then checks the
// two cases where the saved numbering differs from the one in memory: unused surfaces and emptied
// faces.
TEST_F(S3dTest, AFullShapeWritesAndReadsBackWithItsSurfacesCompacted) {
    Shape3D s(nullptr, 3);
    BuildFull(s);
    ASSERT_TRUE(s.SaveFile(m_file.c_str()));
    Shape3D r(nullptr, 3);
    ASSERT_TRUE(r.LoadPath(m_file.c_str()));
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.state, 1);
    EXPECT_EQ(r.subType, 1);
    EXPECT_EQ(r.variant, 1);
    EXPECT_NEAR((r.dim - s.dim).Length(), 0, 1e-9);
    EXPECT_EQ(r.patternRange, Range<double>(0.2, 0.8));
    ASSERT_EQ(r.outline.Count(), 4);
    EXPECT_EQ(r.outline[2], V(0.5, 1, 0));
    ASSERT_EQ(r.polys.pnts.Count(), 5);
    ASSERT_EQ(r.polys.pols.Count(), 3);
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(r.polys.pols[f]->Count(), s.polys.pols[f]->Count());
        for (int c = 0; c < s.polys.pols[f]->Count(); ++c)
            EXPECT_EQ(r.polys.pols[f]->corners[c], s.polys.pols[f]->corners[c]);
    }
    EXPECT_EQ(r.polys.pols[0]->sketch, 3);
    // Surface 2 is written first: the faces refer to 1 and 0.
    ASSERT_EQ(r.materials.Count(), 2);
    EXPECT_STREQ(r.materials[0]->m_val.GetString(), "mat2");
    EXPECT_STREQ(r.materials[1]->m_val.GetString(), "mat5");
    EXPECT_NEAR(r.materials[1]->m_color.x, 0.5, 1e-9);
    EXPECT_EQ(r.polys.pols[0]->mat, 1);
    EXPECT_EQ(r.polys.pols[0]->fourth, 7);
    EXPECT_EQ(r.polys.pols[1]->mat, 0);
    EXPECT_EQ(r.polys.pols[2]->mat, -1);
    ASSERT_EQ(r.polys.shpInsts.Count(), 1);
    const ShpInst& in = *r.polys.shpInsts[0];
    EXPECT_EQ(in.kind, 8);
    EXPECT_STREQ(in.folder.GetString(), "plants");
    EXPECT_STREQ(in.part.GetString(), "fern.s3d");
    EXPECT_EQ(in.cs.I, V(0, 1, 0));
    EXPECT_EQ(in.size, V(1, 2, 3));
    ASSERT_EQ(in.points.Count(), 1);
    ASSERT_EQ(r.polys.uvMaps.Count(), 1);
    const Polys::Map& m = *r.polys.uvMaps[0];
    EXPECT_STREQ(m.Name(), "UV1");
    EXPECT_EQ(m.uvs.Count(), 3);
    // Face 1 was given 0, 1, 2, so its third corner must still refer to coordinate 2.
    EXPECT_EQ((*m.List(1))[2], 2);
    EXPECT_EQ((*m.List(2))[0], -1);
    ASSERT_EQ(r.srcPivots[0].Count(), 2);
    EXPECT_EQ(r.srcPivots[0][1], Range<double>(0.9, 1));
    EXPECT_EQ(r.srcPivots[1].Count(), 0);
    EXPECT_EQ(r.srcPivots[2].Count(), 1);
    ASSERT_EQ(r.refPoints.Count(), 1);
    EXPECT_EQ(r.refPoints[0], V(0.5, 0, 0));
    EXPECT_TRUE(r.IsPresetValid());

    // An empty face slot (left by an edit) is not written.
    Shape3D gap(nullptr, 3);
    BuildFull(gap);
    // Empties the first triangle, which was the one user of surface 2. The slot stays in memory,
    // and the file should drop both the face and the surface.
    gap.polys.SetPolNull(meshtest::Ints({1}));
    ASSERT_TRUE(gap.SaveFile((m_dir + "/gap.s3d").c_str()));
    Shape3D g2(nullptr, 3);
    ASSERT_TRUE(g2.LoadPath((m_dir + "/gap.s3d").c_str()));
    ASSERT_EQ(g2.polys.pols.Count(), 2);
    EXPECT_EQ(g2.polys.pols[1]->Count(), 3);
    EXPECT_EQ(g2.polys.pols[0]->mat, 0) << "only surface 5 is left: it is number 0";
    // The old third face is now number 1 and its texture entries must have moved with it. Had the
    // list of the dropped face been kept, this would read 0 instead of -1.
    EXPECT_EQ((*g2.polys.uvMaps[0]->List(1))[0], -1);

    // What was read writes the same bytes again.
    const std::string first = libfix::ReadText(m_file);
    // Saving the loaded shape must be stable: its surfaces are compact already, so a second pass
    // has nothing left to renumber.
    ASSERT_TRUE(r.SaveFile((m_dir + "/again.s3d").c_str()));
    EXPECT_EQ(libfix::ReadText(m_dir + "/again.s3d"), first);
}

// Ties the fixture's text generator to the real writer. The other tests edit S3dText by line
// number or search for a run of lines in it, so a change of layout should show up here first.
TEST_F(S3dTest, TheFixtureTextIsTheWritersLayout) {
    libfix::S3dDesc desc = libfix::UnitBox(V(2, 1, 0.5), 0);
    desc.surfaces = {"Tile"};
    desc.boxes[0].surface = 0;
    desc.pivots[0] = {{0, 0.1}};
    desc.refPoints = {V(0.5, 0.5, 0)};
    Shape3D s(nullptr, 7);
    ASSERT_TRUE(Load(s, desc));
    EXPECT_EQ(s.polys.pols.Count(), 6);
    EXPECT_TRUE(s.isShapeVolume());
    EXPECT_TRUE(s.IsSHapeRTBool());
    EXPECT_EQ(s.box.min, V(0, 0, 0));
    // The points stay in unit coordinates although the size is 2 x 1 x 0.5; the real measure comes
    // from dim, as ShapeExtent shows below.
    EXPECT_EQ(s.box.max, V(1, 1, 1));
    ASSERT_TRUE(s.SaveFile((m_dir + "/w.s3d").c_str()));
    EXPECT_EQ(libfix::ReadText(m_dir + "/w.s3d"), libfix::S3dText(desc));
    Vec3<double> ext;
    ASSERT_TRUE(s.ShapeExtent(ext));
    EXPECT_EQ(ext, V(2, 1, 0.5));
}

// Every cut of a whole file is refused; the shape it was read into holds
// exactly what it held, a shape read before or a new one. Before, a body
// cut after its size line left the cut file's sub-type, variant and size
// in an emptied shape.
TEST_F(S3dTest, EveryTruncationFailsAndLeavesTheShapeAsItWas) {
    Shape3D full(nullptr, 3);
    BuildFull(full);
    ASSERT_TRUE(full.SaveFile(m_file.c_str()));
    const std::string whole = libfix::ReadText(m_file);
    const libfix::S3dDesc other = libfix::UnitBox(V(4, 3, 2), 0);
    const std::string before = m_dir + "/before.s3d";
    ASSERT_TRUE(libfix::WriteText(before, libfix::S3dText(other)));
    // Searching from size() - 2 steps over the newline that ends the file, so this is the start of
    // the last line. Cuts stop before it, because a cut inside the last number can leave a shorter
    // number that still parses.
    const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
    // Starts just after the header line, so every cut file has a complete header and the failure
    // has to come from the body.
    for (size_t n = whole.find('\n') + 1; n < lastLine; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(libfix::WriteText(m_file, whole.substr(0, n)));
        // Each cut is tried on a new shape and then on one that already holds another file, since
        // a load that clears the shape first would pass the blank case and fail the second.
        Shape3D fresh(nullptr, 3);
        const Held blank = HeldBy(fresh);
        EXPECT_FALSE(fresh.LoadPath(m_file.c_str()));
        ExpectHeld(fresh, blank);
        Shape3D read(nullptr, 3);
        ASSERT_TRUE(read.LoadPath(before.c_str()));
        const Held was = HeldBy(read);
        EXPECT_FALSE(read.LoadPath(m_file.c_str()));
        ExpectHeld(read, was);
    }
}

// Random damage of a whole file never crashes or reads past what it holds:
// a refused file leaves the shape as it was, an accepted one is a shape
// that writes and reads back the same bytes.
TEST_F(S3dTest, RandomDamageIsRefusedCleanlyOrReadsBackAlike) {
    Shape3D full(nullptr, 3);
    BuildFull(full);
    ASSERT_TRUE(full.SaveFile(m_file.c_str()));
    const std::string whole = libfix::ReadText(m_file);
    const std::string before = m_dir + "/before.s3d";
    ASSERT_TRUE(libfix::WriteText(before, libfix::S3dText(libfix::UnitBox(V(4, 3, 2), 0))));
    // A fixed seed, so a failing trial number reported by SCOPED_TRACE can be run again.
    std::mt19937 rng(76);
    // Digits, signs and an exponent letter make other numbers, space and newline split or shift
    // fields, and the letters make tokens that are not numbers.
    const std::string alphabet = "0123456789-.e \nxn";
    int refused = 0, accepted = 0;
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        std::string text = whole;
        const int edits = 1 + int(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            // The index runs from 1 to the last character, so the first character is left alone.
            // Characters are replaced in place, which keeps the length of the file.
            const size_t at = 1 + rng() % (text.size() - 1);
            const char c = alphabet[rng() % alphabet.size()];
            text[at] = c;
        }
        ASSERT_TRUE(libfix::WriteText(m_file, text));
        Shape3D s(nullptr, 3);
        ASSERT_TRUE(s.LoadPath(before.c_str()));
        const Held was = HeldBy(s);
        if (!s.LoadPath(m_file.c_str())) {
            ExpectHeld(s, was);
            ++refused;
            continue;
        }
        ++accepted;
        const std::string again = m_dir + "/again.s3d";
        // An accepted file need not match the damaged text, for example where a surface number was
        // dropped. The check therefore compares the shape's own output with the output after one
        // more read.
        ASSERT_TRUE(s.SaveFile(again.c_str()));
        Shape3D r(nullptr, 3);
        ASSERT_TRUE(r.LoadPath(again.c_str()));
        EXPECT_EQ(HeldBy(r).text, libfix::ReadText(again));
    }
    // Both outcomes must occur, otherwise one branch of the loop would have tested nothing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

TEST_F(S3dTest, HostileCountsAndIndicesAreRefused) {
    const libfix::S3dDesc box = libfix::UnitBox(V(1, 1, 1));
    const std::string good = libfix::S3dText(box);
    // Replaces the n-th line (0-based) of the good text.
    const auto withLine = [&](int n, const std::string& line) {
        std::string t = good;
        size_t at = 0;
        for (int i = 0; i < n; ++i)
            at = t.find('\n', at) + 1;
        t.replace(at, t.find('\n', at) - at, line);
        return t;
    };
    // Lines: 0 header, 1 sub-type, 2 variant, 3 dim, 4 pattern, 5 outline
    // count, 6-10 outline, 11 polygons, 12 points, 13-20 points, 21.. faces.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a point count beyond the file", withLine(12, "2000000000")},
        {"a polygon count beyond the file", withLine(11, "100000000")},
        {"a negative count", withLine(5, "-1")},
        {"a corner outside the points", withLine(23, "8")},
        {"a negative corner", withLine(23, "-1")},
        {"a face of one corner", withLine(22, "1")},
        {"a point not finite", withLine(13, "nan 0 0")},
        {"a size not finite", withLine(3, "inf 1 1")},
        {"a count past int", withLine(5, "99999999999")},
        {"version 5", withLine(0, "shape library 3D version 5")},
        {"another header", withLine(0, "shape library 2D version 4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(libfix::WriteText(m_file, c.text));
        // A new shape per case, so valid being false afterwards cannot be left over from another
        // case.
        Shape3D s(nullptr, 2);
        EXPECT_FALSE(s.LoadPath(m_file.c_str()));
        EXPECT_FALSE(s.valid);
    }
    // A surface number outside the list reads as none.
    libfix::S3dDesc odd = box;
    // The list has one surface, so 4 is out of range. Unlike a bad corner, this does not refuse
    // the file.
    odd.boxes[0].surface = 4;
    odd.surfaces = {"a"};
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(Load(s, odd));
    EXPECT_EQ(s.polys.pols[0]->mat, -1);
}

TEST_F(S3dTest, OlderVersionsReadTheirLayout) {
    libfix::S3dDesc v3 = libfix::UnitBox(V(1, 2, 3), 1);
    v3.version = 3;
    v3.surfaces = {"Wood"};
    v3.boxes[0].surface = 0;
    Shape3D a(nullptr, 4);
    ASSERT_TRUE(Load(a, v3));
    EXPECT_EQ(a.variant, 1);
    EXPECT_EQ(a.polys.pols[0]->mat, 0);
    EXPECT_EQ(a.polys.pols[0]->fourth, -1) << "version 3 has no parts";

    libfix::S3dDesc v2 = libfix::UnitBox(V(1, 2, 3));
    v2.version = 2;
    Shape3D b(nullptr, 4);
    // Set to something other than the default, so the check below shows that loading resets the
    // range to 0 to 1 when the file has none.
    b.patternRange = Range<double>(0.3, 0.4);
    ASSERT_TRUE(Load(b, v2));
    EXPECT_EQ(b.variant, -1);
    EXPECT_EQ(b.patternRange, Range<double>(0, 1));
    EXPECT_EQ(b.outline.Count(), 0);
    EXPECT_EQ(b.polys.pols.Count(), 6);

    // A version-2 segment outline: the first point of each segment, closed
    // from three points on.
    for (int segs : {2, 4}) {
        std::string t = libfix::S3dText(v2);
        std::string outline = "1\n0\n" + std::to_string(segs) + "\n";
        // Each segment has two points, and the second is 9 9 9 in all of them. Keeping those as
        // well would give 4 or more points and break the count.
        for (int k = 0; k < segs; ++k)
            outline += "2\n" + std::to_string(k) + " 0 0 1\n9 9 9 1\n";
        // The run is the outline count 0, the 6 polygons and the 8 points. Replacing two
        // characters swaps just the "0" and its newline for the segment outline and keeps both
        // counts.
        const size_t at = t.find("0\n6\n8\n");
        ASSERT_NE(at, std::string::npos);
        t.replace(at, 2, outline);
        ASSERT_TRUE(libfix::WriteText(m_file, t));
        Shape3D c(nullptr, 4);
        ASSERT_TRUE(c.LoadPath(m_file.c_str())) << segs;
        EXPECT_EQ(c.outline.Count(), segs == 2 ? 2 : 5);
    }
}

TEST_F(S3dTest, TheLabelledVersionOneLayoutReadsWithItsZTurned) {
    // Two outline segments of one and two points, a triangle, and one surface. The first point has
    // three different coordinates, so the turned Z shows as -3 and a swap of axes would be seen
    // too.
    const std::string v1 =
        "shape library 3D version 1\norigin dim 2.000000 1.000000 0.500000\nsketch color 3\n"
        "segcount 2\nsegpntcount 1\n1.0 0 0 0\nsegpntcount 2\n1.0 1 0 0\n1.0 1 1 0\n"
        "pol count 1\npnt count 3\n1 2 3\n0 0 0\n1 0 0\n"
        "sketch color 5\npolpnt count 3\n0 \n1 \n2 \n"
        "surf count 1\n4\nWood\n0.5 0.25 0.125\n0\n";
    ASSERT_TRUE(libfix::WriteText(m_file, v1));
    Shape3D s(nullptr, 2);
    ASSERT_TRUE(s.LoadPath(m_file.c_str()));
    EXPECT_EQ(s.polys.pnts.Pos(0), V(1, 2, -3));
    EXPECT_EQ(s.subType, Shape3D::kSubOpen);
    EXPECT_EQ(s.dim, V(2, 1, 0.5));
    // Two segments give two points and the closing point makes three. Version 1 is thus closed
    // already at two points, where version 2 with two segments stays open.
    ASSERT_EQ(s.outline.Count(), 3) << "one point per segment, closed";
    EXPECT_EQ(s.outline[2], s.outline[0]);
    EXPECT_EQ(s.polys.pols[0]->sketch, 5);
    ASSERT_EQ(s.materials.Count(), 1);
    EXPECT_STREQ(s.materials[0]->m_val.GetString(), "Wood");
    EXPECT_EQ(s.polys.pols[0]->mat, 0);
    // Without surfaces the file ends after the faces.
    const std::string bare = v1.substr(0, v1.find("surf count")) + "surf count 0\n";
    ASSERT_TRUE(libfix::WriteText(m_file, bare));
    Shape3D b(nullptr, 2);
    ASSERT_TRUE(b.LoadPath(m_file.c_str()));
    EXPECT_EQ(b.polys.pols[0]->mat, -1);
    // Every truncation fails; so does a segment of too many points.
    for (size_t n = v1.find('\n') + 1; n + 2 < v1.size(); ++n) {
        ASSERT_TRUE(libfix::WriteText(m_file, v1.substr(0, n)));
        Shape3D t(nullptr, 2);
        EXPECT_FALSE(t.LoadPath(m_file.c_str())) << n;
    }
    std::string many = v1;
    // 13 is the length of "segpntcount 1", so label and count are replaced together. The first
    // match is the first segment.
    many.replace(many.find("segpntcount 1"), 13, "segpntcount 1025");
    ASSERT_TRUE(libfix::WriteText(m_file, many));
    Shape3D t(nullptr, 2);
    EXPECT_FALSE(t.LoadPath(m_file.c_str()));
}

// With a size of 1 the two rigid ends are 0.1 long and take up 0.2 together. Above that length
// they keep their real size and the middle takes the rest; at or below it they share the length
// and the middle shrinks to nothing.
TEST(ShapeIntervals, RigidEndsKeepTheirLengthUntilTheyFillTheDestination) {
    Shape3D s(nullptr, 2);
    s.dim = V(1, 1, 1);
    s.polys.pnts.AddPoint(V(0, 0, 0), 2);
    s.polys.pnts.AddPoint(V(1, 1, 1), 2);
    s.srcPivots[0].Add(Range<double>(0, 0.1), 2);
    s.srcPivots[0].Add(Range<double>(0.9, 1), 2);
    s.RefreshGeometry();
    const ShapeIntervals& src = s.CalculateSrcIntervals();
    // The two pivots leave a gap from 0.1 to 0.9, which becomes a third, stretching interval
    // between them.
    ASSERT_EQ(src.iv[0].Count(), 3);
    EXPECT_TRUE(src.rigid[0][0] && !src.rigid[0][1] && src.rigid[0][2]);
    const struct {
        double size;
        // The borders of the three intervals as fractions of the new size. For a size of 3 the
        // rigid end is 0.1 / 3 = 1/30. For 0.15 the two ends need 0.2, so each gets half and the
        // middle runs from 0.5 to 0.5.
        double cuts[4];
    } cases[] = {
        {3.0, {0, 1.0 / 30, 1 - 1.0 / 30, 1}},
        {0.15, {0, 0.5, 0.5, 1}},
        {0.2, {0, 0.5, 0.5, 1}},
        {1.0, {0, 0.1, 0.9, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ShapeDestIntervals d;
        s.CalculateDestIntervals(d, V(c.size, 1, 1), nullptr);
        ASSERT_EQ(d.iv[0].Count(), 3);
        for (int k = 0; k < 3; ++k) {
            // One interval's upper cut is the next one's lower cut, so this also shows that the
            // pieces meet without gap or overlap.
            EXPECT_NEAR(d.iv[0][k].low, c.cuts[k], 1e-12);
            EXPECT_NEAR(d.iv[0][k].high, c.cuts[k + 1], 1e-12);
        }
        // Without pivots an axis scales uniformly.
        ASSERT_EQ(d.iv[1].Count(), 1);
        EXPECT_EQ(d.iv[1][0], Range<double>(0, 1));
    }
}

TEST(ShapeIntervals, PlacedPiecesLieInTheFrameAtTheirRealRigidLengthOnRandomFrames) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        // Two boxes: a rigid post at each end of a stretched rail.
        Shape3D s(nullptr, 2);
        // Between 0.5 and 2.5, so the real length of a rigid end, 0.1 of it, differs from trial to
        // trial.
        s.dim = V(0.5 + (u(rng) + 1), 1, 1);
        for (const auto& box : {std::pair<V, V>{V(0, 0, 0), V(0.1, 1, 1)}, {V(0.9, 0, 0), V(1, 1, 1)}}) {
            const int b = s.polys.pnts.Count();
            for (int k = 0; k < 8; ++k)
                s.polys.pnts.AddPoint(
                    V(k & 1 ? box.second.x : box.first.x, k & 2 ? box.second.y : box.first.y,
                      k & 4 ? box.second.z : box.first.z),
                    8);
            // Six quads over corners numbered by bits: bit 0 picks the far x, bit 1 the far y, bit
            // 2 the far z. Corner 5 is therefore far x, near y, far z.
            const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
            for (const auto& f : q) {
                DynamicArray<int> idx;
                for (int c : f)
                    idx.Add(b + c, 4);
                s.polys.AddPol(idx, 8);
            }
        }
        s.srcPivots[0].Add(Range<double>(0, 0.1), 2);
        s.srcPivots[0].Add(Range<double>(0.9, 1), 2);
        s.RefreshGeometry();
        // An oblique unit frame, huge or tiny offsets, sizes near and below
        // the rigid total.
        CSys<double> cs;
        // Every third trial multiplies the origin by a million, to show how placement holds up
        // where doubles have fewer digits left for the small lengths.
        cs.AllocI(V(u(rng), u(rng), u(rng)) * (trial % 3 == 0 ? 1e6 : 1), V(u(rng), u(rng), u(rng)),
                  V(u(rng), u(rng), 1 + u(rng)));
        // Every fourth trial takes a length from 0.05 to 0.25, around or under the total of the
        // two rigid ends; the rest lie between 1 and 11.
        const double sizeX = trial % 4 == 0 ? 0.05 + 0.1 * (u(rng) + 1) : 1 + 5 * (u(rng) + 1);
        const V size(sizeX, 0.5 + (u(rng) + 1), 0.2);
        ShapeElements elems;
        Polys out(elems);
        const Interval iv = s._TransfShape(out, cs, size, 0);
        // Two boxes of six faces each, all reported in the returned interval.
        ASSERT_EQ(iv.count, 12);
        const double rigidReal = 0.1 * s.dim.x;
        // The real length of a post, capped at half the placed length. With 0.25 per post and a
        // length of 0.2, both posts shrink to 0.1 and meet in the middle.
        const double post = std::min(rigidReal, sizeX / 2);
        double minX = 1e300, maxX = -1e300;
        for (int i = 0; i < out.pnts.Count(); ++i) {
            V l;
            // Going back into the frame's own coordinates lets one set of checks serve every
            // random orientation.
            cs.CalcPntWorldToIjk(l, out.pnts.Pos(i));
            minX = std::min(minX, l.x);
            maxX = std::max(maxX, l.x);
            EXPECT_GT(l.y, -1e-6 * (1 + size.y));
            EXPECT_LT(l.y, size.y * (1 + 1e-9) + 1e-6);
            // Every x is a post's face: at a post's real width from an end.
            const double tol = 1e-9 * (1 + cs.O.Length());
            const bool onFace = std::fabs(l.x) < tol || std::fabs(l.x - post) < tol ||
                                std::fabs(l.x - (sizeX - post)) < tol || std::fabs(l.x - sizeX) < tol;
            EXPECT_TRUE(onFace) << l.x << " of " << sizeX;
        }
        EXPECT_NEAR(minX, 0, 1e-9 * (1 + cs.O.Length()));
        EXPECT_NEAR(maxX, sizeX, 1e-9 * (1 + cs.O.Length()));
    }
}

TEST(ShapePlacement, ModesRecordInstancesAndWriteGeometry) {
    Shape3D s(nullptr, 2);
    // Folder and name are what a recorded instance stores to find its shape again.
    s.id.folder.SetString("f");
    s.id.name.SetString("n.s3d");
    s.polys.pnts.AddPoint(V(0, 0, 0), 3);
    s.polys.pnts.AddPoint(V(1, 0, 0), 3);
    s.polys.pnts.AddPoint(V(0, 1, 0), 3);
    s.polys.AddPol(meshtest::Ints({0, 1, 2}), 1);
    s.RefreshGeometry();
    const CSys<double> cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(5, 0, 0));
    // Modes 0 and 2 write faces, 1 records an instance, 3 does both, and 4 and -1 do neither. The
    // output is new for each case, so the counts start at zero.
    const struct {
        int mode;
        int faces;
        int insts;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ShapeElements e;
        Polys out(e);
        s._TransfShape(out, cs, V(2, 3, 4), c.mode);
        EXPECT_EQ(out.pols.Count(), c.faces);
        ASSERT_EQ(out.shpInsts.Count(), c.insts);
        if (c.insts) {
            EXPECT_EQ(out.shpInsts[0]->size, V(2, 3, 4));
            EXPECT_STREQ(out.shpInsts[0]->part.GetString(), "n.s3d");
            EXPECT_EQ(out.shpInsts[0]->kind, 2);
        }
        if (c.faces) {
            // This corner is the shape's zero point, so it must land on the frame's origin
            // whatever the size.
            EXPECT_EQ(out.pnts.Pos(out.pols[0]->corners[0]), V(5, 0, 0));
        }
    }
}

TEST(ShapePlacement, WindowMitresCarryPointsBeyondASideOntoItsPlane) {
    // A window whose frame sticks out 0.2 past its right side.
    Shape3D s(nullptr, 3);
    s.dim = V(1, 1, 1);
    // The back face lies at Z -1 and the tip at 0, the unit depth of a window shape.
    for (const V& p : {V(0, 0, -1), V(1.2, 0, -1), V(1.2, 1, -1), V(0, 1, -1), V(0.5, 0.5, 0)})
        s.polys.pnts.AddPoint(p, 5);
    s.polys.AddPol(meshtest::Ints({0, 1, 2, 3}), 2);
    s.polys.AddPol(meshtest::Ints({0, 1, 4}), 2);
    s.RefreshGeometry();
    const CSys<double> cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
    const V size(2, 1, 0.3);
    const double none[4] = {0, 0, 0, 0};
    // One angle per side; entry 1 is the right side. 0 means no mitre there, and pi means the
    // neighbour runs straight on, so the cutting plane stands upright at the width of 2.
    const double straight[4] = {0, std::numbers::pi, 0, 0};
    ShapeElements e;
    Polys a(e), b(e);
    s._TransfWinDoor(a, cs, none, size, 0, 1e-5);
    s._TransfWinDoor(b, cs, straight, size, 0, 1e-5);
    double maxA = -1, maxB = -1;
    // One loop can index both outputs because they come from the same shape and a mitre moves
    // points without adding or removing them.
    for (int i = 0; i < a.pnts.Count(); ++i) {
        maxA = std::max(maxA, a.pnts.Pos(i).x);
        maxB = std::max(maxB, b.pnts.Pos(i).x);
    }
    EXPECT_GT(maxA, 2.0 + 1e-6);
    EXPECT_NEAR(maxB, 2.0, 1e-12);
    // A right-angled corner: every point ends inside its mitre plane.
    const double right[4] = {0, std::numbers::pi / 2, 0, 0};
    Polys c(e);
    // Mode 3 writes the geometry and records the instance, so the angles stored with the instance
    // can be checked as well.
    s._TransfWinDoor(c, cs, right, size, 3, 1e-5);
    ASSERT_EQ(c.shpInsts.Count(), 1);
    EXPECT_EQ(c.shpInsts[0]->cornAngles[1], std::numbers::pi / 2);
    // The mitre plane passes through the right edge and halves the right angle between X and Z.
    // Inside means x + z is at most 2: (1.7, 0, 0.3) lies on the plane, while (2, 0, 0.3) lies
    // outside and has to be moved.
    const V P(2, 0, 0), n = (V(0, 0, 1) + V(1, 0, 0)).Normalized();
    for (int i = 0; i < c.pnts.Count(); ++i)
        EXPECT_GE((P - c.pnts.Pos(i)).Dot(n), -1e-9) << i;
}

TEST(ShapePlacement, FencesRepeatTheirPatternAndScaleToTheLength) {
    Shape3D s(nullptr, 5);
    s.dim = V(1, 1, 1);
    // The part from 0.2 to 0.8 repeats, so a pattern is 0.6 long and the two ends take 0.4
    // together.
    s.patternRange = Range<double>(0.2, 0.8);
    // Start post, one pattern bar, end post, and a rail over the whole length.
    const std::pair<V, V> boxes[] = {{V(0, 0, 0), V(0.2, 1, 1)},
                                     {V(0.3, 0, 0), V(0.7, 0.5, 1)},
                                     {V(0.8, 0, 0), V(1, 1, 1)},
                                     {V(0, 0.9, 0), V(1, 1, 1)}};
    for (const auto& box : boxes) {
        const int b = s.polys.pnts.Count();
        for (int k = 0; k < 8; ++k)
            s.polys.pnts.AddPoint(V(k & 1 ? box.second.x : box.first.x, k & 2 ? box.second.y : box.first.y,
                                    k & 4 ? box.second.z : box.first.z),
                                  8);
        const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : q)
            s.polys.AddPol(meshtest::Ints({b + f[0], b + f[1], b + f[2], b + f[3]}), 8);
    }
    s.RefreshGeometry();
    // An upright frame: the length runs along world X, the height along world Z. The origin at 10
    // is subtracted again in the checks.
    const CSys<double> cs(V(1, 0, 0), V(0, 0, 1), V(0, -1, 0), V(10, 0, 0));
    const struct {
        double length;
        int repeats;
    } cases[] = {{3.1, 5}, {0.3, 0}, {1.0, 1}, {1e9, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ShapeElements e;
        Polys out(e);
        s._TransfFence(out, cs, V(c.length, 1, 1), 0);
        // The rail (6 faces) once, both posts once, the bar per repeat.
        ASSERT_EQ(out.pols.Count(), 6 * (3 + c.repeats));
        double minX = 1e300, maxX = -1e300;
        for (int i = 0; i < out.pnts.Count(); ++i) {
            minX = std::min(minX, out.pnts.Pos(i).x - 10);
            maxX = std::max(maxX, out.pnts.Pos(i).x - 10);
        }
        // The whole fence is scaled to end exactly at the length, so the allowed error grows with
        // the length too.
        EXPECT_NEAR(minX, 0, 1e-9 * c.length);
        EXPECT_NEAR(maxX, c.length, 1e-9 * c.length);
        if (c.length == 3.1) {
            // k = 3.1 / 3.4: the start post ends at 0.2 k, the first bar
            // starts 0.1 k after it.
            const double k = 3.1 / 3.4;
            bool postEnd = false, barStart = false;
            for (int i = 0; i < out.pnts.Count(); ++i) {
                postEnd = postEnd || std::fabs(out.pnts.Pos(i).x - 10 - 0.2 * k) < 1e-12;
                barStart = barStart || std::fabs(out.pnts.Pos(i).x - 10 - 0.3 * k) < 1e-12;
            }
            EXPECT_TRUE(postEnd && barStart);
        }
    }
}

TEST(ShapePlacement, FenceStepsFromTheFenceAndColumnShapes) {
    Shape3D fence(nullptr, 5), column(nullptr, 6);
    for (Shape3D* s : {&fence, &column}) {
        s->polys.pnts.AddPoint(V(0, 0, 0), 3);
        s->polys.pnts.AddPoint(V(1, 0, 0), 3);
        s->polys.pnts.AddPoint(V(0, 1, 0), 3);
        s->polys.AddPol(meshtest::Ints({0, 1, 2}), 1);
        s->valid = true;
    }
    fence.dim = V(2, 1, 1);
    fence.patternRange = Range<double>(0.1, 0.9);
    column.dim = V(0.2, 1.2, 0.2);
    // Values no correct result has, so an output the call leaves unset is noticed.
    double dist = -1, offset = -1;
    // The offset is the pattern's real length, 2 x (0.9 - 0.1) = 1.6. The distance is what the two
    // ends take, 2 x 0.2 = 0.4, plus 0.2 for the column, so 0.6.
    Shape3D::FenceSteps(&fence, &column, dist, offset);
    EXPECT_NEAR(offset, 1.6, 1e-12);
    EXPECT_NEAR(dist, 0.6, 1e-12);
    Shape3D::FenceSteps(nullptr, &column, dist, offset);
    EXPECT_EQ(offset, 0);
    EXPECT_NEAR(dist, 0.2, 1e-12);
    // An invalid fence counts as no fence; with no column either, both results are 0.
    fence.valid = false;
    Shape3D::FenceSteps(&fence, nullptr, dist, offset);
    EXPECT_EQ(dist, 0);
    EXPECT_EQ(offset, 0);
}

TEST(ShapePlacement, ElementsLandTheirReferencePointsOnTheGivenPoints) {
    // One point: reference (0.5, 0, 0) of a 2 m element.
    Shape3D one(nullptr, 8);
    one.dim = V(2, 1, 1);
    one.polys.pnts.AddPoint(V(0, 0, 0), 3);
    one.polys.pnts.AddPoint(V(1, 0, 0), 3);
    one.polys.pnts.AddPoint(V(0, 1, 0), 3);
    one.polys.AddPol(meshtest::Ints({0, 1, 2}), 1);
    one.refPoints.Add(V(0.5, 0, 0), 1);
    one.RefreshGeometry();
    ShapeElements e;
    Polys out(e);
    const CSys<double> ground(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    // The reference point lies 0.5 x 2 = 1 from the shape's zero point along X, so that zero point
    // lands at 3 - 1 = 2.
    one._TransfElement1P(out, V(3, 4, 5), ground, 3);
    EXPECT_EQ(out.pnts.Pos(out.pols[0]->corners[0]), V(2, 4, 5));
    ASSERT_EQ(out.shpInsts.Count(), 1);
    EXPECT_EQ(out.shpInsts[0]->points[0], V(3, 4, 5));
    EXPECT_FALSE(one._TransfElement2P(out, V(), V(1, 0, 0), ground, 0)) << "one reference point";

    // Two points on random oblique pairs, rigid ends on the element.
    Shape3D two(nullptr, 8);
    two.dim = V(1, 0.5, 0.5);
    // The first two points coincide with the two reference points, so the face's corners 0 and 1
    // show directly where those were placed.
    for (const V& p : {V(0, 0.5, 0), V(1, 0.5, 0), V(0.5, 1, 1)})
        two.polys.pnts.AddPoint(p, 3);
    two.polys.AddPol(meshtest::Ints({0, 1, 2}), 1);
    two.refPoints.Add(V(0, 0.5, 0), 2);
    two.refPoints.Add(V(1, 0.5, 0), 2);
    // The first fifth is rigid, so the stretch is uneven between the reference points. Both must
    // still land on the given points.
    two.srcPivots[0].Add(Range<double>(0, 0.2), 1);
    two.RefreshGeometry();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int trial = 0; trial < 30; ++trial) {
        const V p1(u(rng), u(rng), u(rng)), p2 = p1 + V(u(rng), u(rng), 0.1 * u(rng));
        CSys<double> cs;
        // The frame is tilted a little at random, so the result cannot depend on p1 and p2 lining
        // up with its axes.
        cs.AllocI(V(), V(1, 0.2 * u(rng), 0), V(0.1 * u(rng), 0, 1));
        Polys o(e);
        ASSERT_TRUE(two._TransfElement2P(o, p1, p2, cs, 0));
        EXPECT_NEAR((o.pnts.Pos(o.pols[0]->corners[0]) - p1).Length(), 0, 1e-9) << trial;
        EXPECT_NEAR((o.pnts.Pos(o.pols[0]->corners[1]) - p2).Length(), 0, 1e-9) << trial;
    }
}

TEST(ShapePlacement, RecordedInstancesPlaceByTheirKind) {
    // A unit box of each kind, placed from an instance 2 x 3 x 4 at (5, 0, 0).
    const CSys<double> cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(5, 0, 0));
    const struct {
        // The shape's kind and the number of points handed over with the instance.
        int kind, extra;
        int faces;
        V far;   // the box corner farthest from the origin
    } cases[] = {// A window's unit Z from -1 to 0 lands on 0 to its depth.
                 {2, 0, 6, V(7, 3, 4)},
                 {3, 0, 6, V(7, 3, 4)},
                 // A fence whose one piece is all pattern repeats it twice
                 // over 2 m of a 1 m shape.
                 {5, 0, 12, V(7, 3, 4)},
                 // Elements: plain, at one point (their own size), none for
                 // three points.
                 {8, 0, 6, V(7, 3, 4)},
                 {8, 1, 6, V(2, 2, 2)},
                 {8, 3, 0, V()}};
    for (const auto& c : cases) {
        // Joins kind and point count into one number for the failure message: 81 is an element
        // with one point.
        SCOPED_TRACE(c.kind * 10 + c.extra);
        Shape3D s(nullptr, c.kind);
        s.dim = V(1, 2, 1);
        for (int k = 0; k < 8; ++k)
            s.polys.pnts.AddPoint(V(k & 1, (k & 2) >> 1, c.kind == 3 ? -((k & 4) >> 2) : (k & 4) >> 2), 8);
        const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : q)
            s.polys.AddPol(meshtest::Ints({f[0], f[1], f[2], f[3]}), 6);
        s.RefreshGeometry();
        VectorArray<V, double> extra;
        // An element with one point goes there at its own size 1 x 2 x 1: from (1, 0, 1) its far
        // corner is (2, 2, 2), and the instance's size 2 x 3 x 4 is not used.
        for (int i = 0; i < c.extra; ++i)
            extra.Add(V(1, 0, 1), 4);
        const ShpInst inst(cs, V(2, 3, 4), &extra, nullptr, c.kind, "", "");
        ShapeElements e;
        Polys out(e);
        s._TransfShpInstPolysOut(out, inst, 0);
        ASSERT_EQ(out.pols.Count(), c.faces);
        if (!c.faces)
            continue;
        Box3<double> b;
        out.CalcBoxPrecise(b);
        EXPECT_NEAR((b.max - c.far).Length(), 0, 1e-12) << b.max.x << " " << b.max.y << " " << b.max.z;
    }
}

TEST(ShapePlacement, TheOutlineMapsToFractionsOfTheSize) {
    Shape3D s(nullptr, 3);
    s.dim = V(1, 1, 1);
    for (const V& p : {V(0, 0, 0), V(0.1, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 0)})
        s.outline.Add(p, 6);
    s.polys.pnts.AddPoint(V(0, 0, -1), 2);
    s.polys.pnts.AddPoint(V(1, 1, 0), 2);
    s.srcPivots[0].Add(Range<double>(0, 0.1), 1);
    s.RefreshGeometry();
    VectorArray<V, double> out;
    // Being first in the list, it pushes the outline's points up by one, so out[2] is the
    // outline's second point and the total is 1 + 6 = 7.
    out.Add(V(0.5, 0.5, 0), 1);  // points already there are mapped too
    s.CalculatePolyLineInt(out, V(2, 1, 1));
    ASSERT_EQ(out.Count(), 7);
    EXPECT_NEAR(out[2].x, 0.05, 1e-12) << "the rigid 0.1 m is 1/20 of 2 m";
    EXPECT_NEAR(out[3].x, 1.0, 1e-12);
    // The point at 0.5 lies 0.4 into the stretching part, which is 0.9 long in the source and 0.95
    // of the new size, behind the rigid 0.05. That makes about 0.472.
    EXPECT_NEAR(out[0].x, 0.05 + 0.95 * 0.4 / 0.9, 1e-12);
    EXPECT_EQ(out[6], out[1]) << "closed";
}

TEST(ShapeGeom, QuarterTurnsOfTheUnitSquare) {
    const struct {
        long long turns;
        // One positive turn takes (0, 0) to (1, 0), then (1, 1), then (0, 1): counter-clockwise
        // about the centre of the square. A turn of -1 equals 3, and 5 equals 1.
        Vec2<double> from, to;
    } cases[] = {{1, {0, 0}, {1, 0}},  {2, {0, 0}, {1, 1}}, {3, {0, 0}, {0, 1}}, {4, {0.2, 0.7}, {0.2, 0.7}},
                 {-1, {0, 0}, {0, 1}}, {5, {0, 0}, {1, 0}}, {1, {1, 0}, {1, 1}}};
    for (const auto& c : cases) {
        const Vec2<double> r = RotateUnitQuarter(c.from, c.turns);
        EXPECT_NEAR(r.x, c.to.x, 1e-15) << c.turns;
        EXPECT_NEAR(r.y, c.to.y, 1e-15) << c.turns;
    }
    // The plain remainder of -5 by 4 is -1 in C++, so negative turns need bringing up into 0 to 3.
    EXPECT_EQ(QuarterTurnsInRange(-5), 3);
    // A multiple of 4 that does not fit in 32 bits.
    EXPECT_EQ(QuarterTurnsInRange(1LL << 40), 0);
}

// The thumbnail rows of kinds 0 to 7; kinds 8 to 10 keep the caller's. A
// file names an instance by kind, folder and part, whole and with case.
TEST(Shape3DIdentity, ThumbRowsAndTheInstancesAFileNames) {
    for (int kind = 0; kind <= 10; ++kind) {
        Shape3D s(nullptr, kind);
        // Two different start values, so an untouched output and a swapped pair can both be told
        // apart.
        int a = 7, b = 9;
        s.thumbXY(a, b);
        EXPECT_EQ(a, kind <= 7 ? 0 : 7) << kind;
        EXPECT_EQ(b, kind <= 7 ? 1 : 9) << kind;
    }
    Shape3D s(nullptr, 3);
    s.id.folder.SetString("Win");
    s.id.name.SetString("a.s3d");
    const CSys<double> cs;
    EXPECT_TRUE(s.IsEqualPresetPath(ShpInst(cs, V(), nullptr, nullptr, 3, "Win", "a.s3d")));
    EXPECT_FALSE(s.IsEqualPresetPath(ShpInst(cs, V(), nullptr, nullptr, 4, "Win", "a.s3d")));
    // Differs from the match just in upper and lower case; the next line differs just in a
    // trailing space.
    EXPECT_FALSE(s.IsEqualPresetPath(ShpInst(cs, V(), nullptr, nullptr, 3, "win", "a.s3d")));
    EXPECT_FALSE(s.IsEqualPresetPath(ShpInst(cs, V(), nullptr, nullptr, 3, "Win", "a.s3d ")));
    const ShpInst x(cs, V(), nullptr, nullptr, 3, "Win", "a.s3d");
    // The sizes differ, yet the instances count as equal: identity is about which shape is meant,
    // not how it is placed.
    EXPECT_TRUE(x.IsEqual(ShpInst(cs, V(1, 1, 1), nullptr, nullptr, 3, "Win", "a.s3d")));
    EXPECT_FALSE(x.IsEqual(ShpInst(cs, V(), nullptr, nullptr, 3, "Other", "a.s3d")));
}

}  // namespace Shape3DTest
