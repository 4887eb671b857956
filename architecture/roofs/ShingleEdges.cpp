// The edges of a shingle cover: each edge of the roof faces classified once
// (ridge, hip, barge, valley, plain), caps laid along ridges, hips and
// barges, start and end pieces at ridge ends and hip feet, and connecting
// pieces where ridges and hips meet.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "architecture/roofs/ShingleRoof.h"

namespace {

using V3 = Vec3<double>;

// Lays the special pieces of a shingle cover edge by edge. MakeLeg turns an edge into a leg with a
// kind, a direction and a reference normal, which the other methods rely on.
// CreateRidgeStartEndShingle places end pieces and moves leg.A and leg.B, and CreateRidgeShingle
// then fills the length between them with caps, so the ends must be settled first.
// CreateConnectShingle uses just the legs' directions, kinds and point indices, which those moves
// leave alone. A piece is placed only after TakePiece agrees, and is then counted.
constexpr double kHorizLow = std::numbers::pi / 2 - 0.001;
constexpr double kHorizHigh = std::numbers::pi / 2 + 0.001;

// An angle difference folded to at most pi.
double Fold(double a) {
    a = std::fabs(a);
    while (a > 2 * std::numbers::pi)
        a -= 2 * std::numbers::pi;
    // Two directions 350 degrees apart are really 10 degrees apart.
    return a > std::numbers::pi ? 2 * std::numbers::pi - a : a;
}

// The plan angle of a branch in the shape's X-Y plane, -1 when it has none.
double PlanAngle(const V3& v) {
    const double l = std::hypot(v.x, v.y);
    if (l == 0)
        return -1;
    // The clamp keeps rounding from pushing acos out of its domain. acos covers only the upper
    // half turn, so a negative y is mirrored: (0, -1) gives 270 degrees, not 90.
    const double a = std::acos(std::clamp(v.x / l, -1.0, 1.0));
    return v.y < 0 ? 2 * std::numbers::pi - a : a;
}

}  // namespace

void ShingleBuild::MakeLeg(RoofEdgeLeg& leg, int a, int b) {
    const V3 up = Up();
    leg.a = a;
    leg.b = b;
    leg.A = vol.pnts.Pos(a);
    leg.B = vol.pnts.Pos(b);
    leg.dir = (leg.B - leg.A).Normalized();
    const double ang = leg.dir.Angle(up);
    // Within 0.001 radians of square to up the leg is level, which makes it a ridge rather than a
    // hip.
    leg.sloped = !(ang >= kHorizLow && ang <= kHorizHigh);
    EdgeFaces(leg.faces, a, b);
    leg.ref = up;
    leg.kind = RoofEdgeLeg::kPlain;
    // With no face, or more than two, the leg stays plain and keeps up as its reference.
    if (leg.faces.Count() == 1) {
        const int f = leg.faces[0];
        leg.ref = FaceNormal(f);
        const RoofPolygon& rp = *polygons[faceNumber[f]];
        leg.kind = rp.isEdgLeft(a, b)    ? RoofEdgeLeg::kBargeLeft
                   : rp.isEdgRight(a, b) ? RoofEdgeLeg::kBargeRight
                                         : RoofEdgeLeg::kPlain;
    } else if (leg.faces.Count() == 2) {
        // The valley test comes first, so a level valley is not taken for a ridge.
        leg.kind = IsValley(leg.faces[0], leg.faces[1]) ? RoofEdgeLeg::kValley
                   : leg.sloped                         ? RoofEdgeLeg::kHip
                                                        : RoofEdgeLeg::kRidge;
    }
    // Sloped legs run downwards.
    if (leg.sloped && ang < kHorizLow) {
        // After the swap b is the lower end, which the hip and barge cases rely on for the eave
        // overhang. Level legs keep the order they were given in.
        std::swap(leg.a, leg.b);
        std::swap(leg.A, leg.B);
        leg.dir = -leg.dir;
    }
}

