#pragma once
// The base of the scene objects: a chosen object that the scene keeps,
// linked to the wrap that holds it. It tells that wrap when it changes and
// when it gains or loses the focus. Only its kinds are built, so the
// registry names it but builds none.
//
// Bodies: objects/Obj.cpp.

#include "foundation/SRef.h"
#include "objects/Choice.h"
#include "view/BWrap.h"

class Obj : public Choice {
    CELL_DECLARE_KEYS(Choice, "Obj")
    static Cell* Create() { return nullptr; }

    // The owner wrap: empty until a wrap takes the object (BindWrapObj,
    // objects/ObjWrap.h).
    const SSlave<BWrap>& WrapSL() const { return m_wrap; }
    void SetWrapSL(const SSlave<BWrap>& wrap) { m_wrap = wrap; }

    // Marks the object (its parent cell told once), then tells a live owner
    // wrap that its host data is out of date.
    void Dirty() override;
    // The owner wrap begins or ends its focus; nothing without one.
    void BeginFocus() override;
    void EndFocus() override;

private:
    SSlave<BWrap> m_wrap;
};
