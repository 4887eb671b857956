/*
 * Implements the sub-cells behind a sketch tool's "Area" and "Clone" tags, which reach the tool
 * through their parent tag and hang buttons on it. A refresh does the visible work: it settles the
 * changed tags, creates a missing button once, then sets whether the button shows. The area side
 * places its buttons at one corner handle shared by all areas, so the area refreshed last decides
 * the position. The queries read tag values afresh and answer false or 0 while the cell's tags are
 * incomplete.
 */
#include "tools/sketch/cs/CsArea.h"

#include <algorithm>

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/TagValues.h"

namespace {

// Writes 0 behind a tag (marking it dirty) when it is not 0 yet.
void ClearTagValue(BTag* t) {
    // A tag already at 0 returns before GetDirt, so repeated refreshes do not dirty it again.
    if (!t || SwitchOf(t) == 0)
        return;
    Cell* c = t->GetDirt();
    if (!c)
        return;
    if (c->CellSKey() == BoolCell::kCellKey)
        static_cast<BoolCell*>(c)->m_val = 0;
    else if (int* v = t->IntM())
        *v = 0;
}

int32_t* IntAt(HCell& cell, int i) {
    if (i >= cell.TagCount())
        return nullptr;
    Cell* c = cell.GetTagM(i)->GetM();
    return c && c->CellSKey() == IntCell::kCellKey ? &static_cast<IntCell*>(c)->m_val : nullptr;
}

}  // namespace

// The key test must come before the static_cast, since a parent may be a cell of another kind. A
// null owner, or one that is no CsTool, gives null through the dynamic_cast.
CsTool* SubCellTool(const HCell& cell) {
    const Cell* tag = cell.Parent();
    if (!tag || !Cell::IsKeyInherited(tag->CellSKey(), BTag::kCellKey))
        return nullptr;
    // Tool classes need not be registered: ask the type itself.
    return dynamic_cast<CsTool*>(static_cast<const BTag*>(tag)->Owner());
}

// --- CsArea ----------------------------------------------------------------

void CsArea::AllocTags() {
    // The steps below run on into each other, so a cell with one tag gets "Pol" and then "Obj" in
    // the same call.
    if (TagCount() > 2)
        return;
    if (TagCount() == 0)
        AddTag("Enabled", new IntCell(0));
    if (TagCount() == 1)
        AddExTag("Pol");
    if (TagCount() == 2)
        AddExTag("Obj");
}

void CsArea::DefaultTags() {
    SetIntDirt(*this, kEnabled, 0);
}

const CsTool* CsArea::OwnerTool() const {
    return SubCellTool(*this);
}

CsTool* CsArea::OwnerToolM() {
    return SubCellTool(*this);
}

HndLeg& CsArea::CornerHnd() {
    static HndLeg corner{Vec3<double>()};
    return corner;
}

bool CsArea::IsPick() const {
    const CsTool* tool = OwnerTool();
    const BUcs* ucs = tool ? tool->WorkUcsC() : nullptr;
    return ucs && ucs->Pick() && ucs->IsPickPol();
}

// The tag count is tested first because the later reads index tags that a partly built cell lacks.
bool CsArea::IsValOf(int tag) const {
    return TagCount() == kTagCount && IntOf(*this, kEnabled) != 0 && IsPick() && SwitchOf(GetTag(tag)) != 0;
}

bool CsArea::IsPolVal() const {
    return IsValOf(kPol);
}

bool CsArea::IsObjVal() const {
    return IsValOf(kObj);
}

