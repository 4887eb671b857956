/*
 * Gives the process-wide gate table its first room at start-up, and deletes the cells it owns at
 * shutdown.
 */
#include "data_structures/cell/GateTable.h"

#include "data_structures/cell/HCell.h"

Container<GKeyCell> g_gcelltable;

GKeyCell::~GKeyCell() {
    delete cell;
}

void GateTableStartup() {
    g_gcelltable.ReAllocMem(kGateTableStep);
    for (int i = g_gcelltable.count; i < g_gcelltable.capacity; ++i)
        g_gcelltable.items[i] = nullptr;
}

void GateTableShutdown() {
    g_gcelltable.ResetMem();
}
