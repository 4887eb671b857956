/*
 * Draws the snap feedback in a viewport: projection points, the constraint axis, the ruler, and
 * the best point with its comment and the projection rays it refers to. Draw only reads what the
 * calculation steps left in the snap result, so those must have run first. Without a best point it
 * stops after the projection points and the constraint axis. The ruler is rebuilt for the best
 * point's edge on each call.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/snap/CSnap.h"
#include "tools/snap/SnapRes.h"
#include "tools/snap/SnapRuler.h"

namespace {

const e_Col kSnapCol = e_Col(3);

// The ruler's divisions (relative mode), no two of them drawn closer than
// a pixel (so that no count of divisions draws more points than the edge
// has pixels), or the measured piece with its length (absolute mode) on the
// best point's edge.
void DrawRuler(Vpt<double>& vpt, const SnapRes& res, const CSnap& snap) {
    SnapRuler edge;
    const SnapPnt* b = res.Best();
    if (!b || !edge.Alloc(snap, res, res.BestIndex()))
        return;
    const SNAP_OPTIONS& o = res.Options();
    if (o.RULER_MODE == 1) {
        const int64_t n = o.RULER_REL;
        if (n < 1)
            return;
        const double total = edge.Length();
        const double step = total / double(n), pix = vpt.ScrPixSizeUnits();
        // Every k-th division: the nearest that lie a pixel apart, the far
        // end always.
        int64_t k = n;
        // If the step or the pixel size is zero or not finite, k stays n and only the two ends are
        // drawn. Otherwise a step of 0.1 with a pixel of 0.25 gives k = 3.
        if (step > 0 && std::isfinite(step) && pix > 0 && std::isfinite(pix))
            k = step >= pix ? 1 : std::min<int64_t>(n, int64_t(std::ceil(pix / step)));
        // With n = 100 and k = 3, j runs 0, 3, up to 99 and then 100: a step that would pass n
        // lands on n.
        for (int64_t j = 0; j <= n; j = j < n && j + k > n ? n : j + k) {
            const double t = edge.seg ? edge.ParamAt(double(j) * step) : double(j) / double(n);
            vpt.DRAW_PNT(edge.Pnt(t), e_BrushSize(3), kSnapCol);
            if (j == n)
                break;
        }
        return;
    }
    if (o.RULER_MODE != 0)
        return;
    const double t = b->Pick()->EdgT();
    const Vec3<double> s = edge.Pnt(edge.T0()), f = edge.Pnt(edge.T1()), at = edge.Pnt(t);
    const double w = vpt.Thresh();
    const Vec3<double>& r = res.RulerRef();
    auto near = [&](const Vec3<double>& p) {
        return std::fabs(p.x - r.x) <= w && std::fabs(p.y - r.y) <= w && std::fabs(p.z - r.z) <= w;
    };
    // The start wins when both ends lie within the threshold of the reference; with neither near,
    // nothing is drawn.
    const Vec3<double>* from = near(s) ? &s : (near(f) ? &f : nullptr);
    if (!from)
        return;
    // With an edge length of 10 and t at length 7, the text is 7 from the start but 3 from the
    // end.
    const double len = from == &s ? edge.Length(t) : edge.Length() - edge.Length(t);
    vpt.DRAW_LINE(*from, at, kSnapCol);
    char text[32];
    std::snprintf(text, sizeof text, "%g", len);
    vpt.DRAW_TEXT_UP((*from + at) * 0.5, 10, text, kSnapCol);
}

}  // namespace

void SnapRes::Draw(Vpt<double>& vpt, const CSnap& snap) const {
    const CSys<double>& view = vpt.RCSysC();
    if (m_options.SNAP && m_options.PROJ)
        for (int i = 0; i < m_projPnts.Count(); ++i)
            vpt.DRAW_CROSS(m_projPnts[i]->pos, 4, view, kSnapCol);
    if (const BRay3<double>* cr = m_constrRay.Get()) {
        Vec3<double> d = cr->d;
        d.Normalize();
        vpt.DRAW_AXIS(cr->o, cr->o + d, kSnapCol);
    }
    if (IsGeomRulerSnap())
        DrawRuler(vpt, *this, snap);
    const SnapPnt* b = Best();
    if (!b)
        return;
    vpt.DRAW_TEXT_UP(b->pos, 10, m_comment, kSnapCol);
    vpt.DRAW_PNT(b->pos, e_BrushSize(3), kSnapCol);
    for (int i = 0; i < b->refs.Count(); ++i) {
        // These are indices into m_projRays, which CalculateProjRays rebuilds, so one that no
        // longer fits is skipped.
        const int k = b->refs[i];
        if (k < 0 || k >= m_projRays.Count())
            continue;
        const ProjRay<double>& r = m_projRays[k];
        vpt.DRAW_AXIS(r.o, r.o + r.d, e_Col(2));
        vpt.DRAW_CROSS(r.o, 8, view, kSnapCol);
        // The kind is the index of the label: 0 for a tangent ray, 1 for a perpendicular one, 2
        // for a UCS axis.
        if (r.kind >= 0 && r.kind <= 2)
            vpt.DRAW_TEXT_UP(r.o, 10, kRayLabels[r.kind], kSnapCol);
    }
}
