// The edit tool's selection messages and buttons, and its zone values.

#include "data_structures/cell/ValueCells.h"
#include "options/Opt.h"
#include "tools/framework/ButKinds.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/EditToolMsg.h"

namespace {

// The selection buttons: label, message, row of column 0.
struct SelButRow {
    // A row stores a function rather than a cell, so the message cell is fetched when
    // AllocToolButtons runs and not while this table is being initialized.
    const char* label;
    const Cell& (*msg)();
};
// Gives each message class a function of the one type that SelButRow::msg can hold.
template <class M>
const Cell& MsgOf() {
    return M::MsgCellC();
}
const SelButRow kSelButs[] = {
    {"Select All", &MsgOf<EditTool_Sel_All>},    {"Invert", &MsgOf<EditTool_Sel_Inv>},
    {"Connected", &MsgOf<EditTool_Sel_Connect>}, {"Expand", &MsgOf<EditTool_Sel_Grow>},
    {"Contract", &MsgOf<EditTool_Sel_Shrink>},
};
static_assert(std::size(kSelButs) == 5);

}  // namespace

// Compares the message's class key with the known selection messages. EditTool_IsSel is answered
// with a link to this tool only while something is selected; otherwise it goes to SendParamMsg
// like an unknown message, and the empty link returned means "no".
SSlave<Cell> EditTool::ProcessObj(const Cell& message) {
    const uint64_t key = message.CellSKey();
    if (key == EditTool_Sel_All::kCellKey)
        AllZones();
    else if (key == EditTool_Sel_Inv::kCellKey)
        InvertZones();
    else if (key == EditTool_Sel_Connect::kCellKey)
        ConnectZones();
    else if (key == EditTool_Sel_Grow::kCellKey)
        GrowZones();
    else if (key == EditTool_Sel_Shrink::kCellKey)
        ShrinkZones();
    else if (key == EditTool_IsSel::kCellKey && IsSel())
        return SSlave<Cell>(static_cast<const Cell&>(*this));
    else
        SendParamMsg(message);
    return SSlave<Cell>();
}

// The options may not exist yet, in which case the group is allocated with an empty tag link.
ButGroup<double>& EditTool::AllocSelButGroup() {
    Tag* show = g_opt.IsNull() ? nullptr : g_opt.GetM()->GetTagTM(Opt::kSelButtons);
    return ButtonsM().AllocButGrpD(show ? SSlave<Tag>(*show) : SSlave<Tag>());
}

void EditTool::AllocToolButtons() {
    ButGroup<double>& grp = AllocSelButGroup();
    const SSlave<Cell> self(static_cast<const Cell&>(*this));
    But<double>* buts[std::size(kSelButs)] = {};
    // The table index is also the button's row, so reordering kSelButs moves the buttons and
    // changes which one becomes the menu root of the others: that is always entry 0.
    for (int i = 0; i < int(std::size(kSelButs)); ++i) {
        buts[i] = new MsgBut(kSelButs[i].label, self, SSlave<Cell>(kSelButs[i].msg()), Vec2<int>(0, i),
                             Vec2<int>(2, 1));
        grp.Add(buts[i], 8);
    }
    for (int i = 1; i < int(std::size(kSelButs)); ++i)
        buts[i]->AllocMenuRoot(*buts[0]);
}

// Does nothing without a live model. Otherwise the change is announced once after all zones have
// been handled, whether or not any of them altered. GrowZones and ShrinkZones keep to the same
// pattern.
void EditTool::ConnectZones() {
    if (!NObjModelLive())
        return;
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (Zone* zone = (*m_groups[g])[z])
                zone->Connect();
    ZonesChanged();
    Dirty();
}

void EditTool::GrowZones() {
    if (!NObjModelLive())
        return;
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (Zone* zone = (*m_groups[g])[z])
                zone->Grow();
    ZonesChanged();
    Dirty();
}

void EditTool::ShrinkZones() {
    if (!NObjModelLive())
        return;
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (Zone* zone = (*m_groups[g])[z])
                zone->Shrink();
    ZonesChanged();
    Dirty();
}

