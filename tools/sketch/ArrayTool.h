#pragma once
// The array sketcher: one click puts a pivot on the work UCS; from it an X
// and a Y size handle set the spacings along the tool system's two axes, a
// rotation handle turns the system about the pivot, and " - " / " + "
// buttons beside the size handles step the owner's counts. The array clone
// and jitter tools and the array-clone object hold one.

#include <cstdint>

#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "tools/sketch/cs/CsSlotTool.h"

class Viewport;

// The array sketcher's handle slots, the pivot first: pivot, X size, Y
// size, rotation (IterHnd hands them out in this order).
struct ArrayToolSlots {
    enum : int { kPivHnd, kXHnd, kYHnd, kRotHnd, kHndCount };
};

class ArrayTool : public CsSlotTool<ArrayToolSlots, ArrayToolSlots::kPivHnd> {
    CELL_DECLARE_KEYS(CsTool, "ArrayTool")
    static ArrayTool* Create() { return new ArrayTool; }

    enum : int { kSizeX = CsTool::kTagCount, kSizeY, kSizeHnd, kArrayTagCount };
    // The button links: X " - ", X " + ", Y " - ", Y " + ".
    enum : int { kXMinus, kXPlus, kYMinus, kYPlus, kButCount };

    ArrayTool();
    ~ArrayTool() override;

    // With at most 14 tags the base tags first; then "SizeX", "SizeY" (0 m)
    // and "SizeHnd" (on); nothing past 17.
    void AllocTags() override;
    // "SizeHnd" on, "SizeY" and "SizeX" 0, then the base defaults.
    void DefaultTags() override;
    // The size handles from the sizes, the rotation handle at half the X
    // size, the buttons beside the size handles; then the base refresh.
    void Refresh() override;
    // The four handles, then the base reset.
    void Reset() override;
    // The base drag, then the dragged handle's size or turn; 8 always.
    int MouseMove(BEvent& event, BScene& scene) override;
    // The base click, phase 1, the pivot at the snapped point and, with
    // "SizeHnd" on, the size and rotation handles on it.
    void FirstMouseClick(BEvent& event, BScene& scene) override;

    // Makes the missing count buttons on countX and countY (countZ is not
    // used) and shows every one.
    void IniHandlesButtons(Tag& countX, Tag& countY, Tag& countZ);
    // The size lines and their letters (or the system's axes without size
    // handles) and, with showDist, the spacings' dimensions. Phased only.
    void DrawHelpers(Viewport& vpt, bool showDist);

    double SizeX() const;
    double SizeY() const;
    bool IsSizeHnd() const;
    const HndLeg* Hnd(int slot) const { return m_hnds[slot].Get(); }
    const SSlave<UcsBut>& But(int slot) const { return m_buts[slot]; }

protected:
    void ResetHnds();

    SSlave<UcsBut> m_buts[kButCount];
};
