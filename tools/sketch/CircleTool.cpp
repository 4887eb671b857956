// The circle sketcher: tags, the handle set of each mode, the refresh that
// keeps handles on the radii, the clicks and drags, and the drawing.

#include "tools/sketch/CircleTool.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "data_structures/cell/EnumCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/Arcs.h"
#include "objects/BasePattern.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3 = Vec3<double>;

// No other priority can exceed it. RefreshMode gives it to the one handle it makes active in each
// mode.
constexpr int32_t kTopPriority = std::numeric_limits<int32_t>::max();
constexpr int kCentreFlags = kCsHnd_Cross | kCsHnd_Pivot;

// Compares coordinate by coordinate, not by distance, so two points a little over kSame apart on a
// diagonal can still match. The negated test makes a NaN coordinate count as different.
bool SameSpot(const V3& a, const V3& b) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < CircTool::kSame))
            return false;
    return true;
}

void PlaceCircHnd(HndLeg* h, const V3& p) {
    if (h && p.IsFinite()) {
        h->pos = p;
        h->downPos = p;
    }
}

}  // namespace

// --- tags ------------------------------------------------------------------

CircTool::CircTool() {
    // The tags must exist before the two calls below can connect them by index.
    CircTool::AllocTags();
    ConnectGlobal(*this, kOpt, Opt::kCirc);
    ConnectGlobal(*this, kSize, Opt::kCircSize);
}

CircTool::~CircTool() {
    DeleteSlotHnds();
}

void CircTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    // Picks up at the present count, so a partly filled tool gets just the tags it lacks.
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kCircTagCount; ++i)
        switch (i) {
            case kOpt:
                AddTag("Opt", CircToolOpt::Create());
                break;
            case kGeom: {
                auto* geom = new ec_TCirGeom;
                geom->m_val = 1;
                AddTag("Geom", geom);
                break;
            }
            case kSize:
                AddTag("Size", CircToolSize::Create());
                break;
            default:
                break;
        }
}

void CircTool::DefaultTags() {
    if (TagCount() >= kCircTagCount) {
        for (const int r : {CircToolSize::kRadiusA, CircToolSize::kRadiusB})
            SetRadius(r, 0.0);
        if (int* g = GetTagM(kGeom)->IntDirt())
            *g = 1;
        if (CircToolOpt* opt = OptM()) {
            opt->DefaultTags();
            // The dirty mark makes the next refresh of a phased tool build the handles for the
            // default mode.
            opt->DirtyRecur();
        }
    }
    CsTool::DefaultTags();
    // Set after the base defaults, so that it is off whatever they put there.
    if (int* fix = GetTagM(kFix)->IntDirt())
        *fix = 0;
}

CircToolOpt* CircTool::OptM() {
    return SetAt<CircToolOpt>(*this, kOpt);
}

CircToolSize* CircTool::SizeM() {
    return SetAt<CircToolSize>(*this, kSize);
}

int CircTool::Mode() const {
    const CircToolOpt* opt = SetAtC<CircToolOpt>(*this, kOpt);
    // Without an option set the tool works in the radius mode.
    return opt ? opt->GetTag(CircToolOpt::kMode)->Int() : kModeRad;
}

double CircTool::RadiusA() const {
    return DblOf(SetAtC<CircToolSize>(*this, kSize), CircToolSize::kRadiusA);
}

double CircTool::RadiusB() const {
    return DblOf(SetAtC<CircToolSize>(*this, kSize), CircToolSize::kRadiusB);
}

void CircTool::SetRadius(int tag, double v) {
    // A radius that is NaN or infinite is dropped and the old one stays. The sign is not checked
    // here.
    if (CircToolSize* s = SizeM(); s && std::isfinite(v))
        SetDblDirtSynap(*s, tag, v);
}

double* CircTool::RadiusA_MP() {
    return IsPhased() ? DblMP(SizeM(), CircToolSize::kRadiusA) : nullptr;
}

double* CircTool::RadiusB_MP() {
    // The second radius is handed out in the ellipse mode alone; the other modes give null even
    // though the tag holds a value.
    if (!IsPhased() || Mode() != kModeElps)
        return nullptr;
    return DblMP(SizeM(), CircToolSize::kRadiusB);
}

double* CircTool::RadiusC_MP() {
    // Points into the tool's own depth tag, not the size set. A depth of 0 gives null, so once 0
    // is written through the pointer the next call returns null.
    if (!IsPhased() || GetTag(kDepthType)->Int() != 1)
        return nullptr;
    double* depth = DblMP(this, kDepth);
    return depth && *depth != 0.0 ? depth : nullptr;
}

