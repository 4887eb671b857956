// The rectangle sketcher: tags, the handle set of each mode, the placing of
// corners and edges around the centre, typed sizes, clicks and drags, the
// corners and frames owners read, and the drawing.

#include "tools/sketch/RectTool.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "data_structures/cell/EnumCells.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/PlaneGeom.h"
#include "objects/BasePattern.h"
#include "options/drawing/SketchOpt.h"
#include "options/Opt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/ButKinds.h"
#include "tools/framework/UcsConstr.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/ShapeTools.h"
#include "tools/sketch/TagValues.h"

namespace {

using V3 = Vec3<double>;

constexpr int32_t kRectTopPriority = std::numeric_limits<int32_t>::max();
constexpr int kRectPivotFlags = kCsHnd_Cross | kCsHnd_Pivot;
// The glyph of the base edge's ends in the rotated mode.
constexpr int kBaseEndFlags = 32;

// Compares axis by axis, not by distance, so each of the three differences must stay below kSame.
// The negated test also makes a NaN coordinate count as a different spot.
bool SameRectSpot(const V3& a, const V3& b) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a[i] - b[i]) < RectTool::kSame))
            return false;
    return true;
}

// The distance from the line through a along d; NaN for a zero direction,
// which SetSizeVal does not write, so the size stays.
double DistFromLine(const V3& p, const V3& a, const V3& d) {
    return d.IsZero() ? std::numeric_limits<double>::quiet_NaN() : DistPntLineNorm(p, a, d);
}

// Returns the foot of the perpendicular from p on the line through o along d. The drag code uses
// it to pull a point back onto an edge or centre line while keeping its place along that line.
V3 LineFoot(const V3& p, const V3& o, const V3& d) {
    V3 foot;
    ProjPntToRayFnc(foot, p, o, d);
    return foot;
}

}  // namespace

// --- tags ------------------------------------------------------------------

RectTool::RectTool() {
    RectTool::AllocTags();
}

RectTool::~RectTool() {
    DeleteSlotHnds();
}

void RectTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    // The loop starts at the present tag count, so a second call adds nothing and a partly filled
    // object gets just its missing tags. The lower bound stops the loop if the base left fewer
    // than its own kTagCount tags. Each case must add its tag at the position its constant names,
    // since the rest of the class looks tags up by that index.
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kRectTagCount; ++i)
        switch (i) {
            case kMode: {
                auto* mode = new ec_TRectMode;
                mode->m_val = kModeCorn;
                AddTag("Mode", mode);
                break;
            }
            case kCorn:
                AddTag("Corn", RectCorn::Create());
                break;
            case kSize:
                AddExTag("Size");
                break;
            default:
                break;
        }
}

void RectTool::ModeDefault() {
    if (kMode < TagCount())
        if (int* m = GetTagM(kMode)->IntDirt())
            *m = kModeCorn;
}

void RectTool::DefaultTags() {
    // The key must match exactly here, unlike the inherited check in SizeC, so a cell of another
    // type in this tag keeps its values.
    if (kCorn < TagCount())
        if (Cell* c = GetTagM(kCorn)->GetM(); c && c->CellSKey() == RectCorn::kCellKey)
            static_cast<RectCorn*>(c)->DefaultTags();
    ModeDefault();
    CsTool::DefaultTags();
}

// Null means that there is no usable size: the tag is absent, empty or holds a cell of another
// type. Many methods use that null as their test for whether there is a rectangle to work on.
const RectToolSize* RectTool::SizeC() const {
    const Cell* c = kSize < TagCount() ? GetTag(kSize)->Get() : nullptr;
    return c && c->IsInherited(RectToolSize::kCellKey) ? static_cast<const RectToolSize*>(c) : nullptr;
}

// Gives write access to the size cell behind the "Size" link. The target and its synapser's
// targets are marked dirty before the pointer is handed out, so the caller must really mean to
// write.
RectToolSize* RectTool::SizeDirtSynap() {
    ExTag* size = kSize < TagCount() ? GetExTagM(kSize) : nullptr;
    Tag* target = size ? size->Target() : nullptr;
    Cell* c = target ? target->GetM() : nullptr;
    if (!c || !c->IsInherited(RectToolSize::kCellKey))
        return nullptr;
    target->Dirty();
    if (Synapser* s = target->SynM())
        s->DirtyTargets();
    return static_cast<RectToolSize*>(c);
}

double RectTool::SizeX() const {
    return DblOf(SizeC(), RectToolSize::kX);
}

double RectTool::SizeY() const {
    return DblOf(SizeC(), RectToolSize::kY);
}

double RectTool::SignX() const {
    return DblOf(SizeC(), RectToolSize::kSignX);
}

double RectTool::SignY() const {
    return DblOf(SizeC(), RectToolSize::kSignY);
}

// The stored side is a length and the sign tells which way it runs. With SizeX 4 and SignX -1 this
// gives -4, which puts corner 1 on the -I side of corner 0.
double RectTool::SizeOrientX() const {
    return SizeX() * SignX();
}

double RectTool::SizeOrientY() const {
    return SizeY() * SignY();
}

// A NaN or infinite value is dropped and the old size stays, which DistFromLine relies on. With
// marked false the number is written straight into the cell without dirtying anything; the drag
// code uses this to put a stepped or sign-corrected value over the one it has just stored.
void RectTool::SetSizeVal(int tag, double v, bool marked) {
    if (!std::isfinite(v))
        return;
    if (!marked) {
        if (double* d = DblMP(const_cast<RectToolSize*>(SizeC()), tag))
            *d = v;
        return;
    }
    if (RectToolSize* s = SizeDirtSynap())
        SetDblDirtSynap(*s, tag, v);
}

