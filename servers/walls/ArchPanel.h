#pragma once
// What the panels of the walls, roofs and stairs tools show alike: the
// rows of a chain sketch (Locked .. Angle) with its two buttons, the UV
// rows of a legacy UV block, "Sketch Color" and "Surface", and the size of
// a rectangle sketch with its "Size Preset" popup.

#include <cstdint>

#include "foundation/SRef.h"
#include "host/shell/ToolPanel.h"

class Cell;
class RectTool;

// The chain rows and the UV rows, in panel order, for a panel's row list.
#define ARCH_CHAIN_ROWS                                                                          \
    toolpanel::kRowLocked, toolpanel::kRowAutoLock, toolpanel::kRowClose, toolpanel::kRowDelete, \
        toolpanel::kRowPointIndex, toolpanel::kRowPosition, toolpanel::kRowDistance, toolpanel::kRowAngle
#define ARCH_UV_ROWS \
    toolpanel::kRowMakeUV, toolpanel::kRowRealWorld, toolpanel::kRowUSize, toolpanel::kRowVSize

namespace archpanel {

// The chain's buttons ("Close", "Delete") on the record the panel attached
// to "Delete".
void CloseClick(HostXPanelID panel, uint32_t cid);
void DeleteClick(HostXPanelID panel, uint32_t cid);

// "Sketch Color" and "Surface": true when vid is one of them, out its
// value; a set: ok whether the value was taken.
bool SketchSurfaceGet(uint32_t vid, void*& out);
bool SketchSurfaceSet(uint32_t vid, const void* value, bool& ok);

// ---- the size of a rectangle sketch

// A panel's ids of "Size Preset" and the two sides; byLength keeps a typed
// side by its length (a negative one turned).
struct SizeIds {
    uint32_t preset, width, height;
    bool byLength = false;
};

// The size set behind the sketch's "Size" tag; null without one.
Cell* SizeSetOf(RectTool& t);

// The size set whose presets a panel's "Size Preset" offers, held weakly
// (one for each panel, pointed anew when the panel is made).
class SizePresets {
public:
    // Holds set unless it holds it already.
    void Hold(Cell* set);
    Cell* Get() const { return m_set.Get(); }
    // The popup over the held set for cid.
    HostXPanelHint Hint(uint32_t cid);
    // The entries after the list is rebuilt, and entry i's name (empty for
    // an unnamed one, null outside).
    int Count() const;
    const char* Name(int i) const;

private:
    SSlave<Cell> m_set;
};

// The preset shows no entry; the sides are the sketch's size (null without
// one). True when vid is one of ids.
bool SizeGet(const RectTool& t, const SizeIds& ids, uint32_t vid, void*& out);
// A pick is handed to the manager of presets' set, then the sketch's "Size"
// is marked dirty and the sketch refreshed; a typed side goes through the
// size's link notice. True when vid is one of ids; ok whether the value
// was taken.
bool SizeSet(RectTool& t, const SizePresets& presets, const SizeIds& ids, uint32_t vid, const void* value,
             bool& ok);

}  // namespace archpanel
