// A shape stretched into a new size by stretching only the spans between
// fixed intervals, axis by axis, then placed in a frame.

#include <cmath>

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

struct StretchSpan {
    double from = 0, to = 0;  // source range
    double at = 0;            // new start
    double scale = 1;         // new length per source length
    bool fixed = false;
};

// The spans of [lo, hi]: the parts of the ranges inside it, fixed, and
// stretch spans between them. A range reaching back before the last span
// starts where it ends, so no two spans overlap.
void BuildStretchSpans(DynamicArray<StretchSpan>& spans, double lo, double hi,
                       const DynamicArray<Vec2<double>>& ranges) {
    double end = lo;
    for (int r = 0; r < ranges.Count(); ++r) {
        const double from = std::fmax(end, std::fmax(lo, ranges[r].x)), to = std::fmin(hi, ranges[r].y);
        if (!(to > from))
            continue;
        if (from > end)
            spans.Add(StretchSpan{end, from, 0, 1, false}, 8);
        spans.Add(StretchSpan{from, to, 0, 1, true}, 8);
        end = to;
    }
    if (end < hi)
        spans.Add(StretchSpan{end, hi, 0, 1, false}, 8);
}

// v's image: from the first span holding it, or, only when extend, from
// the nearest end span (a point a hair outside the box keeps its place
// along the axis); else nothing.
bool MapStretchSpan(double& out, double v, const DynamicArray<StretchSpan>& spans, bool extend) {
    const int n = spans.Count();
    for (int k = 0; k < n; ++k)
        if (spans[k].from <= v && v <= spans[k].to) {
            out = spans[k].at + (v - spans[k].from) * spans[k].scale;
            return true;
        }
    if (!extend || n == 0)
        return false;
    const StretchSpan& s = v < spans[0].from ? spans[0] : spans[n - 1];
    out = s.at + (v - s.from) * s.scale;
    return true;
}

bool AreRangesFinite(const DynamicArray<Vec2<double>>& ranges) {
    for (int r = 0; r < ranges.Count(); ++r)
        if (!std::isfinite(ranges[r].x) || !std::isfinite(ranges[r].y))
            return false;
    return true;
}

}  // namespace

bool GObj::TransfShape3D_DimIntervals(const CSys<double>& frame, const Vec3<double>& fixedScale,
                                      const DynamicArray<Vec2<double>>& xs,
                                      const DynamicArray<Vec2<double>>& ys,
                                      const DynamicArray<Vec2<double>>& zs, const Box3<double>& box) {
    const DynamicArray<Vec2<double>>* lists[3] = {&xs, &ys, &zs};
    const Vec3<double>* axes[3] = {&frame.I, &frame.J, &frame.K};
    if (!box.set || !box.min.IsFinite() || !box.max.IsFinite() || !fixedScale.IsFinite() ||
        !frame.I.IsFinite() || !frame.J.IsFinite() || !frame.K.IsFinite() || !frame.O.IsFinite() ||
        !AreRangesFinite(xs) || !AreRangesFinite(ys) || !AreRangesFinite(zs))
        return false;
    if (!m_geom)
        return true;
    Points<double>& pp = m_geom->polys.pnts;
    Curs& curs = m_geom->curs;
    Points<double>& cp = *curs.PntStore;
    for (int a = 0; a < 3; ++a) {
        const double lo = box.min[a], hi = box.max[a], h = axes[a]->Length(), g = fixedScale[a];
        DynamicArray<StretchSpan> spans;
        BuildStretchSpans(spans, lo, hi, *lists[a]);
        double fixedLen = 0, stretchLen = 0;
        for (int k = 0; k < spans.Count(); ++k)
            (spans[k].fixed ? fixedLen : stretchLen) += spans[k].to - spans[k].from;
        // Fixed spans longer than the new length leave the stretch spans
        // nothing: they close up rather than fold back.
        const double m = stretchLen > 0 ? std::fmax(0.0, ((hi - lo) * h - fixedLen * g) / stretchLen) : 0;
        double at = lo * h;
        for (int k = 0; k < spans.Count(); ++k) {
            spans[k].at = at;
            spans[k].scale = spans[k].fixed ? g : m;
            at += (spans[k].to - spans[k].from) * spans[k].scale;
        }
        // An extent of no length has no spans: it keeps its place, scaled as
        // its start would be.
        if (spans.Count() == 0)
            spans.Add(StretchSpan{lo, hi, lo * h, h, true}, 1);
        double offset = 0;
        if (stretchLen == 0)
            MapStretchSpan(offset, 0, spans, false);  // 0 in no span: no offset
        for (Points<double>* table : {&pp, &cp})
            for (int i = 0; i < table->Count(); ++i) {
                double& v = table->PosM(i)[a];
                double to = 0;
                MapStretchSpan(to, v, spans, true);
                v = to - offset;
            }
        curs.RefreshP();
    }
    const CSys<double> unit(frame.I.Normalized(), frame.J.Normalized(), frame.K.Normalized(), frame.O);
    m_geom->polys.TransfCStoWORLD(unit);
    curs.TransfPointsCsToWorld(unit);
    return true;
}
