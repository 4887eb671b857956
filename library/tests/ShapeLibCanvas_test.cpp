// The browser's canvas: pages of thumbnails, the scroll bar, clicks; the
// browser's slot choice, variant filter and built-in primitives over a
// scratch library folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/CThumbDraw.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "library/ShapeLibrary.h"
#include "library/tests/LibFixtures.h"
#include "library/tests/LibHostFake.h"

namespace ShapeLibCanvasTest {

namespace {

using libfix::FakeHost;
using V3 = Vec3<double>;

// What the canvas drew: boxes, lines and texts in order.
struct Recorder {
    // Each box is kept as "r,g,b x y w h", so a test can look for one exact box or for a colour by
    // its prefix.
    std::vector<std::string> boxes;
    int lines = 0;
    int texts = 0;
    HostXPanelDrawFuncs draw{};
    // The drawing table takes plain function pointers, so the callbacks are static and find their
    // recorder again through the data pointer.
    static Recorder& Of(void* d) { return *static_cast<Recorder*>(d); }
    static void Box(void* d, int r, int g, int b, int x, int y, int w, int h) {
        Of(d).boxes.push_back(std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + " " +
                              std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                              std::to_string(h));
    }
    static void Line(void* d, int, int, int, int, int, int, int) { ++Of(d).lines; }
    static void Text(void* d, int, int, int, int, int, const char*) { ++Of(d).texts; }
    // The table points back to this object, so a recorder must not be copied: the copy's callbacks
    // would still add to the original.
    Recorder() {
        draw.data = this;
        draw.drawRGBBox = Box;
        draw.drawLine = Line;
        draw.drawText = Text;
    }
    // Matches the whole text, so colour, position and size must all agree.
    bool Has(const std::string& box) const {
        for (const std::string& b : boxes)
            if (b == box)
                return true;
        return false;
    }
};

// The slot is a member because the browser keeps using it after SetUp: tests change slot.file or
// slot.rows later, and the next load or drawing follows the change.
struct Canvas : ::testing::Test {
    FakeHost host;
    std::string root;
    LibSlot slot;
    CShapeLibrary lib;

    void SetUp() override {
        host.Install();
        const char* t = std::getenv("STAVORA_TEST_TMP");
        root = std::string(t && *t ? t : "/tmp") + "/ShapeLibCanvas";
        // All tests of this fixture use one folder, so the files of the test before must go, or
        // the counts would be wrong.
        std::filesystem::remove_all(root);
        slot.kind = 9;
        slot.rows = 2;
        LibSlot* slots[] = {&slot};
        lib.IniElemRootPathNotify(nullptr, root.c_str());
        lib.SetSlots(slots, 1);
    }
    void TearDown() override { host.Remove(); }

