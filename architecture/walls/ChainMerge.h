#pragma once
// Drawn chains cleaned for the band-shaped elements (walls, line stairs): a
// piece much shorter than the band is wide (a jog drawn at fine zoom) makes
// offsets that cross or open, so such pieces are merged away and points where
// the chain runs on straight are dropped. The builds take the merged chain
// only when the chain as drawn gives no sound result.

#include "foundation/CSys.h"
#include "foundation/ObjectArray.h"

namespace chain_merge {

using V3 = Vec3<double>;
using V3Arr = VectorArray<V3, double>;

// Turns below this (radians) count as running on straight.
inline constexpr double kStraightTurn = 1e-3;

// The chain with repeated points (within tol) dropped, every piece shorter
// than minPiece collapsed (an inner piece into its middle, an end piece into
// its outer end) and the points where it turns less than kStraightTurn
// about up dropped; a closed chain (last point on the first) stays closed.
// Whether anything changed; at least two points are always kept.
bool MergeTinyPieces(V3Arr& pts, const V3& up, double minPiece, double tol);

}  // namespace chain_merge
