// The host element set end to end: a test command reads the layer into an
// element set, a polygon set and its curves, and writes them back lifted,
// through the headless host's mesh and a script.

#include <gtest/gtest.h>

#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace ElemSetScriptTest {

using headless_test::RunScript;

TEST(ElemSetScript, LayerReadIntoSetsAndWrittenBack) {
    const std::string script =
        "surface Brick 0.8 0.2 0.1\n"
        "point 0 0 0\n"
        "point 1 0 0\n"
        "point 1 1 0\n"
        "point 0 1 0\n"
        "point 2 0 0\n"
        "polygon FACE Brick 0 1 2 3\n"
        "polygon FACE Brick 1 4 2\n"
        "uv uv point 0 0.5 1\n"
        "point 0 3 0\n"
        "point 1 4 0\n"
        "point 2 3 0\n"
        "point 3 4 0\n"
        "point 4 3 0\n"
        "surface Default\n"
        "polygon QCUR Default 5 6 7 8 9\n"
        "vmap WGHT \"NURBS Weight\" point 7 -1\n"
        "activate TestElemSet\n"
        "dump\n";
    bool ok = false;
    const std::string out = RunScript(KEMDO_TEST_MODULE, script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_NE(out.find("message info: \"elemset read\" \"10 points 3 elements 2 faces 0 surfaces 1 curves 0 "
                       "instances 1 uv maps\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("message info: \"elemset wrote\" \"10 points 2 faces\"\n"), std::string::npos) << out;
    // The copies stand one unit up, faces on their sources' surface, the
    // shared corner written once.
    EXPECT_NE(out.find("point 10: layer 1 (0 0 1)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("polygon 3: FACE layer 1 surface \"Brick\" points 10 11 12 13\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("polygon 4: FACE layer 1 surface \"Brick\" points 11 14 12\n"), std::string::npos)
        << out;
    // The old weighted curve comes back as a curve polygon of two segments
    // sharing their joint.
    EXPECT_NE(out.find("polygon 5: CUR2 layer 1 surface \"Nurbs Curve\" points 15 16 17 17 18 19\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("tag NURB \"BCC\""), std::string::npos) << out;
    // The point's UV is written on the copy as the face's own value.
    EXPECT_NE(out.find("polygon 3 point 10: 0.5 1\n"), std::string::npos) << out;
}

}  // namespace ElemSetScriptTest
