/*
 * Passes an object's changes and focus events on to its owner wrap while that lives.
 */
#include "objects/Obj.h"

void Obj::Dirty() {
    Choice::Dirty();
    if (BWrap* w = m_wrap.Get())
        w->DirtyPlatfData();
}

void Obj::BeginFocus() {
    if (BWrap* w = m_wrap.Get())
        w->BeginWrapFocus();
}

void Obj::EndFocus() {
    if (BWrap* w = m_wrap.Get())
        w->EndWrapFocus();
}
