/*
 * Holds the option tables of the stair steps, the stair tools, the line railing and the fence, and
 * answers questions about the steps that combine several tags. Those answers are worked out from
 * the tags on each call, so nothing has to be updated when a tag changes. Some of them also depend
 * on the weakly linked tool, and turn false once it is gone.
 */
#include "options/building/StepOpt.h"

#include "data_structures/cell/BMaterial.h"

OPT_SET_TABLE(StepsOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("StairMat"),
              OptItem<ec_PolysType>("Geometry", 0), OptVal<IntCell>("Reduce", 0),
              OptVal<IntCell>("SidesPerSeg", 4).In(1, 512), OptItem<ec_Stairs>("Type", 0),
              OptItem<ec_StairPlatf>("Platf", 0), OptVal<DistCell>("StepDepth", 0.3).Size(),
              OptVal<DistCell>("StepOffset", 0.0).Length(), OptVal<DistCell>("StepHeight", 0.15).Length(),
              OptVal<DistCell>("Thickness", 0.05).Size(), OptItem<ec_StairRail>("Rail", 0),
              OptVal<IntCell>("LeftRail", 1), OptVal<IntCell>("RightRail", 1),
              OptNested<PopupRailingObjOpt>("RailPreset"), OptItem<ec_StairBeam>("Beam", 0),
              OptVal<IntCell>("BeamCount", 1).In(1, 64), OptVal<DistCell>("BeamOffset", 0.0).Length())

int StepsOpt::ItemAt(int i) const {
    // Reads enumeration and integer tags alike; a missing cell counts as 0, which the rail and
    // beam queries take as none.
    if (const EnumICell* e = At<EnumICell>(i))
        return e->m_val;
    if (const IntCell* v = At<IntCell>(i))
        return v->m_val;
    return 0;
}

bool StepsOpt::IsRailOffset() const {
    const int r = ItemAt(kRail);
    return r >= 1 && r <= 3;
}

bool StepsOpt::IsRailLow() const {
    const int r = ItemAt(kRail);
    return r == 2 || r == 3;
}

bool StepsOpt::IsBeam() const {
    // A beam choice may stay stored while another stair type is set; it takes effect only with
    // type 2.
    return ItemAt(kBeam) != 0 && ItemAt(kType) == 2;
}

bool StepsOpt::IsBeamNotSingle() const {
    // The stored count can exceed 1 with beams switched off, so the beam test has to come first.
    return IsBeam() && ItemAt(kBeamCount) > 1;
}

bool StepsOpt::IsPlatform() const {
    // The link is weak, so the tool is fetched once and tested before its key is read.
    const Cell* t = m_tool.Get();
    return t && Cell::IsKeyInherited(t->CellSKey(), kNetToolKey) && ItemAt(kPlatf) != 0;
}

DistCell* StepsOpt::StepHeightDirtSynap() {
    // The index is checked against the tag count before the tag is fetched.
    Tag* t = kStepHeight < TagCount() ? GetTagTM(kStepHeight) : nullptr;
    if (!t)
        return nullptr;
    // Dependants are marked here, ahead of the caller's write through the returned cell. They are
    // marked even if the caller then writes the same height.
    t->SynDeferM().DirtyTargets();
    // Still null when the tag holds something other than a distance cell, so callers must test the
    // result.
    return At<DistCell>(kStepHeight);
}

bool StepsOpt::IsCsTool() const {
    const Cell* t = m_tool.Get();
    return t && Cell::IsKeyInherited(t->CellSKey(), kCsToolKey);
}

// The last three switches are stored as BoolCell, the other switches as IntCell. Entries follow
// the order of the tag list, through which code reaches them by index.
OPT_SET_TABLE(StairsOpt, OptVal<IntCell>("Snap", 0), OptItem<ec_HV>("OrientHV", 0),
              OptItem<ec_2D3D>("HeightType", 1), OptVal<DistCell>("Height", 0.0).Length(),
              OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("StairMat"),
              OptVal<IntCell>("RectShowDim", 0), OptVal<DistCell>("ChainWidth", 1.0).Size(),
              OptItem<ec_LRC>("ChainSide", 0), OptVal<IntCell>("ChainShowDist", 0),
              OptVal<IntCell>("ChainShowAng", 0), OptVal<IntCell>("ChainShowId", 0),
              OptVal<IntCell>("SpiralShowDim", 0), OptVal<IntCell>("SpiralShowAng", 0),
              OptVal<IntCell>("ArcShowDim", 0), OptVal<IntCell>("ArcShowAng", 0),
              OptVal<BoolCell>("AutoHeight", 0), OptVal<BoolCell>("ShowHeight", 1),
              OptVal<BoolCell>("ForceHeight", 0))

OPT_SET_TABLE(LineRailingOpt, OptItem<ec_LineType>("Mode", 0), OptVal<IntCell>("ShowDist", 0),
              OptVal<IntCell>("ShowAng", 0), OptVal<IntCell>("ShowWght", 0))

namespace {

// A view of one library kind, with no variant filters and no folder or file.
void FenViewSetup(LibTypeView& v) {
    v.Ini(FenceObjOpt::kFenceLib, -1, -1);
}
// A function of its own for each kind, because the table takes the setup as a template argument
// and it receives nothing but the view.
void ColViewSetup(LibTypeView& v) {
    v.Ini(FenceObjOpt::kColumnLib, -1, -1);
}

}  // namespace

// The parentheses around the nested views keep the comma between their template arguments from
// splitting the macro's arguments. Columns start 0.2 higher than the panels, at 1.2 against 1.0.
OPT_SET_TABLE(FenceObjOpt, OptVal<IntCell>("FenceStep", 0), OptVal<DistCell>("FenceStepDist", 0.0).Size(),
              OptVal<DistCell>("FenceStepOffset", 0.0).Length(), OptVal<BoolCell>("EnabledFen", 1),
              OptVal<DistCell>("HeightFen", 1.0).Size(),
              (OptNestedSetup<LibTypeView, FenViewSetup>("FenView")), OptVal<BoolCell>("EnabledCol", 1),
              OptVal<DistCell>("HeightCol", 1.2).Size(),
              (OptNestedSetup<LibTypeView, ColViewSetup>("ColView")), OptVal<IntCell>("ShowId", 0),
              OptVal<IntCell>("ShowDist", 0), OptVal<IntCell>("ShowAng", 0))
