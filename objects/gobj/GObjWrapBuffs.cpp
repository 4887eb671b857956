/*
 * Supplies the wrap's snap and focus buffers, each made from the wrap itself.
 */
#include "objects/FocusBuff.h"
#include "objects/gobj/GObjWrap.h"
#include "objects/SnapBuff.h"

WrapSnapBuff* GObjWrap::AllocSnapBuff() {
    return new NurbsSnapBuff(*this);
}

WrapFocusBuff* GObjWrap::AllocFocusBuff() {
    return WrapNurbsFocusBuff::CreateFocusBuff(*this);
}
