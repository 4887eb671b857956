#include "tools/framework/BTool.h"

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/BEvent.h"
#include "view/Event.h"

template <class T>
void Tool<T>::Refresh() {
    if (IsDirty())
        ++m_refreshCount;
    HCell::Refresh();
}

template class Tool<double>;

BTool::BTool() {
    BTool::AllocTags();
}

BTool::~BTool() {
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
    // The tool button group draws with flag 4 once it exists.
    if (!IsPhased())
        return;
    for (int i = 0; i < m_cageA.Count(); ++i)
        vpt.DRAW_LINE(m_cageA[i], m_cageB[i], e_Col(2));
    if (!(flags & f_ToolDraw_Hnd))
        return;
    // Handle drawing of every handle comes with the handles themselves; the
    // current one is marked here (colour 10 once handles carry event picks).
    const HndLeg* cur = m_curHnd.Get();
    if (cur && cur->enabled)
        vpt.DRAW_PNT(cur->Pos(), e_BrushSize(4), e_Col(7));
}

int BTool::MouseUp(BEvent& /*event*/, BScene& /*scene*/) {
    return 0;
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
    return cur->number + 1;
}

void BTool::AddGizmoCageLine(const Vec3<double>& a, const Vec3<double>& b) {
    m_cageA.Add(a, 16);
    m_cageB.Add(b, 16);
}
