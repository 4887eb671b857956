/*
 * Implements the behaviour tools share: it passes hover, move and release events to the viewport
 * button set, draws buttons, cage and handles, answers the host's handle queries and derives a
 * tolerance from the handles. Just the current handle is kept here; Draw and CalcHndsBox walk the
 * full set through the derived tool's IterHnd. The work-plane buttons form a separate group with
 * its own pressed index, which HndCount reads. The cage is held as two parallel arrays, so both
 * must be filled and emptied together.
 */
#include "tools/framework/BTool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data_structures/cell/ValueCells.h"
#include "geometry/polys/Polys.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/ButKinds.h"
#include "view/Event.h"

template <class T>
void Tool<T>::Refresh() {
    // The dirty state is read before the base refresh runs, so the count reflects the state in
    // which the tool arrived.
    if (IsDirty())
        ++m_refreshCount;
    HCell::Refresh();
}

template class Tool<double>;

bool BButGroup::MouseDownButton(const BEvent& event) {
    for (int i = 0; i < buts.Count(); ++i)
        if (UcsBut* b = buts[i])
            if (b->MouseDown(event)) {
                // Null slots are skipped but still counted, so pressed indexes buts directly. A
                // miss leaves the earlier index in place.
                pressed = i;
                return true;
            }
    return false;
}

void BButGroup::Draw(Vpt<double>& vpt) {
    for (int i = 0; i < buts.Count(); ++i)
        if (UcsBut* b = buts[i])
            b->Draw(vpt);
}

// The Tool<double> base is already built when the button set receives its link. Virtual calls do
// not reach derived classes from here, so a derived tool has to append its own tags in its own
// constructor, behind "Fix".
BTool::BTool() : m_buttons(SSlave<Tool<double>>(static_cast<const Tool<double>*>(this))) {
    BTool::AllocTags();
}

BTool::~BTool() {
    m_cageB.Reset();
    m_cageA.Reset();
    m_toolButs.buts.Reset();
    m_curHnd.ReleaseFromRef();
}

void BTool::AllocTags() {
    if (TagCount() == 0)
        AddTag("Fix", new IntCell(0));
}

void BTool::DefaultTags() {
    if (TagCount() > 0)
        if (int* fix = GetTagM(0)->IntDirt())
            *fix = 0;
}

void BTool::Reset() {
    m_cageA.Reset();
    m_cageB.Reset();
}

void BTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    if (flags & f_ToolDraw_Buttons)
        m_toolButs.Draw(vpt);
    if (!IsPhased())
        return;
    // m_cageA's count also bounds m_cageB, which holds because lines are added to both arrays at
    // once.
    for (int i = 0; i < m_cageA.Count(); ++i)
        vpt.DRAW_LINE(m_cageA[i], m_cageB[i], e_Col(2));
    if (!(flags & f_ToolDraw_Hnd))
        return;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (IterHnd(link, id, 0))
        if (HndLeg* h = link.Get())
            h->Draw(vpt);
    const HndLeg* cur = m_curHnd.Get();
    if (cur && cur->enabled)
        vpt.DRAW_PNT(cur->Pos(), e_BrushSize(4), e_Col(cur->gePick.Get() ? 10 : 7));
}

int BTool::MouseHover(BEvent& event, BScene& /*scene*/) {
    return m_buttons.MouseHover(event);
}

int BTool::MouseMove(BEvent& event, BScene& /*scene*/) {
    return m_buttons.MouseMove(event);
}

int BTool::MouseUp(BEvent& /*event*/, BScene& /*scene*/) {
    if (!m_buttons.pressed)
        return 0;
    m_buttons.Up();
    return 2;
}

bool BTool::CalcHndsBox(Box3<double>& box) const {
    const double big = std::numeric_limits<double>::max();
    // The box starts inside out, so the first handle sets both corners. Without handles max stays
    // below min and the result is false, with the inverted box left in the caller's variable. A
    // single handle gives a valid box of zero size.
    box.min = Vec3<double>(big, big, big);
    box.max = Vec3<double>(-big, -big, -big);
    box.set = true;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (IterHnd(link, id, 0))
        if (const HndLeg* h = link.Get()) {
            const Vec3<double> p = h->Pos();
            for (int k = 0; k < 3; ++k) {
                box.min[k] = std::min(box.min[k], p[k]);
                box.max[k] = std::max(box.max[k], p[k]);
            }
        }
    return box.set && box.max.x >= box.min.x && box.max.y >= box.min.y && box.max.z >= box.min.z;
}

double BTool::CalcThresh() const {
    Box3<double> box;
    if (!CalcHndsBox(box))
        return 1e-10;
    // For a handle extent of (3, 4, 0) the diagonal is 5 and the tolerance 0.0005. The floor keeps
    // it above zero when all handles coincide.
    return std::max((box.max - box.min).Length() / 10000.0, 1e-10);
}

SSlave<UcsBut> BTool::AddBToolButton(int x, int y, e_ButSize size, e_ButType type, int value,
                                     const char* label, BTag& tag) {
    // With three tags or fewer the link stays empty and the button is created all the same.
    SSlave<Tag> ucs;
    if (TagCount() > 3)
        if (Tag* t = GetTagTM(3))
            ucs = *t;
    auto* b = new UcsBut(x, y, size, type, value, label, tag, ucs, m_toolButs.area);
    b->shown = 1;
    m_toolButs.buts.Add(b, 16);
    return SSlave<UcsBut>(b);
}

void BTool::IniPAxisBut() {
    GlobalOpt* g = GlobalOptOfTree();
    HCell* axis = g ? g->At<PortAxisOpt>(GlobalOpt::kPickPortAxis) : nullptr;
    Tag* tag = axis && axis->TagCount() > 0 ? axis->GetTagTM(0) : nullptr;
    // Leaving before AddGrpM means a missing option or tag adds no empty group.
    if (!tag)
        return;
    ButGroup<double>& grp = m_buttons.AddGrpM(1, e_Cage9(4), e_Cage9(6), Vec2<int>(0, -30));
    grp.Add(new PAxisBut(*tag, Vec2<int>(0, 0)), 4);
}

void BTool::AddGizmoCage(const Polys& polys) {
    for (int i = 0; i < polys.pols.Count(); ++i) {
        const Pol* pol = polys.pols[i];
        if (!pol)
            continue;
        const int n = pol->Count();
        for (int k = 0; k < n; ++k) {
            // With four corners the last edge runs from corner 3 to corner 0. An edge shared by
            // two polygons is added once for each.
            const int a = pol->corners[k], b = pol->corners[(k + 1) % n];
            if (a < 0 || b < 0 || a >= polys.pnts.Count() || b >= polys.pnts.Count())
                continue;
            AddGizmoCageLine(polys.pnts[a].pos, polys.pnts[b].pos);
        }
    }
}

int BTool::HndCount() const {
    if (PressedToolButton() < 0 && m_curHnd.Get())
        return IsPhased() ? 1 : 0;
    return 1;
}

int BTool::Handle(BEvent& event, Vec3<double>& pos, int /*index*/) const {
    const HndLeg* cur = m_curHnd.Get();
    if (!cur)
        return 0;
    pos = event.EventRay().o;
    // The added 1 keeps handle number 0 distinct from the 0 that means no current handle.
    return cur->number + 1;
}

void BTool::AddGizmoCageLine(const Vec3<double>& a, const Vec3<double>& b) {
    m_cageA.Add(a, 16);
    m_cageB.Add(b, 16);
}
