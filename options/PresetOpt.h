#pragma once
// Size sets with a preset popup, and the one-length size set. The popup sets
// take the tags, creation and reset of the set they derive from and add none;
// the popup's list of preset files is kept by a manager of their own.

#include "options/OptSet.h"
#include "options/PresetPopup.h"
#include "options/drawing/SketchOpt.h"

// A rectangle size offered with the presets of the "RectSize" folder.
class PopupRectToolSize : public RectToolSize {
    CELL_DECLARE_KEYS(RectToolSize, "PopupRectToolSize")
    static PopupRectToolSize* Create() { return new PopupRectToolSize; }
    PopupRectToolSize() = default;
    OptSet* NewBlank() const override { return new PopupRectToolSize; }
    PRESET_POPUP_BODY("RectSize")
};

// A window size offered with the presets of the "Window Size" folder; no set
// holds one, the class stays for stored data that names it.
class PopupWindowSizeOpt : public RectToolSize {
    CELL_DECLARE_KEYS(RectToolSize, "PopupWindowSizeOpt")
    static PopupWindowSizeOpt* Create() { return new PopupWindowSizeOpt; }
    PopupWindowSizeOpt() = default;
    OptSet* NewBlank() const override { return new PopupWindowSizeOpt; }
    PRESET_POPUP_BODY("Window Size")
};

// A rectangle size offered with the presets of the "UvSize" folder.
class PopupUvSize : public RectToolSize {
    CELL_DECLARE_KEYS(RectToolSize, "PopupUvSize")
    static PopupUvSize* Create() { return new PopupUvSize; }
    PopupUvSize() = default;
    OptSet* NewBlank() const override { return new PopupUvSize; }
    PRESET_POPUP_BODY("UvSize")
};

#define DISTSIZE1D_TAGS(F) F(Dist)

// One length.
class DistSize1D : public OptSet {
    OPT_SET_BODY(DistSize1D, DISTSIZE1D_TAGS)

    // The length in the global unit system and digits.
    bool PopupIniName(DynamicString<char>& name) const override;
};

// A length offered with the presets of the "Size1D" folder.
class PopupDistSize1D : public DistSize1D {
    CELL_DECLARE_KEYS(DistSize1D, "PopupDistSize1D")
    static PopupDistSize1D* Create() { return new PopupDistSize1D; }
    PopupDistSize1D() = default;
    OptSet* NewBlank() const override { return new PopupDistSize1D; }
    PRESET_POPUP_BODY("Size1D")
};

#define VALTYPE_TAGS(F) F(Type) F(Adjust) F(Range)

// The value kind of a tool's handle value; tools set "Type" themselves.
class ValType : public OptSet {
    OPT_SET_BODY(ValType, VALTYPE_TAGS)
};
