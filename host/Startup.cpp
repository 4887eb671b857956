#include "host/Startup.h"

#include <cstdint>

#include "data_structures/cell/CellRegistry.h"
#include "foundation/SysIO.h"

void* Startup()
{
    // 1. The host's system services (comes with the host adapter).
    // 2. The unit service.
    g_os_sys.MoveObj(new OsSys);
    // 3. The gate-cell table is sized here once the gates exist.
    // 4. Every cell class, before any cell is created, imported, cloned or tested.
    RegisterCellClasses();
    // 5-7. Legacy option record, option root, scene and wrap come with their
    //      subsystems.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(4));
}

void Shutdown(void* /*value*/)
{
    // Gate table, legacy option record, option root and scene are released
    // here once they exist; the unit service lives until unloading.
}
