// The arc sketcher: tags, the handle set of each mode, the refresh that
// keeps handles on the radius and angle, the centre and sweep from dragged
// handles, the clicks, and the drawing.

#include "tools/sketch/ArcTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "data_structures/cell/EnumCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/PlaneGeom.h"
#include "geometry/curve/Arcs.h"
#include "geometry/loops/Curs.h"
#include "objects/BasePattern.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3 = Vec3<double>;

constexpr int kArcCentreFlags = kCsHnd_Cross | kCsHnd_Pivot;
static_assert(kArcCentreFlags == 0x110);

// Compares axis by axis, not by distance. The negated test makes a NaN coordinate count as
// different, so broken points are never taken for coinciding ones.
bool SameArcSpot(const V3& a, const V3& b) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < ArcTool::kSame))
            return false;
    return true;
}

// A zero vector comes back as zero instead of being divided by its length; ChangeActiveHnd relies
// on this when it tests whether the tangents cancel out.
V3 UnitOr0(const V3& v) {
    return v.IsZero() ? V3() : v.Normalized();
}

// A point that is not finite is ignored and the handle keeps its last place, so one bad size value
// cannot spread into the handles from which later sizes are measured.
void PlaceArcHnd(HndLeg* h, const V3& p) {
    if (h && p.IsFinite()) {
        h->pos = p;
        h->downPos = p;
    }
}

// The turn from a to b in the plane: 1 anticlockwise, 0 clockwise, -1 none.
int ArcTurn(const CSys<double>& cs, const V3& a, const V3& b) {
    const int t = cs.CalcAcwWorld(a, b);
    return t > 0 ? 1 : (t < 0 ? 0 : -1);
}

// Finds the point on the line through a along u that is equally far from a and c: half the base
// divided by the cosine of the base angle. For a (0, 0), c (4, 0) and u (1, 1) the cosine is
// 0.707, the distance 2.83 and the result (2, 2). When u points away from c the cosine is negative
// and the point falls behind a. On failure out is left untouched.
bool CompleteIsoscelesAt(const V3& a, const V3& b, const V3& c, const V3& u, V3& out) {
    if (a == b || a == c || c == b)
        return false;
    // The cosine straight from the dot product, so that a ray exactly square
    // to C - A (which never gets as far from A as from C) is seen as such.
    const double cosT = std::clamp(u.Dot(c - a) / (u.Length() * (c - a).Length()), -1.0, 1.0);
    if (cosT == 0 || !std::isfinite(cosT))
        return false;
    const V3 x = a + UnitOr0(u) * (((a - c).Length() / 2) / cosT);
    if (!x.IsFinite())
        return false;
    out = x;
    return true;
}

}  // namespace

// The ray runs from a towards b, which suits the inner tangent handles because they lie on the
// side where the tangents meet.
bool completeIsoscelesTriangleC_AC(const V3& a, const V3& b, const V3& c, V3& out) {
    return CompleteIsoscelesAt(a, b, c, b - a, out);
}

// The ray runs from b through a and onwards. This suits the outer tangent handles, which lie on
// the far side of their end point from the place where the tangents meet.
bool completeIsoscelesTriangleC_CA(const V3& a, const V3& b, const V3& c, V3& out) {
    return CompleteIsoscelesAt(a, b, c, a - b, out);
}

// --- tags ------------------------------------------------------------------

ArcTool::ArcTool() {
    ArcTool::AllocTags();
    // Connecting comes after AllocTags, because the two tags being tied to the global options must
    // exist by then.
    ConnectGlobal(*this, kOpt, Opt::kArc);
    ConnectGlobal(*this, kSize, Opt::kArcSize);
}

ArcTool::~ArcTool() {
    DeleteSlotHnds();
}

void ArcTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kArcTagCount; ++i)
        switch (i) {
            case kOpt:
                AddTag("Opt", ArcToolOpt::Create());
                break;
            case kSize:
                AddTag("Size", ArcToolSize::Create());
                break;
            default:
                break;
        }
}

void ArcTool::DefaultTags() {
    if (TagCount() >= kArcTagCount) {
        if (ArcToolSize* s = SizeM()) {
            s->DefaultTags();
            s->DirtyRecur();
        }
        if (ArcToolOpt* opt = OptM()) {
            opt->DefaultTags();
            opt->DirtyRecur();
        }
    }
    CsTool::DefaultTags();
    // Cleared after the base defaults, so the size ends up not fixed whatever they leave in this
    // tag.
    if (int* fix = GetTagM(kFix)->IntDirt())
        *fix = 0;
}

