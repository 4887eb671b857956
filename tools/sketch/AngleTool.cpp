/*
 * Lets the user sweep an angle about a centre by placing handles, and keeps those handles in step
 * with the tool's tags. Clicks create the handles one phase at a time; a drag turns the current
 * handle's position into dirty tags, and the refresh turns dirty tags back into handle positions.
 * The refresh goes from radius to angle to segment to scale, with the radius first because the
 * other positions are built on it. Values left by one refresh are kept for the next, which uses
 * them to undo non-finite input and to notice a changed series count.
 */
#include "tools/sketch/AngleTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "data_structures/cell/EnumCells.h"
#include "foundation/PlaneGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/TagValues.h"

namespace {

// Writes the down position too, so no old offset remains between the two. Null is accepted because
// the refresh methods call this for handles that no click has made yet.
void PlaceHnd(HndLeg* h, const Vec3<double>& p) {
    if (h) {
        h->pos = p;
        h->downPos = p;
    }
}

}  // namespace

AngleTool::AngleTool() {
    AngleTool::AllocTags();
}

AngleTool::~AngleTool() {
    ResetAngHnd();
}

void AngleTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    // Tags are reached by index, so they must be added in enum order. Starting at the present
    // count gives a partly filled tool just its missing tags.
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kAngTagCount; ++i)
        switch (i) {
            case kMode: {
                auto* mode = new ec_TAngleMode;
                mode->m_val = kModePlain;
                AddTag("Mode", mode);
                break;
            }
            case kRadius:
                AddTag("Radius", new DistCell);
                break;
            case kAngle:
                AddTag("Angle", new DblCell(0.0));
                break;
            case kAngleSeg:
                AddTag("AngleSeg", new DblCell(0.0));
                break;
            case kScale:
                AddTag("Scale", new DblCell(0.0));
                break;
            case kSegCount:
                AddExTag("SegCount");
                break;
            default:
                break;
        }
}

void AngleTool::DefaultTags() {
    if (TagCount() >= kAngTagCount) {
        for (int i : {kScale, kAngleSeg, kAngle, kRadius})
            SetDblDirtSynap(*this, i, 0.0);
        if (int* m = GetTagM(kMode)->IntDirt())
            *m = kModePlain;
    }
    CsTool::DefaultTags();
}

void AngleTool::SetSegCount(Tag& t) {
    if (SetExTagAt(kSegCount, t))
        Dirty();
}

void AngleTool::ReleaseSegCount() {
    if (ReleaseExTagAt(kSegCount))
        Dirty();
}

int32_t AngleTool::Mode() const {
    return kMode < TagCount() ? GetTag(kMode)->Int() : kModePlain;
}

double AngleTool::Radius() const {
    return DblOf(this, kRadius);
}

double AngleTool::Angle() const {
    return DblOf(this, kAngle);
}

double AngleTool::AngleSeg() const {
    return DblOf(this, kAngleSeg);
}

double AngleTool::Scale() const {
    return DblOf(this, kScale);
}

int AngleTool::SegCount() const {
    return kSegCount < TagCount() ? GetTag(kSegCount)->Int() : 0;
}

int AngleTool::Phase() const {
    return GetTag(kPhase)->Int();
}

void AngleTool::SetPhase(int v) {
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = v;
}

bool AngleTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    return IterHndOf(
        link, state, first,
        {m_cent.Get(), m_rad.Get(), m_ang.Get(), m_seg.Get(), m_scale.Get(), m_origin.Get(), m_depth.Get()});
}

// --- handles ---------------------------------------------------------------

CsHnd* AngleTool::NewHnd(const Vec3<double>& p, int32_t number, int flags) {
    return new CsHnd(p, number, this, flags);
}

void AngleTool::PivotAbout(HndLeg* hnd, const HndLeg* about) {
    const BUcs* ucs = WorkUcsC();
    if (hnd && ucs)
        hnd->constr.MoveObj(new PivUcsConstr(*ucs, nullptr, SSlave<HndLeg>(about)));
}