// Steps apply along one direction at a time: "OrientHV" 0 steps X, 1 steps Y, and -1 steps
// neither. The value of step may be used only after a true result.
bool RectTool::StepOn(bool alongX, double& step) const {
    return GetTag(kOrientHV)->Int() == (alongX ? 0 : 1) && CalcStepDist(step);
}

// --- handles ---------------------------------------------------------------

void RectTool::PivotConstrain(int slot, int pivot, const CSys<double>* frame) {
    const BUcs* ucs = WorkUcsC();
    HndLeg* h = m_hnds[slot].GetM();
    if (!h || !ucs)
        return;
    // Without a frame or a library shape the plain pivot constraint is enough. Otherwise the
    // corner gets a constraint that also receives the shape and the "OrientHV" tag. Both slots
    // must have been filled before this call, so RefreshMode creates its handles first.
    if (!frame || !ShapeMP()) {
        PivotConstrainSlot(m_hnds[slot], m_hnds[pivot], frame);
        return;
    }
    const SSlave<HndLeg> piv(m_hnds[pivot].Get());
    h->constr.MoveObj(new CornUcsConstr(*ucs, frame, piv, SSlave<Tag>(GetTagTM(kOrientHV)), ShapeLib()));
}

// An empty slot yields a default V3 instead of failing. Callers for which a missing handle matters
// have to test the slot themselves.
V3 RectTool::PosAt(int slot) const {
    const HndLeg* h = m_hnds[slot].Get();
    return h ? h->Pos() : V3();
}

// The slot named by keep is left alone, which is how a dragged handle stays under the mouse while
// the others follow; -1 spares none. The press position moves along with the current one. Empty
// slots and non-finite points are skipped, so callers may place corners that the mode does not
// have.
void RectTool::PlaceHnd(int slot, const V3& p, int keep) {
    HndLeg* h = m_hnds[slot].GetM();
    if (h && slot != keep && p.IsFinite()) {
        h->pos = p;
        h->downPos = p;
    }
}

void RectTool::ResetRectHnd() {
    // The anchor index refers to a corner slot, so it must not outlive the handles.
    m_index = -1;
    ResetSlotHnds();
}

void RectTool::Reset() {
    ResetRectHnd();
    CsTool::Reset();
}

void RectTool::RefreshMode() {
    Tag* mode = GetTagTM(kMode);
    // A clean mode tag means that the handles already fit the mode. Code that needs them rebuilt
    // without a mode change, such as FirstMouseClick, dirties the tag first.
    if (!mode->IsDirty())
        return;
    mode->Refresh();
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 1;
    ResetRectHnd();
    CSys<double> cs;
    if (!CalcFreshToolCsys(cs))
        return;
    // The corner constraints below receive the address of this member, which lasts beyond the
    // call, unlike the local cs.
    m_frame = cs;
    if (Mode() == kModeRot) {
        // This mode has no handles for corners 2 and 3. The base runs from corner 0 to corner 1,
        // each turning about the other, and the far side is worked out from the base, J and the
        // signed height wherever it is needed.
        NewHnd(kC0, cs.O, 3, kBaseEndFlags);
        NewHnd(kC1, cs.O, kRectTopPriority, kBaseEndFlags);
        PivotConstrain(kC0, kC1, nullptr);
        PivotConstrain(kC1, kC0, nullptr);
        NewHnd(kE0, cs.O, 2, kCsHnd_DoubleI);
        NewHnd(kE2, cs.O, 1, kCsHnd_DoubleI);
        NewHnd(kE1, cs.O, 0, kCsHnd_DoubleJ);
        NewHnd(kE3, cs.O, 0, kCsHnd_DoubleJ);
        NewHnd(kPivot, cs.O, 2, kRectPivotFlags);
        for (const int s : {kE0, kE2, kE1, kE3, kPivot})
            UcsConstrain(s);
    } else {
        for (const int s : {kC0, kC1, kC2, kC3})
            NewHnd(s, cs.O, 5, 0);
        NewHnd(kE0, cs.O, 2, 0);
        NewHnd(kE2, cs.O, 2, 0);
        NewHnd(kE1, cs.O, 3, 0);
        NewHnd(kE3, cs.O, 3, 0);
        NewHnd(kPivot, cs.O, 0, kRectPivotFlags);
        for (const int s : {kE0, kE1, kE2, kE3, kPivot})
            UcsConstrain(s);
        const bool corn = Mode() == kModeCorn;
        // In corner mode each corner pivots on the one diagonally across: 0 with 2, 1 with 3. In
        // the centre mode all four pivot on the centre handle.
        for (const int s : {kC0, kC1, kC2, kC3})
            PivotConstrain(s, corn ? (s + 2) % 4 : kPivot, &m_frame);
    }
    // All handles were created at the frame's origin, and these two calls spread them out from the
    // stored size. Corners go first because the edge handles are placed from them. Passing kPivot
    // as the kept slot spares no corner or edge.
    RefreshCornerHndsFromCenterXY(kPivot);
    RefreshEdgeHnds(kPivot);
}

// Lays out the corners from the centre by signed half sides. With the centre at (0,0), sides 4 and
// 2 and both signs 1, corners 0 to 3 land on (-2,-1), (2,-1), (2,1) and (-2,1). With SignX -1 the
// left and right pairs trade places, so a slot number keeps its identity but not its side.
void RectTool::RefreshCornerHndsFromCenterXY(int keep) {
    CSys<double> cs;
    if (!SizeC() || !m_hnds[kPivot].Get() || !CalcFreshToolCsys(cs))
        return;
    const V3 p = PosAt(kPivot);
    const V3 hx = cs.I.Normalized() * (SizeOrientX() / 2);
    const V3 hy = cs.J.Normalized() * (SizeOrientY() / 2);
    // The base corners of the rotated mode are always placed.
    if (Mode() == kModeRot)
        keep = -1;
    PlaceHnd(kC0, p - hx - hy, keep);
    PlaceHnd(kC1, p + hx - hy, keep);
    PlaceHnd(kC3, p - hx + hy, keep);
    PlaceHnd(kC2, p + hx + hy, keep);
}