// --- handles ---------------------------------------------------------------

void CircTool::ResetCircHnds() {
    ResetSlotHnds();
}

void CircTool::Reset() {
    ResetCircHnds();
    CsTool::Reset();
}

// Acts on a dirty "Mode" alone, so callers that want new handles mark that tag first. The old
// handles go before the tool system is computed: when there is none, the tool is left without
// handles.
void CircTool::RefreshMode() {
    CircToolOpt* opt = OptM();
    Tag* mode = opt ? opt->GetTagTM(CircToolOpt::kMode) : nullptr;
    if (!mode || !mode->IsDirty())
        return;
    mode->Refresh();
    ResetCircHnds();
    CSys<double> cs;
    if (!CalcFreshToolCsys(cs))
        return;
    switch (Mode()) {
        case kModeRad:
            // In every mode the handles start on the origin; the radius refreshes at the end move
            // them out to their places.
            NewHnd(kCentre, cs.O, 0, kCentreFlags);
            UcsConstrain(kCentre);
            NewHnd(kRadA, cs.O, kTopPriority, 0);
            PivotConstrain(kRadA, kCentre);
            SetActive(kRadA);
            break;
        case kModeDiam:
            NewHnd(kCentre, cs.O, 0, kCentreFlags);
            UcsConstrain(kCentre);
            NewHnd(kPnt1, cs.O, 2, 0);
            NewHnd(kPnt2, cs.O, kTopPriority, 0);
            // Each end pivots on the other, so both are made before either is constrained.
            PivotConstrain(kPnt1, kPnt2);
            PivotConstrain(kPnt2, kPnt1);
            SetActive(kPnt2);
            break;
        case kMode3Pnt:
            NewHnd(kCentre, cs.O, 0, kCentreFlags);
            UcsConstrain(kCentre);
            // Just the first point is made here; NextMouseClick adds the second and third, one a
            // click.
            NewHnd(kPnt1, cs.O, kTopPriority, 0);
            UcsConstrain(kPnt1);
            SetActive(kPnt1);
            break;
        case kModeElps:
            NewHnd(kCentre, cs.O, 0, kCentreFlags);
            NewHnd(kRadA, cs.O, kTopPriority, 0);
            NewHnd(kRadB, cs.O, 2, kCsHnd_DoubleI);
            PivotConstrain(kCentre, kRadA);
            PivotConstrain(kRadA, kCentre);
            // An ellipse without a second radius starts as a circle: radii 5 and 0 become 5 and 5.
            if (RadiusA() != 0 && RadiusB() == 0)
                SetRadius(CircToolSize::kRadiusB, RadiusA());
            SetActive(kRadA);
            break;
        default:
            break;
    }
    if (CircToolSize* s = SizeM()) {
        // The radius refreshes return at once for a clean tag, so both are marked to make them
        // place the new handles even though the radii did not change.
        s->GetTagTM(CircToolSize::kRadiusA)->Dirty();
        RefreshRadiusA();
        s->GetTagTM(CircToolSize::kRadiusB)->Dirty();
        RefreshRadiusB();
    }
}

void CircTool::RefreshRadiusA() {
    CircToolSize* s = SizeM();
    Tag* ra = s ? s->GetTagTM(CircToolSize::kRadiusA) : nullptr;
    if (!ra || !ra->IsDirty())
        return;
    ra->Refresh();
    CSys<double> cs;
    const HndLeg* centre = m_hnds[kCentre].Get();
    if (!centre || !CalcFreshToolCsys(cs))
        return;
    // Measured from the centre handle rather than the system's origin, so the two must agree
    // before this runs; the centre refreshes and Refresh see to that.
    const V3 c = centre->Pos();
    const double r = RadiusA();
    // A unit axis makes the radius a plain length: with I (2,0,0) and a radius of 5 the handle
    // lies 5 from the centre, not 10.
    const V3 i = cs.I.Normalized();
    switch (Mode()) {
        case kModeRad:
        case kModeElps:
            PlaceCircHnd(m_hnds[kRadA].GetM(), c + i * r);
            break;
        case kModeDiam:
            PlaceCircHnd(m_hnds[kPnt1].GetM(), c + i * r);
            PlaceCircHnd(m_hnds[kPnt2].GetM(), c - i * r);
            break;
        case kMode3Pnt: {
            // Each point keeps its direction from the centre and just its distance changes: about
            // the origin, (3,4,0) with a radius of 10 goes to (6,8,0). A point on the centre has
            // no direction and takes I, J or -I by its number, which keeps three such points
            // apart. The loop needs the three point slots to be consecutive.
            const V3 onCentre[3] = {cs.I, cs.J, cs.I * -1.0};
            for (int k = 0; k < 3; ++k)
                if (HndLeg* h = m_hnds[kPnt1 + k].GetM()) {
                    const V3 d = SameSpot(h->Pos(), c) ? onCentre[k] : h->Pos() - c;
                    PlaceCircHnd(h, c + d.Normalized() * r);
                }
            break;
        }
        default:
            break;
    }
}

