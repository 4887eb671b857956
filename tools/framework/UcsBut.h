#pragma once
// A small labelled button drawn in 3D in a tool's work plane, on a grid of
// 30-pixel steps around a handle or a system, or beside the sketch tool's
// button area. A press toggles, steps, sets or clears its bound tag.

#include <cstdint>

#include "data_structures/cell/Tag.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "view/Vpt.h"

class BEvent;

// Frame size in pixels: 0 25x25, 1 55x55, 2 85x85, 3 55x25; others 0x0.
using e_ButSize = int32_t;
// 0 toggle, 1 increment, 2 decrement (not below 1), 3 set to the value,
// 4 clear a double.
using e_ButType = int32_t;

class UcsBut {
public:
    int shown = 0;
    int value = 0;
    SSlave<BTag> bound;
    e_ButSize size = -1;
    e_ButType type = -1;
    int x = 0, y = 0;
    DynamicString<char> label;
    SSlave<Tag> workUcs;
    const Box2<double>& area;
    SSlave<HndLeg> hnd;
    const CSys<double>* csys = nullptr;

    UcsBut(int x, int y, e_ButSize size, e_ButType type, int value, const char* label, BTag& bound,
           const SSlave<Tag>& workUcs, const Box2<double>& area);
    UcsBut(const UcsBut&) = delete;
    UcsBut& operator=(const UcsBut&) = delete;
    virtual ~UcsBut();

    const SMaster<UcsBut>* ThisSLC() const { return &m_this; }
    SMaster<UcsBut>* ThisSL() { return &m_this; }

    // The set system, else the work UCS's; the origin at a live handle.
    void CalcLwButCSys(CSys<double>& out) const;
    // The four corners counter-clockwise and the text point; false when the
    // button has no place (no handle, no system and no area).
    bool GenerateFrame(DynamicArray<Vec3<double>>& out, const Vpt<double>& vpt) const;
    bool CalcSelStat() const;
    // Follows handle h (none for null); the link is replaced only when it
    // differs.
    void AttachHnd(const HndLeg* h);
    void Draw(Vpt<double>& vpt);
    // True when the press hit the button and was handled.
    bool MouseDown(const BEvent& event);

    // Width and height in pixels of a frame size.
    static void SizePix(e_ButSize size, double& w, double& h);

private:
    SMaster<UcsBut> m_this;
};
