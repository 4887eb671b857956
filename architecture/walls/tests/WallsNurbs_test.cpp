// The walls surfaces: closed walls raised from the outlines.

#include "architecture/walls/tests/WallsTestModel.h"

namespace WallsNurbsTest {

namespace {

using namespace wallstest;

TEST(WallsNurbs, Explore) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<double, double>>> lines;
        double area;  // of the plan
    };
    const double w = 0.2;
    const Case cases[] = {
        {"line", {{{0, 0}, {4, 0}}}, 4 * w},
        {"L", {{{0, 0}, {4, 0}, {4, 3}}}, 7 * w},
        {"T", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 0}, {2, -3}}}, 4 * w + (3 - w / 2) * w},
        {"cross", {{{0, 0}, {2, 0}, {4, 0}}, {{2, 3}, {2, 0}, {2, -3}}}, 4 * w + (6 - w) * w},
        {"room", {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}}, 0},
    };
    for (const Case& c : cases) {
        Model M;
        for (const auto& l : c.lines)
            M.Line(l);
        auto o = Opt(2, w, 0.1, 2.6);
        Walls ws = Build(M.m, o);
        printf("%s: outline curves %d, surfaces %d\n", c.name, ws.outline->elems.Count(),
               ws.walls->elems.Count());
        EXPECT_EQ(CountUnmatchedEdges(*ws.walls, 1e-9), 0) << c.name;
        printf("  volume %g expect %g  top %g\n", FlatVolume(*ws.walls), c.area * 2.6,
               FacingArea(*ws.walls, V(0, 1, 0)));
    }
}

TEST(WallsNurbs, ExploreCurve) {
    Model M;
    M.Spline({{0, 0}, {1, 1}, {3, 1}, {4, 0}});
    M.Line({{4, 0}, {6, 0}});
    auto o = Opt(2, 0.2, 0.1, 2.6);
    Walls ws = Build(M.m, o);
    printf("outline curves %d, surfaces %d\n", ws.outline->elems.Count(), ws.walls->elems.Count());
    for (int i = 0; i < ws.walls->elems.Count(); ++i)
        printf("  elem %d type %d\n", i, ws.walls->elems[i]->Type());
    EXPECT_EQ(CountUnmatchedEdges(*ws.walls, 1e-6), 0);
    printf("  top %g\n", FacingArea(*ws.walls, V(0, 1, 0)));
}

}  // namespace

}  // namespace WallsNurbsTest
