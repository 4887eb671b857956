/*
 * Two option switches decide which edges can be picked and kept, and picks are gathered into edge
 * zones. EdgSelect holds the switches as forwarding tags that read their value from outside option
 * tags; EdgTool owns one as its tag 6 and consults it both when it builds the pick masks and when
 * it refreshes. Picks passing those masks arrive at AddPickToZones, which fills the zone groups
 * kept by the base class. Code that alters zones here calls ZonesChanged so the cached box is
 * dropped.
 */
#include "tools/framework/EdgTool.h"

#include "data_structures/cell/Tag.h"

// Each option tag lists its bound switch as a dependant, so both links must be undone before the
// switches die.
EdgSelect::~EdgSelect() {
    Release(kCurEdg);
    Release(kSurEdg);
}

void EdgSelect::AllocTags() {
    if (TagCount() > 1)
        return;
    // A set that already holds one tag gets only "SurEdg", which keeps it at index 1.
    if (TagCount() == 0)
        AddExTag("CurEdg");
    AddExTag("SurEdg");
}

void EdgSelect::Bind(int tag, Tag& option) {
    Release(tag);
    if (tag >= TagCount() || !GetTag(tag)->IsExTag())
        return;
    auto* t = static_cast<ExTag*>(GetTagM(tag));
    t->SetForward(option);
    option.SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*t)));
}

void EdgSelect::Release(int tag) {
    if (tag >= TagCount() || !GetTag(tag)->IsExTag())
        return;
    auto* t = static_cast<ExTag*>(GetTagM(tag));
    // The target is read before ReleaseForward drops it; afterwards the dependant entry could no
    // longer be found.
    if (Tag* option = t->Target())
        if (Synapser* syn = option->SynM())
            syn->Remove(*t);
    t->ReleaseForward();
}

bool EdgSelect::IsOn(int tag) const {
    if (tag >= TagCount())
        return true;
    const BTag* t = GetTag(tag);
    return !t->IsData() || t->Int() != 0;
}

void EdgTool::AllocTags() {
    if (TagCount() > 6)
        return;
    // The base constructor has already made six tags, so construction normally adds only "Select",
    // at index kTagSelect.
    if (TagCount() < 6)
        EditTool::AllocTags();
    if (TagCount() == 6)
        AddTag("Select", new EdgSelect);
}

const EdgSelect* EdgTool::Select() const {
    const Tag* t = kTagSelect < TagCount() ? GetTagT(kTagSelect) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(EdgSelect::kCellKey) ? static_cast<const EdgSelect*>(c) : nullptr;
}

EdgSelect* EdgTool::SelectM() {
    return const_cast<EdgSelect*>(Select());
}

uint32_t EdgTool::PickMask() const {
    const EdgSelect* s = Select();
    uint32_t m = 0;
    if (!s || s->IsCurEdg())
        m |= f_SnapMask_CurSeg;
    if (!s || s->IsSurEdg())
        m |= f_SnapMask_SurfEdg | f_SnapMask_PolEdg;
    return m;
}

uint32_t EdgTool::PickMaskCtrl() const {
    const EdgSelect* s = Select();
    return !s || s->IsSurEdg() ? uint32_t(f_SnapMask_Surf | f_SnapMask_Pol) : 0u;
}

int EdgTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int /*growth*/) {
    if (group < 0 || group >= ZoneGroupCount())
        return -1;
    ZoneGroup& grp = GroupM(group);
    // The first zone that accepts the pick wins, so group order matters.
    for (int z = 0; z < grp.Count(); ++z)
        if (grp[z] && grp[z]->AddPick(pick) >= 0)
            return z;
    auto* zone = new EdgZone(*this, group, false);
    // The zone joins the group only after taking the pick, so a refused pick leaves no empty zone
    // behind.
    if (zone->AddPick(pick) < 0) {
        delete zone;
        return -1;
    }
    grp.Add(zone, 16);
    return grp.Count() - 1;
}

void EdgTool::InvertZones() {
    if (!Model())
        return;
    for (int g = 0; g < ZoneGroupCount(); ++g) {
        ZoneGroup& grp = GroupM(g);
        // Nothing selected inverts to everything: the new zone of every edge
        // is that inverse already.
        if (grp.Count() == 0) {
            grp.Add(new EdgZone(*this, g, true), 16);
            continue;
        }
        for (int z = 0; z < grp.Count(); ++z)
            if (grp[z])
                grp[z]->Invert();
    }
    ZonesChanged();
    Dirty();
}

void EdgTool::Refresh() {
    const EdgSelect* s = Select();
    // This runs before the base refresh, so the zones are refreshed with only the permitted edges
    // left in them.
    if (IsDirty() && s && (!s->IsCurEdg() || !s->IsSurEdg())) {
        for (int g = 0; g < ZoneGroupCount(); ++g)
            for (int z = 0; z < Group(g).Count(); ++z)
                if (auto* zone = dynamic_cast<EdgZone*>(GroupM(g)[z])) {
                    if (!s->IsCurEdg())
                        zone->RemCurEtp();
                    if (!s->IsSurEdg())
                        zone->RemSurEtp();
                }
        ZonesChanged();
    }
    EditTool::Refresh();
}
