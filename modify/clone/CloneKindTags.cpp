/*
 * Gives the clone kinds their common handling of the sketch tool and "Data" tags, and passes a
 * finished pair of rail curves, with the tool's frame, on to the rail placement.
 */
#include "modify/clone/CloneKinds.h"

#include "geometry/loops/Cur.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/BTool.h"
#include "tools/sketch/TagValues.h"

void CloneKindObj::AllocKindTags(const char* name, Cell* (*tool)(), Cell* (*data)()) {
    // Comparing the count with the index puts each tag exactly at its fixed place and makes a
    // repeated call add nothing. The tool goes first, as its tag brings the count up to kTagData.
    if (TagCount() == kTagTool)
        AddTag(name, tool());
    if (TagCount() == kTagData)
        AddTag("Data", data());
}

const Cell* CloneKindObj::ToolC() const {
    return kTagTool < TagCount() ? GetTag(kTagTool)->Get() : nullptr;
}

Cell* CloneKindObj::ToolM() {
    return kTagTool < TagCount() ? GetTagM(kTagTool)->GetM() : nullptr;
}

void CloneKindObj::DefaultTags() {
    CloneObj::DefaultTags();
    for (int i = kTagTool; i < kKindTagCount && i < TagCount(); ++i)
        if (Cell* c = GetTagM(i)->GetDirt(); c && HCell::IsHCellKey(c->CellSKey()))
            static_cast<HCell*>(c)->DefaultTags();
}

void CloneKindObj::RaiseCount(HCell& set, int i) {
    Tag* t = i < set.TagCount() ? set.GetTagTM(i) : nullptr;
    if (!t || !t->IsDirty())
        return;
    // Refreshed first, so the limit applies to the current value: -3 becomes 1.
    t->Refresh();
    if (int* v = t->IntMP(); v && *v < 1)
        *v = 1;
}

bool CloneKindObj::IsRailBound() const {
    const CloneRailOpt* rail = RailOptC();
    return rail && IntOf(*rail, CloneRailOpt::kSpacing) == 1;
}

void CloneKindObj::PlaceOnRail(int scaleEndTag, double tol) {
    Curs& rail = RailCursM();
    const CloneRailOpt* opt = RailOptC();
    Cell* tool = ToolM();
    CSys<double> cs;
    // The class test must precede the cast, and the frame is computed last, once everything else
    // is present.
    if (rail.CurCount() != 2 || !opt || !tool || !tool->IsInherited(BTool::kCellKey) ||
        !static_cast<BTool*>(tool)->CalcToolRCSys(cs))
        return;
    const HCell* d = DataC();
    const double scaleEnd = d ? DblOf(d, scaleEndTag) : 1.0;
    AllocRailClone(*rail.CurAt(0), *rail.CurAt(1), cs, *opt, scaleEnd, tol);
}
