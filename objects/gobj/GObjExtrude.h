#pragma once
// What the extrusion operations of GObj share (GObjExtrude*.cpp).

#include <cmath>
#include <limits>

#include "foundation/Vec.h"

class Polys;

namespace gobjextrude {

// A vector extrudes when it is finite, has a length, and the threshold
// (when finite) is not above that length.
inline bool IsExtrudeVector(const Vec3<double>& v, double threshold) {
    const double d = v.Length();
    return std::isfinite(d) && d > 0 && !(threshold > d);
}

// Tables doubled or grown by walls stay inside the int range.
inline bool FitsDoubled(int n) {
    return n <= std::numeric_limits<int>::max() / 2 - 1;
}

// Side walls of faces 0..P-1 of a model whose faces P..2P-1 are their
// moved copies: one quad on every open edge that is no bridge, walking the
// bottom edge backwards (GObjExtrudeWalls.cpp).
void AddFaceWalls(Polys& m, int faceCount);
// Ruled NURBS walls between the open edges of surfaces 0..S-1 and those of
// their moved copies S..2S-1, each walking its bottom edge backwards.
void AddSurfWalls(Polys& m, int surfCount);

}  // namespace gobjextrude
