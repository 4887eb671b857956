#pragma once
// The scene's clipboard: copies of parts of objects' NURBS models, each with
// the frame of the object it came from. Least: the scene makes it empty and
// destroys it with its entries; copying, cutting, deleting and pasting come
// with the object model's clipboard operations.

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"

template <class T>
class Nurbs;

// What the entries hold: 0 elements, 1 edges, 2 points; -1 none.
enum e_ClipboardSel : int32_t {
    e_ClipboardSel_None = -1,
    e_ClipboardSel_Elem = 0,
    e_ClipboardSel_Edg = 1,
    e_ClipboardSel_Pnt = 2,
};

// One copy: the model in its object's coordinates and that object's frame.
struct ClipboardEntry {
    SObject<Nurbs<double>> model;
    CSys<double> cs;

    ClipboardEntry();
    ClipboardEntry(const ClipboardEntry&) = delete;
    ClipboardEntry& operator=(const ClipboardEntry&) = delete;
    ~ClipboardEntry();
};

class Clipboard : public HCell {
    CELL_DECLARE_KEYS(HCell, "Clipboard")

    Clipboard() = default;
    ~Clipboard() override;

    int32_t Kind() const { return m_kind; }
    const Container<ClipboardEntry>& Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.Count() == 0; }

private:
    int32_t m_kind = e_ClipboardSel_None;
    Container<ClipboardEntry> m_entries;
};