void CircTool::RefreshRadiusB() {
    CircToolSize* s = SizeM();
    Tag* rb = s ? s->GetTagTM(CircToolSize::kRadiusB) : nullptr;
    if (!rb || !rb->IsDirty())
        return;
    rb->Refresh();
    RefreshBHnd();
}

void CircTool::RefreshBHnd() {
    CSys<double> cs;
    // The ellipse mode alone makes this handle; in the others there is nothing to move. Kept apart
    // from RefreshRadiusB because a drag calls it whether or not the tag is dirty.
    if (HndLeg* b = m_hnds[kRadB].GetM(); b && CalcFreshToolCsys(cs))
        PlaceCircHnd(b, cs.O + cs.J.Normalized() * RadiusB());
}

void CircTool::RefreshDiamCenter() {
    const HndLeg* p1 = m_hnds[kPnt1].Get();
    const HndLeg* p2 = m_hnds[kPnt2].Get();
    HndLeg* centre = m_hnds[kCentre].GetM();
    if (!p1 || !p2 || !centre)
        return;
    // The ends (5,0,0) and (-1,0,0) give the centre (2,0,0).
    const V3 m = (p1->Pos() + p2->Pos()) * 0.5;
    if (!m.IsFinite())
        return;
    // The handle and the system's origin move together, since radii are measured from one or the
    // other. Unlike PlaceCircHnd this leaves downPos alone; it runs in the middle of a drag.
    centre->pos = m;
    ToolCSysOriginModif(m);
}

void CircTool::Refresh3PntCenter() {
    HndLeg* centre = m_hnds[kCentre].GetM();
    CSys<double> cs;
    if (!centre || !CalcFreshToolCsys(cs))
        return;
    const HndLeg* h1 = m_hnds[kPnt1].Get();
    const HndLeg* h2 = m_hnds[kPnt2].Get();
    const HndLeg* h3 = m_hnds[kPnt3].Get();
    // A missing handle gives a default point, which is never used: each branch below tests the
    // handles it reads.
    const V3 p1 = h1 ? h1->Pos() : V3(), p2 = h2 ? h2->Pos() : V3(), p3 = h3 ? h3->Pos() : V3();
    const bool s12 = h1 && h2 && SameSpot(p1, p2), s23 = h2 && h3 && SameSpot(p2, p3),
               s13 = h1 && h3 && SameSpot(p1, p3);
    V3 c;
    // Three separate points give the circle through them. With two points, or three of which two
    // coincide, the separate pair is taken as a diameter: (0,0,0), (4,0,0) and a third on the
    // second give the centre (2,0,0).
    if (h1 && h2 && h3 && !s12 && !s23 && !s13) {
        // Points on one line have no centre and leave it alone.
        if (!CircleCentre3Pnt(c, p1, p2, p3, cs.O, cs.K))
            return;
    } else if (h1 && h2 && (!h3 || !s12)) {
        c = (p1 + p2) * 0.5;
    } else if (h1 && h2 && h3 && !s23) {
        c = (p2 + p3) * 0.5;
    } else if (h1 && h2 && h3 && !s13) {
        // Being on the same spot does not carry over from pair to pair: points at 0, 0.7 and 1.4
        // times kSame on one axis match their neighbours, yet the outer two differ and end up
        // here.
        c = (p3 + p1) * 0.5;
    } else if (!h1 && h2 && h3) {
        c = (p2 + p3) * 0.5;
    } else if (h1 && !h2 && h3) {
        c = (p3 + p1) * 0.5;
    } else {
        // Fewer than two points, or all three on one spot, leave the centre where it was.
        return;
    }
    if (!c.IsFinite())
        return;
    centre->pos = c;
    ToolCSysOriginModif(c);
}

// --- refresh ---------------------------------------------------------------

