/*
 * Lays out a button in pixel units on a work plane, draws it and changes its bound tag when it is
 * pressed. Draw and MouseDown both take their corners from GenerateFrame, so the outline shown is
 * the area hit. The bound tag is the shared state: CalcSelStat reads it for the colour, and
 * MouseDown writes it.
 */
#include "tools/framework/UcsBut.h"

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/BEvent.h"
#include "view/Ucs.h"

namespace {

// Strictly or on the edge inside the convex quadrilateral q (either turn).
bool IsInsideQuad(const Vec2<double>& p, const Vec2<double> (&q)[4]) {
    // Counts on which side of each edge p lies; a point on an edge line adds to neither count. In
    // the square (0,0) to (10,10), p (5,5) gives four positive products and is inside, while p
    // (15,5) gives -50 at the right edge and is outside.
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        const double c = (q[(i + 1) % 4] - q[i]).Cross(p - q[i]);
        pos += c > 0;
        neg += c < 0;
    }
    // The diagonals' cross product is twice the signed area. A quadrilateral shrunk to a point
    // gives zero products for every p and would otherwise count as hit.
    const double area = (q[2] - q[0]).Cross(q[3] - q[1]);
    return area != 0 && (pos == 0 || neg == 0);
}

}  // namespace

UcsBut::UcsBut(int px, int py, e_ButSize s, e_ButType t, int v, const char* text, BTag& tag,
               const SSlave<Tag>& ucs, const Box2<double>& a)
    : value(v), size(s), type(t), x(px), y(py), workUcs(ucs), area(a), m_this(kThisLink, this) {
    bound = tag;
    if (text)
        label = text;
}

UcsBut::~UcsBut() {
    hnd.ReleaseFromRef();
    workUcs.ReleaseFromRef();
    bound.ReleaseFromRef();
    m_this.ReleaseFromRef();
}

void UcsBut::SizePix(e_ButSize s, double& w, double& h) {
    static constexpr double kW[4] = {25, 55, 85, 55};
    static constexpr double kH[4] = {25, 55, 85, 25};
    // An unknown size gives a zero frame, which IsInsideQuad rejects, so such a button can't be
    // pressed.
    const bool in = s >= 0 && s < 4;
    w = in ? kW[s] : 0;
    h = in ? kH[s] : 0;
}

// The button's own system wins over the work UCS, and an attached handle then replaces only the
// origin. With none of them, out keeps what the caller passed in.
void UcsBut::CalcLwButCSys(CSys<double>& out) const {
    if (csys) {
        out = *csys;
    } else if (const Tag* t = workUcs.Get()) {
        const Cell* c = t->Get();
        if (c && c->IsInherited(BUcs::kCellKey))
            out = static_cast<const BUcs*>(c)->RCSysC();
    }
    if (const HndLeg* h = hnd.Get())
        out.O = h->Pos();
}

bool UcsBut::GenerateFrame(DynamicArray<Vec3<double>>& out, const Vpt<double>& vpt) const {
    const double px = vpt.ScrPixSizeUnits();
    double w, h;
    SizePix(size, w, h);
    CSys<double> cs;
    CalcLwButCSys(cs);
    const Vec3<double> ui = cs.I.Normalized(), uj = cs.J.Normalized(), uk = cs.K.Normalized();
    Vec3<double> p0;
    if (hnd.Get() || csys) {
        p0 = cs.O + ui * ((30.0 * x - 13) * px) + uj * ((30.0 * y - 13) * px) + uk * px;
    } else {
        // An unset or inverted area gives no frame, so the button is neither drawn nor hit.
        if (!area.set || area.max.x < area.min.x || area.max.y < area.min.y)
            return false;
        p0 = cs.O + cs.I * (area.max.x + (30.0 * y + 25) * px) + cs.J * (area.min.y - (30.0 * x + 30) * px) +
             cs.K * px;
    }
    const Vec3<double> p1 = p0 + ui * (w * px);
    const Vec3<double> p2 = p1 + uj * (h * px);
    const Vec3<double> p3 = p2 - ui * (w * px);
    const Vec3<double> p4 = (p0 + p1) * 0.5 + uj * ((h / 2 - 4) * px);
    out.Reset();
    // Callers rely on this order: 0 to 3 are the corners in turn from the lower left, 4 is the
    // point where the label goes.
    for (const Vec3<double>& p : {p0, p1, p2, p3, p4})
        out.Add(p, 5);
    return true;
}

// The link is weak: once the handle is gone, the layout falls back to the button's own system or
// the area.
void UcsBut::AttachHnd(const HndLeg* h) {
    if (hnd.Get() == h)
        return;
    if (h)
        hnd = SSlave<HndLeg>(h);
    else
        hnd.ReleaseFromRef();
}

bool UcsBut::CalcSelStat() const {
    const BTag* t = bound.Get();
    if (!t)
        return false;
    switch (type) {
        case 0: {
            // A switch may be an on/off byte as well as an integer.
            const Cell* c = t->Get();
            if (c && c->CellSKey() == BoolCell::kCellKey)
                return static_cast<const BoolCell*>(c)->m_val == 1;
            return t->Int() == 1;
        }
        case 1:
        case 2:
            // Step buttons have no off state, so they show as selected while the tag is live.
            return true;
        case 3:
            return t->Int() == value;
        case 4: {
            const Cell* c = t->Get();
            return c && c->IsInherited(DblCell::kCellKey) && static_cast<const DblCell*>(c)->m_val != 0;
        }
        default:
            return false;
    }
}

