// The preview of a 3-D shape in a viewport while a library tool is active:
// its outline, reference points, the opening's faces or the fence's axis and
// pattern, and the rigid intervals, all through the placement system.

#include <cmath>

#include "library/Shape3D.h"
#include "tools/framework/Viewport.h"

namespace {

constexpr int kCross = 6;
constexpr double kIntervalOffsetPix = 10;

void Polyline(Viewport& vpt, const CSys<double>& cs, const VectorArray<Vec3<double>, double>& pts,
              e_Col col) {
    Vec3<double> a, b;
    for (int i = 1; i < pts.Count(); ++i) {
        cs.CalcPntIjkToWorld(a, pts[i - 1]);
        cs.CalcPntIjkToWorld(b, pts[i]);
        vpt.DRAW_LINE(a, b, col);
    }
}

Vec3<double> Unit(Vec3<double> v) {
    const double l = v.Length();
    return l > 0 && std::isfinite(l) ? v * (1.0 / l) : Vec3<double>();
}

}  // namespace

void Shape3D::drawShapeViewport(Viewport& vpt, const CSys<double>& cs) const {
    if (!IsPresetValid())
        return;
    const e_Col c3 = e_Col(3), c4 = e_Col(4), c7 = e_Col(7);
    Polyline(vpt, cs, outline, c7);
    Vec3<double> p, q;
    for (int i = 0; i < refPoints.Count(); ++i) {
        cs.CalcPntIjkToWorld(p, refPoints[i]);
        vpt.DRAW_CROSS_SCR(p, kCross, c4);
    }
    Polyline(vpt, cs, refPoints, c7);
    const int kind = id.kind;
    if (kind == 3 || kind == 4) {
        // The opening's front face, and with a back wall the face behind.
        const int faces = variant == 1 ? 2 : 1;
        for (int f = 0; f < faces; ++f) {
            const Vec3<double> o = cs.O - cs.K * double(f);
            const Vec3<double> c[4] = {o, o + cs.I, o + cs.I + cs.J, o + cs.J};
            for (int k = 0; k < 4; ++k) {
                vpt.DRAW_LINE(c[k], c[(k + 1) % 4], c4);
                if (f == 0)
                    vpt.DRAW_CROSS_SCR(c[k], kCross, c4);
            }
        }
    } else if (kind == 5 || kind == 6) {
        vpt.DRAW_AXIS(cs.O, cs.O + cs.I, c4);
        const int axis = vpt.PAxis();
        if (vpt.IsUcsTop(cs) || axis == 6 || axis == 7) {
            vpt.DRAW_HAXIS(cs.O, cs.O + cs.J, c4);
            vpt.DRAW_HAXIS(cs.O + cs.I, cs.O + cs.I + cs.J, c4);
            for (double t : {patternRange.low, patternRange.high}) {
                p = cs.O + cs.I * t;
                vpt.DRAW_LINE(p, p + cs.J, c7);
            }
        }
    }
    // Intervals beside their axis, ten pixels off it.
    const double off = kIntervalOffsetPix * vpt.ScrPixSizeUnits();
    const Vec3<double> axes[3] = {cs.I, cs.J, cs.K};
    const Vec3<double> away[3] = {Unit(cs.J), Unit(cs.I), Unit(cs.I + cs.J)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < srcPivots[j].Count(); ++i) {
            const Range<double>& r = srcPivots[j][i];
            p = cs.O + axes[j] * r.low - away[j] * off;
            q = cs.O + axes[j] * r.high - away[j] * off;
            vpt.DRAW_PNT(p, e_BrushSize(3), c3);
            vpt.DRAW_PNT(q, e_BrushSize(3), c3);
            vpt.DRAW_LINE(p, q, c3);
        }
}
