#pragma once
// A surface: its name is the cell's text, beside it a colour. Two materials
// are equal when their names are; the colour is carried along.

#include "data_structures/cell/ValueCells.h"
#include "foundation/Vec.h"

class BMaterial : public StringCell {
    CELL_DECLARE_KEYS(StringCell, "BMaterial")
    static BMaterial* Create() { return new BMaterial; }
    BMaterial() = default;
    BMaterial(const BMaterial& src) : StringCell(src), m_color(src.m_color) {}

    // Name and colour from another material; only the name from a text.
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // The stored text form of the name, then the colour as three doubles.
    // A count that cannot be read, is negative or needs more bytes than are
    // left fails with the material as it was, and so does a colour cut
    // short; a name whose units break off (a zero unit) is emptied.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;
    // Reset (of the text) empties the name; the colour stays.

    // A copy with name and colour, owned by the caller.
    virtual BMaterial* Clone() const { return new BMaterial(*this); }

    Vec3<double> m_color{0.7, 0.7, 0.7};
};
