#include "tools/sketch/ShapeTools.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "options/Opt.h"
#include "options/SketchOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

// The option set a tag holds, when it is of class T.
template <class T>
T* SetAt(HCell& cell, int i) {
    Cell* c = i < cell.TagCount() ? cell.GetTagM(i)->GetM() : nullptr;
    return c && c->CellSKey() == T::kCellKey ? static_cast<T*>(c) : nullptr;
}

template <class T>
const T* SetAtC(const HCell& cell, int i) {
    const Cell* c = i < cell.TagCount() ? cell.GetTag(i)->Get() : nullptr;
    return c && c->CellSKey() == T::kCellKey ? static_cast<const T*>(c) : nullptr;
}

// Binds tool tag i to the global option tree's tag opt, when there is a tree.
void ConnectGlobal(HCell& tool, int i, int opt) {
    Opt* tree = g_opt.GetM();
    Tag* mine = i < tool.TagCount() ? tool.GetTagTM(i) : nullptr;
    Tag* theirs = tree && opt < tree->TagCount() ? tree->GetTagTM(opt) : nullptr;
    if (mine && theirs)
        mine->ConnectOptRecur(*theirs);
}

}  // namespace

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

// --- CircTool --------------------------------------------------------------

CircTool::CircTool() {
    CircTool::AllocTags();
    ConnectGlobal(*this, kOpt, Opt::kCirc);
    ConnectGlobal(*this, kSize, Opt::kCircSize);
}

CircTool::~CircTool() = default;

void CircTool::AllocTags() {
    if (TagCount() < CsTool::kTagCount)
        CsTool::AllocTags();
    for (int i = TagCount(); i >= CsTool::kTagCount && i < kCircTagCount; ++i)
        switch (i) {
            case kOpt:
                AddTag("Opt", CircToolOpt::Create());
                break;
            case kGeom:
                AddTag("Geom", new IntCell(0));
                break;
            case kSize:
                AddTag("Size", CircToolSize::Create());
                break;
            default:
                break;
        }
}

CircToolOpt* CircTool::OptM() {
    return SetAt<CircToolOpt>(*this, kOpt);
}

CircToolSize* CircTool::SizeM() {
    return SetAt<CircToolSize>(*this, kSize);
}

double* CircTool::RadiusA_MP() {
    return IsPhased() ? DblMP(SizeM(), CircToolSize::kRadiusA) : nullptr;
}

double* CircTool::RadiusB_MP() {
    CircToolOpt* opt = OptM();
    if (!IsPhased() || !opt || opt->GetTag(CircToolOpt::kMode)->Int() != 3)
        return nullptr;
    return DblMP(SizeM(), CircToolSize::kRadiusB);
}

double* CircTool::RadiusC_MP() {
    if (!IsPhased() || GetTag(kDepthType)->Int() != 1)
        return nullptr;
    double* depth = DblMP(this, kDepth);
    return depth && *depth != 0.0 ? depth : nullptr;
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
