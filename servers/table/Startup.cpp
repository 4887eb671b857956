#include "servers/table/Startup.h"

#include <cstdint>

#include "data_structures/cell/GateTable.h"
#include "foundation/system/EntryGuard.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/CurveElemType.h"
#include "geometry/mesh/FaceElemType.h"
#include "geometry/surface/nurbs/BezierSurfaceElemType.h"
#include "geometry/surface/flat/FlatSurfaceElemType.h"
#include "geometry/surface/grid/GridSurfaceDiv.h"
#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"
#include "servers/table/CellClasses.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "servers/snap/SnapPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"

void RegisterModelElemTypes() {
    RegisterCurveElemType();
    RegisterTriangleElemType();
    RegisterQuadElemType();
    RegisterPolygonIslandElemType();
    RegisterFlatSurfaceElemType();
    RegisterBezierSurfaceElemType();
    RegisterNurbsSurfaceElemType();
}

namespace {

void* StartupBody() {
    // No host service is asked and no file is touched here: options are read
    // by the first activation that needs them.
    SetEntryReport(HostEntryReport);
    SysM();
    g_os_sys.MoveObj(new OsSys);
    GateTableStartup();
    // Before any cell is created, imported, cloned or tested.
    RegisterCellClasses();
    RegisterModelElemTypes();
    // Grid surfaces divide through the offset layer.
    RegisterGridSurfaceDivision();
    g_opt_leg.MoveObj(new OptLeg);
    g_opt.MoveObj(new Opt);
    lw_scene.MoveObj(new LwScene);
    // A wrap that outlived an earlier shutdown moves to the new scene.
    if (lw_wrap.IsNull())
        lw_wrap.MoveObj(new LwWrap(lw_scene.GetM()));
    else
        lw_wrap->SetScene(lw_scene.GetM());
    // Never null: null would tell the host that start-up failed.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(4));
}

void ShutdownBody(void* /*value*/) {
    // The system services, the unit helper and the wrap live until the
    // module is unloaded.
    GateTableShutdown();
    ForgetSnapPanel();
    // A panel's surface choice belongs to the session that made it.
    set_chosen_surface_name(nullptr);
    g_opt_leg.ResetObj();
    g_opt.ResetObj();
    lw_scene.ResetObj();
    // The wrap stays, but not with a link to the scene that is gone.
    if (!lw_wrap.IsNull())
        lw_wrap->SetScene(nullptr);
}

}  // namespace

void* Startup() {
    // A start-up stopped by an exception tells the host it failed (null).
    return GuardEntry<void*>(nullptr, [] { return StartupBody(); });
}

void Shutdown(void* value) {
    GuardEntry([value] { ShutdownBody(value); });
}
