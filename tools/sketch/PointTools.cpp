/*
 * Turns clicks and drags into handle positions for three sketch tools. PointTool moves its one
 * handle directly, while PointCsTool makes handles at the first click and lets a drag steer the
 * tool system, from which Refresh places the axis handle again. In both, the current handle links
 * a click to later moves and is released before a reset destroys it. AdjustTool makes no handle
 * and copies two linked values instead.
 */
#include "tools/sketch/PointTools.h"

#include "tools/framework/BEvent.h"

namespace {

void FixedAxes(CSys<double>& cs) {
    cs = CSys<double>::Ground();
}

}  // namespace

// --- PointTool -------------------------------------------------------------

PointTool::~PointTool() {
    m_hnd.ResetObj();
}

void PointTool::Reset() {
    // Released first, so the tool's current handle never refers to a destroyed object.
    ReleaseCurHnd();
    m_hnd.ResetObj();
    BTool::Reset();
}

bool PointTool::CalcToolRCSys(CSys<double>& cs) {
    FixedAxes(cs);
    return false;
}

bool PointTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    // Advancing the counter makes the next call with the same first fail, so a loop sees the
    // handle once.
    if (state.x != first)
        return false;
    link = m_hnd.Get();
    ++state.x;
    return true;
}

int PointTool::MouseDown(BEvent& event, BScene& /*scene*/) {
    const Vec3<double> p = event.CalcSnapOut_leg();
    if (HndLeg* h = CurHndM()) {
        h->pos = p;
        return kMouseNextClick;
    }
    m_hnd.MoveObj(new HndLeg(p));
    SetCurHnd(m_hnd.Get());
    return kMouseFirstClick;
}

int PointTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    if (HndLeg* h = CurHndM()) {
        // The snap comes before the move, which reads its position from the event.
        scene.SnapEvent(event, nullptr);
        h->MoveHnd_leg(event);
        Refresh();
    }
    return 0;
}

// --- PointCsTool -----------------------------------------------------------

PointCsTool::~PointCsTool() {
    m_axis.ResetObj();
    m_point.ResetObj();
}

void PointCsTool::FirstMouseClick(BEvent& event, BScene& scene) {
    CsTool::FirstMouseClick(event, scene);
    if (int* ph = GetTagM(kPhase)->IntM())
        *ph = 1;
    // The first axis starts along the UCS's I; the origin stays at the click.
    if (BRay3<double>* r = ToolRayDirt())
        r->d = Vec3<double>(1, 0, 0);
    const Vec3<double> p = event.CalcSnapOut_leg();
    m_point.MoveObj(new CsHnd(p, kPointHndNumber, this, 0));
    if (m_mode == 0)
        m_axis.MoveObj(new CsHnd(p, kAxisHndNumber, this, 0));
    SetCurHnd(m_point.Get());
}

void PointCsTool::NextMouseClick(BEvent& event, BScene& scene) {
    CsTool::NextMouseClick(event, scene);
    // The base click may leave no current handle; the point handle then takes over, so the next
    // move drags the origin.
    if (!CurHnd())
        SetCurHnd(m_point.Get());
}

int PointCsTool::MouseMove(BEvent& event, BScene& scene) {
    if (CsTool::MouseMove(event, scene) != 0)
        return kMouseMoved;
    const HndLeg* h = CurHnd();
    if (!h)
        return kMouseMoved;
    // The handle's identity picks the edit: the point handle shifts the origin, the axis handle
    // gives a point on the first axis seen from the point handle. Other handles change nothing
    // here.
    if (h == m_point.Get())
        ToolCSysOriginModif(h->Pos());
    else if (h == m_axis.Get() && m_point.Get())
        ToolCSysOriginIPntModif(m_point->Pos(), h->Pos());
    return kMouseMoved;
}

void PointCsTool::Refresh() {
    if (IsDirty() && IsPhased() && m_axis.Get() && RefreshToolCsys()) {
        // One unit along the axis, whatever it was dragged to.
        CSys<double> cs;
        if (CalcToolCsys(cs))
            m_axis->pos = cs.O + cs.I;
    }
    CsTool::Refresh();
}

void PointCsTool::Reset() {
    ReleaseCurHnd();
    m_axis.ResetObj();
    m_point.ResetObj();
    CsTool::Reset();
}

void PointCsTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    if (m_point.Get() && m_axis.Get())
        vpt.DRAW_LINE(m_point->Pos(), m_axis->Pos(), e_Col(2));
    CsTool::Draw(vpt, flags);
}

bool PointCsTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& state, int first) const {
    return IterHndOf(link, state, first, {m_point.Get(), m_axis.Get(), m_origin.Get(), m_depth.Get()});
}

// --- AdjustTool ------------------------------------------------------------

void AdjustTool::Record() {
    m_hndIndex = -1;
    // A null link skips the copy, so the value recorded earlier stays.
    if (m_first)
        m_recFirst = *m_first;
    if (m_second)
        m_recSecond = *m_second;
}

void AdjustTool::FirstMouseClick(BEvent& /*event*/, BScene& /*scene*/) {
    m_clicked = 1;
    Record();
}

void AdjustTool::NextMouseClick(BEvent& /*event*/, BScene& /*scene*/) {
    Record();
}

int AdjustTool::MouseMove(BEvent& event, BScene& scene) {
    const int r = CsTool::MouseMove(event, scene);
    return r != 0 ? r : kMouseMoved;
}

void AdjustTool::Reset() {
    m_clicked = 0;
    BTool::Reset();
}

bool AdjustTool::CalcToolRCSys(CSys<double>& cs) {
    FixedAxes(cs);
    return false;
}
