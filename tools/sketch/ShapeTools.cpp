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

// --- ArcTool ---------------------------------------------------------------

ArcTool::ArcTool() {
    ArcTool::AllocTags();
    ConnectGlobal(*this, kOpt, Opt::kArc);
    ConnectGlobal(*this, kSize, Opt::kArcSize);
}

ArcTool::~ArcTool() = default;

void ArcTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kArcTagCount; ++i)
        switch (i) {
            case kOpt:
                AddTag("Opt", ArcToolOpt::Create());
                break;
            case kSize:
                AddTag("Size", ArcToolSize::Create());
                break;
            default:
                break;
        }
}

ArcToolOpt* ArcTool::OptM() {
    return SetAt<ArcToolOpt>(*this, kOpt);
}

const ArcToolSize* ArcTool::SizeC() const {
    return SetAtC<ArcToolSize>(*this, kSize);
}

ArcToolSize* ArcTool::SizeM() {
    return SetAt<ArcToolSize>(*this, kSize);
}

bool ArcTool::IsValidArc() const {
    const ArcToolSize* s = SizeC();
    return IsPhased() && s && DblOf(s, ArcToolSize::kRadius) > kMinArc &&
           std::fabs(DblOf(s, ArcToolSize::kAngle)) > kMinArc;
}

void ArcTool::ChangeMode(int m) {
    ArcToolOpt* opt = OptM();
    Cell* c = opt ? opt->GetTagM(ArcToolOpt::kMode)->GetM() : nullptr;
    if (c && c->IsInherited(EnumICell::kCellKey)) {
        auto* mode = static_cast<EnumICell*>(c);
        const int n = mode->Cnt();
        if (n > 0 && mode->Int() != m) {
            if (int* v = opt->GetTagM(ArcToolOpt::kMode)->IntDirt())
                *v = WrapIndex((long long)m + n, n);
            DirtyRecur();
        }
    }
    Refresh();
}