ArcToolOpt* ArcTool::OptM() {
    return SetAt<ArcToolOpt>(*this, kOpt);
}

const ArcToolSize* ArcTool::SizeC() const {
    return SetAtC<ArcToolSize>(*this, kSize);
}

ArcToolSize* ArcTool::SizeM() {
    return SetAt<ArcToolSize>(*this, kSize);
}

int ArcTool::Mode() const {
    const ArcToolOpt* opt = SetAtC<ArcToolOpt>(*this, kOpt);
    return opt ? opt->GetTag(ArcToolOpt::kMode)->Int() : kModeAngl;
}

double ArcTool::Radius() const {
    return DblOf(SizeC(), ArcToolSize::kRadius);
}

double ArcTool::Angle() const {
    return DblOf(SizeC(), ArcToolSize::kAngle);
}

Tag* ArcTool::SizeTag(int tag) {
    ArcToolSize* s = SizeM();
    return s ? s->GetTagTM(tag) : nullptr;
}

// With own set, the tag itself becomes dirty and the next refresh places the handles from it.
// Without it the value is written and just the linked targets are told, for the case where the
// handles have already decided the size and must not be moved by it. Values that are not finite
// are dropped.
void ArcTool::SetSize(int tag, double v, bool own) {
    ArcToolSize* s = SizeM();
    if (!s || !std::isfinite(v))
        return;
    if (own) {
        SetDblDirtSynap(*s, tag, v);
    } else if (double* d = DblMP(s, tag)) {
        *d = v;
        s->GetTagTM(tag)->SynDeferM().DirtyTargets();
    }
}

bool ArcTool::IsValidArc() const {
    return IsPhased() && Radius() > kMinArc && std::fabs(Angle()) > kMinArc;
}

void ArcTool::ChangeMode(int m) {
    ArcToolOpt* opt = OptM();
    Cell* c = opt ? opt->GetTagM(ArcToolOpt::kMode)->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        auto* mode = static_cast<EnumICell*>(c);
        const int n = mode->Cnt();
        if (n > 0 && mode->Int() != m) {
            // Wraps a mode outside the range, so callers can step up or down without checking:
            // with 3 modes, 3 becomes 0 and -1 becomes 2. The sum is made in long long so that
            // adding the count cannot overflow.
            if (int* v = opt->GetTagM(ArcToolOpt::kMode)->IntDirt())
                *v = WrapIndex((long long)m + n, n);
            DirtyRecur();
        }
    }
    Refresh();
}

// --- handles ---------------------------------------------------------------

V3 ArcTool::PosOf(int slot) const {
    // A missing handle reads as the zero vector, which looks like a real position. Callers for
    // which that matters test the handle first, as Same does.
    const HndLeg* h = m_hnds[slot].Get();
    return h ? h->Pos() : V3();
}

bool ArcTool::Same(int a, int b) const {
    return m_hnds[a].Get() && m_hnds[b].Get() && SameArcSpot(PosOf(a), PosOf(b));
}

void ArcTool::ResetArcHnd() {
    ResetSlotHnds();
}

void ArcTool::Reset() {
    ResetArcHnd();
    CsTool::Reset();
}

// --- refresh ---------------------------------------------------------------

