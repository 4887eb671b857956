#pragma once
// The rectangle's corner and edge choices and the arc sketcher as far as
// panels and builds reach them: their tags, constructors and value queries.
// The rectangle, circle and array sketchers are whole in RectTool.h,
// CircleTool.h and ArrayTool.h.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/RectTool.h"

class ArcToolOpt;
class ArcToolSize;

// The corner and edge choices of the rectangle sketcher: "Enabled" and "Edg"
// are switches, the rest forward to the owner's corner and edge shapes.
class RectCorn : public HCell {
    CELL_DECLARE_KEYS(HCell, "RectCorn")
    static RectCorn* Create() { return new RectCorn; }

    enum : int { kEnabled, kLeftCorn, kRightCorn, kEdg, kLeftEdg, kRightEdg, kDownEdg, kUpEdg, kTagCount };

    RectCorn() { RectCorn::AllocTags(); }
    ~RectCorn() override = default;

    // The missing tags in order, while fewer than eight are there.
    void AllocTags() override;

    void SetLeftEdg(Tag& target) { SetExTagAt(kLeftEdg, target); }
    void ReleaseLeftEdg() { ReleaseExTagAt(kLeftEdg); }
    void SetRightEdg(Tag& target) { SetExTagAt(kRightEdg, target); }
    void ReleaseRightEdg() { ReleaseExTagAt(kRightEdg); }

protected:
    // The "corn" and "edge" buttons and their " - " and " + " steps.
    SSlave<UcsBut> m_buts[4];
    SSlave<UcsBut> m_steps[2];
    uint8_t m_flags[2] = {0, 0};
};

class ArcTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "ArcTool")
    static ArcTool* Create() { return new ArcTool; }

    enum : int { kOpt = CsTool::kTagCount, kSize, kArcTagCount };
    // The single-precision value of 1e-5: radii and angles at or below it
    // make no arc.
    static constexpr double kMinArc = double(1e-5f);

    // Binds "Opt" and "Size" to the global "Arc" and "ArcSize" sets when the
    // option tree is there.
    ArcTool();
    ~ArcTool() override;

    void AllocTags() override;

    // Phased, with a radius and an absolute angle above kMinArc.
    bool IsValidArc() const;
    // Sets the option set's "Mode" to m wrapped by the item count (the tool
    // marked dirty with all its tags) when it differs; refreshes either way.
    void ChangeMode(int m);

    ArcToolOpt* OptM();
    const ArcToolSize* SizeC() const;
    ArcToolSize* SizeM();

    // The centre handle.
    bool IsPivotHnd() const override { return m_hnds[0].Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return m_hnds[0].Get(); }

protected:
    SObject<HndLeg> m_hnds[8];
};
