/*
 * Defines the sets for offsetting, rounding, roads and topology display, with the road set's
 * access to its lanes and the topology set's list of old names. RoundOpt is nested in both the
 * corner and the edge rounding sets, so a change to its defaults reaches both. Their "AngleThresh"
 * of 0.017453292519943295 is 1 degree in radians.
 */
#include "options/drawing/OffsetOpt.h"

OPT_SET_TABLE(OCurOpt, OptVal<IntCell>("Axis", 1), OptItem<ec_OSide>("Side", 0),
              OptVal<DblCell>("OffsetVal", 0.0), OptVal<IntCell>("Connect", 0), OptVal<IntCell>("Delete", 0),
              OptVal<IntCell>("Refine", 1), OptItem<ec_Refine>("RefineType", 2), OptVal<IntCell>("FixTan", 1),
              OptVal<IntCell>("SelfIntersect", 1), OptVal<IntCell>("ShowHnd", 1),
              OptVal<IntCell>("ShowDim", 1), OptVal<IntCell>("ShowIso", 1), OptVal<IntCell>("ShowButtons", 1),
              OptVal<IntCell>("ShowCutsOrient", 1))

OPT_SET_TABLE(OEdgOpt, OptItem<ec_OSide>("Side", 0), OptVal<IntCell>("Refine", 1),
              OptItem<ec_Refine>("RefineType", 2), OptVal<IntCell>("ShowHnd", 1),
              OptVal<IntCell>("ShowDim", 1), OptVal<IntCell>("ShowIso", 1))

OPT_SET_TABLE(RoundOpt, OptItem<ec_RoundMode>("Mode", 2), OptVal<DblCell>("Val", 0.0),
              OptVal<DblCell>("BlendScale", 0.7), OptItem<ec_RoundLimit>("Limits", 1))

OPT_SET_TABLE(RCornOpt, OptVal<DblCell>("AngleThresh", 0.017453292519943295), OptNested<RoundOpt>("Round"),
              OptVal<IntCell>("ShowHnd", 1), OptVal<IntCell>("ShowDim", 1), OptVal<IntCell>("ShowButtons", 1))

OPT_SET_TABLE(REdgOpt, OptVal<DblCell>("AngleThresh", 0.017453292519943295), OptNested<RoundOpt>("Round"),
              OptVal<IntCell>("NurbTopo", 1), OptVal<IntCell>("ShowHnd", 1), OptVal<IntCell>("ShowDim", 1),
              OptVal<IntCell>("ShowIso", 1))

OPT_SET_TABLE(RoundObjOpt, OptItem<ec_RoundMode>("Mode", 0),
              // Exactly this number, not two degrees.
              OptVal<DblCell>("AngleThresh", 0.0349), OptVal<IntCell>("ShowHnd", 1),
              OptVal<IntCell>("ShowRadius", 1))

OPT_SET_TABLE(RoadOpt, OptVal<IntCell>("Axis", 1), OptVal<IntCell>("EditAllSketch", 0),
              OptItem<ec_RoadGeomType>("GeomType", 1), OptVal<IntCell>("LanesBool", 0),
              OptVal<IntCell>("SLanesBool", 0), OptKeep<RoadLanesCell>("RoadLanes"),
              OptVal<IntCell>("ShowZone", 1), OptVal<IntCell>("ShowHnd", 1), OptVal<IntCell>("ShowDim", 1))

RoadLanesCell* RoadOpt::Lanes() {
    return At<RoadLanesCell>(kRoadLanes);
}

bool RoadOpt::IsOn(int tag) const {
    // A missing cell, or one that is not an IntCell, counts as off.
    const IntCell* v = At<IntCell>(tag);
    return v && v->m_val != 0;
}

void RoadOpt::WriteLanes(int colour, int count, const double* width) {
    // This runs before any check, so it happens even when no lane is written in the end.
    Dirty();
    Tag* t = GetTagTM(kRoadLanes);
    Cell* c = t ? t->GetDirt() : nullptr;
    if (!c || !c->IsInherited(RoadLanesCell::kCellKey))
        return;
    RoadLanesCell* lanes = static_cast<RoadLanesCell*>(c);
    // A negative count or a null width means "leave as it is". A call with count 3 and no width
    // changes just the count, and a lane that comes back null is skipped.
    auto write = [&](RoadLane* lane) {
        if (!lane)
            return;
        if (count >= 0)
            lane->count = count;
        if (width)
            lane->width = *width;
    };
    // With "EditAllSketch" on, only the lane picked by "colour" is written, and an index outside 0
    // to kLaneCount - 1 writes nothing. With it off, "colour" is ignored and every lane gets the
    // values.
    if (IsOn(kEditAllSketch)) {
        if (colour >= 0 && colour < RoadLanesCell::kLaneCount)
            write(lanes->Lane(colour));
        return;
    }
    for (int i = 0; i < RoadLanesCell::kLaneCount; ++i)
        write(lanes->Lane(i));
}

// The five Show entries are marked Keep(); "Mode" is not.
OPT_SET_TABLE(TopologyOpt, OptItem<ec_TopoSelMode>("Mode", 0), OptVal<IntCell>("ShowElemI", 0).Keep(),
              OptVal<IntCell>("ShowEdgI", 0).Keep(), OptVal<IntCell>("ShowPntI", 0).Keep(),
              OptVal<IntCell>("ShowDuv", 0).Keep(), OptVal<IntCell>("ShowCuv", 0).Keep())

OptSet::LegacyList TopologyOpt::Legacy() const {
    // The pointer and the count describe the same table and have to stay in step.
    return {kTopologyOptLegacy, kTopologyOptLegacyCount};
}
