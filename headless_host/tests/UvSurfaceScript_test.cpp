// The Rectangle UV tile and the chosen surface driven by the session
// script: the floor's first tile lies on the rectangle sketched from its far
// corner, the floor takes the surface the Rectangle UV panel chose, the box
// the surface the box panel chose, and the OBJ file carries both.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace UvSurfaceScriptTest {

using headless_test::Has;
using headless_test::LastDump;
using headless_test::ReadTextFile;
using headless_test::RunScript;
using headless_test::SessionScript;
using headless_test::TmpDir;

TEST(UvSurfaceScript, TileOnTheRectangleAndTheChosenSurfaces) {
    const std::string dir = TmpDir() + "/uvsurface_session";
    std::filesystem::remove_all(dir);
    bool ok = false;
    const std::string out = RunScript(KEMDO_MODULE, SessionScript("uvsurface", dir), &ok);
    ASSERT_TRUE(ok) << out;
    const std::string dump = LastDump(out);
    EXPECT_TRUE(Has(dump, "polygon 0: FACE layer 1 surface \"Tile\" points 0 1 2 3\n")) << dump;
    for (const char* uv : {"polygon 0 point 0: 3 3\n", "polygon 0 point 1: -1 3\n",
                           "polygon 0 point 2: -1 -1\n", "polygon 0 point 3: 3 -1\n"})
        EXPECT_TRUE(Has(dump, uv)) << uv << dump;
    for (int f = 1; f <= 6; ++f)
        EXPECT_TRUE(Has(dump, "polygon " + std::to_string(f) + ": FACE layer 1 surface \"Brick\"")) << dump;
    EXPECT_TRUE(Has(out, "obj: 12 vertices, 7 faces, 0 lines, 28 corners\n")) << out;
    const std::string obj = ReadTextFile(dir + "/uvsurface.obj");
    EXPECT_TRUE(Has(obj, "usemtl Tile\n") && Has(obj, "usemtl Brick\n")) << obj;
    EXPECT_TRUE(Has(obj, "vt 3 3\n") && Has(obj, "f 1/1 2/2 3/3 4/4\n")) << obj;
}

}  // namespace UvSurfaceScriptTest
