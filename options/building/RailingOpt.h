#pragma once
// Parameters of a railing: top rail, sub-rails, posts, sub-posts and filling.

#include "options/OptSet.h"
#include "options/PresetPopup.h"

// clang-format off
#define RAILINGOPT_TAGS(F)  \
    F(CustMat)              \
    F(RailMat)              \
    F(FillMat)              \
    F(SidesPerSeg)          \
    F(High)                 \
    F(Low)                  \
    F(Offset)               \
    F(RailProfile)          \
    F(RailSize)             \
    F(RailExtend)           \
    F(SubRailProfile)       \
    F(SubRailSize)          \
    F(SubRailExtend)        \
    F(SubRailHighDrift)     \
    F(SubRailLowDrift)      \
    F(SubRailCount)         \
    F(Post)                 \
    F(PostLShape)           \
    F(PostStep)             \
    F(PostSize)             \
    F(PostPlace)            \
    F(SubPost)              \
    F(SubPostLShape)        \
    F(SubPostStep)          \
    F(SubPostSize)          \
    F(SubPostPlace)         \
    F(SubPostHighDrift)     \
    F(SubPostLowDrift)      \
    F(SubPostStartEndDrift) \
    F(SubPostDivide)        \
    F(SubPostDistance)      \
    F(SubPostCount)         \
    F(Fill)                 \
    F(FillThickness)        \
    F(FillH)                \
    F(FillV)                \
    F(FillHighDrift)        \
    F(FillLowDrift)         \
    F(FillStartEndDrift)
// clang-format on

class RailingOpt : public OptSet {
    OPT_SET_BODY(RailingOpt, RAILINGOPT_TAGS)

    // Railing presets are all named "Railing".
    bool PopupIniName(DynamicString<char>& name) const override {
        name.AddString("Railing");
        return true;
    }
};

// A railing offered with the presets of the "Railing" folder.
class PopupRailingObjOpt : public RailingOpt {
    CELL_DECLARE_KEYS(RailingOpt, "PopupRailingObjOpt")
    static PopupRailingObjOpt* Create() { return new PopupRailingObjOpt; }
    PopupRailingObjOpt() = default;
    OptSet* NewBlank() const override { return new PopupRailingObjOpt; }
    PRESET_POPUP_BODY("Railing")
};
