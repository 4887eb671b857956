#pragma once
// Parameters of the smart edge tools: offset curves and edges, rounding of
// corners and edges, the round sketch tool, roads with their lanes per sketch
// colour, and the topology display.

#include <algorithm>
#include <cstdint>

#include "options/OptSet.h"
#include "options/building/RoadLanes.h"

// The round segment between two rays (geometry/offset/round/RCorn.h).
template <class T>
class BaseSeg;
template <class T>
struct BRay3;
enum e_SegType : int32_t;

// clang-format off
#define OCUROPT_TAGS(F) \
    F(Axis)             \
    F(Side)             \
    F(OffsetVal)        \
    F(Connect)          \
    F(Delete)           \
    F(Refine)           \
    F(RefineType)       \
    F(FixTan)           \
    F(SelfIntersect)    \
    F(ShowHnd)          \
    F(ShowDim)          \
    F(ShowIso)          \
    F(ShowButtons)      \
    F(ShowCutsOrient)
// clang-format on

// Offset curves. "Axis" is the ground viewport's axis-view index.
class OCurOpt : public OptSet {
    OPT_SET_BODY(OCurOpt, OCUROPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define OEDGOPT_TAGS(F) F(Side) F(Refine) F(RefineType) F(ShowHnd) F(ShowDim) F(ShowIso)

// Offset edges.
class OEdgOpt : public OptSet {
    OPT_SET_BODY(OEdgOpt, OEDGOPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define ROUNDOPT_TAGS(F) F(Mode) F(Val) F(BlendScale) F(Limits)

// Rounding parameters nested in the corner and edge rounding sets.
class RoundOpt : public OptSet {
    OPT_SET_BODY(RoundOpt, ROUNDOPT_TAGS)

    // The round from a's origin to b's origin whose tangents meet where the
    // rays' lines come nearest, of segment kind; the caller owns it. Null
    // where no round can be built. Safe on any thread.
    template <class T>
    BaseSeg<T>* CalcRoundSeg(const BRay3<T>& a, const BRay3<T>& b, e_SegType kind) const;
};

#define RCORNOPT_TAGS(F) F(AngleThresh) F(Round) F(ShowHnd) F(ShowDim) F(ShowButtons)

// Rounding corners.
class RCornOpt : public OptSet {
    OPT_SET_BODY(RCornOpt, RCORNOPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define REDGOPT_TAGS(F) F(AngleThresh) F(Round) F(NurbTopo) F(ShowHnd) F(ShowDim) F(ShowIso)

// Rounding edges.
class REdgOpt : public OptSet {
    OPT_SET_BODY(REdgOpt, REDGOPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define ROUNDOBJOPT_TAGS(F) F(Mode) F(AngleThresh) F(ShowHnd) F(ShowRadius)

// Rounding by the round sketch tool.
class RoundObjOpt : public OptSet {
    OPT_SET_BODY(RoundObjOpt, ROUNDOBJOPT_TAGS)
};

// clang-format off
#define ROADOPT_TAGS(F) \
    F(Axis)             \
    F(EditAllSketch)    \
    F(GeomType)         \
    F(LanesBool)        \
    F(SLanesBool)       \
    F(RoadLanes)        \
    F(ShowZone)         \
    F(ShowHnd)          \
    F(ShowDim)
// clang-format on

// Roads, with one lane entry per sketch colour. The lane operations take the
// road's tool, which answers CalcSketchColorI() with its current sketch
// colour (0 to 12) or -1 when it has none; a null tool has none.
class RoadOpt : public OptSet {
    OPT_SET_BODY(RoadOpt, ROADOPT_TAGS)

    double DataVer() const override { return 2020.0; }

    // The lane count of the tool's sketch colour; null while "LanesBool" is
    // off or without a sketch colour.
    template <class Tool>
    int32_t* GetLaneMP(const Tool* tool) {
        RoadLane* lane = FlagLane(kLanesBool, tool);
        return lane ? &lane->count : nullptr;
    }
    // The side-lane width of the tool's sketch colour, gated by "SLanesBool".
    template <class Tool>
    double* GetSLaneMP(const Tool* tool) {
        RoadLane* lane = FlagLane(kSLanesBool, tool);
        return lane ? &lane->width : nullptr;
    }
    // Writes a lane count (below 1 becomes 0, above RoadLane::kMaxCount the
    // limit): into the tool's sketch colour while "EditAllSketch" is on
    // (nowhere without one), else into every lane.
    template <class Tool>
    void SetLane(const Tool* tool, int count) {
        WriteLanes(SketchColorOf(tool), count < 1 ? 0 : std::min(count, RoadLane::kMaxCount), nullptr);
    }
    // Writes a side-lane width (negative becomes 0) the same way.
    template <class Tool>
    void SetSLane(const Tool* tool, double width) {
        const double w = width < 0.0 ? 0.0 : width;
        WriteLanes(SketchColorOf(tool), -1, &w);
    }

    // The lane list, or null when the tag holds none.
    RoadLanesCell* Lanes();

private:
    template <class Tool>
    static int SketchColorOf(const Tool* tool) {
        return tool ? tool->CalcSketchColorI() : -1;
    }
    template <class Tool>
    RoadLane* FlagLane(int flagTag, const Tool* tool) {
        if (!IsOn(flagTag))
            return nullptr;
        const int colour = SketchColorOf(tool);
        if (colour < 0 || colour >= RoadLanesCell::kLaneCount)
            return nullptr;
        RoadLanesCell* lanes = Lanes();
        return lanes ? lanes->Lane(colour) : nullptr;
    }
    bool IsOn(int tag) const;
    // Marks the set; count >= 0 writes the count, width the width.
    void WriteLanes(int colour, int count, const double* width);
};

#define TOPOLOGYOPT_TAGS(F) F(Mode) F(ShowElemI) F(ShowEdgI) F(ShowPntI) F(ShowDuv) F(ShowCuv)

// The topology display. A reset returns only "Mode" to "None": the display
// flags keep their values. Older data's "ShowEdgeMode" is read and dropped.
class TopologyOpt : public OptSet {
    OPT_SET_BODY(TopologyOpt, TOPOLOGYOPT_TAGS)

    double DataVer() const override { return 2020.0; }
    LegacyList Legacy() const override;
};