Interval ShingleBuild::PlaceCap(const Shape3D& s, const V3& origin, const V3& j, const V3& ref,
                                double lateral, double offset, double scale) {
    CSys<double> cs;
    cs.AllocJ(origin, j, ref);
    // The shift follows the frame's own axes, so a lateral of -0.5 * dim.x centres the piece on
    // the leg whichever way the leg runs.
    cs.O = cs.O + cs.I * lateral + cs.K * offset;
    return Place(out, s, cs, V3(s.dim.x, s.dim.y * scale, s.dim.z));
}

void ShingleBuild::CreateConnectShingle(const Container<RoofEdgeLeg>& legs, const DynamicArray<int>& at,
                                        int p) {
    // The first listed leg sets the up axis of the whole joint, so the list must not be empty.
    const V3 n = legs[at[0]]->ref;
    VectorArray<V3, double> dirs;
    V3 ridge;
    bool hasRidge = false;
    for (int i = 0; i < at.Count(); ++i) {
        const RoofEdgeLeg& l = *legs[at[i]];
        if (l.kind != RoofEdgeLeg::kRidge && l.kind != RoofEdgeLeg::kHip)
            continue;
        // Each direction is turned to lead away from p, whichever end of the leg p is.
        const V3 d = l.a == p ? l.dir : -l.dir;
        dirs.Add(d, at.Count());
        if (l.kind == RoofEdgeLeg::kRidge) {
            ridge = d;
            hasRidge = true;
        }
    }
    if (dirs.Count() < 2)
        return;
    V3 base = hasRidge ? ridge : dirs[0];
    // Taking out the part along n leaves the plan direction that counts as angle 0; a branch
    // parallel to n has none, and no frame can be built.
    base = base - n * base.Dot(n);
    if (base.IsZero())
        return;
    CSys<double> F;
    F.AllocI(vol.pnts.Pos(p), base, n);
    DynamicArray<double> plan, rise;
    for (int i = 0; i < dirs.Count(); ++i) {
        plan.Add(F.AngleAcwVectorWorld(dirs[i]), dirs.Count());
        rise.Add(dirs[i].Angle(n), dirs.Count());
    }

    const Shape3D* best = nullptr;
    double bestCost = 0, bestPlan = 0;
    DynamicArray<double> bp, bu;
    DynamicArray<bool> used;
    for (int c = 0; c < shapes.connect.Count(); ++c) {
        // Reference point 0 is the joint's centre and each further one a branch, so three legs
        // need a shape with exactly four points.
        const Shape3D* s = shapes.connect[c];
        if (!s || !s->HasGeometry() || s->refPoints.Count() != dirs.Count() + 1 || s->refPoints.Count() < 3)
            continue;
        bp.Reset();
        bu.Reset();
        for (int j = 1; j < s->refPoints.Count(); ++j) {
            const V3 r = s->refPoints[j] - s->refPoints[0];
            // The points are scaled by the shape's size before angles are taken, since unequal
            // dimensions would change them.
            const V3 v(r.x * s->dim.x, r.y * s->dim.y, r.z * s->dim.z);
            bp.Add(PlanAngle(v), dirs.Count());
            bu.Add(v.Angle(V3(0, 0, 1)), dirs.Count());
        }
        // Each branch in turn is tried on the base direction, with the others measured from it.
        for (int b0 = 0; b0 < bp.Count(); ++b0) {
            used.ReAlloc(dirs.Count());
            for (int k = 0; k < used.Count(); ++k)
                used[k] = false;
            double cost = 0;
            for (int j = 0; j < bp.Count(); ++j) {
                // Adding a full turn before fmod keeps the result positive: a branch at 30 degrees
                // against a start at 300 gives 90.
                const double rel = std::fmod(bp[j] - bp[b0] + 2 * std::numbers::pi, 2 * std::numbers::pi);
                int pick = -1;
                double pickCost = 0;
                for (int k = 0; k < dirs.Count(); ++k) {
                    if (used[k])
                        continue;
                    // Each branch takes the free leg that differs least in plan angle and rise
                    // together. Branches and legs are equal in number, so a pick is always found.
                    const double ck = Fold(rel - plan[k]) + Fold(bu[j] - rise[k]);
                    if (pick < 0 || ck < pickCost) {
                        pick = k;
                        pickCost = ck;
                    }
                }
                used[pick] = true;
                cost += pickCost;
            }
            if (!best || cost < bestCost) {
                best = s;
                bestCost = cost;
                bestPlan = bp[b0];
            }
        }
    }
    if (!best || !TakePiece())
        return;
    CSys<double> cs = F;
    // Turning back by the chosen branch's own angle lays that branch on the base. This must
    // precede the shift below, which uses the turned axes to bring reference point 0 over p.
    cs._RotateCSys(-bestPlan);
    const V3& r0 = best->refPoints[0];
    cs.O = cs.O + cs.K * V(ShinglesPreset::kOffsetTop) - cs.I * (r0.x * best->dim.x) -
           cs.J * (r0.y * best->dim.y);
    Place(out, *best, cs, best->dim);
    Count(Shape3D::kConnect, false);
}