void ArcTool::RefreshMode() {
    // Rebuilds the whole handle set, but just when the mode tag is dirty. FirstMouseClick and
    // AllocFromPattern make it dirty on purpose, to get fresh handles even if the mode stays the
    // same.
    ArcToolOpt* opt = OptM();
    Tag* mode = opt ? opt->GetTagTM(ArcToolOpt::kMode) : nullptr;
    if (!mode || !mode->IsDirty())
        return;
    mode->Refresh();
    ResetArcHnd();
    if (int* ph = GetTagM(kPhase)->IntDirt(); ph && *ph < 1)
        *ph = 1;
    CSys<double> cs;
    if (!CalcFreshToolCsys(cs))
        return;
    // The creation table of each mode: slot, pick priority, pivot slot (-1:
    // on the plane alone); the centre is made first in every mode.
    struct Made {
        int slot, number, pivot;
    };
    static constexpr Made k3Pnt[] = {{kStart, 3, kEnd}, {kEnd, 2, kStart}, {kMid, 1, -1}};
    static constexpr Made kTan[] = {{kStart, 7, kEnd},      {kEnd, 6, kStart},  {kStartOut, 5, kStart},
                                    {kStartTan, 4, kStart}, {kEndTan, 3, kEnd}, {kEndOut, 2, kEnd}};
    static constexpr Made kAngl[] = {{kStart, 4, kCentre}, {kEnd, 3, kCentre}, {kMid, 2, kCentre}};
    const Made* made = nullptr;
    int count = 0;
    switch (Mode()) {
        case kMode3Pnt:
            made = k3Pnt, count = 3;
            break;
        case kModeTan:
            made = kTan, count = 6;
            break;
        case kModeAngl:
            made = kAngl, count = 3;
            break;
        default:
            break;
    }
    if (made) {
        NewHnd(kCentre, cs.O, 0, kArcCentreFlags);
        UcsConstrain(kCentre);
        // The new handles all start on the tool origin. While the size is zero they stay on one
        // another, and NextMouseClick uses that to tell which ones are still to be placed.
        for (int j = 0; j < count; ++j)
            NewHnd(made[j].slot, cs.O, made[j].number, 0);
        // A second pass is needed because a handle may pivot about one that comes later in the
        // table, as the start does about the end.
        for (int j = 0; j < count; ++j)
            made[j].pivot < 0 ? UcsConstrain(made[j].slot) : PivotConstrain(made[j].slot, made[j].pivot);
        SetActive(Mode() == kModeAngl ? kStart : kEnd);
    }
    // Both size tags are made dirty so that the two calls below move the new handles from the
    // origin to the stored radius and angle.
    if (Tag* r = SizeTag(ArcToolSize::kRadius))
        r->Dirty();
    if (Tag* a = SizeTag(ArcToolSize::kAngle))
        a->Dirty();
    RefreshRadius();
    RefreshAngle();
}

// True means that the tag was dirty, has now been refreshed and cs is filled in, so the caller
// should place its handles. A second call in the same refresh finds the tag clean and returns
// false.
bool ArcTool::RefreshSizeTag(int tag, CSys<double>& cs) {
    Tag* t = SizeTag(tag);
    if (!IsPhased() || !t || !t->IsDirty())
        return false;
    t->Refresh();
    return CalcFreshToolCsys(cs);
}

void ArcTool::RefreshRadius() {
    CSys<double> cs;
    if (!RefreshSizeTag(ArcToolSize::kRadius, cs))
        return;
    const double r = Radius(), a = Angle();
    const V3 c = m_hnds[kCentre].Get() ? PosOf(kCentre) : cs.O;
    // The start goes out along I; the middle and end are the start turned by half and by the whole
    // angle, then set to distance r from the centre handle. For r 5 and a quarter turn they are
    // (5, 0), (3.54, 3.54) and (0, 5) in the tool system.
    PlaceArcHnd(m_hnds[kStart].GetM(), cs.O + UnitOr0(cs.I) * r);
    const V3 s = PosOf(kStart);
    const auto turned = [&](int slot, double by) {
        V3 p = s;
        cs.RotatePntACW(p, by);
        PlaceArcHnd(m_hnds[slot].GetM(), c + UnitOr0(p - c) * r);
    };
    if (m_hnds[kMid].Get())
        turned(kMid, a / 2);
    if (m_hnds[kEnd].Get())
        turned(kEnd, a);
}

void ArcTool::RefreshAngle() {
    CSys<double> cs;
    if (!RefreshSizeTag(ArcToolSize::kAngle, cs))
        return;
    const double a = Angle();
    const auto turned = [&](int slot, double by) {
        // Turns the start handle as it stands, so the radius has to be refreshed before the angle.
        V3 p = PosOf(kStart);
        cs.RotatePntACW(p, by);
        PlaceArcHnd(m_hnds[slot].GetM(), p);
    };
    switch (Mode()) {
        case kMode3Pnt:
        case kModeAngl:
            turned(kMid, a / 2);
            turned(kEnd, a);
            break;
        case kModeTan:
            turned(kEnd, a);
            RefreshTangents();
            break;
        default:
            break;
    }
}

