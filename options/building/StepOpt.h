#pragma once
// Parameters of the stair tools and objects: the steps of a stair, the stair
// tools' settings, the fence and the line railing.

#include "data_structures/cell/Crc64.h"
#include "options/library/LibTypeView.h"
#include "options/OptSet.h"
#include "options/building/RailingOpt.h"

// clang-format off
#define STEPSOPT_TAGS(F) \
    F(CustMat)           \
    F(StairMat)          \
    F(Geometry)          \
    F(Reduce)            \
    F(SidesPerSeg)       \
    F(Type)              \
    F(Platf)             \
    F(StepDepth)         \
    F(StepOffset)        \
    F(StepHeight)        \
    F(Thickness)         \
    F(Rail)              \
    F(LeftRail)          \
    F(RightRail)         \
    F(RailPreset)        \
    F(Beam)              \
    F(BeamCount)         \
    F(BeamOffset)
// clang-format on

// The steps of a stair, with a weak link to the tool editing it.
class StepsOpt : public OptSet {
    OPT_SET_BODY(StepsOpt, STEPSOPT_TAGS)

    // Class key of the stair-drawing tool family, and of its chain tool.
    static constexpr uint64_t kCsToolKey = CellKeyOf("CsTool");
    static constexpr uint64_t kNetToolKey = CellKeyOf("NetTool");

    // A railing at the upper rail height: "Rail" is 1, 2 or 3.
    bool IsRailOffset() const;
    bool IsRailHigh() const { return IsRailOffset(); }
    // A lower rail as well: "Rail" is 2 or 3.
    bool IsRailLow() const;
    // Beams are built only under plain steps ("Type" 2).
    bool IsBeam() const;
    bool IsBeamNotSingle() const;
    // Landings are made only for stairs drawn as a chain: the linked tool is
    // alive and a chain tool, and "Platf" is not "none".
    bool IsPlatform() const;

    // Links the tool weakly; null unlinks.
    void SetTool(const Cell* tool) { m_tool = tool; }
    const Cell* Tool() const { return m_tool.Get(); }
    // Whether the linked tool is alive and of the stair-drawing tool family.
    bool IsCsTool() const;
    // The linked tool for modification while IsCsTool holds, otherwise null.
    Cell* ToolCastM() const { return IsCsTool() ? m_tool.Get() : nullptr; }

    // Every live dependant of "StepHeight" marked dirty (dead links dropped,
    // the list made when missing); the height's cell for writing, or null.
    DistCell* StepHeightDirtSynap();

private:
    int ItemAt(int i) const;

    SSlave<Cell> m_tool;
};

// clang-format off
#define STAIRSOPT_TAGS(F) \
    F(Snap)               \
    F(OrientHV)           \
    F(HeightType)         \
    F(Height)             \
    F(CustMat)            \
    F(StairMat)           \
    F(RectShowDim)        \
    F(ChainWidth)         \
    F(ChainSide)          \
    F(ChainShowDist)      \
    F(ChainShowAng)       \
    F(ChainShowId)        \
    F(SpiralShowDim)      \
    F(SpiralShowAng)      \
    F(ArcShowDim)         \
    F(ArcShowAng)         \
    F(AutoHeight)         \
    F(ShowHeight)         \
    F(ForceHeight)
// clang-format on

// Settings of the stair tools, with a weak link to the tool using them.
class StairsOpt : public OptSet {
    OPT_SET_BODY(StairsOpt, STAIRSOPT_TAGS)

    void SetTool(const Cell* tool) { m_tool = tool; }
    const Cell* Tool() const { return m_tool.Get(); }

private:
    SSlave<Cell> m_tool;
};

#define LINERAILINGOPT_TAGS(F) F(Mode) F(ShowDist) F(ShowAng) F(ShowWght)

// The line railing tool and object.
class LineRailingOpt : public OptSet {
    OPT_SET_BODY(LineRailingOpt, LINERAILINGOPT_TAGS)
};

// clang-format off
#define FENCEOBJOPT_TAGS(F) \
    F(FenceStep)            \
    F(FenceStepDist)        \
    F(FenceStepOffset)      \
    F(EnabledFen)           \
    F(HeightFen)            \
    F(FenView)              \
    F(EnabledCol)           \
    F(HeightCol)            \
    F(ColView)              \
    F(ShowId)               \
    F(ShowDist)             \
    F(ShowAng)
// clang-format on

// The fence tool and object: fence panels and columns taken from two shape
// libraries. The two library views get their library kinds on creation and
// on a reset.
class FenceObjOpt : public OptSet {
    OPT_SET_BODY(FenceObjOpt, FENCEOBJOPT_TAGS)
    // Library kinds of the fence shapes and of the column shapes.
    static constexpr int kFenceLib = 5;
    static constexpr int kColumnLib = 6;
};
