#pragma once
// The scene focus: owns the scene's event, a viewport, the scene UCS and
// the viewport buttons of the scene's current tool kind, and links the
// object in focus. It rebuilds its buttons whenever the tool kind changes,
// hands the UCS between the scene and a focused sketch tool, draws the snap
// state, the UCS and the heads-up texts, and answers the focus messages its
// buttons ask and send (data_structures/cell/MsgCells.h).
//
// Bodies: Focus.cpp (kinds, objects, UCS, messages), FocusButtons.cpp (the
// UCS, snap, creation and selection buttons), FocusDraw.cpp.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "objects/BasePattern.h"
#include "objects/Choice.h"
#include "tools/framework/Buttons.h"
#include "view/Event.h"
#include "view/Ucs.h"
#include "view/Vpt.h"
#include "view/Wrap.h"

class BScene;
class BWrap;
class Viewport;
class Tag;

class Focus : public Cell {
    CELL_DECLARE_KEYS(Cell, "Focus")

    // Takes ownership of both. The UCS starts on the top view's system.
    Focus(Event<double>* event, Vpt<double>* viewport);
    Focus(const Focus&) = delete;
    Focus& operator=(const Focus&) = delete;
    // Buttons, patterns and the object link go first, then the event and
    // viewport, the self link last.
    ~Focus() override;

    Event<double>* EventM() const { return m_event.GetM(); }
    Vpt<double>* VptM() const { return m_vpt.GetM(); }
    BUcs& UcsM() { return *m_ucs.GetM(); }
    const BUcs& UcsC() const { return *m_ucs.Get(); }
    Buttons<double, Tool<double>>& ButtonsM() { return m_buttons; }
    Container<BasePattern<double>>& PatternsM();

    // ---- tool kinds

    uint64_t ChoiceSKey() const { return m_choiceKey; }
    // Drops every button group, the patterns and the wrap link, takes the
    // key and builds the kind's buttons.
    void AllocChoiceSKey(uint64_t key, BScene& scene);
    void ResetChoiceSKey();
    // The choice key is key or descends from it; false without one.
    bool IsChoiceSKeyInherited(uint64_t key) const;

    // ---- the object in focus

    void BeginChoiceObj(Choice& choice);
    void EndChoiceObj();
    Choice* ChoiceObjM() const { return m_choice.Get(); }
    // A kind is chosen and either no object is in focus or the kind drags.
    bool IsUcsHoverPhase() const;
    void ReAllocUcs(BScene& scene);

    // ---- buttons (FocusButtons.cpp)

    void AllocUcsButtons(BScene& scene);
    void AllocSnapButtons();
    void AllocSelNToolButtons(BScene& scene);

    // ---- drawing (FocusDraw.cpp)

    void Draw(Vpt<double>& vpt, BScene& scene);
    void DrawUcs(Vpt<double>& vpt);
    void DrawHudText(Vpt<double>& vpt, BScene& scene);

    int Mouse(BScene& /*scene*/) const { return m_mouse; }

    // ---- messages

    // The focus questions; any other key false.
    bool ProcessCheck(uint64_t key) const override;
    // The two projection commands; every answer is an empty link.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // Forwarded to the focused object.
    void Dirty() override;
    void Refresh() override;

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    // The best snap candidate's mask has any of bits; false without one.
    bool IsBestSnapMask(uint32_t bits) const;

    SMaster<Cell> m_this;
    uint64_t m_choiceKey = 0;
    SSlave<Choice> m_choice;
    SObject<Container<BasePattern<double>>> m_patterns;
    SSlave<Wrap<double>> m_wrap;
    SSlave<BasePattern<double>> m_pattern;
    SObject<Event<double>> m_event;
    SObject<Vpt<double>> m_vpt;
    int m_mouse = 0;
    SObject<BUcs> m_ucs;
    Buttons<double, Tool<double>> m_buttons;
    SSlave<BWrap> m_selWrap;
    SSlave<But<double>> m_but;
};

// Tag tag of the global snap options, or null without an option tree.
Tag* FocusSnapTag(int tag);
