// The markings of a pedestrian crossing between two kerb points: the frame
// of the crossing (its two end edges along the sidewalks), the bar count,
// and one closed polyline per marking in six styles, written as curves or
// as white faces.

#include <cmath>
#include <vector>

#include "foundation/VecNear.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {
// Named apart: unity batches put several operations in one unit.
namespace gobjcrosswalk {

using V = Vec3<double>;

constexpr double kSame = 1e-10;
// Sines below this leave a side direction along the crossing.
constexpr double kMinSine = 1e-5;

enum Style { kSolid = 0, kStandard = 1, kContinental = 2, kDashed = 3, kZebra = 4, kLadder = 5 };

bool IsSize(double v) {
    return std::isfinite(v) && v >= 0;
}

V Unit(const V& v) {
    const double l = v.Length();
    return l > 0 && std::isfinite(l) ? v * (1 / l) : V();
}

bool IsZero(const V& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// The crossing's corners and sides.
struct Frame {
    V A0, A1, B0, B1;       // outer corners: start side 0 and 1, end side 0 and 1
    V a0, a1, b0, b1;       // inner corners, inset by the side line width
    V e0, e1;               // unit directions of the long sides
    double l0 = 0, l1 = 0;  // outer lengths
    double m0 = 0, m1 = 0;  // inner lengths
};

// The closed polyline through pts with colour; left out when its first
// edge has no length. Repeated corners after the first are dropped.
void AddOutline(Curs& out, const std::vector<V>& pts, int colour) {
    if (pts.size() < 2 || IsNearEach(pts[0], pts[1], kSame))
        return;
    VectorArray<V, double> list;
    for (size_t i = 0; i < pts.size(); ++i)
        if (list.Count() == 0 || !IsNearEach(list.Last(), pts[i], kSame))
            list.Add(pts[i], int(pts.size()));
    while (list.Count() > 2 && IsNearEach(list.Last(), list[0], kSame))
        list.ReAlloc(list.Count() - 1);
    if (list.Count() < 3)
        return;
    // Both colour fields: copies take the element's, writes the curve's.
    if (Cur* c = out.CurAt(out.AddPolyLine(list, true, colour, 64)))
        c->sketch = colour;
}

// The part of the polygon where side(p) >= 0 (side linear along the plane).
template <class F>
std::vector<V> ClipHalf(const std::vector<V>& poly, F side) {
    std::vector<V> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const V& p = poly[i];
        const V& q = poly[(i + 1) % n];
        const double dp = side(p), dq = side(q);
        if (dp >= 0)
            out.push_back(p);
        if ((dp >= 0) != (dq >= 0))
            out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    // A corner on the line comes twice.
    std::vector<V> kept;
    for (const V& x : out)
        if (kept.empty() || !IsNearEach(kept.back(), x, kSame))
            kept.push_back(x);
    while (kept.size() > 1 && IsNearEach(kept.back(), kept.front(), kSame))
        kept.pop_back();
    return kept;
}

// Bars: a quad from side 0 (at s0 .. s0 + d0 from o0 along e0) to side 1.
std::vector<V> Bar(const V& o0, const V& e0, double s0, double d0, const V& o1, const V& e1, double s1,
                   double d1) {
    return {o0 + e0 * s0, o1 + e1 * s1, o1 + e1 * (s1 + d1), o0 + e0 * (s0 + d0)};
}

}  // namespace gobjcrosswalk
}  // namespace