void CircTool::Refresh() {
    if (IsDirty() && IsPhased()) {
        // The mode comes first because it makes the handles that the radius refreshes place.
        RefreshMode();
        RefreshRadiusA();
        RefreshRadiusB();
        // When this tag is dirty the centre handle is brought back to the system's origin. The
        // radius handles are placed from the centre, so both radii are marked and refreshed after
        // it, not before.
        if (Tag* buff = GetTagTM(kToolRayBuff); buff->IsDirty()) {
            buff->Refresh();
            CSys<double> cs;
            if (m_hnds[kCentre].Get() && CalcFreshToolCsys(cs)) {
                PlaceCircHnd(m_hnds[kCentre].GetM(), cs.O);
                if (CircToolSize* s = SizeM()) {
                    s->GetTagTM(CircToolSize::kRadiusA)->Dirty();
                    RefreshRadiusA();
                    s->GetTagTM(CircToolSize::kRadiusB)->Dirty();
                    RefreshRadiusB();
                }
            }
        }
    }
    CsTool::Refresh();
}

void CircTool::ChangeMode(int n) {
    CircToolOpt* opt = OptM();
    Cell* c = opt ? opt->GetTagM(CircToolOpt::kMode)->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        const int count = static_cast<EnumICell*>(c)->Cnt();
        if (count > 0 && Mode() != n) {
            // Adding the count lets a caller step below 0: with 4 modes, -1 becomes 3 and wraps to
            // 3, the last mode. The sum is done in long long so that a large n cannot overflow.
            if (int* v = opt->GetTagM(CircToolOpt::kMode)->IntDirt())
                *v = WrapIndex((long long)n + count, count);
            // Done for every change of mode, so the second radius is already there when the
            // ellipse mode is reached.
            if (RadiusB() == 0 && RadiusA() != 0)
                SetRadius(CircToolSize::kRadiusB, RadiusA());
            DirtyRecur();
        }
    }
    // Runs even when the mode did not change or there is no option set.
    Refresh();
}

// --- mouse -----------------------------------------------------------------

void CircTool::ChangeActiveHnd() {
    // The system is taken once, before the radius, centre or axis changes below.
    CSys<double> cs;
    const HndLeg* centre = m_hnds[kCentre].Get();
    if (!CurHnd() || !centre || !CalcFreshToolCsys(cs))
        return;
    // The axis turns only towards a real direction: a handle on the centre
    // keeps I.
    const auto turnI = [this](const V3& d) {
        if (const V3 u = d.Normalized(); !u.IsZero())
            ToolCSysINormModif(u);
    };
    switch (Mode()) {
        case kModeRad:
            if (IsActive(kRadA)) {
                const V3 a = m_hnds[kRadA]->Pos();
                SetRadius(CircToolSize::kRadiusA, (centre->Pos() - a).Length());
                turnI(a - centre->Pos());
            }
            break;
        case kModeDiam:
            if ((IsActive(kPnt1) || IsActive(kPnt2)) && m_hnds[kPnt1].Get() && m_hnds[kPnt2].Get()) {
                const V3 p1 = m_hnds[kPnt1]->Pos(), p2 = m_hnds[kPnt2]->Pos();
                // Half the distance between the ends: 6 apart gives a radius of 3. The centre then
                // follows to the middle, so the end not being dragged stays put.
                SetRadius(CircToolSize::kRadiusA, (p1 - p2).Length() / 2);
                RefreshDiamCenter();
                // Towards the first point, whichever end is dragged, as RefreshRadiusA places
                // them.
                turnI(p1 - p2);
            }
            break;
        case kMode3Pnt:
            if ((IsActive(kPnt1) || IsActive(kPnt2) || IsActive(kPnt3)) && m_hnds[kPnt1].Get()) {
                // The centre must be found first, as the radius is measured from it. While there
                // is just one point, or the points lie on one line, the centre stays and the
                // radius is the first point's distance from it.
                Refresh3PntCenter();
                const V3 c = centre->Pos();
                SetRadius(CircToolSize::kRadiusA, (m_hnds[kPnt1]->Pos() - c).Length());
                // The axis follows the dragged point, while the radius is taken from the first
                // one.
                turnI(CurHnd()->Pos() - c);
            }
            break;
        case kModeElps:
            if (IsActive(kRadA)) {
                const V3 a = m_hnds[kRadA]->Pos();
                SetRadius(CircToolSize::kRadiusA, (centre->Pos() - a).Length());
                // During phase 1 the second radius follows the first, so the drag shows a circle;
                // after the next click it keeps its own value.
                if (GetTag(kPhase)->Int() == 1)
                    SetRadius(CircToolSize::kRadiusB, RadiusA());
                RefreshBHnd();
                turnI(a - centre->Pos());
            }
            if (IsActive(kRadB)) {
                // Along an axis of no length the size stays as it is.
                const double jj = cs.J.Dot(cs.J);
                // Just the part along J counts, on either side: with a unit J (0,1,0), an offset
                // of (1,-4,0) gives a radius of 4.
                if (jj != 0)
                    SetRadius(CircToolSize::kRadiusB,
                              std::fabs((m_hnds[kRadB]->Pos() - cs.O).Dot(cs.J) / jj));
            }
            break;
        default:
            break;
    }
}

