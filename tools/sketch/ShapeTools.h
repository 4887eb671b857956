#pragma once
// The rectangle's corner and edge choices as far as panels and builds reach
// them: their tags, constructor and value queries. The rectangle, circle,
// arc and array sketchers are whole in RectTool.h, CircleTool.h, ArcTool.h
// and ArrayTool.h.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/RectTool.h"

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
