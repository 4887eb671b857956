/*
 * Keeps the angle settings consistent and answers typed questions about the snapping set. The
 * angle mode and the angle step depend on each other: Refresh() reads their tags' change marks to
 * carry an edit of one over to the other, and Import() settles those marks so that loaded values
 * are not taken for edits. The other methods only read, with a fallback where a cell is missing.
 * SnapOptOfTree() chooses the set that callers read.
 */
#include "options/drawing/SnapOpt.h"

#include <numbers>

#include "options/Opt.h"

OPT_SET_TABLE(SnapOpt, OptVal<IntCell>("SnapPix", 8), OptVal<IntCell>("GripPix", 10),
              OptVal<IntCell>("SelPix", 5), OptVal<IntCell>("DeltaSens", 1),
              OptVal<IntCell>("DeltaWeightPrec", 2), OptVal<IntCell>("DeltaAnglePrec", 0),
              OptVal<IntCell>("Hover", 1), OptItem<ec_UcsMode>("Mode", 1), OptVal<IntCell>("Auto2D", 1),
              OptItem<ec_Corn4>("AutoCorner", 0).Opt(), OptVal<IntCell>("UcsHudPos", 1),
              OptItem<ec_UcsHudMode>("UcsHudMode", 0), OptVal<IntCell>("UcsButtons", 1),
              OptItem<e_SceneSnap>("SceneSnap", 0), OptVal<IntCell>("Grid", 0),
              OptItem<ec_GridMode>("GridMode", 0), OptVal<IntCell>("GridAutoPix", 5),
              OptVal<DistCell>("GridFixDist", 0.2), OptVal<IntCell>("ShowGridHud", 1),
              OptVal<IntCell>("Rul", 0), OptItem<ec_RulMode>("RulMode", 0), OptVal<IntCell>("RulDiv", 2),
              OptVal<IntCell>("ShowRul", 1), OptVal<IntCell>("AngleCtrl", 0),
              OptVal<IntCell>("AngleIntVal", 45), OptItem<ec_SnapAngle>("AngleMode", 1),
              OptVal<IntCell>("Surf", 1), OptVal<IntCell>("Edg", 1), OptVal<IntCell>("Pnt", 1),
              OptVal<IntCell>("Perp", 0), OptVal<IntCell>("Tan", 0), OptVal<IntCell>("Int", 0),
              OptVal<IntCell>("Pivot", 0), OptVal<IntCell>("Proj", 0), OptVal<IntCell>("ProjOrtho", 1),
              OptVal<IntCell>("ProjPerp", 1), OptVal<IntCell>("ProjTan", 1),
              OptVal<IntCell>("SnapButtons", 1), OptVal<IntCell>("Debug", 0))

void SnapOpt::Refresh() {
    if (!IsDirty())
        return;
    // The index is checked against TagCount() before the tag is fetched; a set with fewer tags
    // gives null here and skips the coupling below.
    Tag* modeTag = kAngleMode < TagCount() ? GetTagTM(kAngleMode) : nullptr;
    Tag* valTag = kAngleIntVal < TagCount() ? GetTagTM(kAngleIntVal) : nullptr;
    EnumICell* mode = At<EnumICell>(kAngleMode);
    IntCell* val = At<IntCell>(kAngleIntVal);
    if (modeTag && valTag && mode && val) {
        // The mode is tested first, so it wins when both are marked, as in a new set. Choosing
        // mode 0 writes 90 and mode 1 writes 45, while mode 2 leaves the step alone. Typing 30 in
        // mode 1 marks only the step, so the mode becomes 2 and the 30 stays.
        if (modeTag->IsDirty()) {
            if (mode->m_val == 0)
                val->m_val = 90;
            else if (mode->m_val == 1)
                val->m_val = 45;
        } else if (valTag->IsDirty()) {
            mode->m_val = 2;
        }
        modeTag->Refresh();
        valTag->Refresh();
    }
    // The base refresh comes last, after the marks that decide the coupling have been read.
    OptSet::Refresh();
}

bool SnapOpt::Import(MemBlockR& in, double version) {
    // A failed load returns before the marks are touched.
    if (!OptSet::Import(in, version))
        return false;
    // Settled whether the load reached one record, both or neither: which
    // marks a load leaves depends on what the set held before (a new set is
    // marked throughout), and the next refresh must not make it matter.
    if (Tag* modeTag = kAngleMode < TagCount() ? GetTagTM(kAngleMode) : nullptr)
        modeTag->Refresh();
    // A mark left on the step alone would make the next Refresh() turn a loaded mode 1 into 2.
    if (Tag* valTag = kAngleIntVal < TagCount() ? GetTagTM(kAngleIntVal) : nullptr)
        valTag->Refresh();
    return true;
}

bool SnapOpt::IsUcs() const {
    const EnumICell* mode = At<EnumICell>(kMode);
    return mode && (mode->m_val == 1 || mode->m_val == 2);
}

double SnapOpt::CalcAngleRadVal() const {
    const EnumICell* mode = At<EnumICell>(kAngleMode);
    // A missing mode counts as 1, the table's default. Modes 0 and 1 do not read the stored step,
    // so the result follows the mode even before Refresh() has rewritten the step. In mode 2 a
    // step of 30 gives 30 * pi / 180, about 0.524.
    const int m = mode ? mode->m_val : 1;
    if (m == 0)
        return std::numbers::pi / 2;
    if (m == 1)
        return std::numbers::pi / 4;
    const IntCell* val = At<IntCell>(kAngleIntVal);
    return (val ? val->m_val : 0) * std::numbers::pi / 180.0;
}

int SnapOpt::Int(int tag) const {
    // Tries the integer cell first and the enumeration second, so one call serves both "SnapPix"
    // (8 by default) and "AngleMode" (1 by default).
    if (const IntCell* i = At<IntCell>(tag))
        return i->m_val;
    const EnumICell* e = At<EnumICell>(tag);
    return e ? e->m_val : 0;
}

double SnapOpt::Dist(int tag) const {
    const DistCell* d = At<DistCell>(tag);
    return d ? d->m_val : 0.0;
}

const SnapOpt& SnapOptOfTree() {
    const Opt* tree = g_opt.Get();
    if (const SnapOpt* snap = tree ? tree->At<SnapOpt>(Opt::kSnap) : nullptr)
        return *snap;
    // Built on the first call that needs it and kept until the program ends. Later calls look at
    // the tree again and return its set once it holds one.
    static const SnapOpt s_defaults;
    return s_defaults;
}
