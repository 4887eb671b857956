/*
 * Maps DXF colour numbers to sketch colours and back. Reading tries the layer's colour, then a
 * fixed pair list, then the nearest palette entry; writing is a plain table lookup.
 */
#include "exchange/dxf/DxfColors.h"

#include <dxflib/dl_codes.h>

#include <cmath>
#include <cstdlib>

const double SKETCH_COL_RGB[kSketchColCount][3] = {
    {0, 0, 0},
    {0, 48 / 255.0, 128 / 255.0},
    {0, 96 / 255.0, 0},
    {112 / 255.0, 0, 0},
    {112 / 255.0, 32 / 255.0, 112 / 255.0},
    {112 / 255.0, 80 / 255.0, 0},
    {176 / 255.0, 176 / 255.0, 176 / 255.0},
    {32 / 255.0, 160 / 255.0, 240 / 255.0},
    {32 / 255.0, 224 / 255.0, 32 / 255.0},
    {240 / 255.0, 32 / 255.0, 32 / 255.0},
    {240 / 255.0, 96 / 255.0, 240 / 255.0},
    {240 / 255.0, 192 / 255.0, 32 / 255.0},
    {1, 1, 1},
};

// Indexed by sketch colour, in the order of SKETCH_COL_RGB. Each number here has its inverse in
// kPairs, so a written colour reads back unchanged: 7 is written as 163, and 163 reads as 7.
// Change both tables together.
const int SKETCH_COL_DXF[kSketchColCount] = {250, 5, 3, 1, 4, 15, 8, 163, 121, 23, 6, 2, 7};

int CalcSketchColor(int c, int layer, const int* layerSketch, int layerCount) {
    // Widened before the magnitude is taken, since the lowest int has no positive counterpart.
    const long long m = std::llabs(static_cast<long long>(c));
    // This must precede the test for m > 255, which would turn 256 into by block.
    if (m == kDxfColByLayer && layerSketch && layer >= 0 && layer < layerCount)
        return layerSketch[layer];
    if (c == 0 || m > 255)
        return kSketchColByBlock;
    static const int kPairs[][2] = {{1, 3},   {2, 11},   {3, 2},   {4, 4},  {5, 1},   {6, 10},
                                    {7, 12},  {8, 6},    {15, 5},  {23, 9}, {121, 8}, {131, 4},
                                    {163, 7}, {221, 10}, {250, 0}, {252, 6}};
    for (const auto& p : kPairs)
        if (p[0] == m)
            return p[1];
    // By now m lies between 1 and 255, so it is a valid index into the colour table.
    const double* rgb = dxfColors[m];
    int best = 0;
    double bestDistance = 1e300;
    for (int s = 0; s < kSketchColCount; ++s) {
        const double d = std::fabs(SKETCH_COL_RGB[s][0] - rgb[0]) + std::fabs(SKETCH_COL_RGB[s][1] - rgb[1]) +
                         std::fabs(SKETCH_COL_RGB[s][2] - rgb[2]);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

int DxfColorOfSketch(int s) {
    return s >= 0 && s < kSketchColCount ? SKETCH_COL_DXF[s] : kDxfColByLayer;
}
