/*
 * Opens a value zone for a picked edge and prepares the distance value type. The constructor over
 * an object allocates the tags first, since DistAsLength writes into the last of them.
 * AddPickToZones then hands that same tag to the zones it makes, so they share one value type.
 */
#include "tools/sketch/SegTool.h"

#include <memory>

#include "data_structures/cell/Tag.h"
#include "objects/gobj/GObj.h"
#include "options/PresetOpt.h"
#include "tools/framework/zones/SegZone.h"

SegTool::SegTool(GObj& obj) : EditTool(obj) {
    SegTool::AllocTags();
    DistAsLength();
}

void SegTool::DistAsLength() {
    if (kTagDistValType >= TagCount())
        return;
    Cell* c = GetTagM(kTagDistValType)->GetM();
    if (!c || !c->IsInherited(ValType::kCellKey))
        return;
    auto& vt = static_cast<ValType&>(*c);
    // A setting whose tag is absent or holds no integer is skipped, and the others are still
    // written.
    const int values[][2] = {{ValType::kType, 1}, {ValType::kAdjust, 0}, {ValType::kRange, 0}};
    for (const auto& [tag, value] : values)
        if (int* p = tag < vt.TagCount() ? vt.GetTagM(tag)->IntM() : nullptr)
            *p = value;
}

void SegTool::AllocTags() {
    if (TagCount() > kTagDistValType)
        return;
    if (TagCount() < kTagDistValType)
        EditTool::AllocTags();
    if (TagCount() == kTagDistValType)
        AddTag("DistValType", new ValType);
}

void SegTool::DefaultTags() {
    if (kTagDistValType < TagCount())
        if (Cell* c = GetTagM(kTagDistValType)->GetDirt(); c && c->IsInherited(ValType::kCellKey))
            static_cast<ValType*>(c)->DefaultTags();
    BTool::DefaultTags();
}

int SegTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    if (!pick.IsEdgI() || group < 0 || group >= ZoneGroupCount() || kTagDistValType >= TagCount())
        return -1;
    // The caller's pick is const, so a clone is aligned; without an object the clone is used as
    // picked.
    std::unique_ptr<GeomPick<double>> copy(pick.Clone());
    // Aligned to the segment's nearer end.
    if (const GObj* obj = Obj())
        obj->AlignToEndSegPntI(*copy);
    ZoneGroup& grp = GroupM(group);
    grp.Add(new SegValZone(*this, group, *copy, *GetTagTM(kTagDistValType)), growth);
    return grp.Count() - 1;
}
