#include "data_structures/cell/CellRegistry.h"

#include <cstdarg>
#include <cstdio>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Gate.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/LegacyTag.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/MathFltBox2.h"
#include "architecture/stairs/StairsParamSel.h"
#include "geometry/mesh/EditNurbs.h"
#include "geometry/mesh/Nurbs.h"
#include "host/FreezeNurbs.h"
#include "library/Lib.h"
#include "library/LibOpt.h"
#include "library/LibTypeView.h"
#include "library/WinDoorView.h"
#include "modify/edit/VaultOpt.h"
#include "modify/smart/RoadLanes.h"
#include "objects/BMaterial.h"
#include "options/CloneOpt.h"
#include "options/GlobalOpt.h"
#include "options/ModifyOpt.h"
#include "options/NurbsOpt.h"
#include "options/OffsetOpt.h"
#include "options/Opt.h"
#include "options/OptSet.h"
#include "options/PatchOpt.h"
#include "options/PresetOpt.h"
#include "options/ProfileOpt.h"
#include "options/PrimOpt.h"
#include "options/RailingOpt.h"
#include "options/RoofOpt.h"
#include "options/ShapeOpt.h"
#include "options/SketchOpt.h"
#include "options/StepOpt.h"
#include "options/StairOpt.h"
#include "options/UvOpt.h"
#include "options/WallOpt.h"
#include "options/WindowOpt.h"
#include "tools/snap/SnapOpt.h"

std::unordered_map<uint64_t, s_CellDesc> Cell::s_cell_table;

const s_CellDesc* Cell::FindDesc(uint64_t key) {
    auto it = s_cell_table.find(key);
    return it == s_cell_table.end() ? nullptr : &it->second;
}

Cell* Cell::CreateByKey(uint64_t key) {
    const s_CellDesc* d = FindDesc(key);
    return d ? d->factory() : nullptr;
}

bool Cell::IsKeyInherited(uint64_t key, uint64_t wanted) {
    if (key == 0)
        return false;
    if (key == wanted)
        return true;
    // The deepest chains have seven keys; the bound only guards a table whose
    // base keys would run in a circle.
    for (int depth = 0; depth < 256; ++depth) {
        const s_CellDesc* d = FindDesc(key);
        if (!d)
            return false;
        key = d->base_key;
        if (key == 0)
            return false;
        if (key == wanted)
            return true;
    }
    return false;
}

bool Cell::IsInherited(uint64_t key) const {
    return IsKeyInherited(CellSKey(), key);
}

Cell* Cell::Clone() const {
    Cell* c = CreateByKey(CellSKey());
    if (c)
        c->Copy(*this);
    return c;
}

CellInitializerRegistry* CellInitializerRegistry::GetInstance() {
    static CellInitializerRegistry s_instance;
    return &s_instance;
}

bool CellInitializerRegistry::RunAll() const {
    bool ok = true;
    for (RegisterFnc f : m_queue)
        ok = f() && ok;
    return ok;
}

int WSPrintf(char* buffer, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = std::vsnprintf(buffer, size > 0 ? size_t(size) : 0, format, args);
    va_end(args);
    return r;
}

int WSScanf(const char* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = std::vsscanf(text, format, args);
    va_end(args);
    return r;
}

// The one list of registered classes, grouped as the class list is: framework,
// value cells, geometry cells, array and container cells, enumeration cells,
// messages, option sets, objects, tools, zones, picks, edit operations, scene,
// parameter selections, shape libraries, other cells. A class joins the list
// with the code that builds it.
bool RegisterCellClasses() {
    // Framework.
    Cell::Register<BTag>();
    Cell::Register<Cell>();
    Cell::Register<ExTag>();
    Cell::Register<GateKey>();
    Cell::Register<GCell>();
    Cell::Register<HCell>();
    Cell::Register<HddGate>();
    Cell::Register<HddGateKey>();
    Cell::Register<LegacyTag>();
    Cell::Register<Tag>();
    Cell::Register<TagPathCell>();
    Cell::Register<VirtualGate>();

    // Value cells.
    Cell::Register<AngleCell>();
    Cell::Register<BoolCell>();
    Cell::Register<DblCell>();
    Cell::Register<DistCell>();
    Cell::Register<FlagsCell>();
    Cell::Register<FloatCell>();
    Cell::Register<IdxCell>();
    Cell::Register<IntCell>();
    Cell::Register<PathCell>();
    Cell::Register<StringCell>();
    Cell::Register<U64Cell>();

    // Geometry value cells.
    Cell::Register<CSysDCell>();
    Cell::Register<FltBox2>();
    Cell::Register<NetPnt>();
    Cell::Register<RayDCell>();
    Cell::Register<Vec2DCell>();
    Cell::Register<Vec2FCell>();
    Cell::Register<Vec2ICell>();
    Cell::Register<Vec3DCell>();
    Cell::Register<Vec3DIoCell>();
    Cell::Register<Vec4DCell>();

    // Array and container cells.
    Cell::Register<ClassContCell>();
    Cell::Register<ContNetPnt>();
    Cell::Register<ContVec2DCell>();
    Cell::Register<ContVec2FCell>();
    Cell::Register<ContVec3DCell>();
    Cell::Register<ContVec4DCell>();
    Cell::Register<DArElemICell>();
    Cell::Register<DArEtpCell>();
    Cell::Register<DArEtpTDCell>();
    Cell::Register<DArPntICell>();
    Cell::Register<DArPtCell>();
    Cell::Register<DArSEtpCell>();
    Cell::Register<DAV3DCell>();
    Cell::Register<EtpsCell>();
    Cell::Register<PFileContCell>();
    Cell::Register<RoadLanesCell>();
    Cell::Register<StringContCell>();

    // Enumeration cells.
    Cell::Register<EnumICell>();
#define STAVORA_REGISTER_ENUM_CELL(ClassName, Count) Cell::Register<ClassName>();
    STAVORA_ENUM_CELL_LIST(STAVORA_REGISTER_ENUM_CELL)
#undef STAVORA_REGISTER_ENUM_CELL

    // Message and action cells.
    Cell::Register<DivEdgOpt_IsDistMode_msg>();
    Cell::Register<HCell_AddChild_Act>();
    Cell::Register<HCell_Replace_Act>();
    Cell::Register<IS_ENUMCELL_ITEM_0>();
    Cell::Register<IS_ENUMCELL_ITEM_1>();
    Cell::Register<IS_ENUMCELL_ITEM_2>();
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
    Cell::Register<ParamWinOpt>();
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
    Cell::Register<WindowsNurbsOpt>();

    // Edit operations on the NURBS model.
    Cell::Register<BaseNurbs<double>>();
    Cell::Register<EditNurbs<double>>();
    Cell::Register<EtpNurbs<double>>();
    Cell::Register<FreezeNurbs<double>>();
    Cell::Register<Nurbs<double>>();

    // Parameter selections.
    Cell::Register<EtpParamSel<double>>();
    Cell::Register<ParamSel>();
    Cell::Register<ParamSelPlus>();
    Cell::Register<StairsParamSel>();
    Cell::Register<StairsParamSelPlus>();

    // Shape libraries.
    Cell::Register<Lib>();
    Cell::Register<LibDir>();
    Cell::Register<LibFile>();
    Cell::Register<LibItem>();
    Cell::Register<LibTypeView>();
    Cell::Register<LibView>();
    Cell::Register<WinDoorView>();

    // Other cells.
    Cell::Register<BMaterial>();
    Cell::Register<RoadLane>();
    return true;
}