// Derives the edge handles from the corner positions, so the corners must be up to date before the
// call. Slot E0 lies between corners 0 and 1, E1 between 1 and 2, E2 between 2 and 3, E3 between 3
// and 0.
void RectTool::RefreshEdgeHnds(int keep) {
    CSys<double> cs;
    if (!SizeC() || !CalcFreshToolCsys(cs))
        return;
    const V3 c0 = PosAt(kC0), c1 = PosAt(kC1);
    if (Mode() == kModeRot) {
        const V3 uj = cs.J.Normalized() * SizeOrientY();
        PlaceHnd(kE0, (c0 + c1) * 0.5, keep);
        PlaceHnd(kE2, (c0 + c1) * 0.5 + uj, keep);
        PlaceHnd(kE3, c0 + uj * 0.5, keep);
        PlaceHnd(kE1, c1 + uj * 0.5, keep);
        return;
    }
    const V3 c2 = PosAt(kC2), c3 = PosAt(kC3);
    PlaceHnd(kE0, (c0 + c1) * 0.5, keep);
    PlaceHnd(kE3, (c0 + c3) * 0.5, keep);
    PlaceHnd(kE2, (c3 + c2) * 0.5, keep);
    PlaceHnd(kE1, (c1 + c2) * 0.5, keep);
}

void RectTool::RefreshX() {
    RefreshTypedSize(RectToolSize::kX);
}

void RectTool::RefreshY() {
    RefreshTypedSize(RectToolSize::kY);
}

void RectTool::RefreshTypedSize(int tag) {
    const RectToolSize* s = SizeC();
    Tag* side = s ? const_cast<RectToolSize*>(s)->GetTagTM(tag) : nullptr;
    // Only a side that has changed since its last refresh moves the handles. A clean side returns
    // here, so calling this on every refresh costs little.
    if (!side || !side->IsDirty())
        return;
    side->Refresh();
    if (tag == RectToolSize::kY && SizeY() == 0)
        return;
    CSys<double> cs;
    HndLeg* piv = m_hnds[kPivot].GetM();
    if (!piv || !CalcFreshToolCsys(cs))
        return;
    // With the anchor at (0,0), the centre at (2,1) and X set from 4 to 10, the centre moves to
    // (5,1) and the anchor corner stays put. The direction is read from where the centre lies now,
    // not from the sign tags. In the centre mode this is skipped and both sides grow about the
    // centre.
    if (Mode() != kModeCent && m_index >= 0 && m_index < 4 && m_hnds[m_index].Get()) {
        // The anchor corner stays; the centre keeps its side of it.
        const V3 a = PosAt(m_index), v = piv->Pos() - a;
        const double sx = v.Angle(cs.I) < kPi / 2 ? 1 : -1, sy = v.Angle(cs.J) < kPi / 2 ? 1 : -1;
        const V3 p = a + cs.I.Normalized() * (SizeX() * sx / 2) + cs.J.Normalized() * (SizeY() * sy / 2);
        if (p.IsFinite()) {
            piv->pos = p;
            piv->downPos = p;
            // The tool frame has to follow the centre, because Refresh puts the pivot handle back
            // on the frame's origin when the ray changes.
            ToolCSysOriginModif(p);
        }
    }
    RefreshCornerHndsFromCenterXY(kPivot);
    RefreshEdgeHnds(kPivot);
}

// --- refresh ---------------------------------------------------------------

void RectTool::RefreshOrientButs() {
    if (GetTag(kOrientHV)->Int() == -1)
        return;
    // The two items of the horizontal/vertical choice; each sets "OrientHV".
    static constexpr struct {
        int x, value;
        const char* label;
    } kOrientButs[2] = {{2, 0, "%-"}, {3, 1, "%|"}};
    for (int i = 0; i < 2; ++i) {
        // Buttons are created once and kept in m_links; later refreshes just show them again.
        if (!m_links[i].Get())
            m_links[i] = AddBToolButton(kOrientButs[i].x, 2, 0, 3, kOrientButs[i].value, kOrientButs[i].label,
                                        *GetTagTM(kOrientHV));
        if (UcsBut* but = m_links[i].Get())
            but->shown = 1;
    }
}

void RectTool::RefreshDef() {
    // The flag is a single request. It is cleared before the shape is looked up, so it is used up
    // even when there is no shape to take a size from.
    if (GetTag(kDef)->Int() == 0)
        return;
    if (int* def = GetTagM(kDef)->IntDirt())
        *def = 0;
    // The library shape's plan size, turned a quarter with "OrientHV".
    Vec3<double> ext;
    if (!ShapeMP() || !ShapeLib()->ShapeExtent(ext))
        return;
    // A shape measuring 6 by 2 gives X 6 and Y 2 with "OrientHV" 0, and X 2 and Y 6 with any other
    // value, -1 included.
    const bool turned = GetTag(kOrientHV)->Int() != 0;
    SetSizeVal(RectToolSize::kX, turned ? ext.y : ext.x, true);
    SetSizeVal(RectToolSize::kY, turned ? ext.x : ext.y, true);
}

