#include "exchange/dxf/DxfColors.h"

#include <gtest/gtest.h>

namespace {

// The fixed pairs, the nearest by channel distance, by block and by layer,
// negative (layer off) and out-of-table colours.
TEST(DxfColors, SketchColourOfADxfColour) {
    const int layers[] = {5, 9};
    const struct {
        int dxf;
        int layer;
        int sketch;
    } cases[] = {
        {1, -1, 3},   {2, -1, 11},   {7, -1, 12},  {250, -1, 0}, {252, -1, 6},   {10, -1, 9},
        {140, -1, 7}, {-7, -1, 12},  {-1, -1, 3},  {0, -1, 13},  {0, 1, 13},     {256, 1, 9},
        {256, 0, 5},  {256, -1, 13}, {256, 2, 13}, {300, 0, 13}, {-300, -1, 13}, {-256, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcSketchColor(c.dxf, c.layer, layers, 2), c.sketch) << c.dxf << " layer " << c.layer;
}

TEST(DxfColors, DxfColourOfASketchColour) {
    const int expect[] = {250, 5, 3, 1, 4, 15, 8, 163, 121, 23, 6, 2, 7};
    for (int s = 0; s < kSketchColCount; ++s) {
        EXPECT_EQ(DxfColorOfSketch(s), expect[s]);
        // Every sketch colour reads back as itself.
        EXPECT_EQ(CalcSketchColor(DxfColorOfSketch(s), -1, nullptr, 0), s) << s;
    }
    for (int s : {-1, 13, 14, 1000})
        EXPECT_EQ(DxfColorOfSketch(s), kDxfColByLayer);
}

}  // namespace