void ArcTool::RefreshTangents() {
    CSys<double> cs;
    if (!CalcFreshToolCsys(cs))
        return;
    const V3 s = PosOf(kStart), e = PosOf(kEnd);
    // Each arm is a third of the chord, with the sign of the sweep so that the inner arms follow
    // the arc either way. For a quarter arc of radius 5 from (5, 0) to (0, 5) the chord is 7.07
    // and the length 2.36; the inner arms end at (5, 2.36) and (2.36, 5).
    const double l = (s - e).Length() / 3 * (Angle() > 0 ? 1 : -1);
    const V3 j = UnitOr0(cs.J);
    V3 t = j;
    cs.RotateVectorACW(t, Angle());
    PlaceArcHnd(m_hnds[kStartTan].GetM(), s + j * l);
    PlaceArcHnd(m_hnds[kStartOut].GetM(), s - j * l);
    PlaceArcHnd(m_hnds[kEndTan].GetM(), e - t * l);
    PlaceArcHnd(m_hnds[kEndOut].GetM(), e + t * l);
}

// The version for dragging: v is the point where the two tangents meet, and the arms are aimed at
// it from both ends.
void ArcTool::RefreshTangents(int skip, const V3& v, V3* out) {
    PlaceTangentArms(skip, UnitOr0(v - PosOf(kStart)), UnitOr0(v - PosOf(kEnd)), out);
}

void ArcTool::PlaceTangentArms(int skip, const V3& toS, const V3& toE, V3* out) {
    const V3 s = PosOf(kStart), e = PosOf(kEnd);
    // A forward handle dragged through its end point turns the arms round.
    const double chord = (s - e).Length() / 3;
    const double l = (PosOf(kStartTan) - s).Angle(toS) < kPi / 2 ? chord : -chord;
    const struct {
        int slot;
        V3 at, to;
    } arms[] = {{kStartOut, s, toS * -1.0}, {kStartTan, s, toS}, {kEndTan, e, toE}, {kEndOut, e, toE * -1.0}};
    // The handle under the mouse is skipped, as its position is the input from which the others
    // are worked out.
    for (const auto& arm : arms)
        if (arm.slot != skip)
            PlaceArcHnd(m_hnds[arm.slot].GetM(), arm.at + arm.to * l);
    // The sum of the two inner directions points from the centre to the middle of the arc. It is
    // read from the handles after they were placed, so it includes an arm that was turned round.
    // With the ends at (5, 0) and (0, 5) and the tangents meeting at (5, 5) it is (1, 1).
    if (out)
        *out = UnitOr0(PosOf(kStartTan) - s) + UnitOr0(PosOf(kEndTan) - e);
}

// The argument matters in tangent mode alone, where it is the point at which the tangents meet. If
// no centre is found the handle is disabled and keeps its old position, and the tangent branch of
// ChangeActiveHnd then leaves the size as it was.
void ArcTool::CenterFromHandles(const V3& v) {
    HndLeg* centre = m_hnds[kCentre].GetM();
    CSys<double> cs;
    if (!centre || !CalcFreshToolCsys(cs))
        return;
    const BUcs* ucs = WorkUcsC();
    const CSys<double>& plane = ucs ? ucs->RCSysC() : cs;
    const V3 s = PosOf(kStart), e = PosOf(kEnd), m = PosOf(kMid);
    V3 c;
    bool found = false;
    switch (Mode()) {
        case kMode3Pnt:
        case kModeAngl:
            // Coinciding points, or three on one line, have no centre.
            found = m_hnds[kMid].Get() && !Same(kStart, kEnd) && !Same(kStart, kMid) && !Same(kMid, kEnd) &&
                    CircleCentre3Pnt(c, s, m, e, cs.O, cs.K);
            break;
        case kModeTan: {
            if (Same(kStart, kEnd))
                break;
            const V3 t1 = UnitOr0(PosOf(kStartTan) - s), t2 = UnitOr0(PosOf(kEndTan) - e);
            const double between = t1.Angle(t2);
            if (between >= 0 && between < 0.001) {
                c = (s + e) * 0.5;  // parallel tangents: a half circle
                found = true;
            } else {
                // The centre lies where the perpendiculars to both tangents cross. The first is a
                // line from the start within the work plane, the second a plane through the end.
                // For ends (5, 0) and (0, 5) with v at (5, 5), the line runs along x, the plane is
                // x = 0 and the centre is (0, 0).
                found = intersectLinePlaneNorm(c, s, (v - s).Cross(plane.K), e, v - e) !=
                        std::numeric_limits<double>::lowest();
            }
            if (found) {
                // The input is passed as a copy because c is also the output, so writing the
                // result cannot disturb the point being projected.
                ProjectionPntToPlane(c, V3(c), plane.O, plane.K);
                found = c.IsFinite();
            }
            break;
        }
        default:
            return;
    }
    centre->enabled = found;
    if (found)
        centre->pos = c;
}

