/*
 * Keeps a vector between a pivot and a direction handle in step with the values of "Dist", "Scale"
 * and "ScaleDist". A drag runs from MouseMove through ChangeActiveHnd, which moves the handles and
 * the tool system and writes the values. A typed value takes the other way, through Refresh, which
 * moves the handles with the Follow methods. The phase decides which handles exist: the first
 * click makes the pivot, the second those the mode needs. Refresh ends by saving the values, which
 * later replace an entry that is not finite.
 */
#include "tools/sketch/VectorTool.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "foundation/ArrayHelpers.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/UcsConstr.h"
#include "foundation/PlaneGeom.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/TagValues.h"

namespace {

bool IsFiniteVec(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Writes the down position as well, so the two agree after a move that did not come from the
// mouse.
void PutVectorHnd(HndLeg* h, const Vec3<double>& p) {
    if (h) {
        h->pos = p;
        h->downPos = p;
    }
}

CsHnd* AsCsHnd(HndLeg* h) {
    return h && h->IsUcsHnd() ? static_cast<CsHnd*>(h) : nullptr;
}

}  // namespace

VectorTool::VectorTool() {
    VectorTool::AllocTags();
}

VectorTool::~VectorTool() {
    ResetHnds();
}

void VectorTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    // The lower bound on i stops the loop when the base tags are incomplete, so the slots here
    // cannot shift.
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kVecTagCount; ++i)
        switch (i) {
            case kMode: {
                auto* mode = new ec_TVecMode;
                mode->m_val = kModeMove;
                AddTag("Mode", mode);
                break;
            }
            case kDist:
                AddTag("Dist", new DistCell);
                break;
            case kScale:
                AddTag("Scale", new DblCell(1.0));
                break;
            case kScaleDist:
                AddTag("ScaleDist", new DistCell);
                break;
            default:
                break;
        }
}

void VectorTool::DefaultTags() {
    if (TagCount() >= kVecTagCount) {
        SetDblDirtSynap(*this, kDist, 0.0);
        SetDblDirtSynap(*this, kScale, 1.0);
        SetDblDirtSynap(*this, kScaleDist, 0.0);
        if (int* m = GetTagM(kMode)->IntDirt())
            *m = kModeMove;
    }
    CsTool::DefaultTags();
}

int32_t VectorTool::Mode() const {
    return kMode < TagCount() ? GetTag(kMode)->Int() : kModeMove;
}

double VectorTool::Dist() const {
    return DblOf(this, kDist);
}

double VectorTool::Scale() const {
    return DblOf(this, kScale);
}

double VectorTool::ScaleDist() const {
    return DblOf(this, kScaleDist);
}

int VectorTool::Phase() const {
    return GetTag(kPhase)->Int();
}

void VectorTool::SetPhase(int v) {
    if (int* ph = GetTagM(kPhase)->IntDirt())
        *ph = v;
}

DblCell* VectorTool::DistDirtSynap() {
    return DblDirtSynap(*this, kDist);
}

DblCell* VectorTool::ScaleDirtSynap() {
    return DblDirtSynap(*this, kScale);
}

DblCell* VectorTool::ScaleDistDirtSynap() {
    return DblDirtSynap(*this, kScaleDist);
}

bool VectorTool::IsUcsTool() const {
    const int32_t m = Mode();
    return m == kModeScale || m == kModeCentre;
}

// The order of this list is the order in which the handles are handed out.
bool VectorTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    return IterHndOf(link, state, first,
                     {m_piv.Get(), m_dir.Get(), m_scale.Get(), m_cent.Get(), m_origin.Get(), m_depth.Get()});
}

// --- handles ---------------------------------------------------------------