void RectTool::Refresh() {
    if (IsDirty() && IsPhased()) {
        // The order matters. RefreshMode creates the handles that the later steps move, and
        // RefreshDef writes sizes before RefreshX and RefreshY look at them. The ray comes last:
        // it moves the centre to the new origin, and corners and edges are then laid out round it.
        RefreshMode();
        RefreshOrientButs();
        RefreshDef();
        RefreshX();
        RefreshY();
        if (Tag* buff = GetTagTM(kToolRayBuff); buff->IsDirty()) {
            CSys<double> cs;
            if (m_hnds[kPivot].Get() && CalcFreshToolCsys(cs)) {
                PlaceHnd(kPivot, cs.O, -1);
                buff->Refresh();
                RefreshCornerHndsFromCenterXY(kPivot);
                RefreshEdgeHnds(kPivot);
            }
        }
    }
    CsTool::Refresh();
}

void RectTool::ChangeMode(int m) {
    if (Mode() != m) {
        if (int* v = GetTagM(kMode)->IntDirt())
            *v = WrapIndex((long long)m + kModeCount, kModeCount);
        DirtyRecur();
    }
    Refresh();
}

void RectTool::IniModeDim(RectToolOpt& opt, bool addButtons) {
    // The mode is tied to the option whether or not buttons are wanted. Owners that pass
    // addButtons as false still get the connection.
    GetTagTM(kMode)->ConnectOptRecur(*opt.GetTagTM(RectToolOpt::kMode));
    if (!addButtons)
        return;
    Opt* tree = g_opt.GetM();
    SSlave<Tag> show;
    // If the option tree is missing or too short, show stays empty and the button group is made
    // with that.
    if (tree && tree->TagCount() > Opt::kToolButtons)
        show = *tree->GetTagTM(Opt::kToolButtons);
    ButGroup<double>& grp = ButtonsM().AllocButGrpRD(show);
    BTag& mode = *GetTagM(kMode);
    grp.Add(new ChoiceBut("Cent", mode, kModeCent, Vec2<int>(1, 1)), 16);
    grp.Add(new ChoiceBut("Corn", mode, kModeCorn, Vec2<int>(2, 1)), 16);
    grp.Add(new ChoiceBut("Rot", mode, kModeRot, Vec2<int>(3, 1)), 16);
    grp.Add(new BoolBut("Dim", *opt.GetTagTM(RectToolOpt::kShowDim), Vec2<int>(3, 0), Vec2<int>(1, 1)), 16);
}

// --- mouse -----------------------------------------------------------------

int RectTool::MouseMove(BEvent& event, BScene& scene) {
    // Without a size there is no rectangle for a handle to shape.
    if (!SizeC())
        return 8;
    // Handles are reshaped only when the base returns 0. The result passed on is 8 in either case.
    if (CsTool::MouseMove(event, scene) == 0)
        ChangeActiveHnd();
    return 8;
}

void RectTool::FirstMouseClick(BEvent& event, BScene& scene) {
    int* fix = GetTagM(kFix)->IntDirt();
    // A fixed size is honoured only if both sides exceed kMinSide; the negated test also rejects
    // NaN. Otherwise the flag is cleared and the sides start from zero, so that the drag sets
    // them.
    if (fix && *fix != 0 && !(SizeX() > kMinSide && SizeY() > kMinSide))
        *fix = 0;
    const bool fixed = fix && *fix != 0;
    if (!fixed) {
        SetSizeVal(RectToolSize::kX, 0.0, true);
        SetSizeVal(RectToolSize::kY, 0.0, true);
    }
    CsTool::FirstMouseClick(event, scene);
    // Dirtying the tag forces RefreshMode to rebuild the handles even though the mode is the same.
    // It runs after the base has handled the click, so the handles are built on the frame as the
    // click left it.
    GetTagTM(kMode)->Dirty();
    RefreshMode();
    // A rectangle of fixed size is carried by its centre; one without a size is pulled open by
    // corner 1.
    if (!CurHnd())
        SetActive(fixed ? kPivot : kC1);
}

void RectTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    // The rotated mode is drawn in stages. While the base corners coincide, corner 1 stays active
    // to draw the base; once they differ and the height is still zero, the top edge takes over.
    // The closing MouseMove applies this same event to the handle just chosen.
    if (Mode() == kModeRot) {
        if (m_hnds[kC0].Get() && m_hnds[kC1].Get() && SameRectSpot(PosAt(kC0), PosAt(kC1)))
            SetActive(kC1);
        else if (std::fabs(SizeY()) < kSame)
            SetActive(kE2);
    } else if (!CurHnd()) {
        SetActive(kC1);
    }
    MouseMove(event, scene);
}

void RectTool::ChangeActiveHnd() {
    CSys<double> cs;
    if (!CurHnd() || !SizeC() || !CalcFreshToolCsys(cs))
        return;
    if (Mode() == kModeRot)
        ChangeActiveRot(cs);
    else
        ChangeActiveBox(cs);
}

