/*
 * Turns clicks, drags, patterns and panel input into changes of the chain's points. Most edits go
 * through the current handle: FindPntI maps it to a point, and ChangePos writes both the handle
 * and the point's stored coordinates. Hovering near the curve sets a pending insert position,
 * which the next AddPnt consumes; without one the point is appended. A drag goes first to the base
 * class, then through step snapping, end snapping and the width and tangent handles.
 */
#include <cmath>
#include <numbers>

#include "data_structures/cell/ValueCells.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/SnapOpt.h"
#include "foundation/ModelRange.h"
#include "foundation/system/SysIO.h"
#include "objects/BasePattern.h"
#include "tools/framework/BEvent.h"
#include "view/BScene.h"
#include "tools/sketch/net/NetTool.h"
#include "view/SnapMask.h"

namespace {

// The panel buffers: host thread only.
double s_distMP = 0;
// One buffer serves all tools, so a returned pointer shows the latest call's value. Writing into
// it moves no point; the Change methods do that.
double s_angleMP = 0;
int s_chainIMP = 0;

// Works in the plane and drops z. Vectors too short to have a direction become zero.
Vec2<double> Unit2(const Vec3<double>& v) {
    const Vec2<double> u(v.x, v.y);
    const double l = u.Length();
    return l > 1e-10 ? u * (1 / l) : Vec2<double>();
}

}  // namespace

// --- mouse -----------------------------------------------------------------------------

void NetTool::FirstMouseClick(BEvent& event, BScene& scene) {
    CsTool::FirstMouseClick(event, scene);
    // The base marks every tag; "Dist" and "Angle" move the last point only
    // when typed, so their marks go (else the first refresh with two points
    // would put the old values back onto the new chain).
    GetTagTM(kDist)->Refresh();
    GetTagTM(kAngle)->Refresh();
    SetIntDirt(kPhase, 1);
    SetIntDirt(kLocked, 0);
    // The phase and the open state are set first, because AddPnt refreshes constraints that depend
    // on the closing state.
    AddPnt(event.CalcSnapOut_leg());
    ChangeIndex(PntCount() - 1);
}

void NetTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    // A click that caught a handle only selects it; a point is added when nothing is current.
    if (!CurHnd()) {
        // Through the scene's snap engine, on the work plane while the
        // global UCS is on; a scene without an engine leaves the event.
        const BUcs* ucs = SnapOptOfTree().IsUcs() ? WorkUcsC() : nullptr;
        scene.SnapEvent(event, ucs ? &ucs->RCSysC() : nullptr);
        Vec3<double> p = event.CalcSnapOut_leg();
        const int n = PntCount();
        // A click in an axis view keeps the chain's depth.
        if (Int(kUcsChain) == 0 && IsAxisView(event.axis) && n > 0) {
            // Views three apart share an axis, so axis 5 gives index 2 and the z of the last point
            // is kept.
            const int a = event.axis % 3;
            p[a] = PntPos(n - 1)[a];
        }
        // Must come before AddPnt, which takes its index from the pending position. A click on the
        // curve thus inserts between points, and one elsewhere appends.
        RefreshNewPnt(true, event);
        ChangeIndex(AddPnt(p));
    }
    // The qualified name calls this very method, even if a derived class overrides it.
    NetTool::MouseMove(event, scene);
}

int NetTool::MouseHover(BEvent& event, BScene& scene) {
    const int r = CsTool::MouseHover(event, scene);
    // The pending position is offered only when the base returned 0; otherwise it is cleared.
    RefreshNewPnt(r == 0, event);
    return r;
}