void CsArea::Refresh() {
    if (!IsDirty() || TagCount() != kTagCount) {
        HCell::Refresh();
        return;
    }
    if (Tag* en = GetTagTM(kEnabled); en && en->IsDirty())
        en->Refresh();
    CsTool* tool = OwnerToolM();
    if (IntOf(*this, kEnabled) != 0 && tool && IsPick()) {
        // IsPick has just found this UCS non-null through the same owner, so it is dereferenced
        // unchecked.
        const BUcs& ucs = *tool->WorkUcsC();
        Box2<double> b = ucs.CalcAreaBoxCS();
        const Box2<double>& own = tool->ToolBox();
        // Joins both boxes in UCS coordinates: a pick reaching to (4, 3) and a sketch reaching to
        // (6, 2) put the corner at (6, 3). With only one box set, that one counts alone.
        if (own.set) {
            if (b.set) {
                b.max.x = std::max(b.max.x, own.max.x);
                b.max.y = std::max(b.max.y, own.max.y);
                b.min.x = std::min(b.min.x, own.min.x);
                b.min.y = std::min(b.min.y, own.min.y);
            } else {
                b = own;
            }
        }
        HndLeg& corner = CornerHnd();
        // With neither box set the corner keeps its previous position.
        if (b.set)
            ucs.RCSysC().CalcPntIjkToWorld(corner.pos, Vec3<double>(b.max.x, b.max.y, 0));
        const struct {
            int tag, y;
            const char* label;
            SSlave<UcsBut>& but;
        } rows[] = {{kPol, 1, "pol", m_polBut}, {kObj, 3, "obj", m_objBut}};
        // The rows are const, but their but member is a reference, so the assignment below still
        // fills m_polBut or m_objBut.
        for (const auto& r : rows) {
            const ExTag* fwd = GetExTagM(r.tag);
            Tag* target = fwd ? fwd->Target() : nullptr;
            // No button is made until the forwarding tag has a target; one made earlier is kept
            // and just shown again.
            if (target && r.but.IsNull())
                r.but = tool->AddBToolButton(1, r.y, 1, 0, 0, r.label, *target);
            if (UcsBut* but = r.but.Get()) {
                but->shown = 1;
                but->hnd = static_cast<const HndLeg*>(&corner);
            }
        }
        if (m_polBut.Get() && m_objBut.Get()) {
            // The two fills exclude each other; the object wins.
            if (m_objBut->CalcSelStat())
                ClearTagValue(GetTagM(kPol));
            if (m_polBut->CalcSelStat())
                ClearTagValue(GetTagM(kObj));
        }
    } else {
        if (UcsBut* p = m_polBut.Get())
            p->shown = 0;
        if (UcsBut* o = m_objBut.Get())
            o->shown = 0;
    }
    HCell::Refresh();
}

// --- CsCloned --------------------------------------------------------------

void CsCloned::AllocTags() {
    if (TagCount() > 2)
        return;
    if (TagCount() == 0)
        AddTag("Enabled", new IntCell(0));
    if (TagCount() == 1)
        AddTag("Cloned", new IntCell(0));
    if (TagCount() == 2)
        AddTag("Count", new IntCell(1));
}

void CsCloned::DefaultTags() {
    SetIntDirt(*this, kCount, 1);
    SetIntDirt(*this, kCloned, 0);
    SetIntDirt(*this, kEnabled, 0);
}

CsTool* CsCloned::OwnerToolM() {
    return SubCellTool(*this);
}

// Clamps again although Refresh does, so a count read before the refresh stays in range: 0 gives 1
// and 25000 gives 10000.
int CsCloned::CalcCloneCount() const {
    if (TagCount() != kTagCount || IntOf(*this, kEnabled) == 0 || IntOf(*this, kCloned) == 0)
        return 0;
    return std::clamp(IntOf(*this, kCount), 1, kMaxCount);
}

void CsCloned::Refresh() {
    if (!IsDirty() || TagCount() != kTagCount || IntOf(*this, kEnabled) == 0) {
        HCell::Refresh();
        return;
    }
    // "Count" is settled before "Cloned", and the clamp follows its own refresh so that it acts on
    // the refreshed value.
    if (Tag* count = GetTagTM(kCount); count && count->IsDirty()) {
        count->Refresh();
        if (int32_t* v = IntAt(*this, kCount))
            *v = std::clamp(*v, 1, kMaxCount);
    }
    if (Tag* cloned = GetTagTM(kCloned); cloned && cloned->IsDirty()) {
        cloned->Refresh();
        CsTool* tool = OwnerToolM();
        Tag* count = GetTagTM(kCount);
        // Both buttons step the same "Count" tag. They are created on the first change of "Cloned"
        // whatever its value; the shown flag below then hides them when it is 0.
        if (tool && count) {
            if (m_minus.IsNull())
                m_minus = tool->AddBToolButton(1, 0, 0, 2, 1, " - ", *count);
            if (m_plus.IsNull())
                m_plus = tool->AddBToolButton(1, 1, 0, 1, 0, " + ", *count);
        }
        const int shown = IntOf(*this, kCloned) != 0 ? 1 : 0;
        if (UcsBut* m = m_minus.Get())
            m->shown = shown;
        if (UcsBut* p = m_plus.Get())
            p->shown = shown;
    }
    HCell::Refresh();
}
