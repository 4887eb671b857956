/*
 * Draws the viewport feedback of the constraint picks: marks at projected points, dashed guide
 * lines and short labels. Each Draw projects p to pixels and takes colour 10 for the best pick, 9
 * otherwise. A ray pick that holds a projection pick hands over to DrawAxis for that projection's
 * axis and cross.
 */
#include "tools/framework/zones/ConstrPicks.h"

namespace {

Vec2<double> LabelPix(const Vec2<double>& p) {
    // Moves a label off the mark it belongs to: a point at (100, 50) gets its text at (100, 44).
    return Vec2<double>(p.x, p.y - 6);
}

}  // namespace

void ProjEventPick::DrawAxis(Vpt<double>& vpt, e_Col col) const {
    // A zero axis has no direction to dash along, so the cross then stands alone.
    if (!axisDir.IsZero())
        vpt.DRAW_AXIS_DASH(origin, origin + axisDir, 6, 2, col);
    vpt.DRAW_CROSS(origin, 6u, col, nullptr);
}

void GridConstrEventPick::Draw(Vpt<double>& vpt, e_EventDraw mode) const {
    const Vec2<double> at = vpt.CalcPntWorldToPix(p);
    vpt.DRAW_PNT_PIX(at, e_BrushSize(2), e_Col(mode == e_EventDraw_Best ? 10 : 9));
    if (under)
        vpt.DRAW_TEXT_PIX(LabelPix(at), e_Cage9(4), "edg", 0, e_Col(4));
}

void RayConstrEventPick::Draw(Vpt<double>& vpt, e_EventDraw mode) const {
    if (mode != e_EventDraw_Best && mode != e_EventDraw_Normal)
        return;
    const e_Col col = e_Col(mode == e_EventDraw_Best ? 10 : 9);
    const Vec2<double> at = vpt.CalcPntWorldToPix(p);
    Vec2<double> from = vpt.CalcPntWorldToPix(ray.o);
    Vec2<double> to = at;
    vpt.CalcAxisLimitPix(from, to, 2);
    if (mode == e_EventDraw_Best)
        vpt.DRAW_PNT_PIX(at, e_BrushSize(3), col);
    vpt.DRAW_LINE_DASH_PIX(to, at, 10, 6, col);
    // In normal mode the dashed line is all there is; labels and the projection axis belong to the
    // best pick.
    if (mode != e_EventDraw_Best)
        return;
    if (crossed & 0x1C00)
        vpt.DRAW_TEXT_PIX(LabelPix(at), e_Cage9(4), "edg", 0, e_Col(4));
    if (const ProjEventPick* pp = proj.Get()) {
        vpt.DRAW_TEXT_PIX(LabelPix(at), e_Cage9(4), "proj", 0, e_Col(4));
        pp->DrawAxis(vpt, e_Col(12));
    }
}

void PntConstrEventPick::Draw(Vpt<double>& vpt, e_EventDraw mode) const {
    const HndLeg* a = first.Get();
    const HndLeg* b = second2.Get();
    if (!a || !b || (mode != e_EventDraw_Best && mode != e_EventDraw_Normal))
        return;
    const e_Col col = e_Col(mode == e_EventDraw_Best ? 10 : 9);
    const Vec2<double> at = vpt.CalcPntWorldToPix(p);
    vpt.DRAW_PNT_PIX(at, e_BrushSize(3), col);
    vpt.DRAW_LINE_DASH_PIX(vpt.CalcPntWorldToPix(a->Pos()), at, 10, 6, col);
    vpt.DRAW_LINE_DASH_PIX(vpt.CalcPntWorldToPix(b->Pos()), at, 10, 6, col);
}
