// 1-D and 2-D shapes: made from the scene's curves, written and read back
// byte for byte, older labelled files, every truncation and random damage
// refused with the shape as it was, counts the file cannot hold, the
// thumbnail's curve pieces, label and aspect.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "library/BThumbDraw.h"
#include "library/Shape1D.h"
#include "library/Shape2D.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/RecordVpt.h"

namespace ShapeCurvesTest {

namespace {

using V = Vec3<double>;

// A canvas that records what is drawn on it, in the square's terms.
struct Canvas : BThumbDraw {
    // Each entry holds a segment's two ends as the shape passed them, before scale and offset are
    // applied, so piece counts and end points can be checked without the aspect correction.
    std::vector<std::pair<Vec2<double>, Vec2<double>>> lines;
    std::vector<std::string> texts;
    // The colour is checked in here, so every test that draws on this canvas also proves that
    // curve pieces use kColGeom, without repeating the check.
    void DRAW_LINE_SEG(const Vec2<double>& p, const Vec2<double>& q, int colour) override {
        EXPECT_EQ(colour, kColGeom);
        lines.emplace_back(p, q);
    }
    // The label has to sit at (0, 1) in the square's own terms, whatever scale the shape has set
    // for its curves.
    void DRAW_TEXT(const char* text, const Vec2<double>& p, int colour) override {
        EXPECT_EQ(colour, kColLabel);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 1);
        texts.push_back(text);
    }
};

// A scene object whose geometry holds curves made by the caller.
struct Scene {
    // Must stay above obj: members are built in the order they are declared, and obj is
    // constructed from elems.
    ShapeElements elems;
    GObj obj{elems};
    Curs& curs() { return obj.GeomM()->curs; }
    // Adds one closed polyline of four corners, with its lowest corner at the given point. Rect(2,
    // 3, V(4, 0, 0)) runs from (4, 0) to (6, 3). Curves keep the order in which they are added,
    // and the tests' counters rely on that order.
    void Rect(double w, double h, const V& at = V()) {
        VectorArray<V, double> pts;
        for (const V& p : {V(0, 0, 0), V(w, 0, 0), V(w, h, 0), V(0, h, 0)})
            pts.Add(at + p, 4);
        curs().AddPolyLine(pts, true, 2, 4);
    }
};

// Gives each test an empty folder under its own name and a fake host that collects error messages,
// so a test can count errors from zero and reuse short file names such as "bad" or "cut".
class CurveShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable and an empty one both fall back to /tmp.
        const char* t = std::getenv("STAVORA_TEST_TMP");
        m_dir = std::string(t && *t ? t : "/tmp") + "/shapecurves/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left from an earlier run would otherwise still be there, and a failed save could
        // then be hidden by an old file of the same name.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_host.Install();
    }
    void TearDown() override { m_host.Remove(); }
    std::string Path(const char* name) const { return m_dir + "/" + name; }
    // What the shape writes.
    template <class S>
    std::string Written(const S& s) {
        // Each call overwrites the same file, so a test must not keep a file of its own under the
        // name "held".
        const std::string p = Path("held");
        // The returned words cannot equal the text of a shape file, so a failed save shows up in
        // the comparison as a readable difference.
        if (!s.SaveFile(p.c_str()))
            return "(not written)";
        return libfix::ReadText(p);
    }
    std::string m_dir;
    libfix::FakeHost m_host;
};

// The shape's curves, segment by segment, with control points and weights.
std::string CurvesText(const CurveShape& s) {
    // Two shapes are compared through this text, so a mismatch prints the differing curve, segment
    // or point. Nine significant digits are more than the six decimals the files keep for values
    // around 1, while the last bits of a double are left out on purpose of the comparison.
    std::string t;
    char buf[128];
    for (int i = 0; i < s.CurveCount(); ++i) {
        const Cur* c = s.Curves().CurAt(i);
        std::snprintf(buf, sizeof buf, "curve %d closed %d colour %d\n", i, int(c->closed), c->sketchCol);
        t += buf;
        for (int j = 0; j < c->SegCount(); ++j) {
            const BaseSeg<double>* seg = c->SegAt(j);
            std::snprintf(buf, sizeof buf, " seg deg %d\n", seg->Degree());
            t += buf;
            for (int k = 0; k < seg->Count(); ++k) {
                V p;
                Vec4<double> pw;
                // The position comes from CalcCp and only the weight from CalcPw, so the x, y and
                // z printed are those of the control point itself and not the weighted ones.
                seg->CalcCp(p, k);
                seg->CalcPw(pw, k);
                std::snprintf(buf, sizeof buf, "  %.9g %.9g %.9g w %.9g\n", p.x, p.y, p.z, pw.w);
                t += buf;
            }
        }
    }
    return t;
}