HndLeg* VectorTool::NewHnd(const Vec3<double>& p, int32_t number, int flags) {
    // Outside UCS snapping the handle is a plain one without a constraint. The other methods tell
    // the two kinds apart with IsUcsHnd, and the caller takes ownership.
    if (!SnapOptOfTree().IsUcs())
        return new HndLeg(p, number);
    auto* h = new CsHnd(p, number, this, flags);
    if (const BUcs* ucs = WorkUcsC())
        h->constr.MoveObj(new UcsConstr(*ucs));
    return h;
}

// Creates only handles that are missing, all at p, so it can be called again after a change of
// mode. Phase 1 gives the pivot alone; phase 2 in kModeCentre gives pivot, direction and centre.
// The direction handle is made current after the pivot, so it is the one dragged next.
void VectorTool::IniHnds(Vec3<double> p) {
    const int phase = Phase();
    const int32_t mode = Mode();
    const BUcs* ucs = WorkUcsC();
    if (phase > 0 && m_piv.IsNull()) {
        m_piv.MoveObj(NewHnd(p, kPivHndNumber, 0));
        SetCurHnd(m_piv.Get());
    }
    if (phase < 2)
        return;
    if (m_dir.IsNull() && mode != kModePivot) {
        m_dir.MoveObj(NewHnd(p, kDirHndNumber, 0));
        if (ucs && m_dir->IsUcsHnd()) {
            // The constraint refers to the pivot, so the pivot has to exist first. From kModeDist
            // on the pivot gets the mirrored constraint, which refers to the direction handle.
            m_dir->constr.MoveObj(new PivUcsConstr(*ucs, nullptr, SSlave<HndLeg>(m_piv.Get())));
            if (mode >= kModeDist && m_piv.Get() && m_piv->IsUcsHnd())
                m_piv->constr.MoveObj(new PivUcsConstr(*ucs, nullptr, SSlave<HndLeg>(m_dir.Get())));
        }
        SetCurHnd(m_dir.Get());
    }
    if (m_cent.IsNull() && mode == kModeCentre)
        m_cent.MoveObj(NewHnd(p, kExtraHndNumber, kCsHnd_Pivot | kCsHnd_Cross));
    if (m_scale.IsNull() && mode == kModeScale) {
        m_scale.MoveObj(NewHnd(p, kExtraHndNumber, kCsHnd_LineJ));
        for (HndLeg* h : {m_piv.GetM(), m_dir.GetM()})
            if (CsHnd* c = AsCsHnd(h))
                c->flags |= kCsHnd_GripOnly;
    }
}

void VectorTool::ResetHnds() {
    // The current handle is let go before its object is destroyed, but only when it is one of the
    // four deleted here; another current handle stays.
    if (const HndLeg* cur = CurHnd())
        if (cur == m_piv.Get() || cur == m_dir.Get() || cur == m_scale.Get() || cur == m_cent.Get())
            ReleaseCurHnd();
    m_cent.ResetObj();
    m_scale.ResetObj();
    m_dir.ResetObj();
    m_piv.ResetObj();
}

void VectorTool::Reset() {
    ResetHnds();
    CsTool::Reset();
}

double VectorTool::CalcDist() const {
    if (!m_piv.Get() || !m_dir.Get())
        return 0.0;
    return (m_dir->Pos() - m_piv->Pos()).Length();
}

// The scale handle's foot on the vector as a fraction of its length. With the pivot at (0,0,0),
// the direction handle at (4,0,0) and the scale handle at (6,3,0) it is 24 / 16 = 1.5. It is
// negative behind the pivot, and 0 for a vector without length.
double VectorTool::CalcScale() const {
    if (!m_piv.Get() || !m_dir.Get() || !m_scale.Get())
        return 0.0;
    const Vec3<double> a = m_piv->Pos(), e = m_dir->Pos() - a;
    const double ee = e.Dot(e);
    return ee == 0 ? 0.0 : (m_scale->Pos() - a).Dot(e) / ee;
}

