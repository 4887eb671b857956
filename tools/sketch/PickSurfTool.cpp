/*
 * Gathers surface and polygon picks into zones and keeps touching zones joined. AddPickToZones
 * offers a pick to the group's zones in order; the first that accepts goes to MergeLinkedZones,
 * otherwise the pick opens a zone. The "PickMode" tag decides whether earlier picks are reset
 * first.
 */
#include "tools/sketch/PickSurfTool.h"

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "tools/framework/zones/SurfZone.h"

void PickSurfTool::AllocTags() {
    if (TagCount() > kTagPickMode)
        return;
    // The base must leave exactly six tags for "PickMode" to land at index 6; with another count
    // nothing is added.
    if (TagCount() < kTagPickMode)
        EditTool::AllocTags();
    if (TagCount() == kTagPickMode)
        AddTag("PickMode", new IntCell(0));
}

void PickSurfTool::DefaultTags() {
    if (kTagPickMode < TagCount())
        if (int* mode = GetTagM(kTagPickMode)->IntDirt())
            *mode = 0;
    BTool::DefaultTags();
}

int PickSurfTool::MergeLinkedZones(ZoneGroup& grp, int j) {
    // The zone that took the pick goes into the first other zone it now
    // touches; the merged zone is offered again, so a pick that links three
    // zones leaves one.
    for (bool merged = true; merged;) {
        merged = false;
        auto* zone = dynamic_cast<SurfZone*>(grp[j]);
        for (int k = 0; zone && k < grp.Count(); ++k) {
            auto* other = k != j ? dynamic_cast<SurfZone*>(grp[k]) : nullptr;
            if (!other || !other->AddZone(*zone))
                continue;
            DeleteItemInCont(grp.items, grp.count, j);
            // Deleting entry j moves later entries down by one. With j = 1 and k = 3 the surviving
            // zone ends at 2; with k = 0 it stays at 0.
            j = k > j ? k - 1 : k;
            merged = true;
            ZonesChanged();
            break;
        }
    }
    return j;
}

bool PickSurfTool::IsSinglePick() const {
    return kTagPickMode < TagCount() && GetTag(kTagPickMode)->Int() != 0;
}

int PickSurfTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    if (!(pick.IsESurfPick() || pick.IsPolPick()) || group < 0 || group >= ZoneGroupCount())
        return -1;
    ZoneGroup& grp = GroupM(group);
    if (IsSinglePick()) {
        Reset();
    } else {
        for (int j = 0; j < grp.Count(); ++j) {
            auto* zone = dynamic_cast<SurfZone*>(grp[j]);
            // A negative answer means the zone refused the pick, so the search goes on.
            if (zone && zone->AddPick(pick) >= 0)
                return MergeLinkedZones(grp, j);
        }
    }
    grp.Add(new SurfZone(*this, group, pick), growth);
    return grp.Count() - 1;
}