void RectTool::ChangeActiveRot(const CSys<double>& cs) {
    const V3 I = cs.I, J = cs.J;
    double step = 0;
    // A base corner turns the rectangle about the other one.
    const auto turn = [&](int anchor) {
        m_index = anchor;
        const V3 c0 = PosAt(kC0), c1 = PosAt(kC1);
        SetSizeVal(RectToolSize::kX, (c0 - c1).Length(), true);
        const V3 d = SignX() <= 0 ? c0 - c1 : c1 - c0;
        if (const V3 u = d.Normalized(); !u.IsZero())
            ToolCSysINormModif(u);
    };
    if (IsActive(kC0)) {
        turn(1);
    } else if (IsActive(kC1)) {
        turn(0);
    } else if (IsActive(kE2)) {
        // The projection gives a signed position along J measured from the base. Multiplied by
        // SignY it is positive on the present side and negative once the handle has crossed the
        // base, which the sign step further down resolves.
        SetSizeVal(RectToolSize::kY, SignY() * ProjPntToRayFnc(PosAt(kE2), PosAt(kC0), J), true);
        if (StepOn(false, step)) {
            double y = SizeY();
            quantizeDouble(y, step);
            SetSizeVal(RectToolSize::kY, y, false);
            PlaceHnd(kE2, PosAt(kE0) + J * (SignY() * y), -1);
        }
    } else if (IsActive(kE0)) {
        SetSizeVal(RectToolSize::kY, SignY() * ProjPntToRayFnc(PosAt(kE2), PosAt(kE0), J), true);
        if (StepOn(false, step)) {
            double y = SizeY();
            quantizeDouble(y, step);
            SetSizeVal(RectToolSize::kY, y, false);
            PlaceHnd(kE0, PosAt(kE2) - J * (SignY() * y), -1);
        }
        PlaceHnd(kC0, LineFoot(PosAt(kC0), PosAt(kE0), I), -1);
        PlaceHnd(kC1, LineFoot(PosAt(kC1), PosAt(kE0), I), -1);
    } else if (IsActive(kE1)) {
        m_index = 0;
        const double t = ProjPntToRayFnc(PosAt(kE1), PosAt(kC0), I);
        PlaceHnd(kC1, PosAt(kC0) + I * t, -1);
        SetSizeVal(RectToolSize::kX, SignX() * t, true);
        if (StepOn(true, step)) {
            double x = SizeX();
            quantizeDouble(x, step);
            SetSizeVal(RectToolSize::kX, x, false);
            PlaceHnd(kE1, PosAt(kE3) + I * (SignX() * x), -1);
        }
        // The corner is taken again from the edge handle, since stepping may have moved that
        // handle after the corner was first placed.
        PlaceHnd(kC1, LineFoot(PosAt(kE1), PosAt(kE0), I), -1);
    } else if (IsActive(kE3)) {
        m_index = 1;
        const double t = ProjPntToRayFnc(PosAt(kE3), PosAt(kC1), I);
        PlaceHnd(kC0, PosAt(kC1) + I * t, -1);
        // Measured from corner 1, E3 lies in the negative direction while SignX is 1, hence the
        // minus. With corner 1 at 4 and E3 at -1 along I, t is -5 and X becomes 5.
        SetSizeVal(RectToolSize::kX, -SignX() * t, true);
        if (StepOn(true, step)) {
            double x = SizeX();
            quantizeDouble(x, step);
            SetSizeVal(RectToolSize::kX, x, false);
            PlaceHnd(kE3, PosAt(kE1) - I * (SignX() * x), -1);
        }
        PlaceHnd(kC0, LineFoot(PosAt(kE3), PosAt(kE0), I), -1);
    }
    // Moves a negative side into its sign. If E1 is dragged to -3 with SignX 1, X is -3; it
    // becomes SignX -1 and X 3. The product is still -3, so the rectangle does not jump, and the
    // stored side is a length again.
    if (SizeX() < 0) {
        SetSizeVal(RectToolSize::kSignX, -SignX(), true);
        SetSizeVal(RectToolSize::kX, -SizeX(), false);
    }
    if (SizeY() < 0) {
        SetSizeVal(RectToolSize::kSignY, -SignY(), true);
        SetSizeVal(RectToolSize::kY, -SizeY(), false);
    }
    V3 p = PosAt(kPivot);
    if (!IsActive(kPivot)) {
        // J as the base corners left it: a turn of I turns J with it, and the
        // centre taken across the old J would leave the rectangle.
        CSys<double> now;
        const V3 uJ = (CalcFreshToolCsys(now) ? now.J : J).Normalized();
        p = (PosAt(kC0) + PosAt(kC1)) * 0.5 + uJ * (SizeOrientY() / 2);
        PlaceHnd(kPivot, p, -1);
    }
    ToolCSysOriginModif(p);
    RefreshEdgeHnds(kPivot);
}