// When the two handles coincide they give no direction, so the first axis of the tool system
// stands in; without a system the result is the zero vector.
Vec3<double> VectorTool::VecDir() {
    if (m_piv.Get() && m_dir.Get()) {
        const Vec3<double> e = m_dir->Pos() - m_piv->Pos();
        if (!e.IsZero())
            return e.Normalized();
    }
    CSys<double> cs;
    if (m_hasCs && CalcToolCsys(cs))
        return cs.I;
    return Vec3<double>();
}

// A UCS handle is put on the tool system's first axis and ignores u; a plain one is measured from
// the pivot along u. With the pivot at (1,1,0), u (0,1,0) and length 5 the plain handle lands on
// (1,6,0).
void VectorTool::FollowAt(HndLeg* h, double length, const Vec3<double>& u) {
    if (!h || !std::isfinite(length))
        return;
    if (h->IsUcsHnd()) {
        CSys<double> cs;
        if (CalcFreshToolCsys(cs))
            PutVectorHnd(h, cs.O + cs.I * length);
        return;
    }
    if (m_piv.Get())
        PutVectorHnd(h, m_piv->Pos() + u * length);
}

void VectorTool::FollowDir(const Vec3<double>& u) {
    if (m_piv.Get())
        FollowAt(m_dir.GetM(), Dist(), u);
}

// A plain centre handle stays where it is while "Dist" is 0, whereas a UCS handle is placed at any
// finite length.
void VectorTool::FollowCent(const Vec3<double>& u) {
    if (m_piv.Get() && m_dir.Get() && (m_cent.Get() && (m_cent->IsUcsHnd() || Dist() > 0)))
        FollowAt(m_cent.GetM(), 0.5 * Dist(), u);
}

void VectorTool::FollowScale(const Vec3<double>& u) {
    if (m_piv.Get() && m_dir.Get() && (m_scale.Get() && (m_scale->IsUcsHnd() || Dist() > 0)))
        FollowAt(m_scale.GetM(), Dist() * Scale(), u);
}

void VectorTool::FollowPivot() {
    CSys<double> cs;
    if (m_piv.Get() && CalcToolRCSys(cs))
        PutVectorHnd(m_piv.GetM(), cs.O);
}

// A plain handle follows along the vector's direction from before the move,
// so the vector keeps its direction when its pivot or centre is dragged.
void VectorTool::ChangePivotHnd(const Vec3<double>& p) {
    if (!m_piv.Get() || !IsFiniteVec(p))
        return;
    // Read before the pivot moves, since afterwards the handles would give another direction.
    const Vec3<double> u = VecDir();
    PutVectorHnd(m_piv.GetM(), p);
    const int32_t mode = Mode();
    if (m_dir.Get() && mode >= kModeDist)
        ToolCSysOriginIPntModif(p, m_dir->Pos());
    else
        ToolCSysOriginModif(p);
    // The direction handle is carried along. With plain handles, "Dist" 3 and a vector from
    // (0,0,0) to (3,0,0), a pivot dragged to (0,2,0) takes it to (3,2,0).
    if (mode == kModeMove) {
        FollowDir(u);
        return;
    }
    if (mode < kModeDist || !m_dir.Get())
        return;
    // In these modes the direction handle stays put, so dragging the pivot changes length and
    // direction. Both are measured anew before the followers are placed with them.
    SetDblDirtSynap(*this, kDist, CalcDist());
    const Vec3<double> v = VecDir();
    if (mode == kModeScale)
        FollowScale(v);
    else if (mode == kModeCentre)
        FollowCent(v);
}

// The order matters: the handle moves first, the tool system is turned towards it, "Dist" is
// measured from the handles, and only then are the centre or scale handles placed, as they read
// all of these.
void VectorTool::ChangeDirHnd(const Vec3<double>& p) {
    if (!m_dir.Get() || !m_piv.Get() || !IsFiniteVec(p))
        return;
    PutVectorHnd(m_dir.GetM(), p);
    ToolCSysOriginIPntModif(m_piv->Pos(), p);
    SetDblDirtSynap(*this, kDist, CalcDist());
    const Vec3<double> u = VecDir();
    if (Mode() == kModeCentre)
        FollowCent(u);
    else if (Mode() == kModeScale)
        FollowScale(u);
}