void ArcTool::Refresh() {
    if (IsDirty() && IsPhased()) {
        // The mode comes first because it replaces the handles, and the radius comes before the
        // angle because the end is turned from the start handle. After a rebuild the last two
        // calls find clean tags and do nothing.
        RefreshMode();
        RefreshRadius();
        RefreshAngle();
    }
    CsTool::Refresh();
}

// --- mouse -----------------------------------------------------------------

double ArcTool::AngleFrom3Pnt(const V3& c, const V3& s, const V3& m, const V3& e) const {
    if (SameArcSpot(s, m) || SameArcSpot(m, e))
        return 0;
    CSys<double> cs;
    if (const BUcs* ucs = WorkUcsC())
        cs = ucs->RCSysC();
    else if (!CalcToolCsys(cs))
        return 0;
    const V3 us = UnitOr0(s - c), um = UnitOr0(m - c), ue = UnitOr0(e - c);
    const int h = ArcTurn(cs, us, um);
    // An end straight opposite the start has no turn of its own, so the turn from the middle point
    // decides. With the middle at 90 degrees and the end at 180 the sweep is pi; with the middle
    // at -90 it is -pi.
    int l = ArcTurn(cs, us, ue);
    if (l == -1)
        l = ArcTurn(cs, um, ue);
    const double am = us.Angle(um), ae = us.Angle(ue);
    if (h == -1 || l == -1 || am < 0 || ae < 0)
        return 0;
    // With start at 0, middle at 45 and end at 90 degrees the end lies past the middle and the
    // sweep is 90. With middle 90 and end 45 the arc must go the other way round, giving -315.
    // With the end at -90 it is 270. The clockwise line below mirrors this.
    if (h == 1)
        return l == 1 ? (ae > am ? ae : -(2 * kPi - ae)) : 2 * kPi - ae;
    return l == 0 ? (ae > am ? -ae : 2 * kPi - ae) : -(2 * kPi - ae);
}

