// The Walls tool driven by scripts: the walls session turns the centre
// curves of a small plan into walls along +Y; a click in the front view
// takes "Front" as the ground and raises one wall along +Z; activation
// refuses other interface versions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "headless_host/tests/HostScriptRun.h"

namespace WallsnetScriptTest {

using headless_test::CountOf;
using headless_test::Has;
using headless_test::LastDump;
using headless_test::SessionScript;
using headless_test::TmpDir;

std::string RunWalls(const std::string& name, const std::string& lines, bool expectOk = true) {
    bool ok = false;
    const std::string out = headless_test::RunFresh(KEMDO_MODULE, "wallsnet", name, lines, &ok);
    EXPECT_EQ(ok, expectOk) << out;
    return out;
}

// Coordinate c (0 x, 1 y, 2 z) of every point the dump prints.
std::vector<double> Coords(const std::string& dump, int c) {
    std::vector<double> v;
    for (const std::vector<double>& x : headless_test::LayerPoints(dump))
        v.push_back(x[size_t(c)]);
    return v;
}

TEST(WallsnetScript, SessionRaisesThePlanIntoWalls) {
    const std::string out = RunWalls("session", SessionScript("wallsnet", TmpDir() + "/wallsnet_session"));
    EXPECT_TRUE(Has(out, "tool callbacks: done draw help dirty down move event panel test build end")) << out;
    EXPECT_TRUE(Has(out, "\"Ground Viewport\" = 1 \"Top\"")) << out;
    const std::string dump = LastDump(out);
    // The three centre curves stay; the walls are NURBS surfaces.
    EXPECT_EQ(CountOf(dump, ": CUR2 "), 3) << dump;
    EXPECT_EQ(CountOf(dump, ": QSUR "), 35) << dump;
    for (double y : Coords(dump, 1))
        EXPECT_TRUE(y == 0 || std::abs(y - 2.6) < 1e-9) << y;
    EXPECT_TRUE(Has(out, "obj: ")) << out;
}

// One straight centre line in the x-y plane, the front view's ground.
const char* kFrontLine = R"(object Line
layer 1
surface Centre 0.2 0.2 0.8
point 0 0 0
point 4 0 0
polygon CUR2 Centre 0 1
tag 0 NURB AB
tag 0 NKNT "A  !!"
tag 0 NWGT !!
select all
activate MENU_Kemdo2025_WallsTool
panel set "Wall Type" Out+In
panel set "Out Width" 0.2
panel set "In Width" 0.1
panel set "Height" 2.6
tool down 1 1 0 axis 2
panel show
tool build
tool end keep
dump
)";

TEST(WallsnetScript, AClickInFrontRaisesTheWallsAlongZ) {
    const std::string out = RunWalls("front", kFrontLine);
    EXPECT_TRUE(Has(out, "\"Ground Viewport\" = 2 \"Front\"")) << out;
    const std::string dump = LastDump(out);
    // A closed box of six surfaces over eight points.
    EXPECT_EQ(CountOf(dump, ": QSUR "), 6) << dump;
    const std::vector<double> z = Coords(dump, 2);
    EXPECT_EQ(z.size(), 10u) << dump;
    int top = 0;
    for (double v : z) {
        EXPECT_TRUE(v == 0 || std::abs(v - 2.6) < 1e-9) << v;
        top += v > 1 ? 1 : 0;
    }
    EXPECT_EQ(top, 4);
}

TEST(WallsnetScript, NoClickNoWallsAndOtherVersionsAreRefused) {
    const std::string out = RunWalls("idle", R"(object Line
layer 1
point 0 0 0
point 4 0 0
polygon CUR2 Default 0 1
tag 0 NURB AB
tag 0 NKNT "A  !!"
tag 0 NWGT !!
select all
activate MENU_Kemdo2025_WallsTool version 3
activate MENU_Kemdo2025_WallsTool version 5
activate MENU_Kemdo2025_WallsTool
tool build
tool end keep
dump
)");
    EXPECT_EQ(CountOf(out, "activate result 1"), 2) << out;
    EXPECT_EQ(CountOf(LastDump(out), ": QSUR "), 0) << out;
}

}  // namespace WallsnetScriptTest
