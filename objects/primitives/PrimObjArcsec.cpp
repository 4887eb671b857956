/*
 * Builds the polygon body of a pie or ring sector, flat or raised to h, and holds the entry that
 * picks between it and the NURBS body. Checked input is cut into equal angle steps, points are
 * laid in a fixed stride, and faces find them by computed index. Faces go in before the UV map,
 * and the turn comes last because it carries the UVs along. The object's entry runs the checks
 * beforehand, so a refusal leaves its flat flag unchanged.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/primitives/PrimFace.h"
#include "objects/primitives/PrimObj.h"
#include "objects/primitives/PrimUvSteps.h"
#include "options/OptLeg.h"

namespace PrimArcsec {

namespace {

using V3 = Vec3<double>;

constexpr double kQuarter = 1.5707963267948966;

void Quad(DynamicArray<int>& idx, int a, int b, int c, int d) {
    idx.Reset();
    idx.Add(a, 4);
    idx.Add(b, 4);
    idx.Add(c, 4);
    idx.Add(d, 4);
}

}  // namespace

bool IsSector(double r, double a, double w, double h) {
    // Finiteness comes first because comparisons with NaN are false: a NaN r with w at 0 would
    // otherwise pass the tests below.
    if (!std::isfinite(r) || !std::isfinite(a) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    if (r < kTiny || std::fabs(a) < kTiny || std::fabs(a) > kMaxTurns * 2 * std::numbers::pi)
        return false;
    // A second arc at or past the centre makes no ring.
    return w == 0 || r + w > kTiny;
}

int SegCount(double a, int sides) {
    if (sides < 1 || !std::isfinite(a) || std::fabs(a) > kMaxTurns * 2 * std::numbers::pi)
        return 0;
    // Counts the quarter turns begun: 100 degrees gives ceil(1.11) = 2, so 8 sides make 16
    // segments. The floor of 1 keeps a zero angle from causing a division by zero below.
    const int q = std::max(1, int(std::ceil(std::fabs(a) / kQuarter)));
    // A solid ring holds four points per arc point.
    if (sides > (kMaxPnts / 4 - 1) / q)
        return 0;
    // The product cannot overflow, as the division above bounds it by kMaxPnts / 4 - 1; the one
    // held back is the arc's closing point.
    return q * sides;
}

bool BuildPolys(Polys& m, double r, double a, double w, double h, int sides, const char* uvName,
                st_UV_OPTIONS& uv) {
    if (!IsSector(r, a, w, h))
        return false;
    // Past a full turn the sector would wind over itself: the whole disc or
    // ring, as the NURBS body makes it.
    constexpr double kTurn = 2 * std::numbers::pi;
    a = std::clamp(a, -kTurn, kTurn);
    const int n = SegCount(a, sides);
    if (n < 1)
        return false;
    const bool solid = std::fabs(h) > kTiny;
    const bool ring = w != 0;
    const int base = m.pnts.Count();
    const int grow = (ring ? 4 : 2) * (n + 1) + 2;

    // Ring: per i P_i, Q_i (, P'_i, Q'_i). Pie: C, C', then per i P_i (, P'_i).
    const int stride = (ring ? 2 : 1) * (solid ? 2 : 1);
    // A solid ring at base 0 has P(1) = 4, Q(1) = 5, Pt(1) = 6 and Qt(1) = 7; a solid pie starts
    // after its two centre points, so P(1) = 4 and Pt(1) = 5. The points below must be added in
    // just this order.
    const int first = base + (ring ? 0 : 2);
    const int c0 = base;
    const int c1 = base + 1;
    auto P = [&](int i) { return first + i * stride; };
    auto Q = [&](int i) { return first + i * stride + 1; };
    auto Pt = [&](int i) { return first + i * stride + (ring ? 2 : 1); };
    auto Qt = [&](int i) { return first + i * stride + 3; };
    if (!ring) {
        m.pnts.AddPoint(V3(0, 0, 0), grow);
        m.pnts.AddPoint(V3(0, 0, h), grow);
    }
    // Runs to n inclusive, so a full turn repeats its first position as a separate point and no
    // index has to wrap.
    for (int i = 0; i <= n; ++i) {
        const double t = a * i / n;
        const double c = std::cos(t);
        const double s = std::sin(t);
        m.pnts.AddPoint(V3(r * c, r * s, 0), grow);
        if (ring)
            m.pnts.AddPoint(V3((r + w) * c, (r + w) * s, 0), grow);
        if (solid) {
            m.pnts.AddPoint(V3(r * c, r * s, h), grow);
            if (ring)
                m.pnts.AddPoint(V3((r + w) * c, (r + w) * s, h), grow);
        }
    }

    // Every rule below is stated for a ring growing outwards; one inside the
    // arc turns every face once more, so faces still point out.
    const bool inward = ring && w < 0;
    const bool neg = a < 0;
    const bool down = h < 0;
    // Takes the turn wanted for h > 0 and an outward ring, and toggles it for a downward solid and
    // again for an inward ring, so both together cancel. With a > 0, h < 0 and w > 0, rule(!neg)
    // gives false and the list stays as laid.
    auto rule = [&](bool r0) { return (r0 != down) != inward; };
    const int firstFace = m.pols.Count();
    DynamicArray<int> idx;
    // For positive a and w a ring's outline is clockwise seen from +z, out along the first arc and
    // back along the second, while a pie's is counter-clockwise. That is why the two forms pass
    // opposite flags for their caps.
    auto outline = [&](bool top) {
        idx.Reset();
        for (int i = 0; i <= n; ++i)
            idx.Add(top ? Pt(i) : P(i), grow);
        if (ring)
            for (int i = n; i >= 0; --i)
                idx.Add(top ? Qt(i) : Q(i), grow);
        else
            idx.Add(top ? c1 : c0, grow);
    };
    int baseFace = -1;
    int topFace = -1;
    if (!solid) {
        outline(false);
        // h plays no part here: after the final turn a flat sector faces +z for either sign of a.
        baseFace = PrimAddFace(m, idx, (ring ? neg : !neg) != inward, kMarkCap);
    } else if (ring) {
        outline(false);
        baseFace = PrimAddFace(m, idx, rule(!neg), kMarkCap);
        outline(true);
        topFace = PrimAddFace(m, idx, rule(neg), kMarkCap);
        for (int i = 0; i < n; ++i) {
            Quad(idx, P(i), Pt(i), Pt(i + 1), P(i + 1));
            PrimAddFace(m, idx, rule(!neg), kMarkWall);
            Quad(idx, Q(i), Qt(i), Qt(i + 1), Q(i + 1));
            PrimAddFace(m, idx, rule(neg), kMarkWall);
        }
        Quad(idx, P(0), Pt(0), Qt(0), Q(0));
        PrimAddFace(m, idx, rule(neg), kMarkStart);
        Quad(idx, Q(n), Qt(n), Pt(n), P(n));
        PrimAddFace(m, idx, rule(neg), kMarkEnd);
    } else {
        outline(false);
        baseFace = PrimAddFace(m, idx, rule(neg), kMarkCap);
        outline(true);
        topFace = PrimAddFace(m, idx, rule(!neg), kMarkCap);
        for (int i = 0; i < n; ++i) {
            Quad(idx, P(i), Pt(i), Pt(i + 1), P(i + 1));
            PrimAddFace(m, idx, rule(neg), kMarkWall);
        }
        Quad(idx, c0, c1, Pt(0), P(0));
        PrimAddFace(m, idx, rule(neg), kMarkStart);
        Quad(idx, c0, c1, Pt(n), P(n));
        PrimAddFace(m, idx, rule(!neg), kMarkEnd);
    }

    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    if (Polys::Map* map = PrimUvBegin(m, uvName, uv, 2)) {
        if (solid) {
            DynamicGrid<int> grid;
            auto strip = [&](bool outer) {
                grid.Alloc(n + 1, 2);
                for (int i = 0; i <= n; ++i) {
                    grid[i][0] = outer ? Q(i) : P(i);
                    grid[i][1] = outer ? Qt(i) : Pt(i);
                }
                PrimUvGrid(*map, m, grid, uv);
            };
            auto pair = [&](int a0, int a1, int b0, int b1) {
                grid.Alloc(2, 2);
                grid[0][0] = a0;
                grid[0][1] = a1;
                grid[1][0] = b0;
                grid[1][1] = b1;
                PrimUvGrid(*map, m, grid, uv);
            };
            strip(false);
            if (ring) {
                strip(true);
                pair(P(0), Pt(0), Q(0), Qt(0));
                pair(Q(n), Qt(n), P(n), Pt(n));
            } else {
                pair(c0, c1, P(0), Pt(0));
                pair(c0, c1, P(n), Pt(n));
            }
        }
        const V3 o(0, 0, 0);
        // Both caps share one frame with sides r long, even when a ring reaches beyond r. topFace
        // is still -1 for a flat sector.
        PrimUvPlanar(*map, m, o, V3(r, 0, 0), V3(0, r, 0), baseFace, uv);
        PrimUvPlanar(*map, m, o, V3(r, 0, 0), V3(0, r, 0), topFace, uv);
    }
    // The faces above were laid the other way round; every one is turned
    // with its UVs.
    DynamicArray<int> made;
    // Starts at firstFace so that faces already in m keep their side.
    for (int f = firstFace; f < m.pols.Count(); ++f)
        made.Add(f, 64);
    m.FlipPolysUV(made);
    return true;
}

}  // namespace PrimArcsec

bool _PrimObj::AllocArcSectionPolys(double r, double a, double w, double h, int sides, const char* uvName,
                                    st_UV_OPTIONS& uv) {
    GObjGeom* g = GeomM();
    return g && PrimArcsec::BuildPolys(g->polys, r, a, w, h, sides, uvName, uv);
}

bool _PrimObj::AllocArcSection(int type, double r, double a, double w, double h, int sides, int colour,
                               const char* uvName, st_UV_OPTIONS& uv) {
    if (!PrimArcsec::IsSector(r, a, w, h) || (type != 0 && type != 1))
        return false;
    // The NURBS body takes no notice of sides, so only polygons are refused for them.
    if (type == 0 && PrimArcsec::SegCount(a, sides) < 1)
        return false;
    m_is2d = std::fabs(h) < PrimArcsec::kTiny;
    const bool built = type == 1 ? AllocArcSectionNurbs(r, a, w, h, sides)
                                 : AllocArcSectionPolys(r, a, w, h, sides, uvName, uv);
    if (built)
        GeomM()->polys.SetSketchColor(colour);
    return built;
}
