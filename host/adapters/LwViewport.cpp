#include "host/adapters/LwViewport.h"

#include <cmath>

#include "foundation/PAxis.h"
#include "foundation/PlaneGeom.h"
#include "host/adapters/LwScene.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "view/Event.h"

namespace {

// Angle between the axis vectors of two downs above which they are two rays.
constexpr double kMinRayAngle = 0.1;
// Circle radius by brush size; size 1 draws nothing.
constexpr double kBrushRadius[5] = {0.05, 0.05, 0.1, 0.2, 0.4};

// The host takes positions in single precision. Each call fills its own
// buffer: nothing is shared between calls or threads.
void HostPos(double out[3], const Vec3<double>& p) {
    out[0] = static_cast<float>(p.x);
    out[1] = static_cast<float>(p.y);
    out[2] = static_cast<float>(p.z);
}

void MoveTo(HostWireDraw* a, const Vec3<double>& p, int style) {
    if (!a || !a->moveTo)
        return;
    double v[3];
    HostPos(v, p);
    a->moveTo(a->data, v, style);
}

void TextAt(HostWireDraw* a, const Vec3<double>& p, const char* text) {
    if (!a || !a->text || !text)
        return;
    double v[3];
    HostPos(v, p);
    a->text(a->data, v, text, 1);
}

Vec3<double> AxisUnit(int axis) {
    Vec3<double> v;
    v[axis] = 1;
    return v;
}

// The host's port axis: -1 for perspective, read as 6.
int ViewAxisOf(int portAxis) {
    return portAxis == -1 ? e_PAxis_Persp : portAxis;
}

bool SameWithin(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

UnitsData* UnitsOfTree() {
    GlobalOpt* g = GlobalOptOfTree();
    return g ? g->At<UnitsData>(GlobalOpt::kUnits) : nullptr;
}

}  // namespace

LwViewport::LwViewport() {
    pixSize = kDefaultPixSize;
    rcs = CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
}

int LwViewport::LineStyle(e_Col col) {
    return col == 2 || col == 8 ? 1 : 0;
}

bool LwViewport::TakeWindow(const HostViewWindow& w) {
    const V3 right = HostVec(w.right), down = HostVec(w.down);
    const double s = right.Length();
    if (!(s > 0) || !std::isfinite(s) || w.axis < 0 || w.axis > e_PAxis_Persp)
        return false;
    m_windowCopy = w;
    m_window = true;
    axis = w.axis;
    pixSize = s;
    const V3 i = right.Normalized(), j = (-down).Normalized();
    rcs = CSys<double>(i, j, i.Cross(j).Normalized(), HostVec(w.center));
    m_scrX = rcs.I;
    m_scrY = rcs.J;
    m_scrZ = rcs.K;
    if (axis == e_PAxis_Persp) {
        const V3 eye = HostVec(w.eye);
        camRay = BRay3<double>(eye, (rcs.O - eye).Normalized());
    } else {
        // An axis view looks along its axis: + for 0 to 2, - for 3 to 5.
        V3 dir = AxisUnit(axis % 3);
        if (axis > 2)
            dir = -dir;
        camRay = BRay3<double>(rcs.O, dir);
    }
    m_boxPix.Set2Pnt(Vec2<double>(w.box[0], w.box[1]), Vec2<double>(w.box[2], w.box[3]));
    const Vec2<double> half((w.box[2] - w.box[0]) * s / 2, (w.box[3] - w.box[1]) * s / 2);
    m_boxVpt.Set2Pnt(-half, half);
    return true;
}

void LwViewport::RefreshDraw(HostWireDraw* access, const CSnap* snap) {
    m_access = access;
    DropWindow();
    if (!access)
        return;
    if (!access->window || !TakeWindow(*access->window)) {
        axis = ViewAxisOf(access->axis);
        pixSize = access->pxScale != 0 ? access->pxScale : kDefaultPixSize;
        if (axis >= 0 && axis <= 2)
            rcs.AllocRCSysInLeft(axis);
    }
    if (!snap)
        return;
    if (axis == e_PAxis_Persp && !m_window && !lw_scene.IsNull()) {
        const LwEvent* ev = lw_scene->EventC();
        if (ev && ev->IsVpt())
            rcs = ev->RCSysC();
    }
    snap->Res().Draw(*this, *snap);
}

double LwViewport::RefreshDown(const HostToolEvent* e) {
    if (!e)
        return Thresh();
    DropWindow();
    if (e->window && TakeWindow(*e->window)) {
        m_projSet = false;
        m_proj = V3();
        if (axis != e_PAxis_Persp)
            return Thresh();
        // The window gives the eye: the projection point is the event
        // position's foot on the camera ray.
        const double t = (HostVec(e->posRaw) - camRay.o).Dot(camRay.d);
        m_proj = camRay.o + camRay.d * t;
        m_projSet = true;
        return t;
    }
    axis = ViewAxisOf(e->portAxis);
    const V3 h = HostVec(e->pixelH), v = HostVec(e->pixelV);
    pixSize = h.Length();
    m_scrX = h.Normalized();
    m_scrY = (-v).Normalized();
    m_scrZ = m_scrX.Cross(m_scrY).Normalized();
    if (axis >= 0 && axis <= 2)
        rcs.AllocRCSysInLeft(axis);
    m_projSet = false;
    m_proj = V3();
    if (axis != e_PAxis_Persp && axis != e_PAxis_3D)
        return Thresh();
    // A 3D view without a window: its plane lies across the screen's axes
    // through the down position (what the snap radius and the cursor's
    // plane point are measured in); screen axes that span no plane leave
    // the system as it was.
    if (!m_scrZ.IsZero())
        rcs = CSys<double>(m_scrX, m_scrY, m_scrZ, HostVec(e->posRaw));

    DownRecord& r = m_down[m_next];
    r.pos = HostVec(e->posRaw);
    r.pixelH = h;
    r.pixelV = v;
    r.view = HostVec(e->view);
    r.axis = HostVec(e->axis);
    m_next ^= 1;
    if (m_downs < 2)
        ++m_downs;
    if (m_downs == 2)
        PerspectiveFactor();

    // The camera stands behind the event position, against the view's depth
    // axis, at the depth the perspective factor gives.
    const V3 dir = (-r.axis).Normalized();
    const double factor = g_opt_leg.IsNull() ? 0.0 : g_opt_leg->GetDouble(OptLeg::kPerspective);
    double along = 0;
    const double c = std::cos(dir.Angle(r.view));
    if (c != 0 && std::isfinite(factor))
        along = factor * pixSize / c;
    camRay = BRay3<double>(r.pos - dir * along, dir);
    const double t = (r.pos - camRay.o).Dot(dir);
    m_proj = camRay.o + dir * t;
    m_projSet = true;
    return t;
}

// The eye lies where the depth rays of two downs of one view meet; the
// factor is its depth in pixels. It stays in the legacy record until a later
// pair of downs replaces it.
void LwViewport::PerspectiveFactor() {
    const DownRecord& a = m_down[m_next];      // the older down
    const DownRecord& b = m_down[m_next ^ 1];  // the one just recorded
    const double tol = Thresh();
    if (!SameWithin(a.pixelH, b.pixelH, tol) || !SameWithin(a.pixelV, b.pixelV, tol) ||
        !SameWithin(a.view, b.view, tol))
        return;
    if (!(a.axis.Angle(b.axis) > kMinRayAngle))
        return;
    // A zero pixel size would make the factor infinite: keep the old one.
    const double vl = a.view.Length();
    if (!(pixSize > 0) || !(vl > 0) || g_opt_leg.IsNull())
        return;
    // 2-D frame of the plane through both positions holding a's axis.
    V3 e1 = a.axis.Normalized();
    const V3 d = b.pos - a.pos;
    V3 e2 = d - e1 * d.Dot(e1);
    if (!e2.Normalize() || e1.IsZero())
        return;
    const Vec2<double> p0(0, 0), p1(a.axis.Dot(e1), a.axis.Dot(e2));
    const Vec2<double> q0(d.Dot(e1), d.Dot(e2));
    const Vec2<double> q1 = q0 + Vec2<double>(b.axis.Dot(e1), b.axis.Dot(e2));
    double t = 0, s = 0;
    if (!plane_detail::SegParams(t, s, p0, p1, q0, q1) || !std::isfinite(t))
        return;
    const double f = std::fabs(t * a.view.Dot(a.axis)) / vl / pixSize;
    if (std::isfinite(f))
        g_opt_leg->SetDouble(OptLeg::kPerspective, f);
}

bool LwViewport::ProjPnt(Vec3<double>& out) const {
    if (m_projSet)
        out = m_proj;
    return m_projSet;
}

void LwViewport::DRAW_LINE(const V3& a, const V3& b, e_Col col) {
    if (!m_access || !m_access->lineTo)
        return;
    MoveTo(m_access, a, LineStyle(col));
    double v[3];
    HostPos(v, b);
    m_access->lineTo(m_access->data, v, 0);
}

void LwViewport::DRAW_PNT(const V3& p, e_BrushSize brush, e_Col col) {
    if (brush < 0 || brush > 4 || brush == 1 || !m_access || !m_access->circle)
        return;
    MoveTo(m_access, p, LineStyle(col));
    double v[3];
    HostPos(v, p);
    m_access->circle(m_access->data, v, kBrushRadius[brush], 101);
}

void LwViewport::DRAW_TEXT(const V3& p, const char* text, e_Col col) {
    if (!m_access)
        return;
    MoveTo(m_access, p, LineStyle(col));
    TextAt(m_access, p, text);
}

Vec3<double> LwViewport::ScreenDir(bool vertical) const {
    if (!m_window && IsAxisView(axis))
        return AxisUnit(vertical ? s_ypaxis[axis] : s_xpaxis[axis]);
    return vertical ? rcs.J : rcs.I;
}

void LwViewport::DRAW_TEXT_UP(const V3& p, int pix, const char* text, e_Col col) {
    DRAW_TEXT(p + ScreenDir(true) * (pix * pixSize), text, col);
}

void LwViewport::DRAW_TEXT_RIGHT(const V3& p, int pix, const char* text, e_Col col) {
    DRAW_TEXT(p + ScreenDir(false) * (pix * pixSize), text, col);
}

bool LwViewport::TestPnt(const V2& pix) const {
    return m_window && m_boxPix.min.x <= pix.x && pix.x <= m_boxPix.max.x && m_boxPix.min.y <= pix.y &&
           pix.y <= m_boxPix.max.y;
}

void LwViewport::DRAW_LINE_PIX(const V2& a, const V2& b, e_Col col) {
    DRAW_LINE_DASH_PIX(a, b, 0, 0, col);
}

void LwViewport::DRAW_LINE_DOT_PIX(const V2& a, const V2& b, int spacing, e_BrushSize, e_Col col) {
    DRAW_LINE_DASH_PIX(a, b, 1, spacing < 1 ? 1 : spacing, col);
}

void LwViewport::DRAW_LINE_DASH_PIX(const V2& a, const V2& b, int dash, int gap, e_Col col) {
    if (!m_window || !m_access || !m_access->linePix)
        return;
    const double pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
    m_access->linePix(m_access->data, pa, pb, col, dash, gap);
}

void LwViewport::DRAW_PNT_PIX(const V2& p, e_BrushSize brush, e_Col col) {
    if (!m_window || !m_access || !m_access->pntPix)
        return;
    const double at[2] = {p.x, p.y};
    m_access->pntPix(m_access->data, at, brush, col);
}

void LwViewport::DRAW_TEXT_PIX(const V2& p, e_Cage9 anchor, const char* text, unsigned /*flags*/, e_Col col) {
    if (!m_window || !m_access || !m_access->textPix || !text)
        return;
    const double at[2] = {p.x, p.y};
    m_access->textPix(m_access->data, at, text, anchor, col);
}

int LwViewport::NurbsDiv() const {
    if (g_opt_leg.IsNull())
        return 16;
    return OptLeg::ClampNurbsDivisions(g_opt_leg->GetInt(OptLeg::kNurbsDivisions));
}

int LwViewport::KnotDigits() const {
    UnitsData* u = UnitsOfTree();
    const IntCell* d = u ? u->At<IntCell>(UnitsData::kKnotDigits) : nullptr;
    return d ? d->m_val : 2;
}

// Weights are shown with the digits they are dragged in ("DeltaWeightPrec"),
// kept to 0 to 15 so that a stored value never asks for a longer label.
int LwViewport::WghtDigits() const {
    const int d = SnapOptOfTree().Int(SnapOpt::kDeltaWeightPrec);
    return d < 0 ? 0 : (d > 15 ? 15 : d);
}

void drawTextToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                      const Vec3<double>& b, const char* text) {
    if (!access)
        return;
    Vec3<double> away = (b - c) + (a - c);
    Vec3<double> pos = c;
    if (away.Normalize())
        pos = c - away * (20 * access->pxScale);
    MoveTo(access, pos, 0);
    TextAt(access, pos, text);
}

bool drawDistanceToCorner(HostWireDraw* access, const Vec3<double>& a, const Vec3<double>& c,
                          const Vec3<double>& b, double distance) {
    if (distance == 0 || !access)
        return false;
    DynamicString<char> text;
    text.SetString("");
    AddGlobalDistText(text, distance);
    drawTextToCorner(access, a, c, b, text.GetString());
    return true;
}
