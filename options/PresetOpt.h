#pragma once
// Size sets with a preset popup. They take the tags, creation and reset of
// the set they derive from and add none; the popup's list of preset files is
// kept by a manager of their own.

#include "options/SketchOpt.h"

// A rectangle size offered with the presets of the "UvSize" folder.
class PopupUvSize : public RectToolSize
{
    CELL_DECLARE_KEYS(RectToolSize, "PopupUvSize")
    static PopupUvSize* Create() { return new PopupUvSize; }
    PopupUvSize() = default;
    OptSet* NewBlank() const override { return new PopupUvSize; }
    bool IsPopupCell() const override { return true; }
    // The preset sub-folder of this popup.
    static const char* PresetFolder() { return "UvSize"; }
};