void VectorTool::ChangeCentHnd(const Vec3<double>& c) {
    if (!m_cent.Get() || !m_piv.Get() || !m_dir.Get() || !IsFiniteVec(c))
        return;
    const Vec3<double> u = VecDir();
    // Half the vector back from the new centre. For a vector from (0,0,0) to (4,0,0) and a centre
    // dragged to (5,0,0) the pivot goes to (3,0,0), and with "Dist" 4 the direction handle follows
    // to (7,0,0).
    const Vec3<double> p = c - (m_dir->Pos() - m_piv->Pos()) * 0.5;
    PutVectorHnd(m_piv.GetM(), p);
    ToolCSysOriginModif(p);
    FollowDir(u);
    FollowCent(u);
}

void VectorTool::ChangeActiveHnd() {
    const HndLeg* h = CurHnd();
    if (!h)
        return;
    if (h == m_piv.Get())
        ChangePivotHnd(h->Pos());
    else if (h == m_dir.Get())
        ChangeDirHnd(h->Pos());
    else if (h == m_cent.Get())
        ChangeCentHnd(h->Pos());
    else if (h == m_scale.Get()) {
        // The dragged handle gives the factor, and the scaled length follows from it: 1.5 at
        // "Dist" 4 gives 6.
        const double s = CalcScale();
        SetDblDirtSynap(*this, kScale, s);
        SetDblDirtSynap(*this, kScaleDist, s * Dist());
    }
}

// False when the wrapped mode is the one already set; nothing is refreshed then.
bool VectorTool::ChangeMode(int m) {
    const int32_t mode = WrapIndex(m, kModeCount);
    if (mode == Mode())
        return false;
    if (int* v = GetTagM(kMode)->IntDirt())
        *v = mode;
    // A tool not yet clicked keeps its phase, so its first click still
    // places the pivot; a placed one gets the handles of its new mode.
    if (!IsPhased()) {
        Refresh();
        return true;
    }
    // Set before the refresh, because IniHnds makes nothing beyond the pivot below phase 2.
    // Refresh rebuilds the handles for the scale and centre modes, and the IniHnds call after it
    // adds what is still missing in the others.
    SetPhase(2);
    Refresh();
    if (const HndLeg* piv = m_piv.Get())
        IniHnds(piv->Pos());
    return true;
}

void VectorTool::FlipOrientation() {
    if (!m_piv.Get() || !m_dir.Get())
        return;
    // Both positions are copied first, as moving the pivot can move the direction handle too. In
    // kModeMove with plain handles at 0 and 4 along an axis, the first call gives 4 and 8, the
    // second puts the direction handle at 0.
    const Vec3<double> p = m_piv->Pos(), d = m_dir->Pos();
    ChangePivotHnd(d);
    ChangeDirHnd(p);
}

const Vec3<double>* VectorTool::CalcOffsetVecMP() {
    // One buffer serves all vector tools, so the result holds only until the next call and must be
    // copied to be kept.
    static Vec3<double> buf;
    if (!m_piv.Get() || !m_dir.Get() || !(Dist() > 0))
        return nullptr;
    buf = m_dir->Pos() - m_piv->Pos();
    return &buf;
}

void VectorTool::ChangeOffset(const Vec3<double>& v) {
    // Taken as a drag of the direction handle, so "Dist" and the dependent handles follow.
    if (m_piv.Get())
        ChangeDirHnd(m_piv->Pos() + v);
}

// --- mouse -----------------------------------------------------------------

