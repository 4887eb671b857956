#pragma once
// The root of the global option tree: the option set of every tool and
// object hangs below it. The root carries no gate.

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"

class Opt : public GCell
{
    CELL_DECLARE_KEYS(GCell, "Opt")
    static Cell* Create() { return new Opt; }

    Opt() = default;
    ~Opt() override = default;

    // Set once the option files were read (or found missing); loading runs
    // only while it is clear.
    bool m_loaded = false;
};

// Made by start-up, destroyed by shutdown.
extern SObject<Opt> g_opt;
