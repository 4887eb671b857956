#pragma once
// The base of every scene object the user chooses and edits interactively.
// It links the object to its scene and, for an object that owns a tool,
// hands the scene's mouse events and drawing to that tool. Tools live in a
// higher layer: they are reached as cells, and the framework installs the
// driver that calls their handlers.

#include "data_structures/cell/HCell.h"
#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/SRef.h"
#include "objects/Controls.h"
#include "view/BScene.h"
#include "view/Event.h"
#include "view/Vpt.h"

template <class T>
class Wrap;

// Calls a tool's handlers; the tool framework installs one.
class ChoiceToolDriver {
public:
    virtual ~ChoiceToolDriver() = default;
    // The handler of the event's phase (0 down, 1 up, 2 move, 3 hover) with
    // the scene; 0 for a tool of a class it does not drive.
    virtual int Mouse(Cell& tool, Event<double>& event, BScene& scene) = 0;
    // The tool's handles, and its buttons when buttons is set.
    virtual void Draw(Cell& tool, Vpt<double>& vpt, bool buttons) = 0;
    // The tool's frame; false, out left, when it has none.
    virtual bool CalcToolRCSys(Cell& /*tool*/, CSys<double>& /*out*/) { return false; }
};

// The installed driver, or null; not owned.
ChoiceToolDriver* ChoiceToolDriverM();
void SetChoiceToolDriver(ChoiceToolDriver* driver);

class Choice : public HCell {
    CELL_DECLARE_KEYS(HCell, "Choice")
    // Abstract: the registry names it but builds none.
    static Cell* Create() { return nullptr; }

    Choice() = default;
    ~Choice() override = default;

    virtual void BeginFocus() = 0;
    virtual void EndFocus() = 0;
    virtual void IniScene(const SSlave<BScene>& scene) { m_scene = scene; }
    virtual bool CalcVptBoxD(Box2<double>& /*box*/, const Vpt<double>& /*vpt*/) const { return false; }
    virtual bool IsTool() const { return false; }
    virtual bool IsToolBuffersDirty() const { return false; }
    virtual bool IsSnapToObj(SSlave<Wrap<double>> /*wrap*/) const { return true; }
    // The tool draws its handles, and its buttons in the viewport of the
    // scene's event; nothing without a tool or a live scene.
    virtual void Draw(Vpt<double>& vpt, const CSys<double>* cs);
    // The tool's handler of the scene event's phase; 0 without a tool or a
    // live scene.
    virtual int Mouse();
    virtual void BuildLeg() {}
    // The panel: the object's parameters described into the controls, and
    // parameter id read into them or written from them (0: nothing done).
    virtual void GetDescription(Controls& /*controls*/) const {}
    virtual bool EnablingParameter(int /*id*/) const { return true; }
    virtual int GetParameter(Controls& /*controls*/, int /*id*/) const { return 0; }
    virtual int SetParameter(Controls& /*controls*/, int /*id*/) { return 0; }
    virtual int ButtonCallback(int /*id*/) { return 0; }
    virtual int KeyCallback(int /*key*/) { return 0; }
    virtual const char* ChoiceName() const = 0;
    // The owned tool (a cell of the tool classes), or null.
    virtual const Cell* ToolC() const { return nullptr; }
    virtual Cell* ToolM() { return nullptr; }

    // The tool first, then this cell as every hierarchical cell refreshes.
    void Refresh() override;

    // The owned tool descends from "CsTool" (a sketch tool), or from
    // "EditTool".
    bool IsCsTool() const;
    bool IsEditTool() const;
    // The scene is alive and focuses this object.
    bool IsFocused_leg() const;

    BScene* SceneM() const { return m_scene.Get(); }

private:
    SSlave<BScene> m_scene;
};
