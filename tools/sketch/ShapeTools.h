#pragma once
// The rectangle sketcher as far as panels and builds reach it: its tags,
// constructor and value queries. Its mouse protocol, handles and drawing
// are still to come (the base tool's apply). The circle, arc and array
// sketchers are whole in CircleTool.h, ArcTool.h and ArrayTool.h.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/CsTool.h"

class RectToolSize;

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

class RectTool : public CsTool {
    CELL_DECLARE_KEYS(CsTool, "RectTool")
    static RectTool* Create() { return new RectTool; }

    enum : int { kMode = CsTool::kTagCount, kCorn, kSize, kRectTagCount };

    RectTool();
    ~RectTool() override;

    // The base tags first when missing, then "Mode" (1), "Corn", "Size".
    void AllocTags() override;
    void DefaultTags() override;
    void ModeDefault();

    void SetSize(Tag& target) { SetExTagAt(kSize, target); }
    void ReleaseSize() { ReleaseExTagAt(kSize); }
    // The size set behind "Size" for writing, after every live cell linked to
    // its tag is marked dirty; null while "Size" is unbound.
    RectToolSize* SizeDirtSynap();
    // "X" times "SignX": the signed width; 0 without a size set.
    double SizeOrientX() const;

    bool IsPivotHnd() const override { return m_pivotSlot.Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return m_pivotSlot.Get(); }

protected:
    SSlave<UcsBut> m_links[2];
    int32_t m_index = -1;
    SObject<HndLeg> m_corners[4];
    SObject<HndLeg> m_edges[4];
    SObject<HndLeg> m_pivotSlot;
};