int CircTool::MouseMove(BEvent& event, BScene& scene) {
    // An answer other than 0 from the base means the drag is not applied to the circle; the caller
    // gets 8 either way.
    if (CsTool::MouseMove(event, scene) == 0)
        ChangeActiveHnd();
    return 8;
}

void CircTool::FirstMouseClick(BEvent& event, BScene& scene) {
    int* fix = GetTagM(kFix)->IntDirt();
    // "Fix" keeps a radius set beforehand. With a radius of practically 0 there is none to keep,
    // so it is switched off and the radius is dragged as usual.
    if (fix && *fix != 0 && RadiusA() < 1e-10)
        *fix = 0;
    const bool fixed = fix && *fix != 0;
    if (!fixed) {
        // Zeroed before RefreshMode places the handles, so they all start on the centre.
        // NextMouseClick takes a handle still lying there as one not yet dragged out.
        SetRadius(CircToolSize::kRadiusA, 0.0);
        SetRadius(CircToolSize::kRadiusB, 0.0);
    }
    CsTool::FirstMouseClick(event, scene);
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 1;
    // Marked although the mode is the same, because RefreshMode makes no handles for a clean tag.
    if (CircToolOpt* opt = OptM())
        opt->GetTagTM(CircToolOpt::kMode)->Dirty();
    RefreshMode();
    // Comes after RefreshMode, which makes a radius or point handle active: with the radius fixed,
    // the centre is dragged instead.
    if (fixed)
        SetActive(kCentre);
}

void CircTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    if (int* ph = GetTagM(kPhase)->IntDirt())
        ++*ph;
    const HndLeg* cur = CurHnd();
    // With "Fix" on, no further handle is taken up here.
    if (cur && cur->IsUcsHnd() && GetTag(kFix)->Int() == 0) {
        const auto same = [this](int a, int b) {
            // A missing handle never counts as coinciding.
            const HndLeg *ha = m_hnds[a].Get(), *hb = m_hnds[b].Get();
            return ha && hb && SameSpot(ha->Pos(), hb->Pos());
        };
        switch (Mode()) {
            case kModeRad:
                // The click came before the handle left the centre, so there is no radius yet and
                // the same handle stays in hand.
                if (same(kCentre, kRadA))
                    SetActive(kRadA);
                break;
            case kModeDiam:
                if (same(kPnt1, kPnt2))
                    SetActive(kPnt2);
                break;
            case kMode3Pnt:
                // Each click fills the next empty slot at the snapped point and hands it over for
                // dragging. Once all three exist, a point that still lies on the first is taken up
                // again.
                if (m_hnds[kPnt2].IsNull() || m_hnds[kPnt3].IsNull()) {
                    const int slot = m_hnds[kPnt2].IsNull() ? kPnt2 : kPnt3;
                    NewHnd(slot, event.CalcSnapOut_leg(), 2, 0);
                    UcsConstrain(slot);
                    SetActive(slot);
                } else if (same(kPnt1, kPnt2)) {
                    SetActive(kPnt2);
                } else if (same(kPnt1, kPnt3)) {
                    SetActive(kPnt3);
                }
                break;
            case kModeElps:
                // The first axis is checked before the second, so with both handles on the centre
                // the first radius is dragged out first.
                if (same(kCentre, kRadA))
                    SetActive(kRadA);
                else if (same(kCentre, kRadB))
                    SetActive(kRadB);
                break;
            default:
                break;
        }
    }
    // Ends with a move at the click's own position, so a handle made active above updates the
    // centre and radius at once.
    MouseMove(event, scene);
}

// --- drawing ---------------------------------------------------------------

