// The library tools' shared panel pieces (LibPanel.h).

#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "library/ParamObj.h"
#include "options/OptLeg.h"

namespace libpanel {

using namespace toolpanel;

namespace {

// Ties host panel rows to the shape library browsers and to the polygons-or-instances option in
// the legacy record. ShowLibs puts the libraries in the shared globals, and BrowserHintsOf builds
// the thumbnail and popup hints for the first or second browser. LibRowGet and LibRowSet then
// serve the rows, using ControlOf to turn a row id into a library control.
const char* const kShapeInstanceItems[] = {"polygons", "instances", nullptr};

// The library control of vid among the rows of shapeId's browser.
bool ControlOf(uint32_t vid, uint32_t shapeId, LibControl& out) {
    // How far this browser's ids lie from the first browser's: 0 when shapeId is kCtlShape, 1 for
    // the second browser, whose ids BrowserHintsOf forms as base + 1.
    const uint32_t second = shapeId - kCtlShape;
    if (vid == kCtlShape + second)
        out = LibControl::kShape;
    else if (vid == kCtlLibrary + second)
        out = LibControl::kFolder;
    else if (vid == kCtlRows + second)
        out = LibControl::kRows;
    else
        return false;
    return true;
}

}  // namespace

HostXPanelHint ShapeInstancesHint() {
    return ChoicesHint(kCtlShapeInstances, kShapeInstanceItems);
}

void* GetShapeInstances() {
    return IntOut(ShapeInstanceMode());
}

bool SetShapeInstances(const void* value) {
    int v = 0;
    OptLeg* leg = g_opt_leg.GetM();
    if (!leg || !IntIn(value, v))
        return false;
    // Wraps to 0 or 1 for negatives too, where % alone keeps the sign: -1 gives -1, then 1, then
    // 1, while 2 gives 0.
    leg->SetInt(OptLeg::kShapeInstances, ((v % 2) + 2) % 2);
    return true;
}

bool LibRowGet(const BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, void*& out) {
    LibControl c;
    if (!ControlOf(vid, shapeId, c))
        return false;
    out = LibControlGet(lib, c);
    return true;
}

// The result tells whether vid is a row of this browser; ok tells whether the value was readable
// and accepted. On a false result ok is left as it was.
bool LibRowSet(BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, const void* value, bool& ok) {
    LibControl c;
    if (!ControlOf(vid, shapeId, c))
        return false;
    int v = 0;
    ok = IntIn(value, v) && LibControlSet(lib, c, v);
    return true;
}

void* LibRowGet(const BShapeLibrary* lib, uint32_t vid, uint32_t shapeId) {
    void* out = nullptr;
    return LibRowGet(lib, vid, shapeId, out) ? out : nullptr;
}

bool LibRowSet(BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, const void* value) {
    bool ok = false;
    return LibRowSet(lib, vid, shapeId, value, ok) && ok;
}

BrowserHints BrowserHintsOf(bool second) {
    const uint32_t k = second ? 1 : 0;
    return {ThumbDrawHint(kCtlThumb + k, second ? DrawFunc_libthumb_F2 : DrawFunc_libthumb_F),
            ThumbZoomHint(kCtlThumb + k, second ? ZoomFunc_libthumb_F2 : ZoomFunc_libthumb_F),
            PopupHint(kCtlShape + k, second ? PopCnt_preset_F2 : PopCnt_preset_F,
                      second ? PopFnc_preset_F2 : PopFnc_preset_F, nullptr),
            PopupHint(kCtlLibrary + k, second ? PopCnt_dir_F2 : PopCnt_dir_F,
                      second ? PopFnc_dir_F2 : PopFnc_dir_F, nullptr)};
}

void ShowLibs(CShapeLibrary* shapes, CShapeLibrary* shapes2, BShapeLibrary* presets, _ParamObj* obj) {
    g_shape_lib_F = shapes;
    g_shape_lib_F2 = shapes2;
    g_preset_lib_P = presets;
    g_param_obj_P = obj;
    glv = PanelFuncs();
}

}  // namespace libpanel
