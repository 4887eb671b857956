#pragma once
// The scene focus: owns the scene's event and one viewport. Least: the
// scene UCS, the viewport buttons of the tool kinds, the focused object, the
// patterns and the focus messages come with the snapping code's scene focus.

#include "data_structures/cell/Cell.h"
#include "foundation/SRef.h"
#include "view/Event.h"
#include "view/Vpt.h"

class Focus : public Cell {
    CELL_DECLARE_KEYS(Cell, "Focus")

    // Takes ownership of both.
    Focus(Event<double>* event, Vpt<double>* viewport) : m_this(kThisLink, this) {
        m_event.MoveObj(event);
        m_vpt.MoveObj(viewport);
    }
    Focus(const Focus&) = delete;
    Focus& operator=(const Focus&) = delete;
    // The event and viewport go before the self link.
    ~Focus() override {
        m_event.ResetObj();
        m_vpt.ResetObj();
        m_this.ReleaseFromRef();
    }

    Event<double>* EventM() const { return m_event.GetM(); }
    Vpt<double>* VptM() const { return m_vpt.GetM(); }

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    SMaster<Cell> m_this;
    SObject<Event<double>> m_event;
    SObject<Vpt<double>> m_vpt;
};
