// The grid lines sharing a surface drag: boundary lines of three or more
// stay, inner lines pair with the neighbour their basis leans to, and the
// basis indices follow the grid indices.

#include <gtest/gtest.h>

#include "view/DragIndexes.h"

namespace DragIndexesTest {

namespace {

struct DragCase {
    int g, i, count;
    bool single;
    int wantG, wantI, wantG2, wantI2;
};

TEST(DragIndexes, PairsFollowTheLineRules) {
    const DragCase cases[] = {
        // single: the line alone, whatever it is
        {0, 0, 6, true, 0, 0, 0, 0},
        {3, 2, 6, true, 3, 2, 3, 2},
        // two lines: always the pair (0, 1)
        {0, 0, 2, false, 0, 0, 1, 1},
        {1, 1, 2, false, 0, 0, 1, 1},
        // boundary lines give way to their inner neighbour, alone
        {0, 0, 6, false, 1, 1, 1, 1},
        {5, 3, 6, false, 4, 2, 4, 2},
        // the lines next to the boundary stay alone
        {1, 1, 6, false, 1, 1, 1, 1},
        {4, 2, 6, false, 4, 2, 4, 2},
        // inner lines: basis index 1 pairs upwards, others downwards
        {2, 1, 6, false, 2, 1, 3, 2},
        {3, 2, 6, false, 2, 1, 3, 2},
        {3, 0, 7, false, 2, -1, 3, 0},
        // three lines: the middle one carries every drag
        {0, 0, 3, false, 1, 1, 1, 1},
        {2, 2, 3, false, 1, 1, 1, 1},
        // one line has no neighbour
        {0, 0, 1, false, 0, 0, 0, 0},
    };
    for (const DragCase& c : cases) {
        int g = c.g, i = c.i, g2 = -9, i2 = -9;
        FindRepositionP12bestIndexes_legacy(g, i, g2, i2, c.count, c.single);
        EXPECT_EQ(g, c.wantG) << c.g << "/" << c.count;
        EXPECT_EQ(i, c.wantI) << c.g << "/" << c.count;
        EXPECT_EQ(g2, c.wantG2) << c.g << "/" << c.count;
        EXPECT_EQ(i2, c.wantI2) << c.g << "/" << c.count;
        // The pair is in grid order and the basis indices move with it.
        EXPECT_LE(g, g2);
        EXPECT_EQ(g2 - g, i2 - i);
    }
}

}  // namespace

}  // namespace DragIndexesTest