bool EditTool::IsSel() const {
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (const Zone* zone = (*m_groups[g])[z]; zone && zone->IsSel())
                return true;
    return false;
}

// ---- values

uint32_t EditTool::CalcSketchColor() const {
    // One bit per colour index, so zones sharing a colour count once: colours 2, 5 and 5 give
    // binary 100100.
    uint32_t mask = 0;
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (const Zone* zone = (*m_groups[g])[z]) {
                const int c = zone->CalcSketchColor();
                // Indices outside 0 to 31 are left out, since shifting a 32-bit value by them is
                // undefined.
                if (c >= 0 && c < 32)
                    mask |= 1u << c;
            }
    return mask;
}

// The ordinal counts the colours present, from the lowest up. With colours 2 and 5, ordinal 1
// gives 5, while an ordinal of 4 or -1 matches nothing and falls back to 2. The result is -1 only
// when no zone has a usable colour.
int EditTool::CalcSketchColorI() const {
    const uint32_t mask = CalcSketchColor();
    if (mask == 0)
        return -1;
    int seen = 0;
    int lowest = -1;
    for (int c = 0; c < 32; ++c)
        if (mask & (1u << c)) {
            if (lowest < 0)
                lowest = c;
            if (seen++ == m_colorOrdinal)
                return c;
        }
    return lowest;
}

// Unlike CalcSketchColorI this has no fallback: an ordinal beyond the colours present returns
// false and leaves color at -1. Callers read false as "do not filter", not as "nothing matches".
bool EditTool::SketchFilter(int& color) const {
    color = -1;
    if (BoundInt(kTagEditAllSketch) <= 0)
        return false;
    const uint32_t mask = CalcSketchColor();
    if (m_colorOrdinal < 0 || mask == 0)
        return false;
    // The selected colour exists only while the ordinal names one.
    int seen = 0;
    for (int c = 0; c < 32; ++c)
        if ((mask & (1u << c)) && seen++ == m_colorOrdinal) {
            color = c;
            return true;
        }
    return false;
}

// With the filter on, only zones of the chosen colour are written; with it off, every zone is.
void EditTool::SetValues(double v) {
    int color = -1;
    const bool filter = SketchFilter(color);
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (Zone* zone = (*m_groups[g])[z]; zone && (!filter || zone->CalcSketchColor() == color))
                zone->SetValues(v);
    Dirty();
}

void EditTool::AddValues(double d) {
    for (int g = 0; g < m_groups.Count(); ++g)
        for (int z = 0; z < m_groups[g]->Count(); ++z)
            if (Zone* zone = (*m_groups[g])[z]) {
                zone->AddValues(d);
                zone->DownZone();
            }
}

// Prefers the first zone of the filtered colour that has a first handle, and falls back to the
// first zone with a handle of any colour. The pointer leads straight into the value cell behind
// that handle's tag, so it is borrowed and a write through it bypasses the range limits of HVal.
double* EditTool::ValueP() const {
    int color = -1;
    const bool filter = SketchFilter(color);
    const Zone* pick = nullptr;
    const Zone* any = nullptr;
    for (int g = 0; g < m_groups.Count() && !pick; ++g)
        for (int z = 0; z < m_groups[g]->Count() && !pick; ++z) {
            const Zone* zone = (*m_groups[g])[z];
            if (!zone || zone->HndCount() == 0 || !zone->HndM(0))
                continue;
            if (!any)
                any = zone;
            if (filter && zone->CalcSketchColor() == color)
                pick = zone;
        }
    const Zone* zone = pick ? pick : any;
    HndLeg* h = zone ? zone->HndM(0) : nullptr;
    Tag* t = h ? h->val.valTag.Get() : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    // The class key check is what makes the cast valid; a tag holding another kind of cell gives
    // null.
    return c && c->IsInherited(DblCell::kCellKey) ? &static_cast<DblCell*>(c)->m_val : nullptr;
}