// The signs are settled first, then sizes are taken as plain distances, then the centre and the
// remaining handles follow. Stepped placement and the final layout both multiply by the signs, so
// they cannot be set later.
void RectTool::ChangeActiveBox(const CSys<double>& cs) {
    const V3 I = cs.I, J = cs.J;
    const V3 a = CurHnd()->Pos();
    const auto in = [this](std::initializer_list<int> slots) {
        for (const int s : slots)
            if (IsActive(s))
                return true;
        return false;
    };
    // A handle dragged across the opposite side flips the rectangle there.
    if (in({kC1, kC2, kE1}))
        SetSizeVal(RectToolSize::kSignX, (a - PosAt(kE3)).Dot(I) > 0 ? 1 : -1, true);
    if (in({kC0, kC3, kE3}))
        SetSizeVal(RectToolSize::kSignX, (a - PosAt(kE1)).Dot(I) < 0 ? 1 : -1, true);
    if (in({kC0, kC1, kE0}))
        SetSizeVal(RectToolSize::kSignY, (a - PosAt(kE2)).Dot(J) < 0 ? 1 : -1, true);
    if (in({kC2, kC3, kE2}))
        SetSizeVal(RectToolSize::kSignY, (a - PosAt(kE0)).Dot(J) > 0 ? 1 : -1, true);

    int active = -1;
    for (int s = 0; s < kHndCount; ++s)
        if (IsActive(s))
            active = s;
    const bool corner = active >= kC0 && active <= kC3;
    V3 p = PosAt(kPivot);
    double step = 0;
    // The pivot of a corner's constraint: the centre or the opposite corner.
    V3 q = p;
    if (corner)
        if (const auto* c = CurHnd()->constr.Get())
            if (const auto piv = c->Pivot())
                q = *piv;

    if (Mode() == kModeCent) {
        if (corner) {
            // The distance to the line along J is the extent along I, and the other way round.
            // Measured from the centre it is half a side: a corner at (3,1) from the centre gives
            // X 6 and Y 2.
            SetSizeVal(RectToolSize::kX, 2 * DistFromLine(a, q, J), true);
            SetSizeVal(RectToolSize::kY, 2 * DistFromLine(a, q, I), true);
        } else if (active == kE0 || active == kE2) {
            SetSizeVal(RectToolSize::kY, 2 * DistFromLine(a, p, I), false);
            if (StepOn(false, step)) {
                double y = SizeY();
                quantizeDouble(y, step);
                SetSizeVal(RectToolSize::kY, y, false);
                const double side = active == kE0 ? -1 : 1;
                PlaceHnd(active, p + J * (side * SignY() * y / 2), -1);
            }
        } else if (active == kE1 || active == kE3) {
            SetSizeVal(RectToolSize::kX, 2 * DistFromLine(a, p, J), false);
            if (StepOn(true, step)) {
                double x = SizeX();
                quantizeDouble(x, step);
                SetSizeVal(RectToolSize::kX, x, false);
                const double side = active == kE3 ? -1 : 1;
                PlaceHnd(active, p + I * (side * SignX() * x / 2), -1);
            }
        }
    } else {
        static constexpr int kOpposite[4] = {2, 3, 0, 1};
        // The anchor must lie on the side facing the dragged handle, because the size is measured
        // from it and RefreshTypedSize and CalcUvCSys use it later. Dragging E0 yields 2 or 3, E1
        // yields 3 or 0, E2 yields 1 or 0, and E3 yields 2 or 1.
        if (corner)
            m_index = kOpposite[active];
        else if (active == kE0)
            m_index = m_index == 1 ? 2 : 3;
        else if (active == kE1)
            m_index = m_index == 2 ? 3 : 0;
        else if (active == kE2)
            m_index = m_index == 2 ? 1 : 0;
        else if (active == kE3)
            m_index = m_index == 3 ? 2 : 1;
        const V3 anchor = m_index >= 0 ? PosAt(m_index) : p;
        if (corner) {
            SetSizeVal(RectToolSize::kX, DistFromLine(a, q, J), true);
            SetSizeVal(RectToolSize::kY, DistFromLine(a, q, I), true);
            // The pivot is the opposite corner here, so the distances are whole sides. With q at
            // (0,0) and a at (6,2), X is 6, Y is 2 and the centre is (3,1).
            p = (a + q) * 0.5;
        } else if (active == kE0 || active == kE2) {
            const int other = active == kE0 ? kE2 : kE0;
            const double side = active == kE0 ? -1 : 1;
            SetSizeVal(RectToolSize::kY, DistFromLine(a, anchor, I), true);
            if (StepOn(false, step)) {
                double y = SizeY();
                quantizeDouble(y, step);
                SetSizeVal(RectToolSize::kY, y, false);
                PlaceHnd(active, PosAt(other) + J * (side * SignY() * y), -1);
            }
            // Dropping the handle onto the centre line along J ignores sideways mouse movement.
            // For a 4 by 2 rectangle centred on (0,0), E2 dragged to (1,3) has its foot at (0,3);
            // the far edge's middle is (0,-1), so the new centre is (0,1) and Y is 4.
            const V3 foot = LineFoot(PosAt(active), p, J);
            const V3 mid = active == kE0 ? (PosAt(kC3) + PosAt(kC2)) * 0.5 : (PosAt(kC0) + PosAt(kC1)) * 0.5;
            PlaceHnd(other, mid, -1);
            p = (foot + mid) * 0.5;
        } else if (active == kE1 || active == kE3) {
            const int other = active == kE1 ? kE3 : kE1;
            const double side = active == kE3 ? -1 : 1;
            SetSizeVal(RectToolSize::kX, DistFromLine(a, anchor, J), true);
            if (StepOn(true, step)) {
                double x = SizeX();
                quantizeDouble(x, step);
                SetSizeVal(RectToolSize::kX, x, false);
                PlaceHnd(active, PosAt(other) + I * (side * SignX() * x), -1);
            }
            const V3 foot = LineFoot(PosAt(active), p, I);
            const V3 mid = active == kE1 ? (PosAt(kC0) + PosAt(kC3)) * 0.5 : (PosAt(kC1) + PosAt(kC2)) * 0.5;
            PlaceHnd(other, mid, -1);
            p = (foot + mid) * 0.5;
        }
        if (active != kPivot)
            PlaceHnd(kPivot, p, -1);
    }
    // The pivot handle and the frame origin must agree before the layout. The active slot is
    // spared in both calls, so the handle being dragged is not overwritten.
    ToolCSysOriginModif(p);
    RefreshCornerHndsFromCenterXY(active);
    RefreshEdgeHnds(active);
}

// --- what owners read ------------------------------------------------------

const HndLeg* RectTool::LeftEdgHndSL() const {
    // The sign decides which slot lies on the left: with SignX -1 the corners have changed sides,
    // so E1 is the left edge and E3 the right. The same holds for up and down with SignY.
    return m_hnds[SignX() > 0 ? kE3 : kE1].Get();
}

const HndLeg* RectTool::RightEdgHndSL() const {
    return m_hnds[SignX() > 0 ? kE1 : kE3].Get();
}

const HndLeg* RectTool::UpEdgHndSL() const {
    return m_hnds[SignY() > 0 ? kE2 : kE0].Get();
}

const HndLeg* RectTool::DownEdgHndSL() const {
    return m_hnds[SignY() > 0 ? kE0 : kE2].Get();
}

