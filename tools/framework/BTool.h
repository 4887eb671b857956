#pragma once
// The base of every interactive tool: the contract between a tool and the
// host adapter. The adapter refreshes the scene's event from the host's tool
// event and then calls the tool's mouse operations, its handle queries and
// its drawing; it reads the tool's dirty mark to decide on a rebuild.
//
// Least: the handle link, the gizmo cage and the "Fix" tag. The wraps link,
// the viewport button set and the tool button group come with the rest of
// the tool framework (no button is ever pressed until then).

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "tools/framework/HndLeg.h"
#include "view/Vpt.h"

class BEvent;
class BScene;

// Draw flags of a tool: zones and handles, handle values, tool buttons. The
// host adapter passes all three.
using f_ToolDrawFlag = uint32_t;
inline constexpr f_ToolDrawFlag f_ToolDraw_Hnd = 1;
inline constexpr f_ToolDrawFlag f_ToolDraw_HndVal = 2;
inline constexpr f_ToolDrawFlag f_ToolDraw_Buttons = 4;
inline constexpr f_ToolDrawFlag f_ToolDraw_All = 7;

template <class T>
class Tool : public HCell {
    CELL_DECLARE_KEYS(HCell, "TOOLD")

    Tool() = default;
    ~Tool() override = default;

    // Counts the refreshes that found the tool dirty, then refreshes the cell.
    void Refresh() override;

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

    // Empties the gizmo cage; the current handle stays.
    void Reset() override;
    // Cage lines (when phased) and the handles with flag 1.
    void Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) override;
    // No button is pressed (the button set comes later): 0 and nothing done.
    int MouseUp(BEvent& event, BScene& scene) override;

    // The host's handle count: 1, except with a current handle and no pressed
    // tool button, when it is 1 for a phased tool and 0 otherwise.
    int HndCount() const;
    // The host's handle position: 0 and pos untouched without a live current
    // handle; else the event ray's origin and the handle's number plus 1.
    int Handle(BEvent& event, Vec3<double>& pos, int index) const;

    // Whether a live, enabled handle is current.
    const HndLeg* CurHnd() const { return m_curHnd.Get(); }
    void SetCurHnd(const HndLeg* hnd) { m_curHnd = hnd; }
    void ReleaseCurHnd() { m_curHnd.ReleaseFromRef(); }

    // Cage lines, start and end points of equal count.
    void AddGizmoCageLine(const Vec3<double>& a, const Vec3<double>& b);
    int GizmoCageCount() const { return m_cageA.Count(); }

    // Index of the pressed button of the tool button group; -1 none.
    int32_t PressedToolButton() const { return -1; }

private:
    SSlave<HndLeg> m_curHnd;
    DynamicArray<Vec3<double>> m_cageA;
    DynamicArray<Vec3<double>> m_cageB;
};

extern template class Tool<double>;