void UcsBut::Draw(Vpt<double>& vpt) {
    if (shown != 1)
        return;
    if (const Tag* t = workUcs.Get()) {
        const Cell* c = t->Get();
        // A plane seen edge-on would flatten the frame to a line.
        if (c && c->IsInherited(BUcs::kCellKey) &&
            vpt.CalcAlignment(static_cast<const BUcs*>(c)->RCSysC()) == 0)
            return;
    }
    DynamicArray<Vec3<double>> f;
    if (!GenerateFrame(f, vpt))
        return;
    const e_Col col = e_Col(CalcSelStat() ? 4 : 8);
    for (int i = 0; i < 4; ++i)
        vpt.DRAW_LINE_BOLD(f[i], f[(i + 1) % 4], col);
    const char* text = label.Count() > 0 ? label.Data() : "";
    // A label starting with '%' picks a glyph by its second character; an unknown one leaves just
    // the frame.
    if (text[0] != '%') {
        vpt.DRAW_TEXT(f[4], text, col);
        return;
    }
    // Glyphs: arrows between edge midpoints or across the corners.
    CSys<double> cs;
    CalcLwButCSys(cs);
    const double px = vpt.ScrPixSizeUnits();
    // Scaled to one pixel each, so the factors in the glyphs below are pixel counts.
    const Vec3<double> ui = cs.I.Normalized() * px, uj = cs.J.Normalized() * px;
    auto line = [&](const Vec3<double>& a, const Vec3<double>& b) { vpt.DRAW_LINE_BOLD(a, b, col); };
    // Double-headed: each end gets two barbs reaching 4 pixels back and 4 to the side.
    auto arrow = [&](const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& along,
                     const Vec3<double>& side) {
        line(a, b);
        line(b, b - along * 4.0 - side * 4.0);
        line(b, b - along * 4.0 + side * 4.0);
        line(a, a + along * 4.0 - side * 4.0);
        line(a, a + along * 4.0 + side * 4.0);
    };
    const Vec3<double> midL = (f[0] + f[3]) * 0.5, midR = (f[1] + f[2]) * 0.5;
    const Vec3<double> midB = (f[0] + f[1]) * 0.5, midT = (f[2] + f[3]) * 0.5;
    switch (text[1]) {
        case '-':
            arrow(midL + ui * 3.0, midR - ui * 3.0, ui, uj);
            break;
        case 's':
            arrow(midL + ui * 2.0, midR - ui * 2.0, ui, uj);
            break;
        case '|':
            arrow(midB + uj * 3.0, midT - uj * 3.0, uj, ui);
            break;
        case 'd': {
            const Vec3<double> a = f[3] + ui * 3.0 - uj * 3.0, b = f[1] - ui * 3.0 + uj * 3.0;
            line(a, b);
            line(b, b + uj * 4.0);
            line(b, b - ui * 4.0);
            break;
        }
        case 'u': {
            const Vec3<double> a = f[0] + ui * 3.0 + uj * 3.0, b = f[2] - ui * 3.0 - uj * 3.0;
            line(a, b);
            line(b, b - ui * 4.0);
            line(b, b - uj * 4.0);
            break;
        }
        default:
            break;
    }
}

bool UcsBut::MouseDown(const BEvent& event) {
    const Vpt<double>* vpt = event.VptDC();
    DynamicArray<Vec3<double>> f;
    if (shown != 1 || !vpt || !GenerateFrame(f, *vpt))
        return false;
    CSys<double> cs;
    CalcLwButCSys(cs);
    Vec2<double> uv;
    cs.IntersectEventCSysCsFast(uv, event.EventRay(), e_PAxis(event.axis));
    Vec2<double> q[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3<double> d = f[i] - cs.O;
        q[i] = Vec2<double>(d.Dot(cs.I), d.Dot(cs.J));
    }
    if (!IsInsideQuad(uv, q))
        return false;
    BTag* t = bound.Get();
    // A hit on a button whose tag is gone is reported as no hit.
    if (!t)
        return false;
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3: {
            if (type == 0) {
                const Cell* c = t->Get();
                // An on/off byte is switched through its own cell type, ahead of the integer path
                // below.
                if (c && c->CellSKey() == BoolCell::kCellKey) {
                    auto* b = static_cast<BoolCell*>(t->GetDirt());
                    b->m_val = b->m_val != 0 ? 0 : 1;
                    return true;
                }
            }
            int* v = t->IntDirt();
            if (!v)
                return false;
            // Type 1 stops at INT32_MAX instead of overflowing. Type 2 never goes below 1: 3
            // becomes 2, while 1, 0 and -5 all become 1.
            if (type == 0)
                *v = *v != 0 ? 0 : 1;
            else if (type == 1)
                *v += *v < INT32_MAX ? 1 : 0;
            else if (type == 2)
                *v = *v > 1 ? *v - 1 : 1;
            else
                *v = value;
            return true;
        }
        case 4: {
            Cell* c = t->GetM();
            if (!c || !c->IsInherited(DblCell::kCellKey))
                return false;
            // GetDirt is called only when the value really changes; a press on a value already 0
            // still counts as handled.
            if (static_cast<DblCell*>(c)->m_val != 0)
                static_cast<DblCell*>(t->GetDirt())->m_val = 0;
            return true;
        }
        default:
            return false;
    }
}
