/*
 * Builds the NURBS pipe and holds the rail clean-up that the polygon pipe uses too. DropRepeats
 * comes first, because corner angles and leg lengths mean nothing between coincident points;
 * FoldsBack runs it internally, and HoldRadiiToLegs expects points that have been through it.
 * Nurbs then makes a profile and a rail as chains of segments, checks them against the point
 * budget and lofts one along the other.
 */
#include <cmath>

#include "geometry/curve/Arcs.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/RailSweep.h"
#include "geometry/surface/create/SurfCreate.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PipeBuild.h"
#include "objects/primitives/PrimObj.h"

namespace pipe_build {

void DropRepeats(V3Arr& outPts, DynamicArray<double>& outValues, const V3Arr& pts,
                 const DynamicArray<double>& values, bool closed) {
    auto same = [](const Vec3<double>& a, const Vec3<double>& b) {
        return std::abs(a.x - b.x) < RailSweep::kSamePnt && std::abs(a.y - b.y) < RailSweep::kSamePnt &&
               std::abs(a.z - b.z) < RailSweep::kSamePnt;
    };
    const int n = pts.Count();
    for (int i = 0; i < n; ++i) {
        // Compared with the last point kept, not the previous input, so a run of tiny steps
        // collapses until it has moved kSamePnt along some axis.
        if (outPts.Count() > 0 && same(outPts[outPts.Count() - 1], pts[i]))
            continue;
        outPts.Add(pts[i], n);
        // Points beyond the end of values get 0, which lets FoldsBack pass an empty list.
        outValues.Add(i < values.Count() ? values[i] : 0.0, n);
    }
    // A closed rail joins its ends itself, so A, B, C, A becomes A, B, C. The first point's value
    // survives, and at least one point is left.
    while (closed && outPts.Count() > 1 && same(outPts[outPts.Count() - 1], outPts[0])) {
        outPts.ReAlloc(outPts.Count() - 1);
        outValues.ReAlloc(outValues.Count() - 1);
    }
}

bool FoldsBack(const V3Arr& pts, bool closed) {
    V3Arr p;
    DynamicArray<double> unused, none;
    DropRepeats(p, unused, pts, none, closed);
    const int n = p.Count();
    if (n < 3)
        return false;
    constexpr double kFold = 0.017453292519943295;  // a degree
    const bool loop = closed && n > 2;
    // The ends of an open rail have only one leg and are skipped; a loop tests each point, with
    // indices wrapping round.
    for (int i = loop ? 0 : 1; i < (loop ? n : n - 1); ++i) {
        // Both vectors point away from the corner, so a straight run measures 180 degrees and a
        // full reversal 0: (0,0,0), (10,0,0), (0,0,0) on an open rail folds.
        const Vec3<double> back = p[(i + n - 1) % n] - p[i], ahead = p[(i + 1) % n] - p[i];
        if (back.Angle(ahead) < kFold)
            return true;
    }
    return false;
}

// Shortens radii in place until the fillets at both ends of every leg fit on it. Fewer than three
// points have no corner, and nothing changes.
void HoldRadiiToLegs(DynamicArray<double>& radii, const V3Arr& pts, bool closed, double tol) {
    const int n = pts.Count();
    if (n < 3 || radii.Count() < n)
        return;
    const bool loop = closed && n > 2;
    // The set-back each radius asks for, and the angle of its corner.
    DynamicArray<double> back, half;
    back.ReAlloc(n);
    half.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        back[i] = 0;
        half[i] = 0;
        if (!loop && (i == 0 || i == n - 1))
            continue;
        const double g = (pts[(i + n - 1) % n] - pts[i]).Angle(pts[(i + 1) % n] - pts[i]);
        // The fillet starts r / tan(g / 2) from the corner: radius 2 at a right angle takes 2 off
        // each leg. A zero angle divides by zero, and the test below discards the result.
        const double sb = radii[i] / std::tan(g / 2);
        if (g > 0 && radii[i] > 0 && std::isfinite(sb)) {
            back[i] = sb;
            half[i] = g / 2;
        }
    }
    DynamicArray<double> room;
    room.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        room[i] = back[i];
    // Each leg is shared in proportion to what its two corners ask for: on a leg of 10, set-backs
    // of 8 and 12 become 4 and 6. A corner touches two legs, so the smaller share wins; reading
    // from back, which stays unchanged, makes the order of legs irrelevant.
    for (int j = 0; j < (loop ? n : n - 1); ++j) {
        const int k = (j + 1) % n;
        const double L = pts[j].Dist(pts[k]), m = back[j], a = back[k];
        if (m + a > 0 && m + a > L - tol) {
            room[j] = std::min(room[j], L * m / (m + a));
            room[k] = std::min(room[k], L * a / (m + a));
        }
    }
    // Only shortened corners are converted back to a radius; the rest keep their exact input.
    for (int i = 0; i < n; ++i)
        if (back[i] > 0 && room[i] < back[i])
            radii[i] = room[i] * std::tan(half[i]);
}

bool Nurbs(Polys& m, int shape, double size, int mode, int railDiv, const V3Arr& pts,
           const DynamicArray<double>& values, bool closed, double tol) {
    // Sides is passed as 1 because this kind has no use for it.
    if (!Accept(kNurbs, shape, size, 1, mode, pts.Count(), values.Count()) || !FinitePnts(pts) ||
        (mode != kRailCurve && FoldsBack(pts, closed)))
        return false;
    using Seg = BaseSeg<double>;
    Container<Seg> profile;
    if (shape == kSquare)
        RectCS(profile, size);
    else
        NurbsSegment<double>::CircleCS(profile, size / 2);

    Container<Seg> rail;
    // Closing needs three points: two would run back along themselves.
    bool closedRail = closed && pts.Count() > 2;
    if (mode == kRailCurve) {
        NurbsSegment<double>::Curve(rail, pts, &values, 3, closedRail);
    } else {
        // Repeated points would make pieces without a direction.
        V3Arr p;
        DynamicArray<double> v;
        DropRepeats(p, v, pts, values, closed);
        if (p.Count() < 2)
            return false;
        // Decided again after the clean-up, which may have reduced three given points to two.
        closedRail = closed && p.Count() > 2;
        if (mode == kRailLine)
            PolyLine(rail, p, closedRail);
        else
            NurbsSegment<double>::Pipe(rail, p, v, closedRail, tol);
    }
    if (rail.Count() == 0)
        return false;
    // Divisions 0 let the frames choose (at most one per 30 degrees of
    // turn, seven per control point): counted as seven for the budget.
    const int div = railDiv < 0 ? 0 : railDiv;
    // Each profile segment is counted as three columns.
    if (!RailFitsBudget(rail, div == 0 ? 7 : div, 3 * profile.Count()))
        return false;

    // A rail whose frames degenerate (a cusp of the curve) may give points
    // that are not finite: then nothing is kept.
    return LoftProfileAlongChain(m.surfs, m.pnts, rail, closedRail, Vec3<double>(0, 1, 0),
                                 Vec3<double>(1, 0, 0), div, profile);
}

}  // namespace pipe_build