void ShingleBuild::CreateRidgeStartEndShingle(RoofEdgeLeg& leg, int p, int listed) {
    const V3 A = leg.A, B = leg.B, d = leg.dir;
    switch (leg.kind) {
        case RoofEdgeLeg::kRidge: {
            const double o = V(ShinglesPreset::kOverlayTop), v = V(ShinglesPreset::kOverhangTop);
            const double f = V(ShinglesPreset::kOffsetTop);
            if (p == leg.a) {
                const Shape3D* s = shapes.At(Shape3D::kTopStart);
                if (s && TakePiece()) {
                    const double h = s->dim.y;
                    // The piece runs back from its origin along -d. With h 0.4, v 0.1 and o 0.05
                    // it starts 0.3 inside A and ends 0.1 beyond it; leg.A then moves 0.25
                    // inwards, so the caps overlap the piece by 0.05.
                    PlaceCap(*s, A + d * (h - v), -d, leg.ref, -0.5 * s->dim.x, f, 1);
                    Count(Shape3D::kTopStart, false);
                    leg.A = A + d * (h - v - o);
                } else if (v != 0) {
                    leg.A = A - d * v;
                }
            }
            if (p == leg.b) {
                const Shape3D* s = shapes.At(Shape3D::kTopEnd);
                if (s && TakePiece()) {
                    const double h = s->dim.y;
                    PlaceCap(*s, B + d * v, -d, leg.ref, -0.5 * s->dim.x, f, 1);
                    Count(Shape3D::kTopEnd, false);
                    // The same sum mirrored: those numbers put leg.B 0.25 inside the old end.
                    leg.B = B + d * (v + o - h);
                } else if (v != 0) {
                    leg.B = B + d * v;
                }
            }
            break;
        }
        case RoofEdgeLeg::kHip: {
            if (p != leg.b)
                break;
            // The eave's overhang measured along the hip: the fall line of
            // its first face against the hip's direction.
            const V3 nf = FaceNormal(leg.faces[0]), up = Up();
            const V3 fall = -(up - nf * up.Dot(nf)).Normalized();
            const double c = std::fabs(d.Dot(fall));
            // A hip at 45 degrees to the fall line stretches an overhang of 0.1 to about 0.141.
            // When the two are almost square the overhang is used as it is, which avoids dividing
            // by nearly zero.
            const double v = V(ShinglesPreset::kOverhangY) / (c > 1e-10 ? c : 1.0);
            const double o = V(ShinglesPreset::kOverlaySlope), f = V(ShinglesPreset::kOffsetSlope);
            const Shape3D* s = shapes.At(Shape3D::kSlopeEnd);
            if (s && listed == 1 && TakePiece()) {
                const double h = s->dim.y;
                PlaceCap(*s, B + d * v, -d, leg.ref, -0.5 * s->dim.x, f, 1);
                Count(Shape3D::kSlopeEnd, false);
                leg.B = B + d * (v + o - h);
            } else if (v != 0) {
                leg.B = B + d * v;
            }
            break;
        }
        case RoofEdgeLeg::kBargeLeft:
        case RoofEdgeLeg::kBargeRight:
            if (p == leg.b && V(ShinglesPreset::kOverhangY) != 0)
                leg.B = B + d * V(ShinglesPreset::kOverhangY);
            break;
        default:
            break;
    }
}