    // Numbering from 100 keeps three digits in every name, so sorting by name is also sorting by
    // number: f100.s3d is file 0 and f119.s3d file 19.
    void PutBoxes(int n, const char* folder = "chairs") {
        for (int i = 0; i < n; ++i) {
            const std::string name = "f" + std::to_string(100 + i) + ".s3d";
            libfix::PutLibFile(root, 9, folder, name, libfix::S3dText(libfix::UnitBox(V3(1, 1, 1))));
        }
    }
};

}  // namespace

TEST_F(Canvas, PagesFollowTheCellsAndStartOnTheChosenFile) {
    PutBoxes(20);
    slot.file = 10;
    lib.ChangeLibIndex_LOCK(0, true);
    ASSERT_EQ(lib.PresetCount(), 20);
    Recorder r;
    lib.drawLib(&r.draw, 320, 150);
    // 150 / 2 rows: 75-pixel cells, four a row at 320 (a fifth would end at
    // 375), eight a page.
    EXPECT_EQ(lib.Cell(), 75);
    const DynamicArray<int>& starts = lib.PageStarts();
    // Twenty files at eight a page make pages of 8, 8 and 4.
    ASSERT_EQ(starts.Count(), 3);
    EXPECT_EQ(starts[0], 0);
    EXPECT_EQ(starts[1], 8);
    EXPECT_EQ(starts[2], 16);
    EXPECT_EQ(lib.Page(), 1) << "the page holding file 10";
    EXPECT_EQ(r.boxes.front(), "130,130,130 0 0 320 150");
    // File 10 is the third of page 1: its frame is 75 by 76 at (150, 0).
    EXPECT_TRUE(r.Has("255,255,255 150 0 75 1"));
    EXPECT_TRUE(r.Has("255,255,255 150 75 75 1"));
    EXPECT_GT(r.lines, 8 * 4) << "eight thumbnails drawn";
    // The scroll bar and its marker: L = (150 - 24) / 3 = 42.
    EXPECT_TRUE(r.Has("209,209,209 303 0 1 150"));
    EXPECT_TRUE(r.Has("0,0,0 313 3 1 1"));
    EXPECT_TRUE(r.Has("0,0,0 309 141 9 1"));
    // The marker's top is 12 pixels for the upper arrow plus one page of 42, which gives 54.
    EXPECT_TRUE(r.Has("255,255,255 307 54 13 1"));

    // The bar: a click at y = 100 shows page (100 - 12) / 40 = 2; the top
    // arrow goes back one; the same place twice is handled once.
    EXPECT_TRUE(lib.mouseEvent(315, 100));
    EXPECT_EQ(lib.Page(), 2);
    // A repeated position is ignored, so the clicks that follow each move by a pixel to count as
    // new ones.
    EXPECT_FALSE(lib.mouseEvent(315, 100));
    EXPECT_TRUE(lib.mouseEvent(315, 5));
    EXPECT_EQ(lib.Page(), 1);
    EXPECT_TRUE(lib.mouseEvent(316, 5));
    // Already on page 0, yet the click is still reported as handled; only the page stays.
    EXPECT_TRUE(lib.mouseEvent(315, 6));
    EXPECT_EQ(lib.Page(), 0) << "no page before the first";
    // From page 0 three clicks on the lower arrow go to 1, to 2 and then stay at 2.
    EXPECT_TRUE(lib.mouseEvent(315, 140));
    EXPECT_TRUE(lib.mouseEvent(315, 141));
    EXPECT_TRUE(lib.mouseEvent(315, 142));
    EXPECT_EQ(lib.Page(), 2) << "none after the last";

    // A thumbnail click on page 2 (files 16 to 19): the second cell of the
    // first row chooses file 17 and sets "FileIndex".
    EXPECT_TRUE(lib.mouseEvent(100, 30));
    EXPECT_EQ(lib.PresetIndex(), 17);
    EXPECT_EQ(static_cast<const IntCell*>(lib.GetTagT(BShapeLibrary::kFileIndex)->Get())->m_val, 17);
    // Row 1 and column 1 would be file 16 + 4 + 1 = 21, past the last of the twenty.
    EXPECT_FALSE(lib.mouseEvent(100, 120)) << "no file in the second row";
}

TEST_F(Canvas, OnePageHasNoBarAndTheRightEdgeChoosesThumbnails) {
    PutBoxes(3);
    slot.rows = 1;
    lib.ChangeLibIndex_LOCK(0, true);
    Recorder r;
    // One row of 100 pixels gives 100-pixel cells, and three of them end at 300 of the 310
    // available, so all files fit on a page.
    lib.drawLib(&r.draw, 310, 100);
    EXPECT_EQ(lib.PageStarts().Count(), 1);
    for (const std::string& b : r.boxes)
        EXPECT_NE(b.rfind("209,209,209", 0), 0u) << "no scroll bar";
    EXPECT_GT(r.texts, 0) << "labels with fewer than three rows";
    // In the paged test the bar took the last 17 pixels (320 - 303). Here that strip would start
    // at 293, so a click at 299 shows that a missing bar does not take clicks: 299 / 100 = 2.
    EXPECT_TRUE(lib.mouseEvent(299, 50));
    EXPECT_EQ(lib.PresetIndex(), 2);
    EXPECT_FALSE(lib.mouseEvent(305, 50)) << "beyond the last cell";

    // Only the slot is changed; drawing reads the rows again without the files being loaded anew.
    slot.rows = 3;
    Recorder noLabels;
    lib.drawLib(&noLabels.draw, 310, 99);
    EXPECT_EQ(noLabels.texts, 0) << "three rows draw no labels";
}

TEST_F(Canvas, UnreadableFilesAreLeftOutAndEmptyCanvasesShowTheBackground) {
    PutBoxes(2);
    libfix::PutLibFile(root, 9, "chairs", "broken.s3d", "not a shape");
    lib.ChangeLibIndex_LOCK(0, true);
    ASSERT_EQ(lib.PresetCount(), 3);
    // The position is looked up by name, so the test does not depend on how the files are sorted.
    int broken = -1;
    for (int i = 0; i < 3; ++i)
        if (std::string(lib.PresetName(i)) == "broken.s3d")
            broken = i;
    ASSERT_GE(broken, 0);
    // The chosen file cannot be shown: only the background.
    slot.file = broken;
    Recorder r;
    lib.drawLib(&r.draw, 300, 100);
    EXPECT_EQ(r.boxes, std::vector<std::string>{"130,130,130 0 0 300 100"});
    EXPECT_EQ(r.lines, 0);

    // A second browser with its own copy of the slot starts without the pages and cells that the
    // first one's drawing left behind.
    CShapeLibrary other;
    LibSlot s2 = slot;
    LibSlot* slots[] = {&s2};
    other.IniElemRootPathNotify(nullptr, root.c_str());
    other.SetSlots(slots, 1);
    other.ChangeLibIndex_LOCK(0, true);
    // Chooses a readable file, so an empty canvas below is due to the size alone.
    s2.file = broken == 0 ? 1 : 0;
    for (const auto& [w, h] : {std::pair{0, 100}, std::pair{300, 0}, std::pair{-5, -5}}) {
        Recorder e;
        other.drawLib(&e.draw, w, h);
        ASSERT_EQ(e.boxes.size(), 1u) << w << "x" << h;
        EXPECT_EQ(e.lines + e.texts, 0);
        EXPECT_FALSE(other.mouseEvent(w + 1, h + 1)) << "no cell to click";
    }
    Recorder shown;
    // The same browser draws normally once it gets a real size, so the empty canvases left nothing
    // behind that blocks it.
    other.drawLib(&shown.draw, 300, 100);
    EXPECT_EQ(other.PageStarts().Count(), 1);
    EXPECT_GT(shown.lines, 0) << "the two readable files";
}

TEST(ThumbDraw, UnitSquareMapsOntoTheCellWithYDown) {
    // An 80-pixel cell whose left edge is at 160. There is no drawing table, since only Map is
    // called.
    CThumbDraw d(nullptr, 80, 160, 0);
    d.scale = Vec2<double>(0.5, 0.5);
    d.offset = Vec2<double>(0.25, 0.25);
    int x = 0, y = 0;
    // x = 160 + 0.25 * 80 = 180, and y is measured from the cell's bottom: 80 - 0.25 * 80 = 60.
    // For (1, 1) the scaled position is 0.75, giving 160 + 60 = 220 and 80 - 60 = 20.
    d.Map(Vec2<double>(0, 0), x, y);
    EXPECT_EQ(x, 180);
    EXPECT_EQ(y, 60);
    d.Map(Vec2<double>(1, 1), x, y);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 20);
    // Converting a double outside the range of int is undefined in C++, so the value has to be
    // limited before the conversion.
    d.Map(Vec2<double>(1e300, -1e300), x, y);
    EXPECT_LT(x, 200000000) << "held where an int reaches";
}

