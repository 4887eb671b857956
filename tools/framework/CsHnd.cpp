/*
 * Turns cursor events into changes of a sketch tool's work plane, handle positions and depth
 * value, and draws the handles' marks. The handles reach shared state through CsHndTool: they read
 * its systems, then write back through its setters, its work UCS or the handles that IterHnd
 * walks. A depth handle's height is kept in val and its pos is derived from it, so after a change
 * to val pos is stale until RefreshPos runs. The line helpers return parameters in multiples of
 * the direction vector, which are lengths only when that vector has unit length.
 */
#include "tools/framework/CsHnd.h"

#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"

namespace {

// World size of a screen pixel at p: the object pixel scale in 3D views.
double PixAt(const Vpt<double>& vpt, const Vec3<double>& p) {
    // The view-wide scale stays in force when the scale at p can't be computed or isn't positive.
    double s = vpt.ScrPixSizeUnits();
    if (!IsPAxisView(vpt.PAxis())) {
        double o;
        if (vpt.CalcObjPixScale(o, p) && o > 0)
            s = o;
    }
    return s;
}

}  // namespace

bool MinDistLineLine(double& t1, double& t2, const Vec3<double>& p1, const Vec3<double>& d1,
                     const Vec3<double>& p2, const Vec3<double>& d2) {
    // Solves the two conditions that the joining segment is perpendicular to both lines. With p1 =
    // (0,0,0), d1 = (1,0,0), p2 = (0,2,5), d2 = (1,1,0): a = 1, b = 2, c = 1, m = 1, so t2 = -2
    // and t1 = -2, giving the points (-2,0,0) and (-2,0,5).
    const double a = d1.Dot(d1), b = d2.Dot(d2), c = d1.Dot(d2);
    const double m = a * b - c * c;
    // m is zero for parallel or zero directions, and t1 is found by dividing by c, so both must be
    // nonzero.
    if (m == 0 || c == 0)
        return false;
    const Vec3<double> w = p2 - p1;
    t2 = (d1.Dot(w) * c - a * d2.Dot(w)) / m;
    t1 = (b * t2 + d2.Dot(w)) / c;
    return true;
}

double ProjPntToRayFnc(const Vec3<double>& p, const Vec3<double>& o, const Vec3<double>& d) {
    // Dividing by the squared length keeps t in multiples of d: a point 6 units along a direction
    // of length 2 gives 12 / 4 = 3.
    const double dd = d.Dot(d);
    return dd == 0 ? 0 : (p - o).Dot(d) / dd;
}

double ProjPntToRayFnc(Vec3<double>& out, const Vec3<double>& p, const Vec3<double>& o,
                       const Vec3<double>& d) {
    const double t = ProjPntToRayFnc(p, o, d);
    out = o + d * t;
    return t;
}

// --- coordinate-system handle ------------------------------------------------------------

bool CsHnd::Draw(Vpt<double>& vpt) {
    CSys<double> c;
    if (!tool || !tool->IsToolCsys() || !tool->CalcToolCsys(c) || !enabled || hidden ||
        vpt.CalcAlignment(c) == 0)
        return false;
    const double s = PixAt(vpt, pos);
    const V3 ui = c.I.Normalized(), uj = c.J.Normalized();
    const e_Col col = e_Col(3);
    // len is a half length in pixels, so 8 draws a stroke 16 pixels long centred on pos.
    auto seg = [&](const V3& a, double len, const V3& shift) {
        vpt.DRAW_LINE(pos + shift - a * (len * s), pos + shift + a * (len * s), col);
    };
    if (flags & kCsHnd_Cross) {
        seg(ui, 8, V3());
        seg(uj, 8, V3());
    } else if (flags & kCsHnd_DoubleI) {
        seg(ui, 8, uj * (1.5 * s));
        seg(ui, 8, uj * (-1.5 * s));
    } else if (flags & kCsHnd_DoubleJ) {
        seg(uj, 8, ui * (1.5 * s));
        seg(uj, 8, ui * (-1.5 * s));
    } else if (flags & kCsHnd_LineJ) {
        seg(uj, 6, V3());
    } else if (flags & kCsHnd_LineI) {
        seg(ui, 6, V3());
    } else {
        vpt.DRAW_PNT(pos, e_BrushSize(3), col);
    }
    return true;
}

