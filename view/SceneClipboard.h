#pragma once
// What the scene asks of its clipboard: the scene lists the wraps and sends
// the operation; the clipboard (objects layer) copies, cuts, deletes and
// pastes the NURBS models those wraps hold.

#include <cstdint>

class BWrap;
class Wraps;

// What the entries hold: 0 elements, 1 edges, 2 points; -1 none.
enum e_ClipboardSel : int32_t {
    e_ClipboardSel_None = -1,
    e_ClipboardSel_Elem = 0,
    e_ClipboardSel_Edg = 1,
    e_ClipboardSel_Pnt = 2,
};

// The scene's clipboard operations; -1 none.
enum e_ClipboardOp : int32_t {
    e_ClipboardOp_None = -1,
    e_ClipboardOp_Del = 0,
    e_ClipboardOp_Copy = 1,
    e_ClipboardOp_Cut = 2,
    e_ClipboardOp_Paste = 3,
};

class SceneClipboard {
public:
    virtual ~SceneClipboard() = default;
    // Copy, cut or delete on the first usable wrap of wraps; 1 when a wrap
    // was processed. changed is set when a wrap's model was replaced.
    virtual int WriteCopyCutDel(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op) = 0;
    // Pastes the entries into wrap (the stored kind decides); 0.
    virtual int WritePaste(bool& changed, BWrap& wrap, e_ClipboardSel kind) = 0;
};