void VectorTool::FirstMouseClick(BEvent& event, BScene& scene) {
    SetDblDirtSynap(*this, kDist, 0.0);
    SetDblDirtSynap(*this, kScale, 1.0);
    SetDblDirtSynap(*this, kScaleDist, 0.0);
    CsTool::FirstMouseClick(event, scene);
    // Has to come before IniHnds, which makes the pivot only when the phase is above 0.
    SetPhase(1);
    IniHnds(event.CalcSnapOut_leg());
}

void VectorTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    // Later clicks find phase 2 and create nothing more.
    if (Phase() == 1) {
        SetPhase(2);
        IniHnds(event.CalcSnapOut_leg());
    }
    // When no handle is current after the click, the scale handle is the next to be dragged.
    if (m_scale.Get() && !CurHnd())
        SetCurHnd(m_scale.Get());
    MouseMove(event, scene);
}

int VectorTool::MouseMove(BEvent& event, BScene& scene) {
    // The handles are followed up only when the base returns 0; the caller gets kMouseMoved either
    // way.
    if (CsTool::MouseMove(event, scene) == 0)
        ChangeActiveHnd();
    return kMouseMoved;
}

// --- refresh ---------------------------------------------------------------

bool VectorTool::KeepFinite(int tag, double last) {
    // Writes the old value in place without marking the tag; true only when a value was replaced.
    double* v = DblMP(this, tag);
    if (!v || std::isfinite(*v))
        return false;
    *v = last;
    return true;
}

void VectorTool::Refresh() {
    if (IsDirty() && IsPhased() && TagCount() >= kVecTagCount) {
        BTag* mode = GetTagM(kMode);
        if (mode->IsDirty()) {
            mode->Refresh();
            if (int* m = mode->IntM(); m && (*m < 0 || *m >= kModeCount))
                *m = m_lastMode;
            // Modes 3 and 4 rebuild their handles, on the tool system's
            // first axis; a mode set again unchanged keeps them.
            if (IsUcsTool() && Mode() != m_lastMode) {
                ResetHnds();
                CSys<double> cs;
                CalcToolRCSys(cs);
                // The new handles all start on the system's origin, so VecDir has to take its
                // direction from the tool system. The Follow calls then spread them: with "Dist" 5
                // the direction handle goes to 5 and the centre to 2.5 along the axis.
                IniHnds(cs.O);
                const Vec3<double> u = VecDir();
                FollowDir(u);
                FollowCent(u);
                FollowScale(u);
            }
        }
        BTag* dist = GetTagM(kDist);
        BTag* scale = GetTagM(kScale);
        BTag* scaleDist = GetTagM(kScaleDist);
        if (dist->IsDirty()) {
            KeepFinite(kDist, m_lastDist);
            // A negative length is no length: it changes nothing either.
            if (double* d = DblMP(this, kDist); d && *d < 0)
                *d = m_lastDist;
            dist->Refresh();
            // A new length keeps the scale: the scaled length follows,
            // unless a panel set one of the two as well (handled below).
            if (!scale->IsDirty() && !scaleDist->IsDirty()) {
                // With scale 2 and a length changed from 3 to 5, the scaled length becomes 10.
                SetDblDirtSynap(*this, kScaleDist, Scale() * Dist());
                scaleDist->Refresh();
            }
            // Read before the direction handle moves, because a length of 0 would bring the two
            // handles together.
            const Vec3<double> u = VecDir();
            if (Mode() == kModeCentre)
                FollowCent(u);
            else if (Mode() == kModeScale)
                FollowScale(u);
            FollowDir(u);
        }
        if (scale->IsDirty()) {
            KeepFinite(kScale, m_lastScale);
            scale->Refresh();
            double* s = DblMP(this, kScale);
            // A scale handle dragged behind the pivot gives a negative factor, which ends here as
            // 0.
            if (s && *s < 0)
                *s = 0;
            // When factor and scaled length were both set, the factor wins: with "Dist" 4, a
            // factor of 2 and a scaled length of 9, the 9 is overwritten by 8 before the next
            // block reads it.
            SetDblDirtSynap(*this, kScaleDist, Scale() * Dist());
            scaleDist->Refresh();
            FollowScale(VecDir());
        }
        if (scaleDist->IsDirty()) {
            KeepFinite(kScaleDist, m_lastScaleDist);
            scaleDist->Refresh();
            double* sd = DblMP(this, kScaleDist);
            if (sd && *sd < 0)
                *sd = 0;
            // A zero length gives no factor: the scale stays and the scaled
            // length with it.
            if (Dist() != 0)
                SetDblDirtSynap(*this, kScale, ScaleDist() / Dist());
            else if (sd)
                *sd = Scale() * Dist();
            scale->Refresh();
            FollowScale(VecDir());
        }
        if (GetTagM(kToolRayCs)->IsDirty() && m_cent.Get()) {
            // The pivot goes first, since plain followers are measured from it.
            FollowPivot();
            const Vec3<double> u = VecDir();
            FollowDir(u);
            FollowCent(u);
            FollowScale(u);
        }
    }
    CsTool::Refresh();
    // Saved last, after the corrections above, so the next refresh falls back on corrected values.
    if (TagCount() >= kVecTagCount) {
        m_lastMode = Mode();
        m_lastDist = Dist();
        m_lastScale = Scale();
        m_lastScaleDist = ScaleDist();
    }
}