void AngleTool::ResetAngHnd() {
    // The current handle is released before its object goes. One of the base's own handles stays
    // current, as it is not in this list.
    if (const HndLeg* cur = CurHnd())
        for (const HndLeg* h : {m_cent.Get(), m_rad.Get(), m_ang.Get(), m_seg.Get(), m_scale.Get()})
            if (cur == h)
                ReleaseCurHnd();
    m_cent.ResetObj();
    m_rad.ResetObj();
    m_ang.ResetObj();
    m_scale.ResetObj();
    m_seg.ResetObj();
}

void AngleTool::Reset() {
    ResetAngHnd();
    CsTool::Reset();
}

Vec3<double> AngleTool::TurnedRadius(double a) {
    Vec3<double> p = m_rad.Get() ? m_rad->Pos() : Vec3<double>();
    CSys<double> cs;
    if (CalcFreshToolCsys(cs))
        cs.RotatePntACW(p, a);
    return p;
}

// --- mouse -----------------------------------------------------------------

void AngleTool::FirstMouseClick(BEvent& event, BScene& scene) {
    SetDblDirtSynap(*this, kRadius, 0.0);
    SetDblDirtSynap(*this, kAngle, 0.0);
    CsTool::FirstMouseClick(event, scene);
    m_cent.MoveObj(NewHnd(event.CalcSnapOut_leg(), kCentHndNumber, kCsHnd_Pivot | kCsHnd_Cross));
    SetPhase(1);
    SetCurHnd(m_cent.Get());
}

// In phase 1 a click adds the radius handle, in phase 2 it accepts the radius and adds the angle
// handle, and from phase 3 on it adds none. The closing MouseMove lets the current handle set its
// tag from the click at once.
void AngleTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    const HndLeg* cur = CurHnd();
    const int phase = Phase();
    const Vec3<double> p = event.CalcSnapOut_leg();
    if ((cur && !cur->IsUcsHnd()) || !m_cent.Get()) {
        // One of the base's own handles: it only moves.
    } else if (phase == 1) {
        m_rad.MoveObj(NewHnd(p, kRadHndNumber, kCsHnd_SetIDir));
        PivotAbout(m_cent.GetM(), m_rad.Get());
        PivotAbout(m_rad.GetM(), m_cent.Get());
        SetPhase(2);
        SetCurHnd(m_rad.Get());
    } else if (phase == 2 && m_rad.Get()) {
        // A radius still on the centre cannot be confirmed: this click
        // places it again.
        const Vec3<double> d = m_rad->Pos() - m_cent->Pos();
        const double th = event.ViewThresh();
        // The test is per axis, not by distance: with a threshold of 0.1 an offset of (0.05, 0.09,
        // 0) still counts as on the centre, while (0.05, 0.2, 0) is accepted.
        if (std::abs(d.x) < th && std::abs(d.y) < th && std::abs(d.z) < th) {
            SetCurHnd(m_rad.Get());
        } else {
            m_ang.MoveObj(NewHnd(p, kAngHndNumber, 0));
            PivotAbout(m_ang.GetM(), m_cent.Get());
            if (Mode() == kModeScale) {
                m_scale.MoveObj(NewHnd(p, kScaleHndNumber, kCsHnd_LineJ));
                SetDblDirtSynap(*this, kScale, kIniScale);
            }
            SetPhase(3);
            SetCurHnd(m_ang.Get());
        }
    }
    MouseMove(event, scene);
}

bool AngleTool::SnapAngleToStep(const CSys<double>& cs) {
    double step = 0;
    if (!CalcStepDist(step) || !m_cent.Get() || !m_ang.Get())
        return false;
    // The mean of Radius and Scale times Radius. With radius 10 and scale 0.5 it is 7.5; at step 1
    // an angle of 0.9 has arc length 6.75, which snaps to 7 and gives an angle of about 0.933.
    const double m = Radius() * (1 + Scale()) / 2;
    // No mean radius: nothing to snap the arc length to.
    if (m == 0 || !std::isfinite(m))
        return false;
    double len = Angle() * m;
    quantizeDouble(len, step);
    const double a = len / m;
    SetDblDirtSynap(*this, kAngle, a);
    Vec3<double> u = cs.I;
    cs.RotateVectorACW(u, a);
    PlaceHnd(m_ang.GetM(), m_cent->Pos() + u * m);
    return true;
}

