/*
 * Paints the chain's helpers and curve, and works out how the last segment sits on the step grid.
 * DrawHelpers labels the last point with the step count once IsSnapStepPossible agrees, while
 * DrawCurve builds a temporary curve through CalcCurve on each call. Step count and snapped length
 * both start from the segment length less the step offset, so the label and the snapping share one
 * grid.
 */
#include <climits>
#include <cmath>
#include <cstdio>

#include "foundation/GridRound.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/net/NetTool.h"

void NetTool::DrawHelpers(Vpt<double>& vpt, bool adjustKey, bool dist, bool angle, bool values, bool ids,
                          bool lines) {
    if (!IsPhased())
        return;
    // Distances, angles and the step label need a Viewport; on another Vpt the cast gives null and
    // they are left out.
    auto* vp = dynamic_cast<Viewport*>(&vpt);
    const int n = PntCount();
    char text[32];
    double step = 0;
    if (vp && n > 0 && CalcStepDist(step) && IsSnapStepPossible()) {
        const Vec3<double> c = PntPos(n - 1), b = n > 1 ? PntPos(n - 2) : c;
        const double l = (c - b).Length();
        std::snprintf(text, sizeof(text), "s %d", CalcLastSegStepCount());
        vp->DRAW_COMMENT_NORM(c, l > 0 ? (c - b) * (1 / l) : Vec3<double>(), 1.0, 14, text, e_Col(3));
    }
    if (const NewPnt* np = m_newPnt.Get())
        vpt.DRAW_PNT(np->pos, e_BrushSize(2), e_Col(7));
    const bool closed = Int(kLocked) != 0;
    // An open chain of 4 points has 3 segments; a closed one has 4, the last running from point 3
    // to point 0 through the modulo.
    const int segs = n < 2 ? 0 : closed ? n : n - 1;
    if (lines)
        for (int j = 0; j < segs; ++j)
            vpt.DRAW_LINE(PntPos(j), PntPos((j + 1) % n), e_Col(2));
    if (dist && vp) {
        for (int j = 0; j < segs; ++j)
            vp->DRAW_DISTANCE_leg(PntPos(j), PntPos((j + 1) % n), nullptr);
        if (const DepthHnd* d = m_depth.Get())
            d->DrawDim(vpt);
    }
    if (angle && vp) {
        // Each angle takes three successive points, so an open chain has one fewer than it has
        // segments. With no segments the count is -1 and the loop does not run.
        const int count = closed ? segs : segs - 1;
        for (int j = 0; j < count; ++j)
            vp->DRAW_ANGLE(PntPos(j), PntPos((j + 1) % n), PntPos((j + 2) % n), e_Col(3));
    }
    if (values) {
        for (int j = 0; j < n; ++j)
            if (const HndLeg* h = Pnt(j)->Hnd())
                h->DrawValue(vpt);
    } else if (const HndLeg* h = CurHnd(); h && h->val.IsValAdjust(adjustKey ? 1 : 0)) {
        h->DrawValue(vpt);
    }
    if (ids)
        for (int j = 0; j < n; ++j) {
            std::snprintf(text, sizeof(text), "%d", j);
            vpt.DRAW_TEXT_UP(PntPos(j), 10, text, e_Col(3));
        }
    // The four handles are indexed directly here, which relies on IsTangentsShown having checked
    // that all four exist.
    if (IsTangentsShown()) {
        vpt.DRAW_LINE(m_tanHnds[0]->pos, m_tanHnds[1]->pos, e_Col(2));
        vpt.DRAW_LINE(m_tanHnds[2]->pos, m_tanHnds[3]->pos, e_Col(2));
    }
}

void NetTool::DrawCurve(Vpt<double>& vpt, const int& lineType, e_p degree, bool smooth, e_Col col,
                        bool dots) const {
    // Declared before the curve, so the table is destroyed after it.
    Points<double> table;
    SObject<NurbsCurve<double>> cur(CalcCurve(table, lineType, degree, smooth));
    if (cur.IsNull())
        return;
    if (dots)
        cur->DrawDots(vpt, 5, e_DashDot(0), col);
    else
        cur->Draw(vpt, col, nullptr);
}

bool NetTool::IsSnapStepPossible() {
    CSys<double> cs;
    const int n = PntCount();
    if (!IsBound(kStep) || !CalcToolRCSys(cs) || n <= 1)
        return false;
    if (n == 2)
        return true;
    // From here on there are at least three points, so the index n - 3 below is valid.
    if (!IsBound(kSide))
        return true;
    if (!IsBound(kPlatform) || Int(kPlatform) == 0)
        return false;
    const Vec3<double> d1 = PntPos(n - 2) - PntPos(n - 3), d2 = PntPos(n - 1) - PntPos(n - 2);
    // The sign tells the turn about the tool's K axis. From (1,0,0) to (0,1,0) with K = (0,0,1) it
    // is 1, which side 1 accepts and side 0 refuses. A straight run gives 0, which only side 0
    // accepts.
    const double turn = d1.Cross(d2).Dot(cs.K);
    const int acw = turn > 0 ? 1 : turn < 0 ? -1 : 0;
    const int side = Int(kSide);
    return (side == 0 && acw != 1) || (side == 1 && acw == 1);
}

int NetTool::CalcLastSegStepCount() const {
    if (PntCount() < 2 || !IsBound(kStepDist))
        return 0;
    const double s = Dbl(kStepDist);
    // Written as a negation so that a NaN step is refused as well.
    if (!(s > 0))
        return 0;
    const double o = IsBound(kStepOffset) ? Dbl(kStepOffset) : 0;
    // A tiny step or a huge length must not leave the int range.
    return GridCountInt(DistanceLast() - o, s);
}

double NetTool::CalcLastSegSnapDist() const {
    const double l = DistanceLast();
    if (PntCount() <= 1 || !IsBound(kStepDist) || !(Dbl(kStepDist) > 0))
        return l;
    const double o = IsBound(kStepOffset) ? Dbl(kStepOffset) : 0;
    // Only the part beyond the offset is rounded, and the offset is added back afterwards. If
    // rounding fails or the sum is not finite, the plain length is returned.
    double q = l - o;
    // A step too small for the length leaves it as it is.
    return RoundToGridStep(q, Dbl(kStepDist)) && std::isfinite(o + q) ? o + q : l;
}