void ArcTool::ChangeActiveHnd() {
    if (!CurHnd())
        return;
    // Pending size edits are moved into the handles first; otherwise a value still waiting in a
    // dirty tag would override what is measured from the handles below.
    Refresh();
    const int phase = GetTag(kPhase)->Int();
    switch (Mode()) {
        case kMode3Pnt:
            if (phase == 2 && (IsActive(kStart) || IsActive(kEnd) || IsActive(kMid))) {
                CenterFromHandles(V3());
                const V3 c = PosOf(kCentre), s = PosOf(kStart);
                // Written without making the size tags dirty: the three points define the arc
                // here, and placing them again from the radius and angle would pull them from
                // where the user put them.
                SetSize(ArcToolSize::kAngle, AngleFrom3Pnt(c, s, PosOf(kMid), PosOf(kEnd)), false);
                SetSize(ArcToolSize::kRadius, (s - c).Length(), false);
            }
            break;
        case kModeTan: {
            if (phase != 2)
                break;
            // The tangent vertex from the handles that stay: the end and
            // tangent handle the triangle starts at (away from the handle
            // for an outer one) and the other end.
            struct Tri {
                int slot, a, b, c;
                bool away;
            };
            static constexpr Tri kTris[] = {
                {kStart, kEnd, kEndTan, kStart, false},     {kEnd, kStart, kStartTan, kEnd, false},
                {kStartOut, kStart, kStartOut, kEnd, true}, {kStartTan, kStart, kStartTan, kEnd, false},
                {kEndTan, kEnd, kEndTan, kStart, false},    {kEndOut, kEnd, kEndOut, kStart, true}};
            const Tri* tri = nullptr;
            for (const Tri& k : kTris)
                if (IsActive(k.slot))
                    tri = &k;
            if (!tri)
                break;
            const V3 s = PosOf(kStart), e = PosOf(kEnd);
            const V3 a = PosOf(tri->a), b = PosOf(tri->b), c = PosOf(tri->c);
            V3 v, t;
            if (tri->away ? completeIsoscelesTriangleC_CA(a, b, c, v)
                          : completeIsoscelesTriangleC_AC(a, b, c, v)) {
                // Moves the other arms to fit the new meeting point before the centre is worked
                // out, since CenterFromHandles reads the tangent handles.
                RefreshTangents(tri->slot, v, &t);
                CenterFromHandles(v);
            } else if (a == b || a == c || b == c || SameArcSpot(s, e)) {
                // Handles on one another define no arc: the centre stays.
                m_hnds[kCentre]->enabled = false;
            } else {
                // A ray square to the chord meets the other tangent only at
                // infinity: both tangents run along it, a half circle.
                const V3 w = UnitOr0(tri->away ? a - b : b - a);
                // Both arms take the same direction, so t is twice w and still points at the
                // middle of the half circle, whose centre is the middle of the chord.
                PlaceTangentArms(tri->slot, w, w, &t);
                const BUcs* ucs = WorkUcsC();
                V3 mid = (s + e) * 0.5;
                if (ucs)
                    ProjectionPntToPlane(mid, (s + e) * 0.5, ucs->RCSysC().O, ucs->RCSysC().K);
                m_hnds[kCentre]->enabled = mid.IsFinite();
                if (mid.IsFinite())
                    m_hnds[kCentre]->pos = mid;
            }
            if (!m_hnds[kCentre]->enabled)
                break;
            const V3 centre = PosOf(kCentre);
            const double r = (s - centre).Length();
            if (double* rad = DblMP(SizeM(), ArcToolSize::kRadius))
                *rad = r;
            // If the inner directions cancel out there is no middle point to send the sweep
            // through, and the stored angle stays.
            if (double* ang = DblMP(SizeM(), ArcToolSize::kAngle); ang && r != 0 && !UnitOr0(t).IsZero()) {
                // The point on the circle in direction t serves as the middle point. With centre
                // (0, 0), radius 5 and t (1, 1) it is (3.54, 3.54), and the sweep from (5, 0) to
                // (0, 5) comes out as a quarter turn.
                const double sweep = AngleFrom3Pnt(centre, s, centre + UnitOr0(t) * r, e);
                if (std::isfinite(sweep))
                    *ang = sweep;
            }
            break;
        }
        case kModeAngl: {
            const V3 c = PosOf(kCentre);
            // While the arc is being made, the distance of the start sets the radius. Later the
            // radius is just marked dirty, so the next refresh pulls the start back onto the
            // circle and the drag turns the arc: with radius 5, a start dragged to distance 8
            // returns to 5 in the new direction.
            if (IsActive(kStart)) {
                if (phase == 1)
                    SetSize(ArcToolSize::kRadius, (PosOf(kStart) - c).Length(), true);
                if (Tag* r = SizeTag(ArcToolSize::kRadius))
                    r->Dirty();
            } else if (IsActive(kMid)) {
                // The middle handle changes the radius alone, rounded to the step if there is one:
                // 7.3 becomes 7.5 at step 0.5.
                double r = (PosOf(kMid) - c).Length();
                if (double step = 0; CalcStepDist(step))
                    quantizeDouble(r, step);
                SetSize(ArcToolSize::kRadius, r, true);
            } else if (IsActive(kEnd)) {
                CSys<double> cs;
                if (CalcFreshToolCsys(cs))
                    SetSize(ArcToolSize::kAngle, cs.AngleAcwPntWorld(PosOf(kEnd), Angle()), true);
            }
            break;
        }
        default:
            break;
    }
    if (m_hnds[kCentre].Get() && m_hnds[kStart].Get())
        ToolCSysOriginIPntModif(PosOf(kCentre), PosOf(kStart));
}

int ArcTool::MouseMove(BEvent& event, BScene& scene) {
    const int r = CsTool::MouseMove(event, scene);
    // Runs whatever the base returned, so the size follows the handle on every move.
    ChangeActiveHnd();
    return r == -1 ? 8 : r;
}

void ArcTool::FirstMouseClick(BEvent& event, BScene& scene) {
    int* fix = GetTagM(kFix)->IntDirt();
    // A fixed size with practically no radius would leave nothing to place, so the tool goes back
    // to drawing the size by mouse.
    if (fix && *fix != 0 && Radius() < 1e-10)
        *fix = 0;
    const bool fixed = fix && *fix != 0;
    // The old size is cleared before RefreshMode below builds the handles; with a size left over
    // they would not start on one another.
    if (!fixed) {
        SetSize(ArcToolSize::kRadius, 0.0, true);
        SetSize(ArcToolSize::kAngle, 0.0, true);
    }
    CsTool::FirstMouseClick(event, scene);
    if (ArcToolOpt* opt = OptM())
        opt->GetTagTM(ArcToolOpt::kMode)->Dirty();
    RefreshMode();
    if (fixed)
        SetActive(kCentre);
}

void ArcTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    Refresh();
    const V3 p = event.CalcSnapOut_leg();
    int* phase = GetTagM(kPhase)->IntDirt();
    const auto carry = [this, &p](int slot) {
        PlaceArcHnd(m_hnds[slot].GetM(), p);
        SetActive(slot);
    };
    switch (Mode()) {
        case kMode3Pnt: {
            // A handle still on the start has not been placed. If both are, the click places the
            // end and stays in phase 1; if just one is, the click places that one and moves to
            // phase 2. Once both are clear of the start nothing more is placed.
            const bool onEnd = Same(kStart, kEnd), onMid = Same(kStart, kMid);
            if (!phase || !(onEnd || onMid) || !m_hnds[kMid].Get())
                break;
            *phase = onEnd && onMid ? 1 : 2;
            carry(onEnd && onMid ? kEnd : (onMid ? kMid : kEnd));
            // The through point is never farther from the start than the end.
            const V3 s = PosOf(kStart);
            if ((s - PosOf(kMid)).Length() > (s - PosOf(kEnd)).Length()) {
                HndLeg& m = *m_hnds[kMid].GetM();
                HndLeg& e = *m_hnds[kEnd].GetM();
                // If the end is 4 from the start and the middle is clicked at 6, they trade
                // places, down positions included. The active slot changes with them, so the mouse
                // keeps hold of the same point.
                std::swap(m.pos, e.pos);
                std::swap(m.downPos, e.downPos);
                SetActive(IsActive(kEnd) ? kMid : kEnd);
            }
            break;
        }
        case kModeAngl:
            if (!phase || *phase != 1)
                break;
            // All three on one spot means there is no radius yet, so the click places the start
            // again and the phase stays 1. Otherwise the radius is accepted and the end is carried
            // next to set the angle.
            if (Same(kStart, kEnd) && Same(kEnd, kCentre)) {
                PlaceArcHnd(m_hnds[kEnd].GetM(), p);
                carry(kStart);
            } else {
                carry(kEnd);
                ++*phase;
            }
            break;
        case kModeTan:
            if (!phase || *phase != 1)
                break;
            if (Same(kStart, kEnd))
                carry(kEnd);
            else
                carry((p - PosOf(kStart)).Length() > (PosOf(kStart) - PosOf(kEnd)).Length() ? kEndOut
                                                                                            : kEndTan);
            ++*phase;
            break;
        default:
            break;
    }
    MouseMove(event, scene);
}

// --- drawing ---------------------------------------------------------------

void ArcTool::DrawHelpers(Viewport& vpt, bool dims, bool angle) {
    CSys<double> cs;
    if (!IsPhased() || !CalcFreshToolCsys(cs))
        return;
    const HndLeg* centre = m_hnds[kCentre].Get();
    const HndLeg* start = m_hnds[kStart].Get();
    const HndLeg* end = m_hnds[kEnd].Get();
    const BUcs* ucs = WorkUcsC();
    const int mode = Mode();
    const auto line = [&vpt](const HndLeg* a, const HndLeg* b, int col) {
        if (a && b)
            vpt.DRAW_LINE(a->Pos(), b->Pos(), e_Col(col));
    };
    if (!(ucs && vpt.IsUcsSide(ucs->RCSysC()))) {
        if (mode == kModeAngl && centre && start && end) {
            line(centre, start, 3);
            line(centre, end, 2);
            const HndLeg* mid = m_hnds[kMid].Get();
            double step = 0;
            if (mid && CalcStepDist(step)) {
                double r = Radius();
                int64_t n = 0;
                // Labels the radius as a number of steps beside the middle handle: radius 7.5 at
                // step 0.5 reads "s 15". The bounds keep the count within int for the cast.
                if (RoundToGridStep(r, std::fabs(step), &n) && n > -2147483647 && n < 2147483647) {
                    char text[64];
                    std::snprintf(text, sizeof text, "s %d", static_cast<int>(n));
                    vpt.DRAW_COMMENT_NORM(mid->Pos(), UnitOr0(mid->Pos() - centre->Pos()), 1.0, 14, text,
                                          e_Col(3));
                }
            }
        }
        if (mode == kModeTan) {
            line(m_hnds[kStartOut].Get(), m_hnds[kStartTan].Get(), 2);
            line(m_hnds[kEndOut].Get(), m_hnds[kEndTan].Get(), 2);
        }
        if (dims && centre && start && end) {
            if (mode == kModeTan)
                line(centre, start, 2);
            const V3 ref = end->Pos();
            vpt.DRAW_DISTANCE_leg(centre->Pos(), start->Pos(), &ref);
        }
        if (angle && centre && start && end) {
            if (mode == kModeTan) {
                line(centre, end, 2);
                // The line to the start is already there if the dimensions were drawn, so it is
                // added just when they were not.
                if (!dims)
                    line(centre, start, 2);
            }
            vpt.DRAW_ANGLE(start->Pos(), centre->Pos(), end->Pos(), e_Col(2));
        }
    }
    // Outside the side view test, so the depth is still labelled when the guides in the plane are
    // left out.
    if (dims && centre)
        if (const DepthHnd* depth = m_depth.Get())
            vpt.DRAW_DISTANCE_leg(centre->Pos(), depth->Pos(), nullptr);
}