int NetTool::MouseMove(BEvent& event, BScene& scene) {
    if (CsTool::MouseMove(event, scene) != 0)
        return 8;
    HndLeg* h = CurHndM();
    if (!h)
        return 8;
    const int n = PntCount();
    if (IsBound(kStep) && Int(kStep) != 0 && IsSnapStepPossible() && IsPhased() && n >= 2) {
        const Vec3<double> b = PntPos(n - 2), c = PntPos(n - 1);
        const double l = (c - b).Length();
        const Vec3<double> u = l > 0 ? (c - b) * (1 / l) : Vec3<double>();
        ChangePos(b + u * CalcLastSegSnapDist());
    }
    if (n >= 3) {
        const Vec3<double> f = PntPos(0), l = PntPos(n - 1);
        const Vpt<double>* v = event.VptDC();
        // Without a viewport the grip size is 0, and the strict comparisons below can then never
        // succeed, so the ends do not snap.
        const double g = v ? v->GripSize() : 0;
        const Vec3<double> d = l - f;
        if (std::fabs(d.x) < g && std::fabs(d.y) < g && std::fabs(d.z) < g) {
            // Either end can be dragged onto the other. The dragged one takes the other's exact
            // position.
            if (h == Pnt(0)->Hnd())
                ChangePos(l);
            else if (h == Pnt(n - 1)->Hnd())
                ChangePos(f);
        }
    }
    if (n >= 2 && h == m_widthHnd.Get())
        DragWidth();
    for (int k = 0; k < m_tanHnds.Count(); ++k)
        if (h == m_tanHnds[k])
            DragTangent(k);
    // Writes the handle's final position into its point. For a handle that belongs to no point,
    // such as width or tangent, ChangePos does nothing.
    ChangePos(h->pos);
    return 8;
}

bool NetTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const {
    // Counting starts at id.x equal to mode and runs through width, tangents, points, origin and
    // depth. With 4 tangents and 3 points, k = 1 to 4 are tangents, 5 to 7 points, 8 the origin, 9
    // the depth, and 10 ends it.
    const int k = id.x - mode;
    const int t = m_tanHnds.Count(), n = PntCount();
    if (k == 0)
        link = static_cast<const HndLeg*>(m_widthHnd.Get());
    else if (k >= 1 && k <= t)
        link = m_tanHnds[k - 1];
    else if (k > t && k <= t + n)
        link = Pnt(k - t - 1)->Hnd();
    else if (k == t + n + 1)
        link = static_cast<const HndLeg*>(m_origin.Get());
    else if (k == t + n + 2)
        link = static_cast<const HndLeg*>(m_depth.Get());
    else
        return false;
    // A true result can come with a null link, for instance when no width handle exists; the walk
    // still goes on.
    ++id.x;
    return true;
}

// --- insertion -------------------------------------------------------------------------

bool NetTool::PendingInsert(int& index, Vec3<double>& pos) const {
    const NewPnt* p = m_newPnt.Get();
    // With nothing pending, both outputs keep their old values.
    if (!p)
        return false;
    index = p->index;
    pos = p->pos;
    return true;
}

int NetTool::CalcInsertIndex(const GeomEventPick<double>& pick) const {
    const GeomPick<double>* g = pick.GPick();
    if (!g)
        return -1;
    if (LineType() != 2)
        return g->EdgI() + 1;
    // Uses the pick curve without a null test, so it must exist; RefreshNewPnt checks that first.
    const BaseSeg<double>* seg = m_addCur->SegAt(0);
    if (!seg)
        return 1;
    const int s = seg->Knot().FindBinTreeSpan(g->EdgT());
    // The smooth open cubic counts its spans one further on: span 3 inserts at 3 here, and at 4
    // otherwise.
    if (SmoothEnds() && !seg->IsLocked() && !seg->closed && seg->Degree() == 3)
        return s;
    return s + 1;
}

void NetTool::RefreshNewPnt(bool on, const Event<double>& event) {
    // Cleared first, so each way out below leaves no stale position.
    m_newPnt.ResetObj();
    if (!on || m_addCur.IsNull())
        return;
    Container<GeomEventPick<double>> picks;
    const Vpt<double>* v = event.VptDC();
    m_addCur->CalcSnap(picks, event, f_SnapMask_CurSeg, -1, v ? v->GripSize() : 0);
    if (picks.Count() == 0 || !picks[0])
        return;
    const int index = CalcInsertIndex(*picks[0]);
    // An index equal to the count is valid: it appends, as for a pick on the closing edge. The -1
    // of a failed pick is dropped here.
    if (index >= 0 && index <= PntCount())
        m_newPnt.MoveObj(new NewPnt{index, picks[0]->p});
}

// --- point editing ---------------------------------------------------------------------