bool GObj::buildCrossWalk(int geomType, const Vec3<double>& start, const Vec3<double>& end,
                          Vec3<double>& startDir, Vec3<double>& endDir, int mode, bool fit,
                          bool alignToSidewalk, double width, double barWidth, double barSpace,
                          double zebraOffset, double sideLength, double sideWidth, double sideSpace,
                          const CSys<double>& ucs, int colour, double tol, MarkingCut* cut) {
    using namespace gobjcrosswalk;
    if (cut)
        *cut = MarkingCut::kNone;
    auto tell = [&](MarkingCut why) {
        if (cut)
            *cut = why;
    };
    const V K = Unit(ucs.K);
    if (!m_geomSet || (geomType != 0 && geomType != 1) || !start.IsFinite() || !end.IsFinite() ||
        !startDir.IsFinite() || !endDir.IsFinite() || IsZero(K) || !IsSize(width) || !IsSize(barWidth) ||
        !IsSize(barSpace) || !std::isfinite(zebraOffset) || !IsSize(sideLength) || !IsSize(sideWidth) ||
        !IsSize(sideSpace) || (geomType == 1 && !IsSize(tol)))
        return false;
    if (mode < kSolid || mode > kLadder)
        return true;
    const double L = (end - start).Length();
    if (!std::isfinite(L))
        return false;
    if (!(L > kSame))
        return true;
    const V u = (end - start) * (1 / L);

    // The end edges: the sidewalks' directions, or square to the crossing.
    const bool keep = alignToSidewalk && mode != kZebra;
    const V square = Unit(K.Cross(u));
    V d3 = keep && !IsZero(startDir) ? Unit(startDir) : square;
    V d4 = keep && !IsZero(endDir) ? Unit(endDir) : square;
    if (d3.Dot(d4) < 0)
        d4 = d4 * -1.0;
    const double sin3 = d3.Cross(u).Length(), sin4 = d4.Cross(u).Length();
    if (!(sin3 > kMinSine) || !(sin4 > kMinSine))
        return false;
    startDir = d3;
    endDir = d4;
    // The corners stay half the width from the centre line.
    const double k1 = 1 / sin3, k2 = 1 / sin4;
    const double hw = width / 2;
    Frame f;
    f.A0 = start - d3 * (hw * k1);
    f.A1 = start + d3 * (hw * k1);
    f.B0 = end - d4 * (hw * k2);
    f.B1 = end + d4 * (hw * k2);
    f.a0 = start + d3 * ((sideWidth - hw) * k1);
    f.a1 = start + d3 * ((hw - sideWidth) * k1);
    f.b0 = end + d4 * ((sideWidth - hw) * k2);
    f.b1 = end + d4 * ((hw - sideWidth) * k2);
    f.l0 = (f.B0 - f.A0).Length();
    f.l1 = (f.B1 - f.A1).Length();
    f.e0 = Unit(f.B0 - f.A0);
    f.e1 = Unit(f.B1 - f.A1);
    f.m0 = (f.b0 - f.a0).Length();
    f.m1 = (f.b1 - f.a1).Length();

    // The bar count, checked by division before anything is made.
    const int budget = kMaxMarkingPieces;
    const double p = barWidth + barSpace;
    const double share = p > 0 ? 1 / p : 0;
    int n = 0;
    double divisor = 1;
    const bool bars = mode == kContinental || mode == kZebra || mode == kLadder;
    if (bars && !(p > 0))
        tell(MarkingCut::kNoStep);
    if (bars && p > 0) {
        const double r = L / p;
        if (r + 1 > budget) {
            tell(MarkingCut::kTooMany);
            return false;
        }
        n = int(r);
        divisor = fit ? n : r;
        if (!fit && barSpace / 2 + n * p + barWidth < L)
            ++n;
        // A crossing shorter than one fitted period has no bars.
        if (!(divisor > 0)) {
            n = 0;
            divisor = 1;
        }
    }
    int k = 0;
    if (mode == kZebra && n > 0) {
        const double reach = std::abs(zebraOffset) / p;
        if (reach + 1 > (budget - n) / 2.0) {
            tell(MarkingCut::kTooMany);
            return false;
        }
        k = int(std::ceil(reach));
    }
    const double outerBar0 = barWidth * share * (f.l0 / divisor),
                 outerGap0 = barSpace * share * (f.l0 / divisor);
    const double outerBar1 = barWidth * share * (f.l1 / divisor),
                 outerGap1 = barSpace * share * (f.l1 / divisor);
    const double innerBar0 = barWidth * share * (f.m0 / divisor),
                 innerGap0 = barSpace * share * (f.m0 / divisor);
    const double innerBar1 = barWidth * share * (f.m1 / divisor),
                 innerGap1 = barSpace * share * (f.m1 / divisor);

    Curs out;
    auto sideLines = [&] {
        AddOutline(out, {f.A0, f.a0, f.b0, f.B0}, colour);
        AddOutline(out, {f.a1, f.A1, f.B1, f.b1}, colour);
    };
    switch (mode) {
        case kSolid:
            AddOutline(out, {f.A0, f.A1, f.B1, f.B0}, colour);
            break;
        case kStandard:
            sideLines();
            break;
        case kContinental:
            for (int j = 0; j < n; ++j)
                AddOutline(out,
                           Bar(f.A0, f.e0, j * (outerBar0 + outerGap0) + outerGap0 / 2, outerBar0, f.A1, f.e1,
                               j * (outerBar1 + outerGap1) + outerGap1 / 2, outerBar1),
                           colour);
            break;
        case kDashed: {
            const double q = sideLength + sideSpace;
            if (!(q > 0)) {
                tell(MarkingCut::kNoStep);
                break;
            }
            for (int side = 0; side < 2; ++side) {
                const double outer = side == 0 ? f.l0 : f.l1, inner = side == 0 ? f.m0 : f.m1;
                const double reach = (inner + sideLength) / q;
                if (reach > budget / 2.0) {
                    tell(MarkingCut::kTooMany);
                    return false;
                }
                const int m = int(reach);
                if (m <= 0)
                    continue;
                const double Do = sideLength / q * (outer / m), Go = sideSpace / q * (outer / m);
                const double Di = sideLength / q * (inner / m), Gi = sideSpace / q * (inner / m);
                for (int j = 0; j < m; ++j) {
                    const double to = j * (Do + Go) + Go / 2, ti = j * (Di + Gi) + Gi / 2;
                    if (side == 0)
                        AddOutline(out,
                                   {f.A0 + f.e0 * to, f.a0 + f.e0 * ti, f.a0 + f.e0 * (ti + Di),
                                    f.A0 + f.e0 * (to + Do)},
                                   colour);
                    else
                        AddOutline(out,
                                   {f.a1 + f.e1 * ti, f.A1 + f.e1 * to, f.A1 + f.e1 * (to + Do),
                                    f.a1 + f.e1 * (ti + Di)},
                                   colour);
                }
            }
            break;
        }
        case kZebra: {
            // Bars reaching past the end edges are cut there.
            const V n3 = Unit(K.Cross(d3)) * (K.Cross(d3).Dot(u) < 0 ? -1.0 : 1.0);
            const V n4 = Unit(K.Cross(d4)) * (K.Cross(d4).Dot(u) < 0 ? -1.0 : 1.0);
            auto afterStart = [&](const V& x) { return (x - start).Dot(n3); };
            auto beforeEnd = [&](const V& x) { return (end - x).Dot(n4); };
            for (int j = -k; j < n + k; ++j) {
                std::vector<V> bar = Bar(f.a0, f.e0, j * (innerBar0 + innerGap0), innerBar0, f.a1, f.e1,
                                         j * (innerBar1 + innerGap1) + zebraOffset, innerBar1);
                bar = ClipHalf(ClipHalf(bar, afterStart), beforeEnd);
                AddOutline(out, bar, colour);
            }
            sideLines();
            break;
        }
        case kLadder:
            sideLines();
            for (int j = 0; j < n; ++j)
                AddOutline(out,
                           Bar(f.a0, f.e0, j * (innerBar0 + innerGap0) + innerGap0 / 2, innerBar0, f.a1, f.e1,
                               j * (innerBar1 + innerGap1) + innerGap1 / 2, innerBar1),
                           colour);
            break;
        default:
            break;
    }
    if (out.CurCount() == 0)
        return true;

    Elements& es = *m_geomSet;
    if (geomType == 0) {
        if (es.WriteCurs(out.CurList, *out.PntStore, nullptr) == 0)
            return true;
        tell(MarkingCut::kRefused);
        return false;
    }
    Polys model(es);
    CONVERT_PolyLines_Polys(model, out, tol, nullptr);
    const int mat = es.AddMatNameUniq("CrossWalk", V(1.0, 1.0, 1.0), 1);
    for (int i = 0; i < model.pols.Count(); ++i) {
        model.AlignPolygonUV(i, K);
        if (Pol* face = model.pols[i]) {
            face->mat = mat;
            face->elem = -1;
        }
    }
    if (WriteModel(es, model) == 0)
        return true;
    tell(MarkingCut::kRefused);
    return false;
}
