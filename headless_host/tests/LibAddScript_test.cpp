// The add-to-library tools asking their names while active: "create library"
// and "add shape" answered by "answer name", checked on the library on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace LibAddScriptTest {

using namespace headless_test;

// A 2 x 3 x 1 box of faces, clockwise seen from outside.
const char* const kBox =
    "point 0 0 0\npoint 2 0 0\npoint 2 0 1\npoint 0 0 1\n"
    "point 0 3 0\npoint 2 3 0\npoint 2 3 1\npoint 0 3 1\n"
    "polygon FACE Default 0 1 2 3\npolygon FACE Default 7 6 5 4\n"
    "polygon FACE Default 0 4 5 1\npolygon FACE Default 1 5 6 2\n"
    "polygon FACE Default 2 6 7 3\npolygon FACE Default 3 7 4 0\n";

// A run over an empty library root of its own; the root's path.
std::string RunLib(const std::string& name, const std::string& lines, std::string& root, bool* ok) {
    root = TmpDir() + "/libadd_" + name + "/lib";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return RunFresh(KEMDO_MODULE, "libadd", name,
                    "panel set \"preset path\" \"" + root +
                        "\"\npanel ok\nactivate KemdoOptions\nobject T\nlayer 1\n" + std::string(kBox) +
                        lines,
                    ok);
}

TEST(LibAddScript, NamesAnsweredWhileTheToolIsActiveStoreAFolderAndAShape) {
    std::string root;
    bool ok = false;
    const std::string out = RunLib("store",
                                   "select poly all\n"
                                   "activate lib3d\n"
                                   "answer name boxes\n"
                                   "panel press \"create library\"\n"
                                   "answer name cancel\n"
                                   "panel press \"create library\"\n"
                                   "tool down 0 0 0 axis 1\n"
                                   "tool build\n"
                                   "answer name box1\n"
                                   "panel press \"add shape\"\n"
                                   "panel show\n"
                                   "tool end\n",
                                   root, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "panel answer name \"boxes\"\n")) << out;
    EXPECT_TRUE(Has(out, "panel answer name \"box1\"\n")) << out;
    EXPECT_EQ(CountOf(out, "panel post: \"Enter Name\""), 3) << out;
    const std::filesystem::path dir = std::filesystem::path(root) / "ShapeLib3D";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "boxes")) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "boxes" / "box1.s3d")) << out;
    // The cancelled dialog made nothing.
    int folders = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        folders += e.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 1);
}

TEST(LibAddScript, ANameAnswerNoDialogTakesIsAnError) {
    struct Case {
        const char* lines;
        const char* error;
    };
    const Case cases[] = {
        {"activate lib3d\nanswer name boxes\ntool end\n", "answer not used: no activation follows"},
        {"answer name boxes\nactivate lib3d\n", "answer not used by activate lib3d"},
        {"activate lib3d\nanswer name\n", "answer: file <path>|cancel"},
    };
    for (const Case& c : cases) {
        std::string root;
        bool ok = true;
        const std::string out = RunLib("unused", c.lines, root, &ok);
        EXPECT_FALSE(ok) << c.lines;
        EXPECT_TRUE(Has(out, c.error)) << out;
    }
}

// The session (headless_host/scripts/libadd.txt): the 1-D, 2-D and 3-D
// entries, the window marked in "add to RariVid" and refused before the
// tool's first click, the box as furniture, and its instances turned.
TEST(LibAddScript, SessionStoresEveryKindAndTurnsTheInstances) {
    const std::string dir = TmpDir() + "/libadd_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, SessionScript("libadd", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::filesystem::path lib = std::filesystem::path(dir) / "settings" / "lib";
    for (const char* file :
         {"ShapeLib1D/profiles/wave.s1d", "ShapeLib2D/plans/rect.s2d", "ShapeLib3D/boxes/box.s3d",
          "ShapeLibFurniture/tables/box.s3d", "ShapeLibWindow/windows/frame.s3d"})
        EXPECT_TRUE(std::filesystem::is_regular_file(lib / file)) << file;
    for (const char* want :
         {"panel items \"shape\" 1: \"wave.s1d\"", "panel items \"shape\" 1: \"rect.s2d\"",
          "panel items \"shape\" 1: \"frame.s3d\"",
          "message error: \"Tool is not active!\" \"Click into base viewport!\"",
          "panel items \"Shape Type\" 2: \"floor-base\" \"wall-base\"", "\"Lib Type\" = 6 \"Furniture\"",
          "draw text 0.075000003 -0.514999986 -0.00999999978 \"Hole\""})
        EXPECT_TRUE(Has(out, want)) << want << "\n" << out;
    EXPECT_EQ(CountOf(out, "message error"), 1) << out;
    // The window keeps the hole's 0.6 x 0.8 as its size.
    const std::string frame = ReadTextFile((lib / "ShapeLibWindow/windows/frame.s3d").string());
    EXPECT_TRUE(Has(frame, "\n0.600000 0.800000 ")) << frame;
    // A quarter turn within the footprint: the origin at the far end of I.
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "point 23: layer 4 (2 0 6)")) << dump;
    EXPECT_TRUE(Has(dump, "point 27: layer 4 (6 0 6)")) << dump;
    EXPECT_EQ(CountOf(dump, "tag PART \"box.s3d\""), 2) << dump;
}

}  // namespace LibAddScriptTest
