// The add-to-library tool's guides for the process on, and its button box
// from the scene.

#include <algorithm>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "library/AddLibTool.h"
#include "library/ShapeGeom.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/Viewport.h"

namespace {

// The rectangle A, C1, B, C2 with C1 and C2 the feet of A on the lines
// through B along I and J.
void Corners(Vec3<double> (&c)[4], const Vec3<double>& a, const Vec3<double>& b, const CSys<double>& f) {
    c[0] = a;
    projectionPntToLineII(c[1], a, b, f.I);
    c[2] = b;
    projectionPntToLineII(c[3], a, b, f.J);
}

}  // namespace

void AddLibTool::DrawHelpers(Viewport& vpt) {
    CSys<double> f;
    // The tag count is checked before any lookup, because on() and the axis reads below use what
    // GetTag returns without a null test.
    if (!IsPhased() || !m_hasCs || !CalcToolCsys(f) || TagCount() < kAlTagEnd)
        return;
    const int phase = Phase();
    // A is usable from phase 2 and B from phase 3, so the guides below are gated on the points
    // they need.
    const bool hasA = phase >= 2, hasB = phase >= 3;
    const e_Col c2 = e_Col(2), c3 = e_Col(3);
    const e_BrushSize brush = e_BrushSize(3);
    auto on = [&](int t) { return GetTag(t)->Int() != 0; };
    auto points = [&] {
        if (hasA)
            vpt.DRAW_PNT(a, brush, c3);
        if (hasB)
            vpt.DRAW_PNT(b, brush, c3);
    };
    // Axis lines from p + v to p at A and B.
    auto axes = [&](const Vec3<double>& v) {
        if (hasA)
            vpt.DRAW_AXIS(a + v, a, c2);
        if (hasB)
            vpt.DRAW_AXIS(b + v, b, c2);
    };
    Vec3<double> c[4];
    if (on(kAlInt)) {
        points();
        const int axis = GetTag(kAlIntAxis)->Int();
        if (axis == 0 || axis == 2)
            axes(f.J);
        if (axis == 1 || axis == 2)
            axes(f.I);
    }
    if ((on(kAlBase) || on(kAlCentAxis)) && vpt.IsUcsSide(f)) {
        if (hasA)
            vpt.DRAW_AXIS(a, a + f.J, c2);
        if (hasB)
            vpt.DRAW_AXIS(b, b + f.J, c2);
    }
    if (on(kAlToolRect) && hasB) {
        Corners(c, a, b, f);
        for (int k = 0; k < 4; ++k) {
            vpt.DRAW_CROSS_SCR(c[k], 6, c3);
            vpt.DRAW_LINE(c[k], c[(k + 1) % 4], c3);
        }
    }
    if (on(kAlStartEnd) || on(kAlPattern)) {
        points();
        axes(f.J);
    }
    if (on(kAlBottom)) {
        points();
        axes(f.I);
    }
    if (on(kAlHole)) {
        const VectorArray<Vec3<double>, double>& hole = settings.hole;
        if (GetTag(kAlHoleRectLine)->Int() == 0 && hasB) {
            Corners(c, a, b, f);
            for (int k = 0; k < 4; ++k)
                vpt.DRAW_LINE(c[k], c[(k + 1) % 4], c3);
        } else if (GetTag(kAlHoleRectLine)->Int() == 1 && hasA && hole.Count() > 0) {
            vpt.DRAW_PNT(hole[0], brush, c3);
            // A lone point equals itself, so two are needed before the ends can count as closed.
            // An open outline is joined to A from both its first and its last point, showing the
            // next edge and the closing one.
            const bool closed = hole.Count() >= 2 && hole[0] == hole.Last();
            if (!closed) {
                vpt.DRAW_LINE(a, hole[0], c3);
                vpt.DRAW_LINE(a, hole.Last(), c3);
            }
        }
    }
}

void AddLibTool::RefreshToolBoxFromScene(const GObj& scene) {
    const BUcs* ucs = WorkUcsC();
    const GObjGeom* g = scene.Geom();
    if (!IsPhased() || !ucs || !g)
        return;
    const CSys<double>& u = ucs->RCSysC();
    Box2<double> box;
    bool any = false;
    auto add = [&](const Vec3<double>& p) {
        const Vec3<double> d = p - u.O;
        const Vec2<double> q(d.Dot(u.I), d.Dot(u.J));
        // The first point seeds both corners, so the box never stretches to a default value.
        if (!any) {
            box.min = box.max = q;
            any = true;
        } else {
            box.min = Vec2<double>(std::min(box.min.x, q.x), std::min(box.min.y, q.y));
            box.max = Vec2<double>(std::max(box.max.x, q.x), std::max(box.max.y, q.y));
        }
    };
    for (int i = 0; i < g->polys.pnts.Count(); ++i)
        add(g->polys.pnts[i].pos);
    Vec3<double> p;
    for (int i = 0; i < g->curs.CurCount(); ++i) {
        const Cur* cur = g->curs.CurAt(i);
        if (!cur || cur->SegCount() == 0)
            continue;
        // Of a curve, only the start of its first segment and the end of its last enter the box.
        if (const BaseSeg<double>* s = cur->SegAt(0); s && s->Count() > 0) {
            s->CalcStartPos(p);
            add(p);
        }
        if (const BaseSeg<double>* s = cur->SegAt(cur->SegCount() - 1); s && s->Count() > 0) {
            s->CalcEndPos(p);
            add(p);
        }
    }
    // A scene that gives no point leaves the previous area as it was.
    if (!any)
        return;
    box.set = true;
    ToolButsM().area = box;
}
