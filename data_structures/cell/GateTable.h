#pragma once
// The process-wide table of gate cells: pairs of gate key and gate cell.
// Start-up gives it room for 64 entries; shutdown destroys the entries and
// frees the room.

#include <cstdint>

#include "foundation/Container.h"

class GCell;

struct GKeyCell {
    uint64_t key = 0;
    GCell* cell = nullptr;  // owned
    GKeyCell() = default;
    GKeyCell(const GKeyCell&) = delete;
    GKeyCell& operator=(const GKeyCell&) = delete;
    ~GKeyCell();
};

extern Container<GKeyCell> g_gcelltable;

// Entries added to the table grow it by this many slots.
constexpr int kGateTableStep = 64;

// Count 0 and 64 null slots (an existing table keeps its entries).
void GateTableStartup();
// Destroys the entries and frees the slots.
void GateTableShutdown();
