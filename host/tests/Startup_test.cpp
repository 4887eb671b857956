// Start-up: the unit service exists and every cell class can be created.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "data_structures/cell/cell.h"
#include "foundation/SysIO.h"
#include "host/Startup.h"

TEST(Startup, RegistersCellsAndMakesTheUnitService)
{
    void* v = Startup();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v), 4u);
    ASSERT_NE(g_os_sys.Get(), nullptr);
    EXPECT_EQ(g_os_sys.GetM()->UnitsScale(), 1.0);
    std::unique_ptr<Cell> c(Cell::CreateByKey(CellKeyOf("GCell")));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsInherited(CellKeyOf("HCell")));
    // A second start-up changes nothing in the class table.
    const size_t n = Cell::s_cell_table.size();
    Startup();
    EXPECT_EQ(Cell::s_cell_table.size(), n);
    Shutdown(v);
}