void ArcTool::DrawArc(Vpt<double>& vpt, e_Col col, bool dotted) {
    CSys<double> cs;
    if (!IsPhased() || !CalcFreshToolCsys(cs))
        return;
    const double r = Radius(), a = Angle();
    // A typed angle past the curve sets' turn limit would make pieces
    // without bound.
    if (r == 0 || a == 0 || !std::isfinite(r) || !(std::fabs(a) <= Curs::kMaxTurns * 2 * kPi))
        return;
    Container<BaseSeg<double>> chain;
    // Made on the unit circle and scaled: the corners of the pieces are
    // found with an absolute tolerance that tiny radii fall below.
    CreateArc(chain, e_SegType_Nurbs, 1.0, a);
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<double>* s = chain[j];
        // The radius is applied while the piece still lies around the origin of its own plane.
        // After the move to world coordinates the same scaling would shift the arc as well.
        s->Scale2D_leg(Vec2<double>(r, r));
        s->TransfIjkToWorld(cs);
        if (dotted)
            s->DrawDots(vpt, 5, e_DashDot(0), col);
        else
            s->Draw(vpt, col);
    }
}

// --- buttons and patterns --------------------------------------------------

void ArcTool::IniOglButs(bool create) {
    ArcToolOpt* opt = create ? OptM() : nullptr;
    if (!opt)
        return;
    IniShapeButs(*opt->GetTagM(ArcToolOpt::kMode), {"3pnt", "Tan", "Angl"}, 1,
                 *opt->GetTagM(ArcToolOpt::kWidth), *opt->GetTagM(ArcToolOpt::kShowDim), Opt::kArcPrim);
}

bool ArcTool::AllocFromPattern(const SSlave<BasePattern<double>>& pattern) {
    const BasePattern<double>* pat = pattern.Get();
    ArcToolOpt* opt = OptM();
    CSys<double> cs;
    if (!pat || !pat->IsArc() || !opt || !SizeM() || !CalcFreshToolCsys(cs))
        return false;
    // The handles live on the work plane. Points that meet there, or line
    // up, would leave the centre handle disabled: refused before anything
    // changes.
    V3 p[3];
    const V3* src[3] = {&pat->start, &pat->mid, &pat->end};
    for (int k = 0; k < 3; ++k)
        ProjectionPntToPlane(p[k], *src[k], cs.O, cs.K);
    V3 c;
    if (SameArcSpot(p[0], p[1]) || SameArcSpot(p[1], p[2]) || SameArcSpot(p[0], p[2]) ||
        !CircleCentre3Pnt(c, p[0], p[1], p[2], cs.O, cs.K))
        return false;
    // Phase 2 is set because ChangeActiveHnd measures a three point arc in that phase alone.
    // RefreshMode raises the phase only from below 1, so the value survives the rebuild.
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 2;
    if (int* mode = opt->GetTagM(ArcToolOpt::kMode)->IntDirt())
        *mode = kMode3Pnt;
    RefreshMode();
    const int slots[3] = {kStart, kMid, kEnd};
    // Placed after RefreshMode, which makes new handles on the origin and leaves the size tags
    // clean. The refresh at the start of ChangeActiveHnd therefore does not move these points, and
    // the radius and angle are then measured from them.
    for (int k = 0; k < 3; ++k)
        PlaceArcHnd(m_hnds[slots[k]].GetM(), p[k]);
    ChangeActiveHnd();
    Refresh();
    return true;
}