// A surface that keeps what it is asked to draw, mapped into the square.
struct KeptDraw : BThumbDraw {
    // Two entries for each line, against one in colours, so colours.size() is the number of lines.
    std::vector<Vec2<double>> ends;
    std::vector<int> colours;
    std::vector<std::string> texts;
    // The shape passes unmapped points and sets scale and offset on the surface; applying them
    // here lets the test check where the lines really end up.
    Vec2<double> At(const Vec2<double>& p) const {
        return Vec2<double>(p.x * scale.x + offset.x, p.y * scale.y + offset.y);
    }
    void DRAW_LINE_SEG(const Vec2<double>& p, const Vec2<double>& q, int colour) override {
        ends.push_back(At(p));
        ends.push_back(At(q));
        colours.push_back(colour);
    }
    void DRAW_TEXT(const char* text, const Vec2<double>&, int) override { texts.push_back(text); }
};

TEST(Shape3DThumb, FitsTheSquareAndLabelsByKindAndVariant) {
    struct Case {
        int kind, variant;
        const char* label;
    };
    // A null label means no text is drawn at all, while "" means that a text is drawn and is
    // empty, as for kind 9 with a variant that has no word.
    const Case cases[] = {
        {9, 1, "wall"},      {9, 0, "floor"}, {9, 5, ""},      {3, 1, "front-back"},
        {7, 4, "top-start"}, {2, 0, nullptr}, {5, 0, nullptr},
    };
    for (const Case& c : cases) {
        Shape3D s(nullptr, c.kind);
        const std::string path =
            std::string(std::getenv("STAVORA_TEST_TMP") ? std::getenv("STAVORA_TEST_TMP") : "/tmp") +
            "/thumb.s3d";
        ASSERT_TRUE(libfix::WriteText(path, libfix::S3dText(libfix::UnitBox(V3(2, 1, 3), c.variant))));
        ASSERT_TRUE(s.LoadPath(path.c_str()));
        KeptDraw d;
        s.drawShapeThumb(d, true);
        // Six quads and the outline's four sides.
        ASSERT_EQ(d.colours.size(), 6u * 4 + 4) << c.kind;
        // The outline is drawn after the quads, so the last line has the label colour.
        EXPECT_EQ(d.colours.back(), BThumbDraw::kColLabel);
        // The largest coordinate over all line ends. Staying within 0 to 1 would also be true of a
        // tiny drawing; reaching 1 shows that the square is filled.
        double hi = 0;
        for (const Vec2<double>& p : d.ends) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.x, 1 + 1e-9);
            EXPECT_LE(p.y, 1 + 1e-9);
            hi = std::max({hi, p.x, p.y});
        }
        EXPECT_NEAR(hi, 1, 1e-9) << "the longer side fills the square";
        if (c.label)
            EXPECT_EQ(d.texts, std::vector<std::string>{c.label}) << c.kind << " " << c.variant;
        else
            EXPECT_TRUE(d.texts.empty());
        // With the flag off a 3-D shape draws no text, while a 2-D shape's letter is drawn even
        // then.
        KeptDraw quiet;
        s.drawShapeThumb(quiet, false);
        EXPECT_TRUE(quiet.texts.empty());
    }
    Shape3D empty(nullptr, 2);
    KeptDraw none;
    empty.drawShapeThumb(none, true);
    EXPECT_TRUE(none.colours.empty() && none.texts.empty());
}