bool RectTool::CalcRectangle(VectorArray<V3, double>& out) {
    CSys<double> cs;
    // The comparison is negated so that a NaN side fails as well. On a false result out is left
    // untouched.
    if (!IsPhased() || !SizeC() || !(SizeX() >= kMinSide && SizeY() >= kMinSide) || !CalcFreshToolCsys(cs))
        return false;
    V3 c[4];
    if (Mode() == kModeRot) {
        if (!m_hnds[kC0].Get() || !m_hnds[kC1].Get())
            return false;
        const V3 h = cs.J.Normalized() * SizeOrientY();
        c[0] = PosAt(kC0);
        c[1] = PosAt(kC1);
        c[2] = c[1] + h;
        c[3] = c[0] + h;
    } else {
        for (int i = 0; i < 4; ++i) {
            if (!m_hnds[kC0 + i].Get())
                return false;
            c[i] = PosAt(kC0 + i);
        }
    }
    out.ReAlloc(4);
    for (int i = 0; i < 4; ++i)
        out[i] = c[i];
    return true;
}

// Maps a unit square onto the rectangle, in coordinates centred on it. Sides 4 and 2 with positive
// signs and depth 3 give O (-2,-1,0), I (4,0,0), J (0,2,0) and K (0,0,-3). A negative sign mirrors
// its axis. Zero depth gets a K of length 1, so that the axis does not vanish.
void RectTool::CalcTransfCSysXY(CSys<double>& out) const {
    const double sx = SizeOrientX(), sy = SizeOrientY();
    const double d = CalcDepthVal();
    out.O = V3(-sx / 2, -sy / 2, 0);
    out.I = V3(sx, 0, 0);
    out.J = V3(0, sy, 0);
    out.K = d == 0 ? V3(0, 0, -1) : V3(0, 0, -d);
}

void RectTool::CalcTransfCS(CSys<double>& out, bool noDepth) {
    VectorArray<V3, double> c;
    CSys<double> cs;
    // Failure leaves out as it was, so a caller has to fill it beforehand if it reads it
    // afterwards, as CalcUvCSys does.
    if (!CalcRectangle(c) || !CalcFreshToolCsys(cs))
        return;
    CSys<double> f = cs;
    if (GetTag(kOrientHV)->Int() == 1) {
        f.O = c[1];
        f.I = c[2] - c[1];
        f.J = c[0] - c[1];
    } else {
        f.O = c[0];
        f.I = c[1] - c[0];
        f.J = c[3] - c[0];
    }
    // Depth from a non-zero "Depth"; else the library shape's height in
    // proportion to the rectangle's diagonal; else the unit normal.
    double scale = 1;
    Vec3<double> ext;
    if (ShapeMP() && ShapeLib()->ShapeExtent(ext) && ext.z != 0) {
        // A shape of extent 3 by 4 by 10 has a plan diagonal of 5; on a rectangle of 6 by 8, whose
        // diagonal is 10, the scale is 10 / 5 * 10 = 20.
        const double plan = std::hypot(ext.x, ext.y);
        const double s = plan > 0 ? ext.z / plan * std::hypot(SizeX(), SizeY()) : 0;
        if (std::isfinite(s) && s != 0)
            scale = s;
    }
    const double* depth = noDepth || !m_depth.Get() ? nullptr : DblMP(this, kDepth);
    if (depth && *depth != 0 && std::isfinite(*depth))
        scale = *depth;
    f.K = f.K * scale;
    out = f;
}

void RectTool::CalcUvCSys(PlanarUVCS<double>& out, const st_UV_OPTIONS& uv, const CSys<double>* frame) {
    CSys<double> t;
    t.O = t.I = t.J = t.K = V3();
    CalcTransfCS(t, true);
    V3 i = t.I.Normalized() * uv.SizeU, j = t.J.Normalized() * uv.SizeV;
    V3 o = t.O;
    if (Mode() != kModeCent && m_index >= 0 && m_index < 4 && m_hnds[m_index].Get())
        o = PosAt(m_index);
    // From an anchor on the far side the axes would run away from the
    // rectangle (the tile beside it, and mirrored): they run into it.
    VectorArray<V3, double> c;
    if (CalcRectangle(c) && c.Count() == 4) {
        // For a 4 by 2 rectangle centred on (0,0) and anchored at corner (2,1), this vector is
        // (-2,-1), so axes along +x and +y are both reversed.
        const V3 in = (c[0] + c[1] + c[2] + c[3]) * 0.25 - o;
        if (in.Dot(i) < 0)
            i = i * -1.0;
        if (in.Dot(j) < 0)
            j = j * -1.0;
    }
    if (frame) {
        // The origin is converted as a point and the axes as vectors, so the frame's own origin is
        // not counted twice. In both branches u and v are end points, not directions.
        V3 lo, li, lj;
        frame->CalcPntWorldToIjk(lo, o);
        frame->CalcVectorWorldToIjk(li, i);
        frame->CalcVectorWorldToIjk(lj, j);
        o = lo;
        out.o = o;
        out.u = o + li;
        out.v = o + lj;
        return;
    }
    out.o = o;
    out.u = o + i;
    out.v = o + j;
}

// --- drawing ---------------------------------------------------------------

void RectTool::DrawRect(Vpt<double>& vpt, e_Col col, bool dashed) {
    VectorArray<V3, double> c;
    if (!CalcRectangle(c))
        return;
    for (int i = 0; i < c.Count(); ++i) {
        const V3 &a = c[i], &b = c[(i + 1) % c.Count()];
        if (dashed)
            vpt.DRAW_LINE_DASH_PIX(vpt.CalcPntWorldToPix(a), vpt.CalcPntWorldToPix(b), 5, 5, col);
        else
            vpt.DRAW_LINE(a, b, col);
    }
}

