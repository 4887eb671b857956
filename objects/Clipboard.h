#pragma once
// The scene's clipboard: copies of parts of objects' NURBS models, each with
// the frame of the object it came from. The scene hands it the selected
// wraps and the operation; it copies, cuts and deletes the selected
// elements, edges or points of the first wrap of exactly a NURBS object
// (NObj), and pastes what it holds into a wrap, each wrap's model going back
// through its cache writer.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "view/SceneClipboard.h"

class NObj;
template <class T>
class Nurbs;

// One copy: the model in its object's coordinates and that object's frame.
struct ClipboardEntry {
    SObject<Nurbs<double>> model;
    CSys<double> cs;

    ClipboardEntry();
    ClipboardEntry(const ClipboardEntry&) = delete;
    ClipboardEntry& operator=(const ClipboardEntry&) = delete;
    ~ClipboardEntry();
};

class Clipboard : public HCell, public SceneClipboard {
    CELL_DECLARE_KEYS(HCell, "Clipboard")

    // The wrap kind the clipboard works on: exactly a NURBS object.
    static constexpr int32_t kNObjWrapKind = 6;

    Clipboard() = default;
    ~Clipboard() override;

    int32_t Kind() const { return m_kind; }
    const Container<ClipboardEntry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.Count() == 0; }

    // Copy and cut replace what the clipboard holds; delete leaves it. Any
    // other kind answers 0.
    int WriteCopyCutDel(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op) override;
    // The three kinds: on the first wrap of a NURBS object with a model and a
    // selection of the kind, copy appends an entry (the selection's copy and
    // the wrap's frame), cut and delete hand the wrap its model without the
    // selection (every element when nothing is selected). 1 when a wrap was
    // processed, else 0.
    int WriteCopyCutDelElem(bool& changed, Wraps& wraps, e_ClipboardOp op);
    int WriteCopyCutDelEdg(bool& changed, Wraps& wraps, e_ClipboardOp op);
    int WriteCopyCutDelPnt(bool& changed, Wraps& wraps, e_ClipboardOp op);
    // Hands wrap its model with every entry added and what was added
    // selected; the stored kind decides, not kind. Nothing without an
    // element or point to paste, or for a wrap not of a NURBS object. 0.
    int WritePaste(bool& changed, BWrap& wrap, e_ClipboardSel kind) override;
    // out := a copy of target with every entry added: from the entry's frame
    // S into the target's frame cs, each point p stored as S(cs^-1(p));
    // unchanged when the frames are equal. sel := what was added (elements,
    // their edges or points, as the stored kind). False, nothing made, for a
    // frame that cannot be inverted when an entry needs it.
    bool CalcPasteNurbsSel(SObject<Nurbs<double>>& out, SObject<Cell>& sel, const Nurbs<double>& target,
                           const CSys<double>& cs) const;

private:
    // The walk the three kinds share.
    int WriteCopyCutDelKind(bool& changed, Wraps& wraps, e_ClipboardSel kind, e_ClipboardOp op);

    int32_t m_kind = e_ClipboardSel_None;
    Container<ClipboardEntry> m_entries;
};
