// Start-up fills the module's holders; shutdown empties those it owns.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "data_structures/cell/GateTable.h"
#include "data_structures/cell/cell.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "servers/table/Startup.h"
#include "options/Opt.h"
#include "options/OptLeg.h"

namespace StartupTest {

TEST(Startup, RegistersCellsAndMakesTheUnitService) {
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

TEST(Startup, FillsTheHoldersAndShutdownEmptiesItsOwn) {
    lw_wrap.ResetObj();
    g_sys.ResetObj();
    void* v = Startup();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(dynamic_cast<LwSysIO*>(g_sys.GetM()), nullptr);
    EXPECT_EQ(g_gcelltable.Count(), 0);
    EXPECT_EQ(g_gcelltable.Capacity(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(g_gcelltable.items[i], nullptr);
    ASSERT_FALSE(g_opt_leg.IsNull());
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kNurbsDivisions), 16);
    ASSERT_FALSE(g_opt.IsNull());
    EXPECT_FALSE(g_opt->m_loaded);
    ASSERT_FALSE(lw_scene.IsNull());
    EXPECT_EQ(lw_scene->GetSelMode(), -1);
    ASSERT_FALSE(lw_wrap.IsNull());
    EXPECT_FALSE(lw_wrap->IsValidGeom());
    EXPECT_EQ(lw_wrap->Scene(), lw_scene.GetM());

    // The system services and an existing wrap survive a new start-up.
    SysIO* sys = g_sys.GetM();
    LwWrap* wrap = lw_wrap.GetM();
    Startup();
    EXPECT_EQ(g_sys.GetM(), sys);
    EXPECT_EQ(lw_wrap.GetM(), wrap);

    // An entry in the gate table is destroyed by shutdown.
    g_gcelltable.Add(new GKeyCell, kGateTableStep);
    g_gcelltable.Last()->cell = new GCell;
    Shutdown(v);
    EXPECT_EQ(g_gcelltable.Count(), 0);
    EXPECT_EQ(g_gcelltable.Capacity(), 0);
    EXPECT_TRUE(g_opt_leg.IsNull());
    EXPECT_TRUE(g_opt.IsNull());
    EXPECT_TRUE(lw_scene.IsNull());
    EXPECT_FALSE(g_sys.IsNull());
    EXPECT_FALSE(g_os_sys.IsNull());
    EXPECT_FALSE(lw_wrap.IsNull());
    EXPECT_EQ(lw_wrap->Scene(), nullptr);

    // A start-up after shutdown keeps the wrap and gives it the new scene.
    Startup();
    EXPECT_EQ(lw_wrap.GetM(), wrap);
    EXPECT_EQ(lw_wrap->Scene(), lw_scene.GetM());
    Shutdown(v);

    // A second shutdown, as after a failed start-up, finds empty holders.
    Shutdown(nullptr);
    EXPECT_TRUE(g_opt.IsNull());
    lw_wrap.ResetObj();
}

}  // namespace StartupTest