void RectTool::DrawHelpers(Viewport& vpt, bool withDims) {
    CSys<double> cs;
    if (!IsPhased() || !CalcFreshToolCsys(cs))
        return;
    const V3 uI = cs.I.Normalized(), uJ = cs.J.Normalized();
    if (m_index >= 0 && m_index < 4 && m_hnds[m_index].Get() && m_hnds[kPivot].Get()) {
        const V3 corner = PosAt(m_index), v = PosAt(kPivot) - corner;
        // Twelve pixels expressed in world units keep the mark the same size on screen at any
        // zoom. The legs point towards the centre, so the small triangle lies inside the anchor
        // corner.
        const double s = vpt.ScrPixSizeUnits() * 12;
        const V3 a = corner + uI * (v.Dot(uI) > 0 ? s : -s);
        const V3 b = corner + uJ * (v.Dot(uJ) > 0 ? s : -s);
        vpt.DRAW_LINE(corner, a, e_Col(7));
        vpt.DRAW_LINE(corner, b, e_Col(7));
        vpt.DRAW_LINE(a, b, e_Col(7));
    }
    if (withDims) {
        const BUcs* ucs = WorkUcsC();
        const auto dim = [&](int from, int to, int ref) {
            const V3 r = PosAt(ref);
            if (m_hnds[from].Get() && m_hnds[to].Get())
                vpt.DRAW_DISTANCE_leg(PosAt(from), PosAt(to), m_hnds[ref].Get() ? &r : nullptr);
        };
        // The width and height dimensions are left out when the view is from the side of the work
        // plane. The depth dimension is drawn regardless.
        if (!(ucs && vpt.IsUcsSide(ucs->RCSysC()))) {
            if (Mode() != kModeRot) {
                dim(kC0, kC1, kE2);
                dim(kC1, kC2, kE3);
            } else if (m_hnds[kE2].Get()) {
                dim(kC0, kC1, kE2);
                const V3 top = PosAt(kC1) + uJ * SizeOrientY(), r = PosAt(kE3);
                vpt.DRAW_DISTANCE_leg(PosAt(kC1), top, &r);
            }
        }
        if (const DepthHnd* depth = m_depth.Get(); depth && m_hnds[kPivot].Get())
            vpt.DRAW_DISTANCE_leg(PosAt(kPivot), depth->Pos(), nullptr);
    }
    const int hv = GetTag(kOrientHV)->Int();
    if (hv == -1 || !m_hnds[kE0].Get() || !m_hnds[kE2].Get())
        return;
    struct Arrow {
        int from;
        V3 dir;
    };
    Arrow arrows[2];
    const V3 c0 = PosAt(kC0), c1 = PosAt(kC1);
    if (hv == 0) {
        arrows[0] = {kE1, c1 - c0};
        arrows[1] = {kE3, c0 - c1};
    } else {
        const V3 up = Mode() == kModeRot ? PosAt(kE2) - PosAt(kE0) : PosAt(kC3) - c0;
        arrows[0] = {kE2, up};
        arrows[1] = {kE0, up * -1.0};
    }
    double step = 0;
    const bool steps = CalcStepDist(step);
    const double px = vpt.ScrPixSizeUnits();
    for (const Arrow& a : arrows) {
        const V3 d = a.dir.Normalized();
        // A side of zero length gives no direction, so its arrow is skipped.
        if (d.IsZero() || !m_hnds[a.from].Get())
            continue;
        const V3 start = PosAt(a.from) + d * (80 * px);
        vpt.DRAW_ARROW(BRay3<double>(start, d * (20 * px)), cs.K, 10, 8, e_Col(4));
        if (steps) {
            // Adding a half before truncation rounds to the nearest count: side 9 with step 4
            // gives 2.75 and shows 2, side 11 gives 3.25 and shows 3. A zero step yields a
            // non-finite value, and the bound keeps the conversion to int in range; in both cases
            // the arrow stays and just the text is left out.
            const double n = (hv == 0 ? SizeX() : SizeY()) / step + 0.5;
            if (!std::isfinite(n) || std::fabs(n) > 1e9)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "s %d", int(n));
            vpt.DRAW_TEXT_SCR(start + d * (35 * px), text, e_Col(4), e_Cage9(4));
        }
    }
}

// --- patterns --------------------------------------------------------------

bool RectTool::AllocFromPattern(const SSlave<BasePattern<double>>& pattern) {
    const BasePattern<double>* pat = pattern.Get();
    CSys<double> cs;
    // All conditions are checked before anything is written, so a refused pattern leaves the tool
    // as it was.
    if (!pat || !pat->IsRect() || !SizeC() || !CalcFreshToolCsys(cs))
        return false;
    const Vec2<double>* p = pat->corner;
    const Vec2<double> a = p[1] - p[0], b = p[3] - p[0], mid = p[0] + (p[2] - p[0]) * 0.5;
    const double x = a.Length();
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = 1;
    SetSizeVal(RectToolSize::kX, x, true);
    SetSizeVal(RectToolSize::kY, b.Length(), true);
    // c0 lands on p0 and the corners run on as the pattern's do: with p3 on
    // the -J side of p0p1 the rectangle lies on that side.
    SetSizeVal(RectToolSize::kSignX, 1.0, true);
    // With p0p1 as (4,0) and p0p3 as (0,-2) the cross product is -8, so SignY is -1.
    SetSizeVal(RectToolSize::kSignY, a.Cross(b) > 0 ? 1.0 : -1.0, true);
    if (int* mode = GetTagM(kMode)->IntDirt())
        *mode = kModeCorn;
    if (BRay3<double>* r = ToolRayDirt())
        *r = BRay3<double>(V3(mid.x, mid.y, 0), V3(a.x / x, a.y / x, 0));
    // The frame must be marked stale before Refresh, which lays out the handles from the new ray
    // and the sizes written above.
    DirtyToolCsys();
    Refresh();
    return true;
}
