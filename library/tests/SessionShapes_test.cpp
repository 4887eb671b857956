// The 1-D shapes of the mesh edit session's library
// (headless_host/scripts/meshedit_library/ShapeLib1D/Profiles/): each made
// from a scene curve and written by the shape's own writer, and the file
// checked in byte for byte the same. With STAVORA_WRITE_FIXTURES set the
// files are written there anew. Each reads back with the size the session
// relies on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "library/Shape1D.h"
#include "library/tests/LibFixtures.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace SessionShapesTest {

using V = Vec3<double>;

struct SessionShape {
    const char* file;
    std::vector<V> curve;  // an open polyline in the scene
    V dim;                 // its box: the size the file stores
};

// "groove": a V twice as wide as deep, for the Engraver; "tall": an L twice
// as high as wide, for the Profile tool.
const SessionShape kShapes[] = {
    {"groove.s1d", {V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)}, V(2, 1, 0)},
    {"tall.s1d", {V(0, 0, 0), V(0.5, 0, 0), V(0.5, 1, 0)}, V(0.5, 1, 0)},
};

// The library folder of the checkout, found upwards from the working
// folder (the tests run in a build folder inside it); empty when not found.
std::filesystem::path LibraryFolder() {
    const std::filesystem::path rel = "headless_host/scripts/meshedit_library/ShapeLib1D/Profiles";
    for (std::filesystem::path p = std::filesystem::current_path(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::is_directory(p / rel))
            return p / rel;
        if (p == p.parent_path())
            break;
    }
    return {};
}

std::string Scratch(const char* name) {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(t && *t ? t : "/tmp") / "sessionshapes";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST(SessionShapes, CheckedInFilesAreTheWritersBytes) {
    const std::filesystem::path folder = LibraryFolder();
    if (folder.empty())
        GTEST_SKIP() << "the checkout's session library is not above the working folder";
    const bool rewrite = std::getenv("STAVORA_WRITE_FIXTURES") != nullptr;
    for (const SessionShape& s : kShapes) {
        SCOPED_TRACE(s.file);
        ShapeElements elems;
        GObj obj(elems);
        VectorArray<V, double> pts;
        for (const V& p : s.curve)
            pts.Add(p, 4);
        obj.GeomM()->curs.AddPolyLine(pts, false, -1, 4);
        Shape1D shape(nullptr, 0);
        int counter = 0;
        ASSERT_TRUE(shape.CreateShape(&obj, &counter, Shape1D::kFreeform));
        EXPECT_NEAR((shape.dim - s.dim).Length(), 0, 1e-12);
        const std::string made = Scratch(s.file);
        ASSERT_TRUE(shape.SaveFile(made.c_str()));
        const std::string path = (folder / s.file).string();
        if (rewrite) {
            ASSERT_TRUE(shape.SaveFile(path.c_str()));
        }
        EXPECT_EQ(libfix::ReadText(path), libfix::ReadText(made));
        Shape1D read(nullptr, 0);
        ASSERT_TRUE(read.LoadPath(path.c_str()));
        EXPECT_TRUE(read.IsPresetValid());
        EXPECT_NEAR(read.dim.y / read.dim.x, s.dim.y / s.dim.x, 1e-9);
    }
}

}  // namespace SessionShapesTest
