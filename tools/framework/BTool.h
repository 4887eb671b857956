#pragma once
// The base of every interactive tool: the contract between a tool and the
// host adapter. The adapter refreshes the scene's event from the host's tool
// event and then calls the tool's mouse operations, its handle queries and
// its drawing; it reads the tool's dirty mark to decide on a rebuild.
//
// BTool holds what every tool shares: the current handle, the viewport
// button set, the tool button group of work-plane buttons, the gizmo cage,
// the answers to the host's handle queries and the tolerance from the
// handles' extent. The wraps link comes with the object wraps.

#include <cstdint>
#include <initializer_list>

#include "data_structures/cell/HCell.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "tools/framework/Buttons.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/UcsBut.h"
#include "view/Vpt.h"

class BEvent;
class BScene;
class Polys;
template <class T>
class BasePattern;

// The tool button group: work-plane buttons and the one pressed (-1 none).
class BButGroup {
public:
    int32_t pressed = -1;
    Container<UcsBut> buts;
    // The sketch tool's button area in its work plane.
    Box2<double> area;

    BButGroup() = default;
    BButGroup(const BButGroup&) = delete;
    BButGroup& operator=(const BButGroup&) = delete;

    // The first shown button the press hits becomes the pressed one; false
    // when none is hit.
    bool MouseDownButton(const BEvent& event);
    void Draw(Vpt<double>& vpt);
};

// Draw flags of a tool: zones and handles, handle values, tool buttons. The
// host adapter passes all three.
using f_ToolDrawFlag = uint32_t;
inline constexpr f_ToolDrawFlag f_ToolDraw_Hnd = 1;
inline constexpr f_ToolDrawFlag f_ToolDraw_HndVal = 2;
inline constexpr f_ToolDrawFlag f_ToolDraw_Buttons = 4;
inline constexpr f_ToolDrawFlag f_ToolDraw_All = 7;

// IterHnd over a fixed list of handles: link gets the one at state.x - first
// (null slots included) and state.x steps on; false past the last.
inline bool IterHndOf(SSlave<HndLeg>& link, Vec3<int>& state, int first,
                      std::initializer_list<const HndLeg*> hnds) {
    const int k = state.x - first;
    if (k < 0 || k >= static_cast<int>(hnds.size()))
        return false;
    link = hnds.begin()[k];
    ++state.x;
    return true;
}

template <class T>
class Tool : public HCell {
    CELL_DECLARE_KEYS(HCell, "TOOLD")
    // Tools are built by their owners, never by key.
    static Cell* Create() { return nullptr; }

    Tool() = default;
    ~Tool() override = default;

    // Counts the refreshes that found the tool dirty, then refreshes the cell.
    void Refresh() override;

    // Places the tool from a recognised pattern; false, the tool untouched,
    // when it takes none of the pattern's kind.
    virtual bool AllocFromPattern(const SSlave<BasePattern<T>>& /*pattern*/) { return false; }
    virtual void Reset() {}
    virtual bool CalcToolRCSys(CSys<T>& /*out*/) { return false; }
    virtual bool IsPhased() const { return false; }
    virtual bool IsUcsTool() const { return false; }
    virtual void Draw(Vpt<T>& vpt, f_ToolDrawFlag flags) = 0;
    // One handle per call: start with an empty link and id (0, 0, 0), go on
    // while true; the link may read null (skip it). id's meaning is the
    // tool's own.
    virtual bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int mode) const = 0;
    // Return codes are the tool's own; the adapter does not read them.
    virtual int MouseHover(BEvent& /*event*/, BScene& /*scene*/) { return 0; }
    virtual int MouseDown(BEvent& /*event*/, BScene& /*scene*/) { return 0; }
    virtual int MouseUp(BEvent& /*event*/, BScene& /*scene*/) { return 0; }
    virtual int MouseMove(BEvent& /*event*/, BScene& /*scene*/) { return 0; }

    int32_t RefreshCount() const { return m_refreshCount; }

private:
    int32_t m_refreshCount = 0;
};

class BTool : public Tool<double> {
    CELL_DECLARE_KEYS(Tool<double>, "BTool")

    // Creates the "Fix" tag.
    BTool();
    ~BTool() override;

    // "Fix" first, only on an empty tag list; derived tools append behind it.
    void AllocTags() override;
    void DefaultTags() override;

    // Empties the gizmo cage; the current handle and the buttons stay.
    void Reset() override;
    // Tool buttons (flag 4); when phased the cage lines and, with flag 1,
    // every handle and the current one marked (colour 10 on a live event
    // pick, else 7).
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;
    // The button set's answers (4 hover, 3 move).
    int MouseHover(BEvent& event, BScene& scene) override;
    int MouseMove(BEvent& event, BScene& scene) override;
    // 2 when a button of the set was pressed (it is released), else 0.
    int MouseUp(BEvent& event, BScene& scene) override;

    // The host's handle count: 1, except with a current handle and no pressed
    // tool button, when it is 1 for a phased tool and 0 otherwise.
    int HndCount() const;
    // The host's handle position: 0 and pos untouched without a live current
    // handle; else the event ray's origin and the handle's number plus 1.
    int Handle(BEvent& event, Vec3<double>& pos, int index) const;

    // Whether a live, enabled handle is current.
    const HndLeg* CurHnd() const { return m_curHnd.Get(); }
    HndLeg* CurHndM() { return m_curHnd.Get(); }
    void SetCurHnd(const HndLeg* hnd) { m_curHnd = hnd; }
    void ReleaseCurHnd() { m_curHnd.ReleaseFromRef(); }

    // Cage lines, start and end points of equal count.
    void AddGizmoCageLine(const Vec3<double>& a, const Vec3<double>& b);
    // One line per polygon edge, corner k to corner k + 1 (wrapping).
    void AddGizmoCage(const Polys& polys);
    int GizmoCageCount() const { return m_cageA.Count(); }

    // The box of the handles' positions; false when there are none.
    bool CalcHndsBox(Box3<double>& box) const;
    // The box diagonal / 10000, never below 1e-10 (1e-10 without handles).
    double CalcThresh() const;

    // A work-plane button bound to tag, linked to the tool's tag 3 (the work
    // UCS of the sketch tools) and the group's area, shown, appended to the
    // tool button group.
    SSlave<UcsBut> AddBToolButton(int x, int y, e_ButSize size, e_ButType type, int value, const char* label,
                                  BTag& tag);
    // A group (type 1, anchors 4 and 6, offset (0, -30)) with one view-axis
    // button on the global "PickPortAxis" option's "PortAxis".
    void IniPAxisBut();

    // Index of the pressed button of the tool button group; -1 none.
    int32_t PressedToolButton() const { return m_toolButs.pressed; }
    Buttons<double, Tool<double>>& ButtonsM() { return m_buttons; }
    BButGroup& ToolButsM() { return m_toolButs; }

private:
    SSlave<HndLeg> m_curHnd;
    Buttons<double, Tool<double>> m_buttons;
    BButGroup m_toolButs;
    DynamicArray<Vec3<double>> m_cageA;
    DynamicArray<Vec3<double>> m_cageB;
};

extern template class Tool<double>;