int NetTool::AddPnt(const Vec3<double>& p) {
    const NewPnt* np = m_newPnt.Get();
    // Only the pending index is used; the position comes from the caller. The index is copied
    // because the pending record is freed below.
    const int index = np && np->index >= 0 && np->index <= PntCount() ? np->index : PntCount();
    PntListM()->InsertDirt(new NetPnt(*this, p), index, 16);
    // A position is used once, otherwise the next point would go in at the same place.
    m_newPnt.ResetObj();
    RefreshLockHndsContr();
    return PntCount() < index + 1 ? PntCount() - 1 : index;
}

void NetTool::DeletePnt() {
    // Without a current point the last one is deleted.
    int c = FindPntI();
    if (c == -1) {
        if (PntCount() == 0)
            return;
        c = PntCount() - 1;
    }
    ContNetPnt* pts = PointsDirtSynap();
    DeleteItemInCont(pts->m_cont.items, pts->m_cont.count, c);
    pts->Dirty();
    const int n = PntCount();
    if (n == 0 || Int(kUcsChain) == 0)
        return;
    // The predecessor becomes current, wrapping to the last point when point 0 was deleted.
    // Deleting point 2 of 5 leaves n = 4 and o = 1.
    const int o = (c + n - 1) % n;
    if (o > 0 && o < n - 1)
        if (HndLeg* h = PntM(o)->HndM())
            SetChainConstr(*h, o - 1, o + 1);
    // Index c now holds the point that followed the deleted one. In that example point 1 gets
    // neighbours 0 and 2, and point 2 gets 1 and 3.
    if (c > 0 && c < n - 1)
        if (HndLeg* h = PntM(c)->HndM())
            SetChainConstr(*h, c - 1, c + 1);
    ChangeIndex(o);
    Dirty();
}

// Compares handles by identity, so width, tangent, origin and depth handles give -1.
int NetTool::FindPntI() const {
    const HndLeg* cur = CurHnd();
    if (!cur)
        return -1;
    for (int i = 0; i < PntCount(); ++i)
        if (Pnt(i)->Hnd() == cur)
            return i;
    return -1;
}

void NetTool::ChangeIndex(int i) {
    // An index out of range leaves the current handle as it was.
    if (i < 0 || i >= PntCount())
        return;
    SetCurHnd(Pnt(i)->Hnd());
}

void NetTool::ChangePos(const Vec3<double>& p) {
    const int i = FindPntI();
    if (i == -1)
        return;
    HndLeg* h = CurHndM();
    h->pos = p;
    // The press position moves along with the handle, so both agree after the change.
    h->downPos = p;
    NetPnt* pnt = PntM(i);
    pnt->Dirty();
    Vec3<double> local;
    // The point stores coordinates in its own frame, so the given position is converted before it
    // is saved.
    pnt->CalcPosCs(local, p);
    pnt->SetPosCsDirt(local);
}

// --- patterns --------------------------------------------------------------------------

bool NetTool::AllocFromPattern(const SSlave<BasePattern<double>>& pattern) {
    const BasePattern<double>* pat = pattern.Get();
    // All refusals come before Reset, so a pattern that cannot be used does not cost the user the
    // present chain.
    if (!pat || !pat->IsChain() || !RefreshToolCsys())
        return false;
    Reset();
    SetIntDirt(kPhase, 1);
    SetIntDirt(kLocked, pat->chainClosed ? 1 : 0);
    // The line type where the chain reads it: the bound tag, else the
    // global "Line" option.
    BTag* type = IsBound(kLineType) ? GetTagM(kLineType) : nullptr;
    if (!type)
        if (ChainToolOpt* o = GlobalLineOptM())
            type = o->GetTagM(ChainToolOpt::kLineType);
    if (type)
        if (int* t = type->IntDirt())
            *t = pat->chainLineType;
    for (int i = 0; i < pat->chainPnts.Count(); ++i)
        AddPnt(pat->chainPnts[i]);
    // Weights are taken only when there is one for each point; otherwise the points keep their
    // own.
    if (pat->chainWeights.Count() == pat->chainPnts.Count())
        for (int i = 0; i < PntCount() && i < pat->chainWeights.Count(); ++i)
            PntM(i)->SetWeightDirt(pat->chainWeights[i]);
    // "Dist" and "Angle" move the last point only when typed: their marks go.
    GetTagTM(kDist)->Refresh();
    GetTagTM(kAngle)->Refresh();
    Refresh();
    return true;
}