int AngleTool::MouseMove(BEvent& event, BScene& scene) {
    if (CsTool::MouseMove(event, scene) != 0)
        return kMouseMoved;
    HndLeg* h = CurHndM();
    CSys<double> cs;
    if (!h || !CalcFreshToolCsys(cs))
        return kMouseMoved;
    if (h == m_rad.Get() && m_cent.Get()) {
        BTag* radius = GetTagM(kRadius);
        SetDblDirtSynap(*this, kRadius, (h->Pos() - m_cent->Pos()).Length());
        radius->Refresh();
        // The angle and scale have not changed, but their handles depend on the radius; marking
        // them dirty makes the next refresh place them again.
        GetTagM(kAngle)->Dirty();
        GetTagM(kScale)->Dirty();
        ToolCSysOriginIPntModif(m_cent->Pos(), h->Pos());
    } else if (h == m_ang.Get()) {
        SetDblDirtSynap(*this, kAngle, cs.AngleAcwPntWorld(h->Pos(), Angle()));
        // Snapping reads the angle just stored and may replace it, so it has to come second.
        SnapAngleToStep(cs);
    } else if (h == m_seg.Get()) {
        SetDblDirtSynap(*this, kAngleSeg, cs.AngleAcwPntWorld(h->Pos(), AngleSeg()));
    } else if (h == m_scale.Get() && m_cent.Get() && m_rad.Get()) {
        Vec3<double> foot;
        // The parameter is 0 at the centre and 1 at the radius point, so it serves as the scale
        // directly: a foot 3 along a radius of 10 gives 0.3. RefreshScale clamps values outside
        // that range.
        const double s = projectionPntToLine(foot, h->Pos(), m_cent->Pos(), m_rad->Pos());
        PlaceHnd(h, foot);
        SetDblDirtSynap(*this, kScale, s);
    }
    return kMouseMoved;
}

// --- refresh ---------------------------------------------------------------

void AngleTool::KeepFinite(int tag, double last) {
    if (double* v = DblMP(this, tag); v && !std::isfinite(*v))
        *v = last;
}

void AngleTool::RefreshRadius() {
    if (!m_rad.Get())
        return;
    KeepFinite(kRadius, m_lastRadius);
    GetTagM(kRadius)->Refresh();
    CSys<double> cs;
    if (CalcFreshToolCsys(cs))
        PlaceHnd(m_rad.GetM(), cs.O + cs.I * Radius());
}

void AngleTool::RefreshAngle() {
    KeepFinite(kAngle, m_lastAngle);
    PlaceHnd(m_ang.GetM(), TurnedRadius(Angle()));
    const int n = SegCount();
    // A series of n items has n - 1 gaps: an angle of pi with 5 items gives steps of pi / 4. The
    // test also keeps the divisor above zero.
    if (n >= 2)
        if (double* seg = DblMP(this, kAngleSeg))
            *seg = Angle() / (n - 1);
    BTag* angle = GetTagM(kAngle);
    // RefreshAngle and RefreshAngleSeg call each other. The tag is refreshed before the call,
    // because a clean tag is what ends the recursion when control comes back.
    if (angle->IsDirty()) {
        angle->Refresh();
        RefreshAngleSeg();
    }
}

void AngleTool::RefreshAngleSeg() {
    const int n = SegCount();
    if (n < 2) {
        if (m_seg.Get())
            m_seg->enabled = false;
        return;
    }
    KeepFinite(kAngleSeg, m_lastAngleSeg);
    // The inverse of the division in RefreshAngle: a step of pi / 6 with 4 items makes the whole
    // angle pi / 2.
    if (double* a = DblMP(this, kAngle))
        *a = AngleSeg() * (n - 1);
    BTag* seg = GetTagM(kAngleSeg);
    if (seg->IsDirty()) {
        seg->Refresh();
        RefreshAngle();
    }
    if (m_ang.Get() && m_cent.Get()) {
        if (m_seg.IsNull()) {
            m_seg.MoveObj(NewHnd(m_ang->Pos(), kSegHndNumber, 0));
            PivotAbout(m_seg.GetM(), m_cent.Get());
        }
        m_seg->enabled = true;
    }
    PlaceHnd(m_seg.GetM(), TurnedRadius(AngleSeg()));
}

