#pragma once
// The two sub-cells every click-to-place sketch tool holds in its "Area" and
// "Clone" tags: whether the drawn shape also fills the picked planar area
// (as a polygon or an object), and how many copies the tool makes. Both find
// their tool through their parent tag's owner.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/UcsBut.h"

class CsTool;
class HndLeg;

// The tool of a sub-cell: its parent tag's owner, when that is a sketch tool.
CsTool* SubCellTool(const HCell& cell);

class CsArea : public HCell {
    CELL_DECLARE_KEYS(HCell, "CsArea")
    static CsArea* Create() { return new CsArea; }

    enum : int { kEnabled, kPol, kObj, kTagCount };

    CsArea() { CsArea::AllocTags(); }
    ~CsArea() override = default;

    // "Enabled" (IntCell 0), then the forwarding "Pol" and "Obj", the
    // missing ones while at most two are there.
    void AllocTags() override;
    void DefaultTags() override;
    // Shows the "pol" and "obj" buttons at the upper corner of the picked
    // area and the sketch while the option applies; hides them otherwise.
    void Refresh() override;

    // The tool's work UCS holds a polygon pick.
    bool IsPick() const;
    // "Enabled", a polygon pick and a non-zero value behind "Pol" ("Obj").
    bool IsPolVal() const;
    bool IsObjVal() const;

    void SetPol(Tag& target) { SetExTagAt(kPol, target); }
    void ReleasePol() { ReleaseExTagAt(kPol); }
    void SetObj(Tag& target) { SetExTagAt(kObj, target); }
    void ReleaseObj() { ReleaseExTagAt(kObj); }

    const UcsBut* PolBut() const { return m_polBut.Get(); }
    const UcsBut* ObjBut() const { return m_objBut.Get(); }
    // The one corner handle the buttons of every area hang on; the last
    // refreshed area places it (host thread only).
    static HndLeg& CornerHnd();

    const CsTool* OwnerTool() const;
    CsTool* OwnerToolM();

private:
    bool IsValOf(int tag) const;

    SSlave<UcsBut> m_polBut;
    SSlave<UcsBut> m_objBut;
};

class CsCloned : public HCell {
    CELL_DECLARE_KEYS(HCell, "CsCloned")
    static CsCloned* Create() { return new CsCloned; }

    enum : int { kEnabled, kCloned, kCount, kTagCount };
    // The most copies a tool asks for: a refresh keeps "Count" within 1 and
    // this, and CalcCloneCount never answers more, so a typed or stepped
    // count cannot make a clone build run away.
    static constexpr int32_t kMaxCount = 10000;

    CsCloned() { CsCloned::AllocTags(); }
    ~CsCloned() override = default;

    // "Enabled" 0, "Cloned" 0, "Count" 1, the missing ones while at most two
    // are there.
    void AllocTags() override;
    // "Count" 1, "Cloned" 0, "Enabled" 0.
    void DefaultTags() override;
    // While enabled: keeps "Count" within 1 to kMaxCount, and when "Cloned"
    // changed makes the " - " and " + " buttons (once) and shows them exactly
    // while "Cloned" is on.
    void Refresh() override;
    // Nothing: the count outlives a tool reset.
    void Reset() {}

    // 0 unless enabled and cloned; else "Count", within 1 to kMaxCount.
    int CalcCloneCount() const;

    const UcsBut* MinusBut() const { return m_minus.Get(); }
    const UcsBut* PlusBut() const { return m_plus.Get(); }
    CsTool* OwnerToolM();

private:
    SSlave<UcsBut> m_plus;
    SSlave<UcsBut> m_minus;
};
