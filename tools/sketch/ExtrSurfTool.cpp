#include "tools/sketch/ExtrSurfTool.h"

#include "data_structures/cell/ValueCells.h"

namespace {

// Runs the defaults of the option set at tag i when it holds one of kind T.
template <class T>
void DefaultSetAt(HCell& tool, int i) {
    if (i >= tool.TagCount())
        return;
    if (Cell* c = tool.GetTagM(i)->GetDirt(); c && c->IsInherited(T::kCellKey))
        static_cast<T*>(c)->DefaultTags();
}

}  // namespace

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

void RoundTool::AllocTags() {
    if (TagCount() >= kTagCount)
        return;
    if (TagCount() < kData)
        EditTool::AllocTags();
    if (TagCount() == kData)
        AddTag("Data", new RoundObjOpt);
    if (TagCount() == kRoundValType)
        AddTag("RoundValType", new ValType);
    if (TagCount() == kRayValType)
        AddTag("RayValType", new ValType);
}

void RoundTool::DefaultTags() {
    DefaultSetAt<RoundObjOpt>(*this, kData);
    DefaultSetAt<ValType>(*this, kRoundValType);
    RayValTypeDefault();
    BTool::DefaultTags();
}

void RoundTool::RayValTypeDefault() {
    DefaultSetAt<ValType>(*this, kRayValType);
}