void CsHnd::MoveHnd_leg(const BEvent& event) {
    const V3 s = event.CalcSnapOut_leg();
    // Read before pos is overwritten, since the carried handles move by the difference from this
    // old position.
    const V3 old = pos;
    HndLeg::MoveHnd_leg(event);
    const BUcs* ucs = WorkUcs();
    if (ucs) {
        V3 p;
        // Slides the snapped point along the view ray onto the work plane; a shift of 1e-10 or
        // less leaves pos as the base move set it.
        if (ucs->ProjectEventToCSys(p, BRay3<double>(s, event.EventRay().d), e_PAxis(event.axis)) &&
            (p - s).Length() > 1e-10)
            pos = p;
    }
    if (!tool)
        return;
    const Tool<double>& t = tool->HndTool();
    SSlave<HndLeg> link;
    Vec3<int> id;
    if (IsPivot() || (flags & kCsHnd_CarryAll)) {
        const V3 delta = s - old;
        while (t.IterHnd(link, id, 0))
            if (HndLeg* h = link.Get(); h && h != this) {
                h->pos = h->pos + delta;
            }
        // The second walk needs a fresh link and id. It runs after the carrying so that the origin
        // is taken from a pivot already moved, which may be this handle itself.
        link.ReleaseFromRef();
        id = Vec3<int>();
        while (t.IterHnd(link, id, 0))
            if (HndLeg* h = link.Get(); h && h->IsUcsHnd() && h->IsPivot())
                tool->ToolCSysOriginModif(h->Pos());
        return;
    }
    if ((flags & kCsHnd_SetI) && (flags & kCsHnd_SetIDir) && t.IterHnd(link, id, 0))
        if (const HndLeg* first = link.Get()) {
            tool->ToolCSysINormModif((first->Pos() - pos).Normalized());
        }
}

// --- depth handle ------------------------------------------------------------------------

DepthHnd::DepthHnd(const V3& p, CsHndTool& t) : HndLeg(p, 1), tool(&t) {
    if (Tag* d = t.DepthTag())
        val = HVal(d, nullptr);
}

double DepthHnd::Depth() const {
    // Stays 0 when val supplies no value.
    double d = 0;
    val.Value(d);
    return d;
}

void DepthHnd::RefreshPos() {
    CSys<double> c;
    const HndLeg* piv = tool->PivotHndC();
    if (!piv || !tool->CalcToolCsys(c))
        return;
    pos = piv->Pos() + c.K * Depth();
    downPos = pos;
}

void DepthHnd::MoveHnd_leg(const BEvent& event) {
    CSys<double> c;
    const HndLeg* piv = tool->PivotHndC();
    if (!piv || !tool->CalcToolCsys(c))
        return;
    const V3 p = piv->Pos();
    const V3& k = c.K;
    double d = 0;
    if (!IsPAxisView(event.axis)) {
        const BRay3<double>& r = event.EventRay();
        double t1, t2;
        if (MinDistLineLine(t1, t2, r.o, r.d, p, k)) {
            d = t2;
            // When the cursor ray passes more than 80 pixels from the normal, the depth comes from
            // the snapped point's foot on the normal instead.
            const double gap = ((r.o + r.d.Normalized() * t1) - (p + k.Normalized() * t2)).Length();
            if (gap / event.ScrPixSizeUnits() > 80) {
                V3 foot;
                d = ProjPntToRayFnc(foot, event.CalcSnapOut_leg(), p, k);
            }
        }
    } else {
        d = ProjPntToRayFnc(event.CalcSnapOut_leg(), p, k);
    }
    const bool onGeometry = event.snaps.Get() && event.snaps->SnapPntBestDefer();
    if (!onGeometry) {
        const BUcs* ucs = tool->WorkUcsC();
        event.CalcGridSnap(d, ucs ? ucs->RCSysC() : c);
    }
    // RefreshPos reads the depth back from val, so it must follow the store; pos then shows the
    // stored value rather than d.
    val.SetValLimitDirt(d);
    RefreshPos();
}

