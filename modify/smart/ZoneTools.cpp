/*
 * Gives distance-handle tools their extra tag and its defaults, and takes zones out of a group
 * without shifting the others.
 */
#include "modify/smart/ZoneTools.h"

#include "data_structures/cell/Tag.h"
#include "options/PresetOpt.h"

namespace smart {

void AllocDistValTags(EditTool& t) {
    // The qualified call runs EditTool's own version and not an override, so an override can call
    // this helper without recursing.
    if (t.TagCount() < 6)
        t.EditTool::AllocTags();
    if (t.TagCount() == 6)
        t.AddTag("DistValType", new ValType);
}

void DefaultDistValTags(EditTool& t, int range) {
    if (t.TagCount() > kTagDistValType)
        if (auto* v = dynamic_cast<ValType*>(t.GetTagM(kTagDistValType)->GetM())) {
            v->DefaultTags();
            *v->GetTagM(ValType::kType)->IntM() = 1;
            *v->GetTagM(ValType::kAdjust)->IntM() = 0;
            *v->GetTagM(ValType::kRange)->IntM() = range;
        }
    if (t.TagCount() > 0)
        if (int* fix = t.GetTagM(0)->IntM())
            *fix = 0;
}

void RemoveZoneSwapLast(EditTool::ZoneGroup& g, int z) {
    Zone* last = g.items[g.count - 1];
    // With z already last, this swaps the zone with itself.
    g.items[g.count - 1] = g.items[z];
    g.items[z] = last;
    g.DeleteLast();
}

}  // namespace smart