// --- panel values ----------------------------------------------------------------------

void NetTool::ChangeDistance(double d) {
    const int n = PntCount();
    if (!std::isfinite(d) || !IsPhased() || n < 2)
        return;
    const Vec3<double> b = PntPos(n - 2), c = PntPos(n - 1);
    const double l = (c - b).Length();
    const Vec3<double> u = l > 0 ? (c - b) * (1 / l) : Vec3<double>();
    // The last point moves along its segment: from (0,0,0) to (3,4,0), a length of 10 gives
    // (6,8,0). A segment of no length has no direction, and the point stays on b.
    const Vec3<double> p = b + u * d;
    // A length the model cannot hold would leave a point no export keeps.
    if (!IsInModelRange(d) || !IsInModelRange(p.x) || !IsInModelRange(p.y) || !IsInModelRange(p.z)) {
        if (SysIO* sys = SysM())
            sys->MessageError("Length beyond the model's range!", nullptr);
        return;
    }
    // ChangePos acts on the current handle, so the last point has to be made current first.
    SetCurHnd(Pnt(n - 1)->Hnd());
    ChangePos(p);
}

void NetTool::ChangeAngle(double a) {
    const int n = PntCount();
    // Without an angle at the second-last point there is none to turn.
    if (!std::isfinite(a) || n <= 2 || !DistanceMP() || AngleLast() < 0)
        return;
    // Limits the angle to the range from 0 to pi; the side is chosen separately below.
    a = a < 0 ? 0 : a > std::numbers::pi ? std::numbers::pi : a;
    const double len = DistanceLast();
    const Vec3<double>&pa = Pnt(n - 3)->PosCs(), &pb = Pnt(n - 2)->PosCs(), &pc = Pnt(n - 1)->PosCs();
    const Vec2<double> u1 = Unit2(pc - pb), u2 = Unit2(pa - pb);
    // The sign tells on which side the last point lies. For points (0,0), (4,0), (4,2) it is 1, so
    // a right angle turns the back direction (-1,0) by -90 degrees to (0,1) and the point stays at
    // (4,2).
    const double r = u1.x * u2.y - u1.y * u2.x;
    // The last point stays on its side of the previous segment.
    const double t = r >= 0 ? -a : a;
    const Vec2<double> d(u2.x * std::cos(t) - u2.y * std::sin(t), u2.x * std::sin(t) + u2.y * std::cos(t));
    // Only x and y change. The length is the one measured before the turn.
    PntM(n - 1)->SetPosCsDirt(Vec3<double>(pb.x + len * d.x, pb.y + len * d.y, pc.z));
}

void NetTool::ChangeValue(double v) {
    if (!std::isfinite(v))
        return;
    if (HndLeg* h = CurHndM())
        h->val.SetValLimitDirt(v);
}

double* NetTool::DistanceMP() {
    if (!IsPhased() || PntCount() <= 1)
        return nullptr;
    s_distMP = DistanceLast();
    return &s_distMP;
}

double* NetTool::AngleMP() {
    if (!IsPhased() || PntCount() <= 2)
        return nullptr;
    // An angle at a point the last segment or the one before meets in no
    // length is none: the panel shows it unavailable.
    s_angleMP = AngleLast();
    return s_angleMP < 0 ? nullptr : &s_angleMP;
}

int* NetTool::ChainI_MP() {
    const int i = FindPntI();
    // Null tells the panel that the current handle is no chain point.
    if (i == -1)
        return nullptr;
    s_chainIMP = i;
    return &s_chainIMP;
}

double* NetTool::GetActiveHndValueP() {
    HndLeg* h = CurHndM();
    Tag* t = h ? h->val.valTag.Get() : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    // Points into the value cell itself, not into a buffer. A write through it bypasses
    // SetValLimitDirt, which ChangeValue uses.
    return c && c->IsInherited(DblCell::kCellKey) ? &static_cast<DblCell*>(c)->m_val : nullptr;
}