void AngleTool::RefreshScale() {
    if (!m_scale.Get())
        return;
    KeepFinite(kScale, m_lastScale);
    GetTagM(kScale)->Refresh();
    if (double* s = DblMP(this, kScale))
        *s = std::clamp(*s, 0.0, 1.0);
    CSys<double> cs;
    if (CalcFreshToolCsys(cs))
        PlaceHnd(m_scale.GetM(), cs.O + cs.I * (Scale() * Radius()));
}

void AngleTool::Refresh() {
    if (IsDirty() && IsPhased() && TagCount() >= kAngTagCount) {
        // Remembered up front, because RefreshRadius cleans the tag while the angle and scale
        // steps still need to know.
        const bool radius = GetTagM(kRadius)->IsDirty();
        if (radius)
            RefreshRadius();
        // A new radius or series count moves the angle and segment handles.
        if (radius || GetTagM(kAngle)->IsDirty() || SegCount() != m_lastSegCount)
            RefreshAngle();
        // On a new count RefreshAngle has already rewritten the step from the whole angle, so the
        // whole angle stays: pi / 2 goes from steps of pi / 4 at 3 items to pi / 6 at 4.
        if (GetTagM(kAngleSeg)->IsDirty() || SegCount() != m_lastSegCount)
            RefreshAngleSeg();
        if (radius || GetTagM(kScale)->IsDirty())
            RefreshScale();
    }
    CsTool::Refresh();
    if (TagCount() >= kAngTagCount) {
        // Stored last, since the steps above compare with the previous count and fall back on the
        // previous values.
        m_lastRadius = Radius();
        m_lastAngle = Angle();
        m_lastAngleSeg = AngleSeg();
        m_lastScale = Scale();
        m_lastSegCount = SegCount();
    }
}

// --- drawing ---------------------------------------------------------------

void AngleTool::DrawHelpers(Viewport& vpt, bool dims, bool angleDim) {
    CSys<double> cs;
    const bool hasCs = CalcFreshToolCsys(cs);
    const HndLeg* cent = m_cent.Get();
    const HndLeg* rad = m_rad.Get();
    const HndLeg* ang = m_ang.Get();
    double step = 0;
    if (hasCs && CalcStepDist(step) && cent && ang) {
        Vec3<double> u = ang->Pos() - cent->Pos();
        u = u.IsZero() ? Vec3<double>() : u.Normalized();
        // A quarter turn in the direction of the sweep puts the label ahead of the angle handle
        // for positive and negative angles alike.
        cs.RotateVectorACW(u, Angle() > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
        const double m = Radius() * (1 + Scale()) / 2;
        double along = Angle() * m;
        int64_t count = 0;
        // The bounds keep the count within int for the cast. Radius 10, scale 0 and angle 2 give
        // an arc of 10 at mean radius 5, so step 0.5 is labelled "s 20".
        if (RoundToGridStep(along, std::fabs(step), &count) && count > -2147483647 && count < 2147483647) {
            char text[64];
            std::snprintf(text, sizeof text, "s %d", static_cast<int>(count));
            vpt.DRAW_COMMENT_NORM(ang->Pos(), u, 1.0, 14, text, e_Col(3));
        }
    }
    const BUcs* ucs = WorkUcsC();
    if (cent && !(ucs && vpt.IsUcsSide(ucs->RCSysC()))) {
        if (rad)
            vpt.DRAW_LINE(cent->Pos(), rad->Pos(), e_Col(3));
        if (ang)
            vpt.DRAW_LINE(cent->Pos(), ang->Pos(), e_Col(2));
        if (dims && rad)
            vpt.DRAW_DISTANCE_leg(cent->Pos(), rad->Pos(), nullptr);
        if (angleDim && rad && ang)
            vpt.DRAW_ANGLE(rad->Pos(), cent->Pos(), ang->Pos(), e_Col(3));
    }
    if (dims && cent)
        if (const DepthHnd* depth = m_depth.Get())
            vpt.DRAW_DISTANCE_leg(cent->Pos(), depth->Pos(), nullptr);
}