// A 2-D shape file of two curves: a square of lines and a cubic with
// weights.
const char* const kTwoCurves =
    "shape library 2D version 2\n1\n4.000000 2.000000 0.000000\n2\n"
    "3\n4\n2\n0.000000 0.000000 0.000000 1.000000\n1.000000 0.000000 0.000000 1.000000\n"
    "2\n1.000000 0.000000 0.000000 1.000000\n1.000000 1.000000 0.000000 1.000000\n"
    "2\n1.000000 1.000000 0.000000 1.000000\n0.000000 1.000000 0.000000 1.000000\n"
    "2\n0.000000 1.000000 0.000000 1.000000\n0.000000 0.000000 0.000000 1.000000\n"
    "-1\n1\n5\n0.200000 0.200000 0.000000 1.000000\n0.800000 0.200000 0.000000 2.000000\n"
    "0.800000 0.800000 0.000000 0.500000\n0.200000 0.800000 0.000000 1.000000\n"
    "0.200000 0.200000 0.000000 1.000000\n";

// A 1-D shape file of one cubic.
const char* const kProfile =
    "shape library 1D version 2\n0\n3.000000 0.500000 0.000000\n-1\n1\n"
    "4\n0.000000 0.000000 0.000000 1.000000\n0.250000 1.000000 0.000000 1.000000\n"
    "0.750000 -1.000000 0.000000 3.000000\n1.000000 0.000000 0.000000 1.000000\n";

}  // namespace

// The whole round trip for one closed curve: create, save, load into a second shape, then compare
// the fields, the curves and the bytes of a second save.
TEST_F(CurveShapeTest, ARectangleMakesA2DShapeThatReadsBackEqual) {
    Scene scene;
    scene.Rect(4, 2, V(5, 1, 0));
    Shape2D s(nullptr, 1);
    int counter = 0;
    ASSERT_TRUE(s.CreateShape(&scene.obj, &counter, Shape2D::kSingle));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(s.valid);
    EXPECT_EQ(s.subType, Shape2D::kSingle);
    // The size is kept in dim while the curves themselves are moved and scaled to the unit square.
    // The corner at (9, 3) becomes ((9 - 5) / 4, (3 - 1) / 2) = (1, 1), which is why the box below
    // ends there.
    EXPECT_EQ(s.dim, V(4, 2, 0));
    Box3<double> box;
    s.Curves().CalcBox(box);
    EXPECT_EQ(box.min, V(0, 0, 0));
    EXPECT_EQ(box.max, V(1, 1, 0));
    const std::string file = Path("rect.s2d");
    ASSERT_TRUE(s.SaveFile(file.c_str()));
    Shape2D r(nullptr, 1);
    ASSERT_TRUE(r.LoadPath(file.c_str()));
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.state, 1);
    EXPECT_EQ(r.dim, s.dim);
    EXPECT_EQ(r.subType, s.subType);
    // Exact equality is possible because the rectangle's coordinates are all 0 or 1 after scaling,
    // and six decimals hold those without loss.
    EXPECT_EQ(CurvesText(r), CurvesText(s));
    EXPECT_EQ(Written(r), libfix::ReadText(file));
    EXPECT_TRUE(r.IsPresetValid());
    EXPECT_TRUE(m_host.errors.empty());
}