bool DepthHnd::Draw(Vpt<double>& vpt) {
    CSys<double> c;
    if (hidden || !tool->CalcToolCsys(c))
        return false;
    const int a = vpt.CalcAlignment(c);
    if (IsDisabledVpt(a))
        return false;
    const double s = PixAt(vpt, pos);
    const V3 ui = c.I.Normalized(), uj = c.J.Normalized(), uk = c.K.Normalized();
    if (a == 2) {
        for (const V3& from : {pos + ui * (8 * s), pos - ui * (8 * s)})
            for (const V3& to : {pos + uj * (8 * s), pos - uj * (8 * s)})
                vpt.DRAW_LINE(from, to, e_Col(3));
        // The stem drops from the handle to its foot on the plane through c.O, by removing the
        // height along the unit normal.
        vpt.DRAW_LINE(pos, pos - uk * uk.Dot(pos - c.O), e_Col(2));
        return true;
    }
    Box2<double> box;
    const BUcs* ucs = tool->WorkUcsC();
    if (!ucs || !tool->CalcUcsHndsBoxCS(box))
        return false;
    const CSys<double>& w = ucs->RCSysC();
    const V3 lift = uk * Depth();
    V3 lo, hi;
    w.CalcPntIjkToWorld(lo, box.min.x, box.min.y, 0.0);
    w.CalcPntIjkToWorld(hi, box.max.x, box.max.y, 0.0);
    // One diagonal of the box is enough: seen edge-on, the whole rectangle falls on the same line.
    vpt.DRAW_LINE(lo + lift, hi + lift, e_Col(3));
    return true;
}

void DepthHnd::DrawDim(Vpt<double>& vpt) const {
    const HndLeg* piv = tool->PivotHndC();
    if (!piv)
        return;
    vpt.DRAW_LINE(piv->Pos(), pos, e_Col(3));
    // The label is a distance, so depths above and below the pivot read alike.
    vpt.DRAW_TEXT(pos, vpt.CalcDimStr((pos - piv->Pos()).Length()), e_Col(3));
}

// --- origin handle -----------------------------------------------------------------------

OriginHnd::OriginHnd(CsHndTool& t) : HndLeg(t.WorkUcsC() ? t.WorkUcsC()->RCSysC().O : V3(), 0), tool(&t) {}

bool OriginHnd::Draw(Vpt<double>& vpt) {
    const BUcs* ucs = tool->WorkUcsC();
    Box2<double> box;
    if (hidden || !ucs || IsDisabledVpt(vpt.CalcAlignment(ucs->RCSysC())) || !tool->CalcUcsHndsBoxCS(box))
        return false;
    V3 lo, hi;
    ucs->RCSysC().CalcPntIjkToWorld(lo, box.min.x, box.min.y, 0.0);
    ucs->RCSysC().CalcPntIjkToWorld(hi, box.max.x, box.max.y, 0.0);
    vpt.DRAW_LINE(lo, hi, e_Col(3));
    return true;
}

void OriginHnd::MoveHnd_leg(const BEvent& event) {
    BUcs* ucs = tool->WorkUcsM();
    const Vpt<double>* vpt = event.VptDC();
    if (!ucs || (vpt && vpt->IsUcsTop(ucs->RCSysC())))
        return;
    const CSys<double>& w = ucs->RCSysC();
    const double kk = w.K.Dot(w.K);
    double d = kk == 0 ? 0 : (event.CalcSnapOut_leg() - w.O).Dot(w.K) / kk;
    event.CalcGridSnap(d, w);
    // A drag that rounds to zero grid steps leaves the plane, the handles and the tag untouched.
    if (d == 0)
        return;
    const V3 shift = w.K * d;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (tool->HndTool().IterHnd(link, id, 0)) {
        HndLeg* h = link.Get();
        if (!h)
            continue;
        if (h->IsDepthHnd()) {
            double v = 0;
            // Raising the plane by 2 turns a depth of 5 into 3, so the top stays at height 5.
            if (h->val.Value(v))
                h->val.SetValLimitDirt(v - d);
        } else {
            h->pos = h->pos + shift;
            h->downPos = h->downPos + shift;
        }
    }
    ucs->RCSysM().O = w.O + shift;
    // Comes last, once the handles and the plane's origin agree.
    tool->DirtyToolRayCs();
}