// --- drawing ---------------------------------------------------------------

void VectorTool::DrawHelpers(Viewport& vpt, bool dims) {
    CSys<double> cs;
    if (!CalcToolRCSys(cs))
        return;
    const HndLeg* piv = m_piv.Get();
    const HndLeg* dir = m_dir.Get();
    if (piv && dir) {
        if (Mode() >= kModeDist)
            vpt.DRAW_LINE(piv->Pos(), dir->Pos(), e_Col(2));
        else if (Mode() == kModeMove)
            vpt.DRAW_ARROW(BRay3<double>(piv->Pos(), dir->Pos() - piv->Pos()), cs.K, 10, 12, e_Col(3));
    }
    // Finds the foot f of the scale handle on the axis through o along d. From the origin along
    // (1,0,0) a handle at (6,3,0) has t = 6 and its foot at (6,0,0). The dashed line joins handle
    // and foot, the dotted one runs from o to the foot.
    const HndLeg* sc = m_scale.Get();
    if (sc) {
        Vec3<double> o, d;
        if (sc->IsUcsHnd()) {
            o = cs.O;
            d = cs.I;
        } else if (piv && dir && Dist() > 0) {
            o = piv->Pos();
            d = VecDir();
        }
        // Without a direction t stays 0 and the foot falls on o, which avoids a division by zero.
        const double dd = d.Dot(d);
        const double t = dd == 0 ? 0.0 : (sc->Pos() - o).Dot(d) / dd;
        const Vec3<double> f = o + d * t;
        vpt.DRAW_LINE_DASH_PIX(vpt.CalcPntWorldToPix(sc->Pos()), vpt.CalcPntWorldToPix(f), 10, 5, e_Col(2));
        vpt.DRAW_LINE_DOT_PIX(vpt.CalcPntWorldToPix(o), vpt.CalcPntWorldToPix(f), 10, e_BrushSize(0),
                              e_Col(2));
    }
    if (!dims || !piv)
        return;
    if (sc && dir) {
        // The dimension is measured along the vector, so it ends at the foot and not at the scale
        // handle itself.
        Vec3<double> foot;
        projectionPntToLine(foot, sc->Pos(), piv->Pos(), dir->Pos());
        vpt.DRAW_DISTANCE_leg(piv->Pos(), foot, nullptr);
    }
    if (dir)
        vpt.DRAW_DISTANCE_leg(piv->Pos(), dir->Pos(), nullptr);
    if (const DepthHnd* depth = m_depth.Get())
        vpt.DRAW_DISTANCE_leg(piv->Pos(), depth->Pos(), nullptr);
}
