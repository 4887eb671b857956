#pragma once
// What the library tools' panels share: "Shape Instances" (the legacy
// record's choice of how shapes are written), the browser rows
// ("dThumbnail", "Shape", "Library", "preview rows", a second set for a
// second browser), and pointing the library callbacks (host/
// LwPanelCallbacks.h) at a record's browsers.

#include <cstdint>

#include "host/shell/ToolPanel.h"

class BShapeLibrary;
class CShapeLibrary;
class _ParamObj;

namespace libpanel {

using toolpanel::PanelRow;

inline constexpr uint32_t kCtlShapeInstances = 0x8647;
// The first browser's rows; the second browser's ids are one more.
inline constexpr uint32_t kCtlThumb = toolpanel::kCtlLibThumb;
inline constexpr uint32_t kCtlShape = toolpanel::kCtlLibShape;
inline constexpr uint32_t kCtlLibrary = toolpanel::kCtlLibFolder;
inline constexpr uint32_t kCtlRows = toolpanel::kCtlLibRows;

inline constexpr PanelRow kRowShapeInstances{kCtlShapeInstances, "Shape Instances", HOST_XCTL_CHOICE,
                                             HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowThumb{kCtlThumb, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL};
inline constexpr PanelRow kRowShape{kCtlShape, "Shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowLibrary{kCtlLibrary, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowRows{kCtlRows, "preview rows", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowThumb2{kCtlThumb + 1, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL};
inline constexpr PanelRow kRowShape2{kCtlShape + 1, "Shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowLibrary2{kCtlLibrary + 1, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER};
inline constexpr PanelRow kRowRows2{kCtlRows + 1, "preview rows", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER};

// "Shape Instances": "polygons" 0, "instances" 1 (a set modulo 2).
HostXPanelHint ShapeInstancesHint();
void* GetShapeInstances();
bool SetShapeInstances(const void* value);

// The browser rows of lib whose "Shape" id is shapeId (kCtlShape or one
// more): true when vid is one of them, then out its value (null while it has
// none) or the set's answer.
bool LibRowGet(const BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, void*& out);
bool LibRowSet(BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, const void* value, bool& ok);
// The same where vid can be nothing else: null or false for any other.
void* LibRowGet(const BShapeLibrary* lib, uint32_t vid, uint32_t shapeId);
bool LibRowSet(BShapeLibrary* lib, uint32_t vid, uint32_t shapeId, const void* value);

// The set frame of the library tools: the shell's (PanelSet), with the
// record's browser choices written into the legacy record before the
// options are saved.
template <class R, class F>
int LibPanelSet(void* inst, uint32_t vid, const HostXPanelControl* controls, F own) {
    return toolpanel::PanelSet<R>(inst, vid, controls, [&](R& d) {
        const bool ok = own(d);
        d.StoreSlots();
        return ok;
    });
}

// The hints of a browser's rows over the callbacks' first browser (second
// false) or their second: the thumbnail's draw and click, the "Shape" and
// "Library" popups.
struct BrowserHints {
    HostXPanelHint thumbDraw, thumbZoom, shape, library;
};
BrowserHints BrowserHintsOf(bool second);

// The library callbacks show these browsers alone (null: none).
void ShowLibs(CShapeLibrary* shapes, CShapeLibrary* shapes2, BShapeLibrary* presets = nullptr,
              _ParamObj* obj = nullptr);

}  // namespace libpanel