void ShingleBuild::CreateRidgeShingle(const RoofEdgeLeg& leg) {
    int slot = -1, ovl = 0, off = 0;
    switch (leg.kind) {
        case RoofEdgeLeg::kRidge:
            slot = Shape3D::kTop;
            ovl = ShinglesPreset::kOverlayTop;
            off = ShinglesPreset::kOffsetTop;
            break;
        case RoofEdgeLeg::kHip:
            slot = Shape3D::kSlope;
            ovl = ShinglesPreset::kOverlaySlope;
            off = ShinglesPreset::kOffsetSlope;
            break;
        case RoofEdgeLeg::kBargeLeft:
            slot = Shape3D::kBargeLeft;
            ovl = ShinglesPreset::kOverlayBarge;
            off = ShinglesPreset::kOffsetBarge;
            break;
        case RoofEdgeLeg::kBargeRight:
            slot = Shape3D::kBargeRight;
            ovl = ShinglesPreset::kOverlayBarge;
            off = ShinglesPreset::kOffsetBarge;
            break;
        default:
            return;
    }
    const Shape3D* s = shapes.At(slot);
    if (!s)
        return;
    const double o = V(ovl), f = V(off), h = s->dim.y, w = s->dim.x;
    // The barges mirror each other: the left cap spans from -overhang to w - overhang, the right
    // one from overhang - w to overhang.
    const double lateral = leg.kind == RoofEdgeLeg::kBargeLeft    ? -V(ShinglesPreset::kOverhangBarge)
                           : leg.kind == RoofEdgeLeg::kBargeRight ? V(ShinglesPreset::kOverhangBarge) - w
                                                                  : -0.5 * w;
    double L = (leg.A - leg.B).Length();
    // Caps lifted off a sloped leg need a different length: at 45 degrees downwards the tangent is
    // 1 and L grows by f, while on a level leg nothing is added.
    if (f != 0)
        L += f * std::tan(leg.dir.Angle(Up()) - std::numbers::pi / 2);
    // A cap no longer than its overlay lays nothing.
    if (!(h - o > 0))
        return;
    // n caps cover n * (h - o) + o. For L 2, h 0.4 and o 0.1 the quotient is 6.33, so 7 caps are
    // laid.
    const double q = std::ceil((L - o) / (h - o));
    if (!(q >= 1))
        return;
    // The limit is applied while q is still a double, since converting one too large for an int is
    // undefined.
    const int n = q > ShingleRoof::kMaxPieces ? ShingleRoof::kMaxPieces : int(q);
    double scale = 1, oUsed = o;
    // Both ways make n caps fill L exactly. In the example scaling shortens each cap to 0.371 and
    // keeps the overlay of 0.1; otherwise the caps stay 0.4 long and the overlay grows to 0.133. A
    // single unscaled cap keeps its length, as 1 - n would be zero.
    if (preset.IsScaling())
        scale = ((n - 1) * o + L) / (h * n);
    else if (n > 1)
        oUsed = (L - n * h) / (1 - n);
    double t = 0;
    for (int i = 0; i < n && TakePiece(); ++i) {
        // Caps go from leg.B back towards leg.A, so a sloped leg is covered from its foot upwards.
        PlaceCap(*s, leg.B - leg.dir * t, -leg.dir, leg.ref, lateral, f, scale);
        Count(slot, false);
        t += h * scale - oUsed;
    }
}
