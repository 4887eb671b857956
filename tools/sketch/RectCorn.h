#pragma once
// The cell in a rectangle sketcher's "Corn" tag: switches at the rectangle's
// sides. While "Enabled", its refresh keeps a "corn" button at the left and
// at the right side handle and, while "Edg" is bound, an "edge" button at
// each of the four side handles. The buttons live in the tool's button list;
// the cell keeps weak links, so a button the tool deleted is made again.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/UcsBut.h"

class RectTool;

class RectCorn : public HCell {
    CELL_DECLARE_KEYS(HCell, "RectCorn")
    static RectCorn* Create() { return new RectCorn; }

    enum : int { kEnabled, kLeftCorn, kRightCorn, kEdg, kLeftEdg, kRightEdg, kDownEdg, kUpEdg, kTagCount };
    // The "edge" buttons by side.
    enum : int { kDownBut, kRightBut, kUpBut, kLeftBut, kEdgButCount };

    RectCorn() { RectCorn::AllocTags(); }
    ~RectCorn() override = default;

    // "Enabled", "LeftCorn", "RightCorn" (integers 0), then the forwarding
    // "Edg" (the on/off of the "edge" buttons) and the four sides' tags; the
    // missing ones while at most seven are there.
    void AllocTags() override;
    // "RightCorn", "LeftCorn", "Enabled" to 0.
    void DefaultTags() override;
    // While "Enabled": the buttons made when missing, attached to the tool's
    // side handles and shown as the show flags and "Edg" say. Then the cell's
    // own refresh.
    void Refresh() override;

    // "Enabled" and the corner's switch both on.
    bool IsLeftCorn() const;
    bool IsRightCorn() const;

    void SetEdg(Tag& target) { SetExTagAt(kEdg, target); }
    void ReleaseEdg() { ReleaseExTagAt(kEdg); }
    void SetLeftEdg(Tag& target) { SetExTagAt(kLeftEdg, target); }
    void ReleaseLeftEdg() { ReleaseExTagAt(kLeftEdg); }
    void SetRightEdg(Tag& target) { SetExTagAt(kRightEdg, target); }
    void ReleaseRightEdg() { ReleaseExTagAt(kRightEdg); }
    void SetDownEdg(Tag& target) { SetExTagAt(kDownEdg, target); }
    void ReleaseDownEdg() { ReleaseExTagAt(kDownEdg); }
    void SetUpEdg(Tag& target) { SetExTagAt(kUpEdg, target); }
    void ReleaseUpEdg() { ReleaseExTagAt(kUpEdg); }

    // Whether the owner offers the left and the right corner switch (the
    // window tool sets them from the walls at the opening). A side "edge"
    // button steps out by one place while the "corn" button beside it shows.
    void ShowCorners(bool left, bool right) {
        m_showLeft = left ? 1 : 0;
        m_showRight = right ? 1 : 0;
    }
    bool IsLeftShown() const { return m_showLeft != 0; }
    bool IsRightShown() const { return m_showRight != 0; }

    const UcsBut* EdgBut(int side) const {
        return side >= 0 && side < kEdgButCount ? m_edgButs[side].Get() : nullptr;
    }
    const UcsBut* LeftCornBut() const { return m_leftCorn.Get(); }
    const UcsBut* RightCornBut() const { return m_rightCorn.Get(); }
    // The rectangle sketcher whose "Corn" tag holds the cell; null for none.
    RectTool* OwnerToolM();

private:
    void RefreshButs(RectTool& tool);

    SSlave<UcsBut> m_edgButs[kEdgButCount];
    SSlave<UcsBut> m_leftCorn;
    SSlave<UcsBut> m_rightCorn;
    uint8_t m_showLeft = 0;
    uint8_t m_showRight = 0;
};
