#pragma once
// Base of every cell. So far it carries the stored-form pair through which
// owning containers of cells write and read their items; class keys, the
// class registry and the other cell operations are still to come.

#include "foundation/MemBlock.h"

class Cell
{
public:
    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;

    // Writes the cell's own data; false when a write fails. A cell without
    // data of its own writes nothing.
    virtual bool Export(MemBlockW& out) const
    {
        (void)out;
        return true;
    }

    // Reads what Export wrote, interpreting the stored version passed in;
    // false on a short or refused stream.
    virtual bool Import(MemBlockR& in, double version)
    {
        (void)in;
        (void)version;
        return true;
    }
};