void CircTool::DrawHelpers(Viewport& vpt, bool dims) {
    CSys<double> cs;
    const HndLeg* centre = m_hnds[kCentre].Get();
    if (!IsPhased() || !CalcFreshToolCsys(cs))
        return;
    const BUcs* ucs = WorkUcsC();
    const auto leg = [&](const HndLeg* from, const HndLeg* to, bool dim) {
        if (!from || !to)
            return;
        vpt.DRAW_LINE(from->Pos(), to->Pos(), e_Col(3));
        if (dims && dim)
            vpt.DRAW_DISTANCE_leg(from->Pos(), to->Pos(), nullptr);
    };
    // With the work plane seen edge on the circle is a line, so its legs and dimensions are left
    // out. Without a work UCS they are drawn in every view.
    if (!(ucs && vpt.IsUcsSide(ucs->RCSysC()))) {
        switch (Mode()) {
            case kModeRad:
                if (m_hnds[kRadA].Get())
                    leg(centre, m_hnds[kRadA].Get(), true);
                break;
            case kModeDiam:
                if (m_hnds[kPnt2].Get())
                    leg(m_hnds[kPnt1].Get(), m_hnds[kPnt2].Get(), true);
                break;
            case kMode3Pnt:
                // The line runs from the dragged point to the centre, but the dimension from it to
                // the first point; nothing is drawn while the centre itself is dragged.
                if (const HndLeg* cur = CurHnd(); cur && cur != centre) {
                    leg(cur, centre, false);
                    if (dims && m_hnds[kPnt1].Get())
                        vpt.DRAW_DISTANCE_leg(cur->Pos(), m_hnds[kPnt1]->Pos(), nullptr);
                }
                break;
            case kModeElps:
                leg(centre, m_hnds[kRadA].Get(), true);
                leg(centre, m_hnds[kRadB].Get(), true);
                break;
            default:
                break;
        }
    }
    // Outside the edge-on test, so the depth dimension shows in both kinds of view.
    if (dims && centre)
        if (const DepthHnd* depth = m_depth.Get())
            vpt.DRAW_DISTANCE_leg(centre->Pos(), depth->Pos(), nullptr);
}

void CircTool::DrawCirc(Vpt<double>& vpt, e_Col col, bool dotted) {
    CSys<double> cs;
    if (!IsPhased() || !CalcFreshToolCsys(cs))
        return;
    // A radius of 0 has no outline to draw.
    if (!(RadiusA() > 0) || !std::isfinite(RadiusA()))
        return;
    Container<BaseSeg<double>> chain;
    if (Mode() == kModeElps)
        NurbsSegment<double>::EllipseCS(chain, RadiusA(), RadiusB());
    else
        NurbsSegment<double>::CircleCS(chain, RadiusA());
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<double>* s = chain[j];
        // The segments are built around the local origin, so the circle's place and turn come from
        // the tool system alone.
        s->TransfIjkToWorld(cs);
        if (dotted)
            s->DrawDots(vpt, 5, e_DashDot(0), col);
        else
            s->Draw(vpt, col);
    }
}

// --- buttons and patterns --------------------------------------------------

void CircTool::IniOglButs(bool create) {
    // With create off, or without an option set, no button is made.
    CircToolOpt* opt = create ? OptM() : nullptr;
    if (!opt)
        return;
    IniShapeButs(*opt->GetTagM(CircToolOpt::kMode), {"Rad", "Diam", "3pnt", "Elps"}, 0,
                 *opt->GetTagM(CircToolOpt::kWidth), *opt->GetTagM(CircToolOpt::kShowRad), Opt::kCircPrim);
}

bool CircTool::AllocFromPattern(const SSlave<BasePattern<double>>& pattern) {
    const BasePattern<double>* pat = pattern.Get();
    CircToolOpt* opt = OptM();
    CSys<double> cs;
    // Every check comes before the first change, so a refused pattern leaves the tool as it was.
    if (!pat || !pat->IsCirc() || !opt || !SizeM() || !CalcFreshToolCsys(cs))
        return false;
    // A direction point on the centre leaves I to the work UCS's.
    ToolCSysOriginIPntModif(pat->origin, pat->dirPnt);
    // The phase that the first click and one more would have reached.
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 2;
    // Marked even when it was 0 already, so that the handles are made anew
    // around the new centre.
    if (int* mode = opt->GetTagM(CircToolOpt::kMode)->IntDirt())
        *mode = kModeRad;
    // Set before the refresh, which makes the handles anew and places them by this radius.
    SetRadius(CircToolSize::kRadiusA, pat->radius);
    Refresh();
    return true;
}