// ---- the browser's slots, files and filters

TEST_F(Canvas, SlotsWrapAndTheChosenFileWrapsIntoTheFiles) {
    LibSlot slots[7];
    LibSlot* ptrs[7];
    for (int i = 0; i < 7; ++i) {
        slots[i].kind = 3 + i;
        ptrs[i] = &slots[i];
    }
    lib.SetSlots(ptrs, 7);
    // A negative index goes to the first slot and does not wrap from the end; an index past the
    // end does wrap, 9 mod 7 = 2.
    lib.ChangeLibIndex_LOCK(-5, false);
    EXPECT_EQ(lib.Current(), &slots[0]);
    lib.ChangeLibIndex_LOCK(9, false);
    EXPECT_EQ(lib.Current(), &slots[2]);

    PutBoxes(3, "tables");
    LibSlot* one[] = {&slot};
    lib.SetSlots(one, 1);
    slot.file = 7;
    lib.ChangeLibIndex_LOCK(0, true);
    ASSERT_NE(lib.GetPresetMP(), nullptr);
    // Three files and a stored choice of 7 give 7 mod 3 = 1, and the result is written back into
    // the slot.
    EXPECT_EQ(slot.file, 1);
}

TEST(LibSlotRows, StoredRowsAreHeldToTheirRange) {
    // Values below 1 become 1 and values above kMaxRows become kMaxRows; those between are kept.
    // The largest int is included as the extreme stored value.
    for (const auto& [in, held] :
         {std::pair{-7, 1}, std::pair{0, 1}, std::pair{3, 3},
          std::pair{LibSlot::kMaxRows + 1, LibSlot::kMaxRows}, std::pair{2147483647, LibSlot::kMaxRows}})
        EXPECT_EQ(LibSlot::RowsInRange(in), held) << in;
}

