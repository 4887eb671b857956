/*
 * Gathers picked surfaces and polygons into surface zones. AddPickToZones offers a pick to the
 * zones of its group and merges two zones the pick has joined, or opens a new zone when none takes
 * it. New zones are built on the shared value type tag, and RefreshGrouping feeds the existing
 * picks through the same path again.
 */
#include "tools/sketch/ExtrSurfTool.h"

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "options/PresetOpt.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/snap/CSnap.h"
#include "tools/sketch/ToolDefaults.h"

ExtrSurfTool::ExtrSurfTool(SnapLw& snap, int valType) : EditTool(snap) {
    // The tags must exist before SetValType, which returns without effect when the value type tag
    // is missing.
    ExtrSurfTool::AllocTags();
    SetValType(valType);
    Reset();
}

ExtrSurfTool::ExtrSurfTool(Nurbs<double>& model, int valType) : EditTool(model) {
    ExtrSurfTool::AllocTags();
    SetValType(valType);
}

void ExtrSurfTool::SetValType(int valType) {
    // -1 leaves the value type as the tag was created.
    if (valType == -1 || kHndValType >= TagCount())
        return;
    Cell* c = GetTagM(kHndValType)->GetM();
    if (!c || !c->IsInherited(ValType::kCellKey))
        return;
    auto* vt = static_cast<ValType*>(c);
    const int values[] = {valType, 0, 0};
    for (int i = 0; i < 3 && i < vt->TagCount(); ++i)
        if (int* p = vt->GetTagM(i)->IntDirt())
            *p = values[i];
}

void ExtrSurfTool::AllocTags() {
    if (TagCount() >= kTagCount)
        return;
    if (TagCount() < kGrouping)
        EditTool::AllocTags();
    if (TagCount() == kGrouping)
        AddTag("Grouping", new IntCell(1));
    if (TagCount() == kHndValType)
        AddTag("HndValType", new ValType);
}

void ExtrSurfTool::DefaultTags() {
    if (kGrouping < TagCount())
        if (int* g = GetTagM(kGrouping)->IntDirt())
            *g = 1;
    DefaultSetAt<ValType>(*this, kHndValType);
    BTool::DefaultTags();
}

bool ExtrSurfTool::IsGrouping() const {
    if (kGrouping >= TagCount())
        return false;
    const BTag* t = GetTag(kGrouping);
    return t->IsData() && t->Int() != 0;
}

int ExtrSurfTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    // Tests the group and the value type tag up front, because a new zone below needs both.
    if (!(pick.IsESurfPick() || pick.IsPolPick()) || group < 0 || group >= ZoneGroupCount() ||
        kHndValType >= TagCount())
        return -1;
    ZoneGroup& grp = GroupM(group);
    if (IsGrouping()) {
        for (int j = 0; j < grp.Count(); ++j) {
            auto* taker = dynamic_cast<SurfZone*>(grp[j]);
            if (!taker || taker->AddPick(pick) < 0)
                continue;
            // One merge only: the zone that took the pick goes into the
            // first other zone it now touches.
            for (int k = 0; k < grp.Count(); ++k) {
                auto* other = k != j ? dynamic_cast<SurfZone*>(grp[k]) : nullptr;
                if (!other || !other->AddZone(*taker))
                    continue;
                DeleteItemInCont(grp.items, grp.count, j);
                ZonesChanged();
                // Deleting zone j moves later zones down by one. With j = 1 and k = 3 the merged
                // zone ends at index 2; with k = 0 it stays at 0.
                return k > j ? k - 1 : k;
            }
            ZonesChanged();
            return j;
        }
    }
    grp.Add(new SurfZone(*this, group, pick, *GetTagTM(kHndValType)), growth);
    ZonesChanged();
    return grp.Count() - 1;
}

void ExtrSurfTool::RefreshGrouping() {
    Container<GeomPick<double>> picks;
    // The picks are copied out before Reset, as the zones are formed anew from them.
    ExportPicks(picks);
    Reset();
    if (ZoneGroupCount() == 0 || picks.Count() == 0)
        return;
    DynamicArray<int> zoneOfPick;
    // One entry per pick, starting at -1, the value AddPickToZones also uses for no zone.
    for (int i = 0; i < picks.Count(); ++i)
        zoneOfPick.Add(-1, picks.Count());
    // Every pick goes into group 0, whichever group it came from.
    AddPicksToZones(0, zoneOfPick, picks, Interval{0, picks.Count()});
}
