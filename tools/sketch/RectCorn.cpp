// The rectangle sketcher's corner and edge switches: tags, defaults, and the
// "corn" and "edge" buttons kept at the tool's side handles.

#include "tools/sketch/RectCorn.h"

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/cs/CsArea.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// Where each "edge" button sits beside its side handle and the side tag whose
// target it switches, in RectCorn's button order.
struct RectEdgBut {
    int x, y, tag;
};
constexpr RectEdgBut kRectEdgButs[] = {
    {-2, 0, RectCorn::kDownEdg},
    {0, 3, RectCorn::kRightEdg},
    {2, 0, RectCorn::kUpEdg},
    {0, -3, RectCorn::kLeftEdg},
};
static_assert(sizeof(kRectEdgButs) / sizeof(kRectEdgButs[0]) == RectCorn::kEdgButCount);

// A switch on tag beside a side handle, made when the link is empty or its
// button is gone.
void MakeSideBut(RectTool& tool, SSlave<UcsBut>& link, int x, int y, const char* label, BTag& tag) {
    if (!link.Get())
        link = tool.AddBToolButton(x, y, 0, 0, 0, label, tag);
}

}  // namespace

void RectCorn::AllocTags() {
    for (int i = TagCount(); i < kTagCount; ++i)
        switch (i) {
            case kEnabled:
                AddTag("Enabled", new IntCell(0));
                break;
            case kLeftCorn:
                AddTag("LeftCorn", new IntCell(0));
                break;
            case kRightCorn:
                AddTag("RightCorn", new IntCell(0));
                break;
            case kEdg:
                AddExTag("Edg");
                break;
            case kLeftEdg:
                AddExTag("LeftEdg");
                break;
            case kRightEdg:
                AddExTag("RightEdg");
                break;
            case kDownEdg:
                AddExTag("DownEdg");
                break;
            case kUpEdg:
                AddExTag("UpEdg");
                break;
            default:
                break;
        }
}

void RectCorn::DefaultTags() {
    SetIntDirt(*this, kRightCorn, 0);
    SetIntDirt(*this, kLeftCorn, 0);
    SetIntDirt(*this, kEnabled, 0);
}

bool RectCorn::IsLeftCorn() const {
    return IntOf(*this, kEnabled) != 0 && IntOf(*this, kLeftCorn) != 0;
}

bool RectCorn::IsRightCorn() const {
    return IntOf(*this, kEnabled) != 0 && IntOf(*this, kRightCorn) != 0;
}

RectTool* RectCorn::OwnerToolM() {
    return dynamic_cast<RectTool*>(SubCellTool(*this));
}

void RectCorn::Refresh() {
    // Disabled, the buttons keep whatever state they were left in.
    if (TagCount() == kTagCount && IntOf(*this, kEnabled) != 0)
        if (RectTool* tool = OwnerToolM())
            RefreshButs(*tool);
    HCell::Refresh();
}

void RectCorn::RefreshButs(RectTool& tool) {
    MakeSideBut(tool, m_leftCorn, 0, -2, "corn", *GetTagM(kLeftCorn));
    MakeSideBut(tool, m_rightCorn, 0, 2, "corn", *GetTagM(kRightCorn));
    const ExTag* edg = GetExTagM(kEdg);
    const bool edges = edg && edg->Target();
    if (edges)
        for (int i = 0; i < kEdgButCount; ++i) {
            // A side the owner left unbound gets no button rather than one
            // on an empty link.
            const ExTag* side = GetExTagM(kRectEdgButs[i].tag);
            if (Tag* target = side ? side->Target() : nullptr)
                MakeSideBut(tool, m_edgButs[i], kRectEdgButs[i].x, kRectEdgButs[i].y, "edge", *target);
        }

    const HndLeg* left = tool.LeftEdgHndSL();
    const HndLeg* right = tool.RightEdgHndSL();
    if (UcsBut* b = m_leftCorn.Get()) {
        b->AttachHnd(left);
        b->shown = m_showLeft != 0 ? 1 : 0;
    }
    if (UcsBut* b = m_rightCorn.Get()) {
        b->AttachHnd(right);
        b->shown = m_showRight != 0 ? 1 : 0;
    }
    if (!edges)
        return;
    const HndLeg* at[kEdgButCount] = {tool.DownEdgHndSL(), right, tool.UpEdgHndSL(), left};
    const int shown = SwitchOf(edg) != 0 ? 1 : 0;
    for (int i = 0; i < kEdgButCount; ++i)
        if (UcsBut* b = m_edgButs[i].Get()) {
            b->AttachHnd(at[i]);
            b->shown = shown;
        }
    // A side button steps out past a shown "corn" button, else takes its
    // place.
    if (UcsBut* b = m_edgButs[kLeftBut].Get())
        b->y = -int(m_showLeft) - 2;
    if (UcsBut* b = m_edgButs[kRightBut].Get())
        b->y = int(m_showRight) | 2;
}
