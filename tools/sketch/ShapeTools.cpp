#include "tools/sketch/ShapeTools.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "options/Opt.h"
#include "options/SketchOpt.h"
#include "tools/sketch/TagValues.h"

// --- RectCorn --------------------------------------------------------------

void RectCorn::AllocTags() {
    for (int i = TagCount(); i < kTagCount; ++i)
        switch (i) {
            case kEnabled:
                AddTag("Enabled", new IntCell(0));
                break;
            case kLeftCorn:
                AddExTag("LeftCorn");
                break;
            case kRightCorn:
                AddExTag("RightCorn");
                break;
            case kEdg:
                AddTag("Edg", new IntCell(0));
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

// --- RectTool --------------------------------------------------------------

RectTool::RectTool() {
    RectTool::AllocTags();
}

RectTool::~RectTool() = default;

void RectTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kRectTagCount; ++i)
        switch (i) {
            case kMode:
                AddTag("Mode", new IntCell(1));
                break;
            case kCorn:
                AddTag("Corn", RectCorn::Create());
                break;
            case kSize:
                AddExTag("Size");
                break;
            default:
                break;
        }
}

void RectTool::ModeDefault() {
    if (kMode < TagCount())
        if (int* m = GetTagM(kMode)->IntDirt())
            *m = 1;
}

void RectTool::DefaultTags() {
    ModeDefault();
    CsTool::DefaultTags();
}

RectToolSize* RectTool::SizeDirtSynap() {
    ExTag* size = GetExTagM(kSize);
    Tag* target = size ? size->Target() : nullptr;
    Cell* c = target ? target->GetM() : nullptr;
    if (!c || c->CellSKey() != RectToolSize::kCellKey)
        return nullptr;
    target->Dirty();
    if (Synapser* s = target->SynM())
        s->DirtyTargets();
    return static_cast<RectToolSize*>(c);
}

double RectTool::SizeOrientX() const {
    const Cell* c = kSize < TagCount() ? GetTag(kSize)->Get() : nullptr;
    if (!c || c->CellSKey() != RectToolSize::kCellKey)
        return 0.0;
    const auto* set = static_cast<const RectToolSize*>(c);
    return DblOf(set, RectToolSize::kX) * DblOf(set, RectToolSize::kSignX);
}
