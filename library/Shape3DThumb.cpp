/*
 * Draws a 3-D shape as a flat line drawing for a thumbnail. Stored points are stretched by dim and
 * projected to two coordinates with one of two fixed views. The extent of all projected points
 * then gives one scale and offset for the canvas, so faces, outline and reference lines keep their
 * places relative to each other. The word from ThumbLabel is drawn last, after the canvas
 * transform has been reset.
 */
#include <algorithm>
#include <cmath>

#include "library/BThumbDraw.h"
#include "geometry/mesh/pol/Pol.h"
#include "library/Shape3D.h"

namespace {

// The two drawn coordinates of the views (their depth is not needed).
// clang-format off
constexpr double kViewA[2][3] = {
    {0.7825458632811686, 0.6194294552950832, 0.06268270713974564},
    {-0.3604866558388586, 0.36871186888203816, 0.8567969005007143},
};
constexpr double kViewB[2][3] = {
    {0.8574929257125443, 0.0, 0.5144957554275266},
    {0.16151387344901041, 0.9494472740166542, -0.26918978908168406},
};
// Indexed directly by variant, so the order is fixed and the range test in ThumbLabel must match
// the eleven entries: variant 6 gives "slope", 10 gives "connect".
constexpr const char* kShingleLabels[] = {
    "shingle", "left", "right", "top", "top-start", "top-end",
    "slope", "slope-end", "barge-left", "barge-right", "connect",
};
// clang-format on

Vec2<double> Project(const double (&view)[2][3], const Vec3<double>& p) {
    return Vec2<double>(view[0][0] * p.x + view[0][1] * p.y + view[0][2] * p.z,
                        view[1][0] * p.x + view[1][1] * p.y + view[1][2] * p.z);
}

Vec3<double> Scaled(const Vec3<double>& p, const Vec3<double>& dim) {
    return Vec3<double>(p.x * dim.x, p.y * dim.y, p.z * dim.z);
}

}  // namespace

// A null result means the kind has no label, and drawShapeThumb then draws no text. An empty
// string means the kind has labels but none for this variant or number of reference points.
const char* Shape3D::ThumbLabel() const {
    switch (id.kind) {
        case 3:
        case 4:
            return variant == 0 ? "front" : variant == 1 ? "front-back" : "";
        case 7:
            return variant >= 0 && variant <= 10 ? kShingleLabels[variant] : "";
        case 8:
            return refPoints.Count() == 1 ? "1-pivot" : refPoints.Count() == 2 ? "2-pivot" : "";
        case 9:
            return variant == 0 ? "floor" : variant == 1 ? "wall" : "";
        default:
            return nullptr;
    }
}

void Shape3D::drawShapeThumb(BThumbDraw& canvas, bool label) {
    if (!IsPresetValid() || polys.pnts.Count() == 0)
        return;
    const bool a = id.kind == 2 || id.kind == 7 || (id.kind == 9 && variant == 0);
    const double(&view)[2][3] = a ? kViewA : kViewB;
    // The shape placed at its own size keeps every interval's proportion:
    // its points are the unit points times dim.
    const int np = polys.pnts.Count();
    DynamicArray<Vec2<double>> pts, line, refs;
    pts.ReAlloc(np);
    for (int i = 0; i < np; ++i)
        pts[i] = Project(view, Scaled(polys.pnts[i].pos, dim));
    for (int i = 0; i < outline.Count(); ++i)
        line.Add(Project(view, Scaled(outline[i], dim)), outline.Count());
    for (int i = 0; i < refPoints.Count(); ++i)
        refs.Add(Project(view, Scaled(refPoints[i], dim)), refPoints.Count());

    // The limits start inside out, so the first point replaces all four of them.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const DynamicArray<Vec2<double>>* list : {&pts, &line, &refs})
        for (int i = 0; i < list->Count(); ++i) {
            const Vec2<double>& p = (*list)[i];
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    const double w = x1 - x0, h = y1 - y0, D = std::max(w, h);
    // A shape of no extent in the view, or of points that are not finite,
    // draws nothing.
    if (!(D > 0) || !std::isfinite(D))
        return;
    canvas.scale = Vec2<double>(1 / D, 1 / D);
    // The shorter side is centred in the unit square. For w = 4 and h = 2 the scale is 0.25, the
    // drawing is 0.5 high and the y offset is (4 - 2) * 0.5 / 4 = 0.25.
    canvas.offset = Vec2<double>(h >= w ? (h - w) * 0.5 / h : 0, w > h ? (w - h) * 0.5 / w : 0);
    const Vec2<double> lo(x0, y0);

    for (int f = 0; f < polys.pols.Count(); ++f) {
        const Pol* pol = polys.pols[f];
        const int k = pol ? pol->Count() : 0;
        for (int c = 0; c < k; ++c) {
            const int i = pol->At(c), j = pol->At(c + 1);
            // pts has exactly np entries, so an edge with an end outside it is skipped while the
            // face's other edges are still drawn.
            if (i >= 0 && i < np && j >= 0 && j < np)
                canvas.DRAW_LINE_SEG(pts[i] - lo, pts[j] - lo, BThumbDraw::kColGeom);
        }
    }
    for (int i = 0; i + 1 < line.Count(); ++i)
        canvas.DRAW_LINE_SEG(line[i] - lo, line[i + 1] - lo, BThumbDraw::kColLabel);
    for (int i = 0; i + 1 < refs.Count(); ++i)
        canvas.DRAW_LINE_SEG(refs[i] - lo, refs[i + 1] - lo, BThumbDraw::kColRef);

    const char* word = ThumbLabel();
    if (label && word) {
        // Without this reset the word would be placed by the scale and offset of the shape.
        canvas.scale = Vec2<double>(1, 1);
        canvas.offset = Vec2<double>(0, 0);
        canvas.DRAW_TEXT(word, Vec2<double>(0, 1), 1);
    }
}