// The scene's curves are 0 a square, 1 an open line and 2 a rectangle of 2 by 3. The counter picks
// the curve in single mode, so the value set before each call decides the outcome.
TEST_F(CurveShapeTest, TwoDShapesTakeOnlyClosedCurves) {
    Scene scene;
    scene.Rect(1, 1);
    scene.curs().AddLine(V(0, 0, 0), V(2, 2, 0), 1, 4);
    scene.Rect(2, 3, V(4, 0, 0));
    Shape2D s(nullptr, 1);
    int counter = 1;
    EXPECT_FALSE(s.CreateShape(&scene.obj, &counter, Shape2D::kSingle));
    EXPECT_EQ(counter, 1) << "an open curve does not move the counter";
    ASSERT_EQ(m_host.errors.size(), 1u);
    EXPECT_EQ(m_host.errors[0], "2D shape must be closed curve!");
    // One open curve among the three refuses the whole set; the closed ones are not taken without
    // it.
    EXPECT_FALSE(s.CreateShape(&scene.obj, &counter, Shape2D::kMultiple));
    EXPECT_EQ(m_host.errors.back(), "2D shape must have closed curves!");
    EXPECT_FALSE(s.valid);
    EXPECT_EQ(s.CurveCount(), 0);
    // A mode that is neither single nor multiple fails before any message, so the error count
    // stays at the two from above.
    EXPECT_FALSE(s.CreateShape(&scene.obj, &counter, 5));
    EXPECT_EQ(m_host.errors.size(), 2u) << "another mode says nothing";
    // Counter 1 would pick the open line again, as a refusal did not move it. Setting 2 reaches
    // the rectangle.
    counter = 2;
    ASSERT_TRUE(s.CreateShape(&scene.obj, &counter, Shape2D::kSingle));
    EXPECT_EQ(s.dim, V(2, 3, 0));
    Scene empty;
    // The shape already holds the 2 by 3 rectangle here, so the checks after this call can tell a
    // refusal from a reset.
    EXPECT_FALSE(s.CreateShape(&empty.obj, &counter, Shape2D::kSingle));
    EXPECT_EQ(m_host.errors.back(), "No curve in scene!");
    EXPECT_EQ(s.dim, V(2, 3, 0)) << "a refusal leaves the shape";
    // All closed curves together: their common box is the unit square.
    Scene two;
    two.Rect(1, 1);
    two.Rect(1, 1, V(3, 1, 0));
    // Multiple mode works without a counter, so null is passed. The squares span 0 to 1 and 3 to 4
    // in x, 0 to 1 and 1 to 2 in y, which gives the common size 4 by 2.
    ASSERT_TRUE(s.CreateShape(&two.obj, nullptr, Shape2D::kMultiple));
    EXPECT_EQ(s.CurveCount(), 2);
    EXPECT_EQ(s.dim, V(4, 2, 0));
    EXPECT_EQ(s.subType, Shape2D::kMultiple);
}

TEST_F(CurveShapeTest, TwoDFilesReadTheirLayouts) {
    ASSERT_TRUE(libfix::WriteText(Path("two.s2d"), kTwoCurves));
    Shape2D s(nullptr, 1);
    ASSERT_TRUE(s.LoadPath(Path("two.s2d").c_str()));
    ASSERT_EQ(s.CurveCount(), 2);
    EXPECT_EQ(s.Curves().CurAt(0)->sketchCol, 3);
    EXPECT_EQ(s.Curves().CurAt(0)->SegCount(), 4);
    EXPECT_TRUE(s.Curves().CurAt(0)->closed);
    // The file stores point counts and no degree: two points read as degree 1, while this curve's
    // five points read as degree 3.
    EXPECT_EQ(s.Curves().CurAt(1)->SegAt(0)->Degree(), 3);
    EXPECT_EQ(Written(s), kTwoCurves) << "the writer's own bytes";
    // Version 1: one curve, weight first.
    const std::string v1 =
        "shape library 2D version 1\norigin dim 2.000000 1.000000\nsketch color 4\n"
        "segcount 1\nsegpntcount 4\n1 0 0 0\n0 1 0 0\n2 0 1 0\n1 0 0 0\n";
    // Version 1 puts the weight in front of the coordinates, so "2 0 1 0" is the point (0, 1, 0)
    // with weight 2. Its labels, such as "segcount", stand before the numbers.
    ASSERT_TRUE(libfix::WriteText(Path("v1.s2d"), v1));
    Shape2D o(nullptr, 1);
    ASSERT_TRUE(o.LoadPath(Path("v1.s2d").c_str()));
    EXPECT_EQ(o.dim, V(2, 1, 0));
    ASSERT_EQ(o.CurveCount(), 1);
    EXPECT_EQ(o.Curves().CurAt(0)->sketchCol, 4);
    EXPECT_EQ(CurvesText(o),
              "curve 0 closed 1 colour 4\n seg deg 3\n  0 0 0 w 1\n  1 0 0 w 1\n  0 1 0 w 2\n  0 0 0 w 1\n")
        << "weight 0 reads 1";
    // No curves: read, and nothing to offer.
    ASSERT_TRUE(libfix::WriteText(Path("none.s2d"), "shape library 2D version 2\n0\n1 1 0\n0\n"));
    Shape2D n(nullptr, 1);
    ASSERT_TRUE(n.LoadPath(Path("none.s2d").c_str()));
    // valid says the file was read, IsPresetValid that there is something to use. A file with zero
    // curves sets the first and not the second.
    EXPECT_TRUE(n.valid);
    EXPECT_FALSE(n.IsPresetValid());
}