TEST_F(Canvas, FilesOfEveryExtensionAreListedByExtension) {
    libfix::PutLibFile(root, 9, "mixed", "A.s3d", libfix::S3dText(libfix::UnitBox(V3(1, 1, 1))));
    libfix::PutLibFile(root, 9, "mixed", "B.s1d", "x");
    libfix::PutLibFile(root, 9, "mixed", "C.psr", "x");
    lib.ChangeLibIndex_LOCK(0, true);
    ASSERT_EQ(lib.PresetCount(), 3);
    // The extension decides before the name: s1d, then s3d, then psr, so B comes before A. Files
    // whose content is only "x" are listed too, as no variant filter is set.
    EXPECT_STREQ(lib.PresetName(0), "B.s1d");
    EXPECT_STREQ(lib.PresetName(1), "A.s3d");
    EXPECT_STREQ(lib.PresetName(2), "C.psr");
}

TEST_F(Canvas, TheVariantFilterOffersOnlyShapesOfItsVariants) {
    const int variants[] = {0, 1, 1};
    for (int i = 0; i < 3; ++i)
        libfix::PutLibFile(root, 9, "v", "v" + std::to_string(i) + ".s3d",
                           libfix::S3dText(libfix::UnitBox(V3(1, 1, 1), variants[i])));
    libfix::PutLibFile(root, 9, "v", "broken.s3d", "x");
    // The filter has to be set before the slot is loaded, because it is applied while the files
    // are listed.
    lib.variants.Add(1, 1);
    lib.ChangeLibIndex_LOCK(0, true);
    std::vector<std::string> names;
    for (int i = 0; i < lib.PresetCount(); ++i)
        names.push_back(lib.PresetName(i));
    // Sorted here so that the check is about which files remain and not about their order.
    std::sort(names.begin(), names.end());
    // A file that does not read has variant -1: it leaves too.
    EXPECT_EQ(names, (std::vector<std::string>{"v1.s3d", "v2.s3d"}));
    EXPECT_EQ(lib.ObjectCount(), lib.PresetCount()) << "objects stay beside their files";
    for (int i = 0; i < lib.PresetCount(); ++i)
        EXPECT_EQ(static_cast<const Shape3D*>(lib.Preset(i))->variant, 1);
}

TEST_F(Canvas, PrimitiveSlotsOfferOneBuiltInShape) {
    struct Case {
        int primitive;
        bool solid;
    };
    for (const Case c : {Case{3, true}, Case{2, true}, Case{1, false}}) {
        LibSlot prim;
        prim.primitive = c.primitive;
        LibSlot* slots[] = {&prim};
        lib.SetSlots(slots, 1);
        lib.ChangeLibIndex_LOCK(0, true);
        // A primitive slot has no kind of files, so the object count is 1 while the file count is
        // 0. Code that walks the objects must not use PresetCount as its limit here.
        EXPECT_EQ(lib.Kind(), -1);
        EXPECT_EQ(lib.PresetCount(), 0) << "no files";
        ASSERT_EQ(lib.ObjectCount(), 1) << c.primitive;
        const OldLibFile* f = lib.Preset(0);
        ASSERT_TRUE(f->valid);
        ASSERT_TRUE(f->IsPresetValid());
        if (c.solid) {
            const Shape3D* s = Shape3D::Ready(f);
            ASSERT_NE(s, nullptr);
            for (int i = 0; i < s->polys.pnts.Count(); ++i) {
                // Built-in solids keep to the unit cube, with every point between 0 and 1 on each
                // axis.
                const V3& p = s->polys.pnts[i].pos;
                EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1);
            }
        } else {
            // Primitive 1 is a 2-D shape, so the cast also checks the type of the object behind
            // the base pointer.
            const auto* s = dynamic_cast<const Shape2D*>(f);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->CurveCount(), 1);
        }
    }
    // The browser still holds the object of the last primitive, so a count of 0 also shows that
    // changing slots drops it.
    LibSlot none;
    LibSlot* slots[] = {&none};
    lib.SetSlots(slots, 1);
    lib.ChangeLibIndex_LOCK(0, true);
    EXPECT_EQ(lib.ObjectCount(), 0) << "no primitive, nothing";
}

}  // namespace ShapeLibCanvasTest
