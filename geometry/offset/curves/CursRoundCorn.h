#pragma once
// Corner rounding of curve sets, one corner at a time: where a corner's sides
// are cut back and the fillet, chamfer or blend that replaces it. Included
// by CursRound.cpp, CursRoundCorn.cpp and CursFillet.cpp only.

#include "geometry/loops/Curs.h"
#include "geometry/offset/round/RCorn.h"

namespace cursround {

using V3 = Vec3<double>;

// Sides turning by less than this from doubling back are folded onto each
// other: their setback grows past any size.
inline constexpr double kFoldAngle = 1e-9;
// Sides and setbacks shorter than this have no length.
inline constexpr double kNoLength = 1e-10;

// The cut-back of one corner: the piece runs from a to b with x as its
// middle control point (the fillet's tangent crossing, the blend's handle);
// the sides are cut at parameter tA of the incoming and tB of the outgoing
// segment, at the points pA and pB.
struct CornCut {
    V3 a, x, b;
    double tA = 0, tB = 0;
    V3 pA, pB;
};

// The distance from the corner at which the sides are cut for value v when
// they meet at angle (0 folded, pi in line): the fillet's tangent length, a
// chamfer of length v, a blend set back by v; 0 for another mode.
double Setback(e_RoundMode mode, double v, double angle);

// The setback of the corner between two lines A and B (A's end on B's
// start) for value v; 0 for a value not above 0, a side of no length,
// folded sides, sides in line or another mode.
double LineCornSetback(const BaseSeg<double>& A, const BaseSeg<double>& B, e_RoundMode mode, double v);

// The cut-back of that corner, its setback held to most (what the sides
// and the neighbouring corners leave). False, the corner to stay sharp,
// where the setback is 0.
bool LineCorn(CornCut& cut, const BaseSeg<double>& A, const BaseSeg<double>& B, e_RoundMode mode, double v,
              double most);

// The cut-back of the corner after segment j of curve cur of set, into
// segment k, when a side is curved: the feet of the corner of the sides'
// offset by v (inward) are the cuts, the sides' tangents there meet at x.
// False, the corner to stay sharp, for a value not above 0, sides without
// a common plane (in line or folded), an offset that does not come out as
// two pieces, or tangents that do not meet.
bool CurvedCorn(CornCut& cut, const Curs& set, int cur, int j, int k, double v, double tol);

// The lengths a cut takes off its sides: along A from the cut to the
// corner, along B from the corner to the cut.
void CutTakes(double& in, double& out, const CornCut& cut, const BaseSeg<double>& A,
              const BaseSeg<double>& B);

// CurvedCorn with the value lowered until the cut takes at most mostIn of
// its incoming side and mostOut of its outgoing one: the largest such value
// found (quartered down to one that fits, then halved between). False, the
// corner to stay sharp, when none above kNoLength does.
bool HeldCurvedCorn(CornCut& cut, const Curs& set, int cur, int j, int k, double v, double mostIn,
                    double mostOut, double tol);

// The corner piece as a new curve of set (element index -1): a fillet arc
// a-x-b, a chamfer line a-b, or a blend of degree 2 through a, x, b with
// unit weights. Its index, -1 when refused, for another mode, or when a
// control point or weight would not be finite (the curve taken back).
int AddCornPiece(Curs& set, const CornCut& cut, e_RoundMode mode, int colour);

}  // namespace cursround