// A cut anywhere in a whole file is refused, and the shape keeps what it
// held; so are counts the file cannot hold and segments without points.
TEST_F(CurveShapeTest, CutsAndHostileCountsLeaveTheShapeAsItWas) {
    // The flag one selects Shape1D as the reader; the texts differ in layout, since only the 2-D
    // file has a curve count.
    const struct {
        const char* whole;
        bool one;
    } files[] = {{kTwoCurves, false}, {kProfile, true}};
    for (const auto& file : files) {
        const std::string whole = file.whole;
        const std::string path = Path("cut");
        const std::string before = Path("before");
        ASSERT_TRUE(libfix::WriteText(before, whole));
        // Start of the last line: the search begins before the final newline, so it finds the one
        // that ends the line above. Cuts stop there because a cut inside the last line may still
        // leave four readable numbers, as in "0.200000 0.200000 0.000000 1", and such a file is
        // complete.
        const size_t lastLine = whole.rfind('\n', whole.size() - 2) + 1;
        // The cast on one arm gives both arms a common pointer type; Shape1D* and Shape2D* alone
        // would not compile in the conditional.
        std::unique_ptr<CurveShape> s(file.one ? static_cast<CurveShape*>(new Shape1D(nullptr, 0))
                                               : new Shape2D(nullptr, 1));
        ASSERT_TRUE(s->LoadPath(before.c_str()));
        const std::string held = CurvesText(*s);
        const V dim = s->dim;
        // The same shape goes through every cut without being loaded again, so damage done by any
        // single refusal would also show in the later rounds and in the final byte comparison.
        for (size_t n = 0; n < lastLine; ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(libfix::WriteText(path, whole.substr(0, n)));
            EXPECT_FALSE(s->LoadPath(path.c_str()));
            EXPECT_EQ(CurvesText(*s), held);
            EXPECT_EQ(s->dim, dim);
            EXPECT_TRUE(s->valid);
            // A shape that never held anything must stay empty and not valid, which the loaded
            // shape above cannot show.
            Shape2D fresh(nullptr, 1);
            EXPECT_FALSE(fresh.LoadPath(path.c_str()));
            EXPECT_FALSE(fresh.valid);
            EXPECT_EQ(fresh.CurveCount(), 0);
        }
        EXPECT_EQ(Written(*s), whole);
    }
    // Replaces the text of line n (0-based).
    const auto withLine = [](std::string t, int n, const std::string& line) {
        size_t at = 0;
        for (int i = 0; i < n; ++i)
            at = t.find('\n', at) + 1;
        return t.replace(at, t.find('\n', at) - at, line);
    };
    const struct {
        const char* name;
        std::string text;
        bool one;
    } cases[] = {
        {"a curve count beyond the file", withLine(kTwoCurves, 3, "1000"), false},
        {"a negative curve count is no curves", withLine(kTwoCurves, 3, "-5"), false},
        {"a segment count beyond the file", withLine(kTwoCurves, 5, "2000000"), false},
        {"a point count beyond the file", withLine(kTwoCurves, 6, "99999"), false},
        {"a segment without points", withLine(kTwoCurves, 6, "0"), false},
        {"a segment of one point", withLine(kTwoCurves, 6, "1"), false},
        {"a point not finite", withLine(kTwoCurves, 7, "nan 0 0 1"), false},
        {"a weight not finite", withLine(kTwoCurves, 7, "0 0 0 inf"), false},
        {"a weighted point past double", withLine(kTwoCurves, 7, "1e200 0 0 1e200"), false},
        {"a size not finite", withLine(kTwoCurves, 2, "inf 1 0"), false},
        {"version 3", withLine(kTwoCurves, 0, "shape library 2D version 3"), false},
        {"a 3-D header", withLine(kTwoCurves, 0, "shape library 3D version 2"), false},
        {"a 1-D segment count past int", withLine(kProfile, 4, "99999999999"), true},
        {"a 1-D segment without points", withLine(kProfile, 5, "0"), true},
        {"a 1-D point count beyond the file", withLine(kProfile, 5, "40"), true},
        {"a 1-D file without segments", withLine(kProfile, 4, "0"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(libfix::WriteText(Path("bad"), c.text));
        if (c.one) {
            Shape1D s(nullptr, 0);
            EXPECT_FALSE(s.LoadPath(Path("bad").c_str()));
            EXPECT_FALSE(s.valid);
        } else {
            Shape2D s(nullptr, 1);
            const bool read = s.LoadPath(Path("bad").c_str());
            // Just one case of the table is readable. Its name is compared as a string, because
            // comparing two char pointers would not compare the text.
            EXPECT_EQ(read, std::string(c.name) == "a negative curve count is no curves");
            // Holds on both paths: a refused file adds nothing, and the negative count reads as a
            // valid shape with no curves.
            EXPECT_EQ(s.CurveCount(), 0);
        }
    }
}

// Random damage never crashes: a refused file leaves the shape as it was,
// an accepted one writes and reads back the same bytes.
TEST_F(CurveShapeTest, RandomDamageIsRefusedCleanlyOrReadsBackAlike) {
    // The fixed seed makes every run use the same edits, so a failing trial number can be
    // repeated. Adding or reordering calls to rng changes all trials after that point.
    std::mt19937 rng(82);
    // The characters can alter a digit, a sign or an exponent, join or split numbers and lines, or
    // make a word that is no number.
    const std::string alphabet = "0123456789-.e \nxn";
    for (const char* whole : {kTwoCurves, kProfile}) {
        // Compares addresses, which is enough here because the loop copies the two pointers
        // themselves.
        const bool one = whole == kProfile;
        ASSERT_TRUE(libfix::WriteText(Path("before"), whole));
        int refused = 0, accepted = 0;
        for (int trial = 0; trial < 200; ++trial) {
            SCOPED_TRACE(trial);
            std::string text = whole;
            const int edits = 1 + int(rng() % 3);
            for (int k = 0; k < edits; ++k) {
                // The index runs from 1 to size - 1, so the first byte is never touched.
                // Characters are replaced and not inserted, so the length stays the same. Two
                // edits may hit one place, or write the character already there.
                const size_t at = 1 + rng() % (text.size() - 1);
                const char c = alphabet[rng() % alphabet.size()];
                text[at] = c;
            }
            ASSERT_TRUE(libfix::WriteText(Path("bad"), text));
            std::unique_ptr<CurveShape> s(one ? static_cast<CurveShape*>(new Shape1D(nullptr, 0))
                                              : new Shape2D(nullptr, 1));
            // Loading the undamaged file first gives the shape contents that a refusal could lose.
            ASSERT_TRUE(s->LoadPath(Path("before").c_str()));
            const std::string held = CurvesText(*s);
            const bool read = s->LoadPath(Path("bad").c_str());
            const std::string again = Path("again");
            if (!read) {
                ++refused;
                EXPECT_EQ(CurvesText(*s), held);
                continue;
            }
            ++accepted;
            // Reading and saving have separate conditions, so a file may be accepted and its shape
            // still not be written; such a trial has no bytes to compare.
            if (!s->SaveFile(again.c_str()))
                continue;
            std::unique_ptr<CurveShape> r(one ? static_cast<CurveShape*>(new Shape1D(nullptr, 0))
                                              : new Shape2D(nullptr, 1));
            ASSERT_TRUE(r->LoadPath(again.c_str()));
            const std::string third = Path("third");
            ASSERT_TRUE(r->SaveFile(third.c_str()));
            // A weight below the six decimals the writer keeps is written as
            // 0 and reads as 1 once; from then on the bytes hold.
            ASSERT_TRUE(r->LoadPath(third.c_str()));
            const std::string fourth = Path("fourth");
            ASSERT_TRUE(r->SaveFile(fourth.c_str()));
            // The first save is not used for comparing. A weight of 1e-9 is written there as
            // 0.000000, reads as 1 and is written to "third" as 1.000000; the fourth save must
            // then repeat the third.
            EXPECT_EQ(libfix::ReadText(fourth), libfix::ReadText(third));
        }
        // Both outcomes must occur, or one branch of the loop would pass without having been
        // tried.
        EXPECT_GT(refused, 0);
        EXPECT_GT(accepted, 0);
    }
}

// Curve 0 is the closed square and curve 1 the open line. Unlike a 2-D shape in single mode, a
// refused 1-D shape moves the counter, so a second call with the same variable reaches the line.
TEST_F(CurveShapeTest, OneDShapesTakeOneOpenCurve) {
    Scene scene;
    scene.Rect(1, 1);
    scene.curs().AddLine(V(2, 3, 0), V(5, 7, 0), 1, 4);
    Shape1D s(nullptr, 0);
    int counter = 0;
    EXPECT_FALSE(s.CreateShape(&scene.obj, &counter, Shape1D::kAligned));
    ASSERT_EQ(m_host.errors.size(), 1u);
    EXPECT_EQ(m_host.errors[0], "1D shape must be opened curve");
    EXPECT_EQ(counter, 1) << "a closed curve moves the counter on";
    EXPECT_FALSE(s.valid);
    ASSERT_TRUE(s.CreateShape(&scene.obj, &counter, Shape1D::kAligned));
    EXPECT_EQ(counter, 2);
    ASSERT_EQ(s.CurveCount(), 1);
    const Cur& c = *s.Curves().CurAt(0);
    V a, b;
    c.SegAt(0)->CalcCp(a, 0);
    // The curve's end is the last control point of its last segment, so this holds however many
    // segments the shape is made of.
    c.SegAt(c.SegCount() - 1)->CalcCp(b, c.SegAt(c.SegCount() - 1)->Count() - 1);
    // The scene's line goes from (2, 3) to (5, 7), a direction of (3, 4) and a length of 5.
    // Aligned mode moves, turns and scales it so that it runs from (0, 0) to (1, 0).
    EXPECT_EQ(a, V(0, 0, 0));
    EXPECT_EQ(b, V(1, 0, 0));
    EXPECT_EQ(s.subType, Shape1D::kAligned);
    EXPECT_TRUE(s.IsPresetValid());
    // Written and read back; the written colour is not applied.
    s.CursMP()->CurAt(0)->sketchCol = 5;
    const std::string file = Path("line.s1d");
    ASSERT_TRUE(s.SaveFile(file.c_str()));
    Shape1D r(nullptr, 0);
    ASSERT_TRUE(r.LoadPath(file.c_str()));
    EXPECT_EQ(r.Curves().CurAt(0)->sketchCol, -1);
    // The file keeps six decimals, so the size is compared within 1e-6 and not exactly.
    EXPECT_NEAR((r.dim - s.dim).Length(), 0, 1e-6);
    EXPECT_FALSE(r.Curves().CurAt(0)->closed);
    // CurvesText includes the colour, and the loaded shape has -1. Without setting it back the
    // next two comparisons would fail on the colour alone.
    s.CursMP()->CurAt(0)->sketchCol = -1;
    EXPECT_EQ(CurvesText(r), CurvesText(s));
    EXPECT_EQ(Written(r), Written(s));
    // A version-1 file's colour is, and its points are weight first.
    const std::string v1 =
        "shape library 1D version 1\norigin dim 3.000000 1.000000\nsketch color 6\n"
        "segcount 1\nsegpntcount 2\n1 0 0 0\n1 1 0.5 0\n";
    ASSERT_TRUE(libfix::WriteText(Path("v1.s1d"), v1));
    Shape1D o(nullptr, 0);
    ASSERT_TRUE(o.LoadPath(Path("v1.s1d").c_str()));
    EXPECT_EQ(o.Curves().CurAt(0)->sketchCol, 6);
    EXPECT_EQ(o.dim, V(3, 1, 0));
    EXPECT_EQ(o.subType, Shape1D::kAligned);
    V e;
    o.Curves().CurAt(0)->SegAt(0)->CalcCp(e, 1);
    EXPECT_EQ(e, V(1, 0.5, 0));
    // Two curves are not saved, and the file there stays.
    s.CursMP()->AddLine(V(0, 0, 0), V(1, 1, 0), -1, 4);
    // Read before the refused save, so the check can tell a file left alone from one emptied or
    // replaced.
    const std::string kept = libfix::ReadText(file);
    EXPECT_FALSE(s.SaveFile(file.c_str()));
    EXPECT_EQ(libfix::ReadText(file), kept);
}

TEST_F(CurveShapeTest, ThumbnailsDrawTheirCurvesInPiecesWithLabelAndAspect) {
    // A cubic of 6 control points: (6 - 3) * 8 pieces; a line: one.
    Scene scene;
    VectorArray<V, double> pts;
    for (int k = 0; k < 6; ++k)
        pts.Add(V(k / 5.0, (k % 2) * 0.5, 0), 6);
    // Six points of degree 3 form an open curve with three spans, each drawn in eight pieces. It
    // starts and ends on its first and last point, hence x runs from 0 to 1.
    scene.curs().AddNCur2(pts, nullptr, 3, false, -1, 4);
    scene.curs().AddLine(V(0, 0, 0), V(1, 1, 0), -1, 4);
    Canvas cubic;
    cubic.DRAW_CURVE(*scene.curs().CurAt(0));
    EXPECT_EQ(cubic.lines.size(), 24u);
    EXPECT_EQ(cubic.lines.front().first.x, 0);
    EXPECT_NEAR(cubic.lines.back().second.x, 1, 1e-12);
    Canvas line;
    line.DRAW_CURVE(*scene.curs().CurAt(1));
    EXPECT_EQ(line.lines.size(), 1u);
    Canvas none;
    // A curve with no segments has no first point to start from and must draw nothing.
    Cur empty(*scene.curs().PntStore, -1, -1);
    none.DRAW_CURVE(empty);
    EXPECT_TRUE(none.lines.empty());

    // A 2-D shape 1 wide and 4 high: x scaled by 0.25, offset 0.375.
    ASSERT_TRUE(libfix::WriteText(Path("two.s2d"), kTwoCurves));
    Shape2D s(nullptr, 1);
    ASSERT_TRUE(s.LoadPath(Path("two.s2d").c_str()));
    // Only the size is changed after loading; the curves stay in the unit square. The longer side
    // fills the square, so x is scaled by 1 / 4 and centred by (1 - 0.25) / 2 = 0.375.
    s.dim = V(1, 4, 0);
    Canvas tall;
    s.drawShapeThumb(tall, false);
    EXPECT_EQ(tall.texts, std::vector<std::string>{"m"});
    EXPECT_EQ(tall.scale.x, 0.25);
    EXPECT_EQ(tall.scale.y, 1);
    EXPECT_EQ(tall.offset.x, 0.375);
    EXPECT_EQ(tall.offset.y, 0);
    // Four straight segments give one piece each, and the cubic of five points gives (5 - 3) * 8 =
    // 16.
    EXPECT_EQ(tall.lines.size(), 4u + 16u);
    s.dim = V(4, 1, 0);
    s.subType = Shape2D::kSingle;
    Canvas wide;
    s.drawShapeThumb(wide, false);
    EXPECT_EQ(wide.texts, std::vector<std::string>{"s"});
    EXPECT_EQ(wide.scale.y, 0.25);
    EXPECT_EQ(wide.offset.y, 0.375);
    ASSERT_TRUE(libfix::WriteText(Path("p.s1d"), kProfile));
    Shape1D p(nullptr, 0);
    ASSERT_TRUE(p.LoadPath(Path("p.s1d").c_str()));
    Canvas profile;
    p.drawShapeThumb(profile, true);
    EXPECT_EQ(profile.texts, std::vector<std::string>{"a"});
    // The profile's size is 3 by 0.5, so the height is scaled by 0.5 / 3. Its four points make one
    // span, which is the eight pieces below.
    EXPECT_EQ(profile.scale.y, 0.5 / 3);
    EXPECT_EQ(profile.lines.size(), 8u);
}

// The previews: the box the shape would take, as the rectangle of its
// bottom in the viewport's frame; a 1-D aligned shape's line from start to
// end.
TEST_F(CurveShapeTest, PreviewsDrawTheBoxTheShapeWouldTake) {
    Scene scene;
    scene.Rect(1, 1);
    scene.Rect(2, 1, V(3, 1, 0));
    scene.curs().AddLine(V(0, 5, 0), V(2, 6, 0), -1, 4);
    // Keeps only the line primitives, so the counts below do not depend on anything else a preview
    // may record.
    const auto lines = [](const RecordVpt& v) { return v.Of(e_VptPrim::Line); };
    Shape2D s2(nullptr, 1);
    RecordVpt all;
    s2.drawShapeViewport(all, Shape2D::kMultiple, &scene.obj, nullptr);
    const auto a = lines(all);
    ASSERT_EQ(a.size(), 4u);
    // Taking just the start of each line is enough, since in a closed rectangle every corner
    // starts one side. The box must begin empty: if it held the origin, the single preview's
    // minimum of (3, 1, 0) could not come out.
    Box3<double> box;
    for (const auto& l : a)
        box += l.a;
    EXPECT_EQ(box.min, V(0, 0, 0));
    // The open line counts here too: it raises y from 2 to 6, although creating a shape from these
    // curves in multiple mode would be refused.
    EXPECT_EQ(box.max, V(5, 6, 0));
    RecordVpt one;
    int counter = 4;
    s2.drawShapeViewport(one, Shape2D::kSingle, &scene.obj, &counter);
    Box3<double> b1;
    for (const auto& l : lines(one))
        b1 += l.a;
    EXPECT_EQ(b1.min, V(3, 1, 0)) << "curve 4 mod 3 is the second";
    EXPECT_EQ(b1.max, V(5, 2, 0));
    EXPECT_EQ(counter, 4) << "a preview moves nothing";
    RecordVpt other;
    s2.drawShapeViewport(other, 7, &scene.obj, &counter);
    EXPECT_TRUE(other.prims.empty());
    Shape1D s1(nullptr, 0);
    RecordVpt aligned;
    // 2 mod 3 picks the open line, whose own end points are then drawn in scene coordinates.
    counter = 2;
    s1.drawShapeViewport(aligned, Shape1D::kAligned, &scene.obj, &counter);
    ASSERT_EQ(lines(aligned).size(), 1u);
    EXPECT_EQ(lines(aligned)[0].a, V(0, 5, 0));
    EXPECT_EQ(lines(aligned)[0].b, V(2, 6, 0));
    RecordVpt free;
    s1.drawShapeViewport(free, Shape1D::kFreeform, &scene.obj, &counter);
    // The same curve in freeform mode is shown by its box, four lines in place of one.
    EXPECT_EQ(lines(free).size(), 4u);
    Scene empty;
    RecordVpt none;
    // With no curves there is nothing to take the counter modulo of, so both previews must stop
    // before picking one. They share a recorder because neither may add to it.
    s1.drawShapeViewport(none, Shape1D::kAligned, &empty.obj, &counter);
    s2.drawShapeViewport(none, Shape2D::kMultiple, &empty.obj, &counter);
    EXPECT_TRUE(none.prims.empty());
}

}  // namespace ShapeCurvesTest
