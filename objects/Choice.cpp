/*
 * Forwards a scene object's drawing, mouse events and refresh to the tool it owns. Draw and Mouse
 * go through one shared driver pointer, which is null until SetChoiceToolDriver runs and is not
 * deleted here, and without it they do nothing.
 */
#include "objects/Choice.h"

namespace {
ChoiceToolDriver* s_choice_driver = nullptr;
}  // namespace

ChoiceToolDriver* ChoiceToolDriverM() {
    return s_choice_driver;
}

void SetChoiceToolDriver(ChoiceToolDriver* driver) {
    s_choice_driver = driver;
}

void Choice::Draw(Vpt<double>& vpt, const CSys<double>* /*cs*/) {
    BScene* scene = m_scene.Get();
    Cell* tool = IsTool() ? ToolM() : nullptr;
    ChoiceToolDriver* driver = ChoiceToolDriverM();
    if (!scene || !tool || !driver)
        return;
    const Event<double>* ev = scene->MouseEvent();
    // With no current event the flag is false, so the tool is still drawn, but without its
    // buttons.
    driver->Draw(*tool, vpt, ev && ev->IsVpt(vpt));
}

int Choice::Mouse() {
    BScene* scene = m_scene.Get();
    Cell* tool = IsTool() ? ToolM() : nullptr;
    ChoiceToolDriver* driver = ChoiceToolDriverM();
    Event<double>* ev = scene ? scene->MouseEvent() : nullptr;
    // The scene needs no test of its own: ev is non-null only when the scene is, so dereferencing
    // it below is valid.
    if (!tool || !driver || !ev)
        return 0;
    return driver->Mouse(*tool, *ev, *scene);
}

void Choice::Refresh() {
    if (IsTool())
        if (Cell* tool = ToolM())
            tool->Refresh();
    HCell::Refresh();
}

bool Choice::IsCsTool() const {
    const Cell* tool = IsTool() ? ToolC() : nullptr;
    return tool && tool->IsInherited(CellKeyOf("CsTool"));
}

bool Choice::IsEditTool() const {
    const Cell* tool = IsTool() ? ToolC() : nullptr;
    return tool && tool->IsInherited(CellKeyOf("EditTool"));
}

bool Choice::IsFocused_leg() const {
    const BScene* scene = m_scene.Get();
    return scene && scene->FocusedChoiceM() == this;
}
