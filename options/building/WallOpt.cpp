/*
 * Sets the defaults and limits of the wall and floor options and guards access to the storey count
 * of a floor. Writes to that count through its setter are cut back to the range the table also
 * names, so both must use the same two constants.
 */
#include "options/building/WallOpt.h"

#include "data_structures/cell/BMaterial.h"

// The width entry is parenthesised because its template arguments contain a comma, which the macro
// would otherwise take as a separator.
OPT_SET_TABLE(
    WallObjOpt, OptVal<IntCell>("CustSurf", 0), OptKeep<StringCell>("RightSurf"),
    OptKeep<StringCell>("LeftSurf"), OptKeep<BMaterial>("WallMat"), OptItem<ec_LRC>("Side", 2).Opt(),
    (OptNestedValue<PopupDistSize1D, DistCell>("Width", DistSize1D::kDist, 0.2, 0.2).Opt().Length()),
    OptItem<ec_2D3D>("HeightType", 1).Opt(), OptVal<DistCell>("Height", 2.5).Opt().Length(),
    OptVal<IntCell>("ShowId", 0), OptVal<IntCell>("ShowDist", 0), OptVal<IntCell>("ShowAng", 0))

OPT_SET_TABLE(WallsOpt, OptItem<ec_WallParentType>("ParentFloor", 1), OptVal<IntCell>("Axis", 1).In(0, 5),
              OptItem<ec_WallsType>("Type", 2), OptVal<DblCell>("OutVal", 0.2).Size(),
              OptVal<DblCell>("InVal", 0.1).Size(), OptVal<DblCell>("Height", 2.6).Length())

OPT_SET_TABLE(FloorObjOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("FloorMat"),
              OptItem<ec_FloorMode>("Mode", 1), OptVal<IntCell>("Reduce", 1),
              OptVal<DistCell>("Offset", 0.0).Length(), OptVal<IntCell>("Count", 1).In(kMinCount, kMaxCount),
              OptVal<IntCell>("Mode2D3D", 1).In(0, 1), OptVal<DistCell>("Thickness", 0.2).Size(),
              OptVal<IntCell>("ShowDim", 1))

int FloorObjOpt::ClampCount(int v) {
    // 0 becomes 1 and 5000 becomes 1000.
    return v < kMinCount ? kMinCount : (v > kMaxCount ? kMaxCount : v);
}

int FloorObjOpt::StoreyCount() const {
    const IntCell* c = At<IntCell>(kCount);
    // A result of 0 lies below kMinCount, so it can only stand for a missing cell as long as the
    // stored count keeps its range.
    return c ? c->m_val : 0;
}

bool FloorObjOpt::SetStoreyCount(int v) {
    IntCell* c = At<IntCell>(kCount);
    if (!c)
        return false;
    c->m_val = ClampCount(v);
    // Marked after the write, and also when the value is unchanged. The result true means stored,
    // not stored as given: -3 is kept as 1.
    GetTagTM(kCount)->Dirty();
    return true;
}

// Unlike the tables above, this one puts no range on its numbers, so readers cannot count on an
// axis of 0 to 5 or a positive depth.
OPT_SET_TABLE(FloorNurbsOpt, OptItem<ec_WallParentType>("ParentFloor", 1), OptVal<IntCell>("Axis", 1),
              OptItem<ec_FloorType>("Level", 1), OptItem<ec_FloorLoops>("OutIn", 0),
              OptVal<DblCell>("Offset", 0.0), OptVal<DblCell>("Depth", 0.2))
