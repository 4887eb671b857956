#include "options/OptionCells.h"

#include "data_structures/cell/Cell.h"
#include "options/drawing/CloneOpt.h"
#include "options/GlobalOpt.h"
#include "options/library/Lib.h"
#include "options/library/LibOpt.h"
#include "options/library/LibTypeView.h"
#include "options/drawing/ModifyOpt.h"
#include "options/drawing/NurbsOpt.h"
#include "options/drawing/OffsetOpt.h"
#include "options/Opt.h"
#include "options/OptSet.h"
#include "options/drawing/PatchOpt.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/ProfileOpt.h"
#include "options/building/RailingOpt.h"
#include "options/building/RoadLanes.h"
#include "options/building/RoofOpt.h"
#include "options/drawing/ShapeOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/SnapOpt.h"
#include "options/building/StairOpt.h"
#include "options/building/StepOpt.h"
#include "options/drawing/UvOpt.h"
#include "options/drawing/VaultOpt.h"
#include "options/building/WallOpt.h"
#include "options/building/WinDoorView.h"
#include "options/building/WindowOpt.h"

bool RegisterOptionCellClasses() {
    // Array and container cells.
    Cell::Register<PFileContCell>();
    Cell::Register<LibOptContCell>();
    Cell::Register<RoadLanesCell>();

    // Message and action cells.
    Cell::Register<DivEdgOpt_IsDistMode_msg>();
    Cell::Register<Opt_SetDefault>();
    Cell::Register<Opt_SetPresetPathUser>();

    // Option sets.
    Cell::Register<ArcsecObjOpt>();
    Cell::Register<ArcToolOpt>();
    Cell::Register<ArcToolSize>();
    Cell::Register<ArrayCloneOpt>();
    Cell::Register<AutoRoofObjOpt>();
    Cell::Register<BoolObjOpt>();
    Cell::Register<BoxObjOpt>();
    Cell::Register<ChainToolOpt>();
    Cell::Register<CircToolOpt>();
    Cell::Register<CircToolSize>();
    Cell::Register<CloneCollOpt>();
    Cell::Register<CloneRailOpt>();
    Cell::Register<CloneRandOpt>();
    Cell::Register<CloneSrcOpt>();
    Cell::Register<CutUtilOpt>();
    Cell::Register<CutUtilShaOpt>();
    Cell::Register<CylObjOpt>();
    Cell::Register<DebugOpt>();
    Cell::Register<DistSize1D>();
    Cell::Register<DivEdgOpt>();
    Cell::Register<EngraverOpt>();
    Cell::Register<ExplodeOpt>();
    Cell::Register<ExtendRoofObjOpt>();
    Cell::Register<ExtrudeOpt>();
    Cell::Register<FenceObjOpt>();
    Cell::Register<FlatPatchOpt>();
    Cell::Register<FloorNurbsOpt>();
    Cell::Register<FloorObjOpt>();
    Cell::Register<FrameLinesOpt>();
    Cell::Register<FreezeOpt>();
    Cell::Register<GlobalOpt>();
    Cell::Register<JoinOpt>();
    Cell::Register<LibOpt>();
    Cell::Register<LineCloneOpt>();
    Cell::Register<LineRailingOpt>();
    Cell::Register<LineRoofObjOpt>();
    Cell::Register<LoftRailOpt>();
    Cell::Register<LoftShapeOpt>();
    Cell::Register<ModifyOpt>();
    Cell::Register<NGonRoofObjOpt>();
    Cell::Register<NurbsDebugOpt>();
    Cell::Register<NurbsObjOpt>();
    Cell::Register<OCurOpt>();
    Cell::Register<OEdgOpt>();
    Cell::Register<Opt>();
    Cell::Register<OptimizeOpt>();
    Cell::Register<PatchOpt>();
    Cell::Register<PipeObjOpt>();
    Cell::Register<PointCloneOpt>();
    Cell::Register<PolObjOpt>();
    Cell::Register<PopupDistSize1D>();
    Cell::Register<PopupRailingObjOpt>();
    Cell::Register<PopupRectToolSize>();
    Cell::Register<PopupUvSize>();
    Cell::Register<PopupWindowOpt>();
    Cell::Register<PopupWindowSizeOpt>();
    Cell::Register<PortAxisOpt>();
    Cell::Register<PrimOpt>();
    Cell::Register<ProfileObjOpt>();
    Cell::Register<ProfileOpt>();
    Cell::Register<QuadsPatchOpt>();
    Cell::Register<RadialCloneOpt>();
    Cell::Register<RailingOpt>();
    Cell::Register<RandUVOpt>();
    Cell::Register<RCornOpt>();
    Cell::Register<RectRoofObjOpt>();
    Cell::Register<RectToolOpt>();
    Cell::Register<RectToolSize>();
    Cell::Register<RectUVOpt>();
    Cell::Register<REdgOpt>();
    Cell::Register<RefineOpt>();
    Cell::Register<RoadOpt>();
    Cell::Register<RoofNurbsOpt>();
    Cell::Register<RoofOpt>();
    Cell::Register<RoundObjOpt>();
    Cell::Register<RoundOpt>();
    Cell::Register<Shape1dOpt>();
    Cell::Register<Shape2dOpt>();
    Cell::Register<ShinglesPresetCell>();
    Cell::Register<SnapOpt>();
    Cell::Register<SoftOpt>();
    Cell::Register<SphObjOpt>();
    Cell::Register<StairsNurbsOpt>();
    Cell::Register<StairsOpt>();
    Cell::Register<StepsOpt>();
    Cell::Register<SurfaceCloneOpt>();
    Cell::Register<TerPatchOpt>();
    Cell::Register<TopologyOpt>();
    Cell::Register<UnitsData>();
    Cell::Register<UVOpt>();
    Cell::Register<UVUtilOpt>();
    Cell::Register<ValType>();
    Cell::Register<VaultOpt>();
    Cell::Register<WallObjOpt>();
    Cell::Register<WallsOpt>();
    Cell::Register<WinDoorObjOpt>();
    Cell::Register<WindowObjOpt>();
    Cell::Register<WindowOpt>();
    Cell::Register<WindowShapeOpt>();

    // Shape libraries.
    Cell::Register<Lib>();
    Cell::Register<LibDir>();
    Cell::Register<LibFile>();
    Cell::Register<LibItem>();
    Cell::Register<LibTypeView>();
    Cell::Register<LibView>();
    Cell::Register<WinDoorView>();

    // Other cells.
    Cell::Register<RoadLane>();
    return true;
}
