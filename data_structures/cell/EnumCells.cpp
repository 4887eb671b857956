/*
 * Keeps an item number in an enumeration cell and lets other code ask, copy, store and step it
 * without knowing the concrete class. File data and copies bring the number in unchecked, so Step
 * and the Name switches cope with values that no item has. A separate constant table, searched by
 * class key, links classes to the popup texts of their panels. In those text arrays the position
 * is the item number, so reordering one changes the meaning of stored values.
 */
#include "data_structures/cell/EnumCells.h"

#include "data_structures/cell/CellMsg.h"

// Answers an item question given by its class key. Just items 0, 1 and 2 have such a question
// here, so a cell at item 3 or above answers false to all three, as it does to an unrelated key. A
// false therefore does not tell whether the key was understood.
bool EnumICell::ProcessCheck(uint64_t key) const {
    const int v = Int();
    if (key == IS_ENUMCELL_ITEM_0::kCellKey)
        return v == 0;
    if (key == IS_ENUMCELL_ITEM_1::kCellKey)
        return v == 1;
    if (key == IS_ENUMCELL_ITEM_2::kCellKey)
        return v == 2;
    return false;
}

// The number crosses over, not its text, and nothing is clamped to the range of the receiving
// class. Item 0 of ec_2D3D is shown as 2D, yet copied into an ec_ScaleType cell it would stand for
// 1D, which is why callers stay within one class.
void EnumICell::Copy(const Cell& other) {
    // Callers copy between cells of one class; anything that is not an
    // enumeration cell has no item to give.
    if (&other != this && other.IsInherited(kCellKey))
        m_val = static_cast<const EnumICell&>(other).Int();
}

bool EnumICell::IsEqual(const Cell& other) const {
    // The exact class key is compared first, so item 1 of ec_HV and item 1 of ec_UV are not equal,
    // and the cast is reached only for a cell of the same class.
    return other.CellSKey() == CellSKey() && static_cast<const EnumICell&>(other).Int() == Int();
}

bool EnumICell::Import(MemBlockR& in, double /*version*/) {
    // Reading into a local keeps the old item when the read fails. The value is not compared with
    // the item count, so a file can leave a number that has no name.
    int32_t v;
    if (!in.ReadNext(v))
        return false;
    m_val = v;
    return true;
}

bool EnumICell::Export(MemBlockW& out) const {
    // Writes the bare number without a count or name, so m_val has to keep the size of the int32
    // that Import reads back.
    return out.WriteNextRaw(&m_val, sizeof(m_val));
}

// Moves to the next item and wraps at the end: with three items 0 goes to 1, 1 to 2 and 2 back to
// 0. Comparing with n - 1 makes the last item wrap instead of passing the end. A class without
// items keeps its value.
void EnumICell::Step() {
    const int n = Cnt();
    if (n <= 0)
        return;
    // An unknown item (negative or past the end) steps to the first one.
    m_val = (m_val >= 0 && m_val < n - 1) ? m_val + 1 : 0;
}

// The texts are literals that the caller must not free, and an unknown item gives a null pointer,
// which has to be tested before use. Both texts start with a percent sign, so they must be passed
// as data and not as a printf format.
const char* ec_HV::Name() const {
    switch (m_val) {
        case 0:
            return "%-";
        case 1:
            return "%|";
        default:
            return nullptr;
    }
}

const char* ec_UV::Name() const {
    switch (m_val) {
        case 0:
            return "U";
        case 1:
            return "V";
        default:
            return nullptr;
    }
}

// Short forms of the items that k_ec_RefToolMode spells out for the popup: item 0 is edg here and
// Select Edge there. A new item needs an entry in both.
const char* ec_RefToolMode::Name() const {
    switch (m_val) {
        case 0:
            return "edg";
        case 1:
            return "add";
        case 2:
            return "rem";
        default:
            return nullptr;
    }
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Its order matches k_ec_RectToolPrim, which spells the same three entries in capitals.
const std::vector<const char*>& ec_RectToolPrim::StdNamesShort() {
    static const std::vector<const char*> s_names{"Rect", "Lib1D", "Lib2D"};
    return s_names;
}

// Line, circle and arc tools share Stairs as entry 1, and their k_descs rows carry no popup texts.
// A new entry has to be matched by the item count in that row.
const std::vector<const char*>& ec_LineToolPrim::StdNamesShort() {
    static const std::vector<const char*> s_names{"Line", "Stairs"};
    return s_names;
}

const std::vector<const char*>& ec_CircleToolPrim::StdNamesShort() {
    static const std::vector<const char*> s_names{"Circle", "Stairs"};
    return s_names;
}

const std::vector<const char*>& ec_ArcToolPrim::StdNamesShort() {
    static const std::vector<const char*> s_names{"Arc", "Stairs"};
    return s_names;
}

namespace {

// Popup texts of the panels that use the item number as the popup index.
const char* const k_ec_2D3D[] = {"2D", "3D"};
// Item 0 means off here, and several other arrays also start with an off or None text. Step sends
// an unknown number to item 0, so such a cell falls back to off.
const char* const k_ec_BoolMode[] = {"off", "add", "sub", "int"};
const char* const k_ec_BoxPrim[] = {"Box", "Pyr", "LIB2D", "LIB3D"};
const char* const k_ec_CloneAlign[] = {"Rail", "Ucs"};
const char* const k_ec_CloneColl[] = {"None", "Del"};
const char* const k_ec_ClonePriority[] = {"Count", "Spacing"};
const char* const k_ec_CloneSpacing[] = {"Pivot", "Bound"};
const char* const k_ec_CloneSurCount[] = {"absolute", "per sq.unit"};
const char* const k_ec_CollType[] = {"Off", "Bubb", "Box", "Cyl"};
// Runs round the rectangle, so stepping visits neighbouring corners and the opposite corner is two
// places on, modulo 4: Left Down (0) faces Right Up (2), Right Down (1) faces Left Up (3).
const char* const k_ec_Corn4[] = {"Left Down", "Right Down", "Right Up", "Left Up"};
const char* const k_ec_CylPrim[] = {"Cylinder", "Cone", "Tube"};
// Mm at 2 and mm at 7 differ only in case, so a lookup by text has to be case sensitive.
const char* const k_ec_DistUnits[] = {"SI", "English", "Mm", "km", "m",  "dm", "cm",
                                      "mm", "um",      "nm", "mi", "ft", "in"};
const char* const k_ec_DivEdgMode[] = {"Count", "Distance"};
const char* const k_ec_DragCtrl[] = {"perp", "tan", "ortho X", "ortho Y", "ortho Z"};
const char* const k_ec_DragRefine[] = {"Single", "Dual"};
const char* const k_ec_DrillMode[] = {"Off", "Wall", "User"};
const char* const k_ec_ExplCurTo[] = {"Segments", "Curves"};
const char* const k_ec_FloorMode[] = {"Floor", "Ceiling"};
const char* const k_ec_FreezeMode[] = {"Fixed", "Adaptive"};
const char* const k_ec_LineType[] = {"Line", "Curve", "Spline"};
const char* const k_ec_MergeThresh[] = {"Default", "Custom"};
const char* const k_ec_OSide[] = {"Single", "Double"};
const char* const k_ec_PipeOffset[] = {"off", "Offset", "Handle"};
const char* const k_ec_PipePrim[] = {"Line", "Curve", "Round"};
const char* const k_ec_PipeShape[] = {"Square", "Circle"};
const char* const k_ec_PolysType[] = {"polygons", "nurbs"};
const char* const k_ec_ProfEndMode[] = {"Start", "End", "Both"};
const char* const k_ec_ProfHndPlace[] = {"Segment Ends", "Corner Ends", "Rail Ends"};
const char* const k_ec_RadAngMode[] = {"Diameter", "Angle"};
const char* const k_ec_RailFillingH[] = {"Along Segment", "Along Rail", "Between Posts", "Between Sub-Posts",
                                         "Between Posts & Sub-Posts"};
const char* const k_ec_RailFillingV[] = {"Low To High", "Between Sub-Rail"};
const char* const k_ec_RailPostPlace[] = {"Segment Ends", "Corner Ends", "Rail Ends"};
const char* const k_ec_RailProfile[] = {"None", "Curve", "Rect", "Circ"};
const char* const k_ec_RailSubPostDiv[] = {"Absolute", "Relative"};
// Two groups of three in the same order: adding 3 to an inside item gives its along partner, so
// Inside Corners (1) pairs with Along Corners (4).
const char* const k_ec_RailSubPostPlace[] = {"Inside Segments", "Inside Corners", "Inside Rail",
                                             "Along Segments",  "Along Corners",  "Along Rail"};
const char* const k_ec_RectToolPrim[] = {"RECT", "LIB1D", "LIB2D"};
const char* const k_ec_Refine[] = {"Minimal", "Low", "Medium", "High", "Ultra"};
const char* const k_ec_RefMode[] = {"Manual", "Adaptive"};
const char* const k_ec_RefToolMode[] = {"Select Edge", "Add Knot", "Remove Knot"};
const char* const k_ec_RoadGeomType[] = {"None", "Curves", "Surface"};
const char* const k_ec_RoofTipEdge[] = {"Tip", "Edge"};
const char* const k_ec_RoofType[] = {"gabled", "hipped", "side"};
const char* const k_ec_RoundLimit[] = {"Center", "Weighted"};
const char* const k_ec_RoundMode[] = {"Fillet", "Chamfer", "Blend"};
const char* const k_ec_ScaleType[] = {"1D", "2D", "3D"};
const char* const k_ec_SceneLib[] = {"Scene", "Lib"};
const char* const k_ec_SegFull[] = {"Segment", "Full"};
const char* const k_ec_SelMode[] = {"Point", "Edge", "Surface"};
const char* const k_ec_StairBeam[] = {"None", "Curve", "Surface", "Preset"};
const char* const k_ec_StairPlatf[] = {"none", "corner", "even", "odd"};
const char* const k_ec_StairRail[] = {"None", "Curve", "Surface", "Preset"};
const char* const k_ec_Stairs[] = {"box", "slab", "steps"};
const char* const k_ec_TArcMode[] = {"3point", "tangent", "angle"};
// 3point is item 2 here but item 0 in k_ec_TArcMode, so circle and arc mode numbers cannot be
// exchanged.
const char* const k_ec_TCirMode[] = {"Radius", "Diameter", "3point", "Elliptic"};
const char* const k_ec_TopoSelMode[] = {"None",       "Open Surface Edge",       "Shared Surface Edge",
                                        "Curve Ends", "Disconnected Curve Ends", "Connected Curve Ends"};
const char* const k_ec_TRectMode[] = {"Center", "Corner", "Rotate"};
const char* const k_ec_UcsMode[] = {"off", "auto", "fixed"};
const char* const k_ec_UV[] = {"U", "V"};
const char* const k_ec_UVRectMode[] = {"Polygon", "Plane", "Proj"};
const char* const k_ec_WallsType[] = {"Out", "In", "Out+In"};
const char* const k_ec_WinAlign[] = {"Window", "Wall"};
const char* const k_ec_WindowTopType[] = {"Flat",          "Triangle",   "Arch",     "Triangle Right",
                                          "Triangle Left", "Arch Right", "Arch Left"};
const char* const k_ec_WinGeom[] = {"Curves", "Polygons", "Nurbs"};

// A row holds the class name, its key, the item count, the popup texts and the number of those
// texts; the last two are null and 0 where no texts are given. Item count and text count are
// separate and can differ: ec_BoolMode has 5 and 4, so an index into the texts has to be checked
// against the last value. The numbers are typed by hand, so adding a text to an array also means
// raising the one in its row.
const s_EnumCellDesc k_descs[] = {
    {"e_MouseSelect", e_MouseSelect::kCellKey, 3, nullptr, 0},
    {"e_SceneSnap", e_SceneSnap::kCellKey, 3, nullptr, 0},
    {"e_Shape1dType", e_Shape1dType::kCellKey, 3, nullptr, 0},
    {"e_WinFramesMode", e_WinFramesMode::kCellKey, 3, nullptr, 0},
    {"ec_2D3D", ec_2D3D::kCellKey, 2, k_ec_2D3D, 2},
    {"ec_AlignRailTo", ec_AlignRailTo::kCellKey, 3, nullptr, 0},
    {"ec_ArcToolPrim", ec_ArcToolPrim::kCellKey, 2, nullptr, 0},
    {"ec_Attach", ec_Attach::kCellKey, 2, nullptr, 0},
    {"ec_BoolMode", ec_BoolMode::kCellKey, 5, k_ec_BoolMode, 4},
    {"ec_BoxPrim", ec_BoxPrim::kCellKey, 4, k_ec_BoxPrim, 4},
    {"ec_Cage9", ec_Cage9::kCellKey, 9, nullptr, 0},
    {"ec_CircleToolPrim", ec_CircleToolPrim::kCellKey, 2, nullptr, 0},
    {"ec_CloneAlign", ec_CloneAlign::kCellKey, 2, k_ec_CloneAlign, 2},
    {"ec_CloneColl", ec_CloneColl::kCellKey, 2, k_ec_CloneColl, 2},
    {"ec_CloneLibType", ec_CloneLibType::kCellKey, 3, nullptr, 0},
    {"ec_ClonePriority", ec_ClonePriority::kCellKey, 2, k_ec_ClonePriority, 2},
    {"ec_CloneSpacing", ec_CloneSpacing::kCellKey, 2, k_ec_CloneSpacing, 2},
    {"ec_CloneSurCount", ec_CloneSurCount::kCellKey, 2, k_ec_CloneSurCount, 2},
    {"ec_CollType", ec_CollType::kCellKey, 4, k_ec_CollType, 4},
    {"ec_Corn4", ec_Corn4::kCellKey, 4, k_ec_Corn4, 4},
    {"ec_CutMode", ec_CutMode::kCellKey, 3, nullptr, 0},
    {"ec_CylPrim", ec_CylPrim::kCellKey, 3, k_ec_CylPrim, 3},
    {"ec_DistUnits", ec_DistUnits::kCellKey, 13, k_ec_DistUnits, 13},
    {"ec_DivEdgMode", ec_DivEdgMode::kCellKey, 2, k_ec_DivEdgMode, 2},
    {"ec_DivPivEdg", ec_DivPivEdg::kCellKey, 4, nullptr, 0},
    {"ec_DragCtrl", ec_DragCtrl::kCellKey, 5, k_ec_DragCtrl, 5},
    {"ec_DragRefine", ec_DragRefine::kCellKey, 2, k_ec_DragRefine, 2},
    {"ec_DrillMode", ec_DrillMode::kCellKey, 3, k_ec_DrillMode, 3},
    {"ec_DUC", ec_DUC::kCellKey, 3, nullptr, 0},
    {"ec_Edg4", ec_Edg4::kCellKey, 4, nullptr, 0},
    {"ec_ExplCurTo", ec_ExplCurTo::kCellKey, 4, k_ec_ExplCurTo, 2},
    {"ec_ExplFrom", ec_ExplFrom::kCellKey, 3, nullptr, 0},
    {"ec_FloorLoops", ec_FloorLoops::kCellKey, 2, nullptr, 0},
    {"ec_FloorMode", ec_FloorMode::kCellKey, 2, k_ec_FloorMode, 2},
    {"ec_FloorType", ec_FloorType::kCellKey, 2, nullptr, 0},
    {"ec_FrameOffsetMode", ec_FrameOffsetMode::kCellKey, 3, nullptr, 0},
    {"ec_FrameProfile", ec_FrameProfile::kCellKey, 2, nullptr, 0},
    {"ec_FreezeMode", ec_FreezeMode::kCellKey, 2, k_ec_FreezeMode, 2},
    {"ec_GlassType", ec_GlassType::kCellKey, 2, nullptr, 0},
    {"ec_GridMode", ec_GridMode::kCellKey, 2, nullptr, 0},
    {"ec_HipGable", ec_HipGable::kCellKey, 2, nullptr, 0},
    {"ec_HV", ec_HV::kCellKey, 2, nullptr, 0},
    {"ec_InFrameSizeMode", ec_InFrameSizeMode::kCellKey, 2, nullptr, 0},
    {"ec_IterTestType", ec_IterTestType::kCellKey, 7, nullptr, 0},
    {"ec_LibType", ec_LibType::kCellKey, 11, nullptr, 0},
    {"ec_LineToolPrim", ec_LineToolPrim::kCellKey, 2, nullptr, 0},
    {"ec_LineType", ec_LineType::kCellKey, 3, k_ec_LineType, 3},
    {"ec_LRC", ec_LRC::kCellKey, 3, nullptr, 0},
    {"ec_MergeThresh", ec_MergeThresh::kCellKey, 2, k_ec_MergeThresh, 2},
    {"ec_OSide", ec_OSide::kCellKey, 2, k_ec_OSide, 2},
    {"ec_PipeOffset", ec_PipeOffset::kCellKey, 3, k_ec_PipeOffset, 3},
    {"ec_PipePrim", ec_PipePrim::kCellKey, 3, k_ec_PipePrim, 3},
    {"ec_PipeShape", ec_PipeShape::kCellKey, 2, k_ec_PipeShape, 2},
    {"ec_PntBoolMode", ec_PntBoolMode::kCellKey, 3, nullptr, 0},
    {"ec_PolInst", ec_PolInst::kCellKey, 2, nullptr, 0},
    {"ec_PolysType", ec_PolysType::kCellKey, 2, k_ec_PolysType, 2},
    {"ec_PresetPath", ec_PresetPath::kCellKey, 2, nullptr, 0},
    {"ec_ProfEndMode", ec_ProfEndMode::kCellKey, 3, k_ec_ProfEndMode, 3},
    {"ec_ProfHndPlace", ec_ProfHndPlace::kCellKey, 3, k_ec_ProfHndPlace, 3},
    {"ec_ProfPrim", ec_ProfPrim::kCellKey, 2, nullptr, 0},
    {"ec_RadAngMode", ec_RadAngMode::kCellKey, 2, k_ec_RadAngMode, 2},
    {"ec_RailFillingH", ec_RailFillingH::kCellKey, 5, k_ec_RailFillingH, 5},
    {"ec_RailFillingV", ec_RailFillingV::kCellKey, 2, k_ec_RailFillingV, 2},
    {"ec_RailPostPlace", ec_RailPostPlace::kCellKey, 3, k_ec_RailPostPlace, 3},
    {"ec_RailProfile", ec_RailProfile::kCellKey, 4, k_ec_RailProfile, 4},
    {"ec_RailSubPostDiv", ec_RailSubPostDiv::kCellKey, 2, k_ec_RailSubPostDiv, 2},
    {"ec_RailSubPostPlace", ec_RailSubPostPlace::kCellKey, 6, k_ec_RailSubPostPlace, 6},
    {"ec_RandUvMode", ec_RandUvMode::kCellKey, 2, nullptr, 0},
    {"ec_RectToolPrim", ec_RectToolPrim::kCellKey, 3, k_ec_RectToolPrim, 3},
    {"ec_Refine", ec_Refine::kCellKey, 5, k_ec_Refine, 5},
    {"ec_RefMode", ec_RefMode::kCellKey, 2, k_ec_RefMode, 2},
    {"ec_RefToolMode", ec_RefToolMode::kCellKey, 3, k_ec_RefToolMode, 3},
    {"ec_RiserType", ec_RiserType::kCellKey, 2, nullptr, 0},
    {"ec_RoadGeomType", ec_RoadGeomType::kCellKey, 3, k_ec_RoadGeomType, 3},
    {"ec_RoofAutoEdge", ec_RoofAutoEdge::kCellKey, 2, nullptr, 0},
    {"ec_RoofGableMode", ec_RoofGableMode::kCellKey, 2, nullptr, 0},
    {"ec_RoofTipEdge", ec_RoofTipEdge::kCellKey, 2, k_ec_RoofTipEdge, 2},
    {"ec_RoofType", ec_RoofType::kCellKey, 3, k_ec_RoofType, 3},
    {"ec_RoundLimit", ec_RoundLimit::kCellKey, 2, k_ec_RoundLimit, 2},
    {"ec_RoundMode", ec_RoundMode::kCellKey, 3, k_ec_RoundMode, 3},
    {"ec_RulMode", ec_RulMode::kCellKey, 2, nullptr, 0},
    {"ec_ScaleType", ec_ScaleType::kCellKey, 3, k_ec_ScaleType, 3},
    {"ec_SceneLib", ec_SceneLib::kCellKey, 2, k_ec_SceneLib, 2},
    {"ec_SegFull", ec_SegFull::kCellKey, 2, k_ec_SegFull, 2},
    {"ec_SelMode", ec_SelMode::kCellKey, 3, k_ec_SelMode, 3},
    {"ec_SillExtrudeType", ec_SillExtrudeType::kCellKey, 2, nullptr, 0},
    {"ec_SingleAll", ec_SingleAll::kCellKey, 2, nullptr, 0},
    {"ec_Slope", ec_Slope::kCellKey, 2, nullptr, 0},
    {"ec_SnapAngle", ec_SnapAngle::kCellKey, 3, nullptr, 0},
    {"ec_StairBeam", ec_StairBeam::kCellKey, 3, k_ec_StairBeam, 4},
    {"ec_StairPlatf", ec_StairPlatf::kCellKey, 4, k_ec_StairPlatf, 4},
    {"ec_StairRail", ec_StairRail::kCellKey, 5, k_ec_StairRail, 4},
    {"ec_Stairs", ec_Stairs::kCellKey, 3, k_ec_Stairs, 3},
    {"ec_StepDeptMode", ec_StepDeptMode::kCellKey, 2, nullptr, 0},
    {"ec_StepHeightMode", ec_StepHeightMode::kCellKey, 2, nullptr, 0},
    {"ec_TAngleMode", ec_TAngleMode::kCellKey, 3, nullptr, 0},
    {"ec_TArcMode", ec_TArcMode::kCellKey, 3, k_ec_TArcMode, 3},
    {"ec_TCirGeom", ec_TCirGeom::kCellKey, 2, nullptr, 0},
    {"ec_TCirMode", ec_TCirMode::kCellKey, 4, k_ec_TCirMode, 4},
    {"ec_TerProjMode", ec_TerProjMode::kCellKey, 2, nullptr, 0},
    {"ec_Top", ec_Top::kCellKey, 3, nullptr, 0},
    {"ec_TopoSelMode", ec_TopoSelMode::kCellKey, 6, k_ec_TopoSelMode, 6},
    {"ec_TQuadMode", ec_TQuadMode::kCellKey, 2, nullptr, 0},
    {"ec_TRectMode", ec_TRectMode::kCellKey, 3, k_ec_TRectMode, 3},
    {"ec_TVecMode", ec_TVecMode::kCellKey, 5, nullptr, 0},
    {"ec_UcsHudMode", ec_UcsHudMode::kCellKey, 2, nullptr, 0},
    {"ec_UcsMode", ec_UcsMode::kCellKey, 3, k_ec_UcsMode, 3},
    {"ec_UcsType", ec_UcsType::kCellKey, 4, nullptr, 0},
    {"ec_UV", ec_UV::kCellKey, 2, k_ec_UV, 2},
    {"ec_UvMode", ec_UvMode::kCellKey, 2, nullptr, 0},
    {"ec_UVRectMode", ec_UVRectMode::kCellKey, 4, k_ec_UVRectMode, 3},
    {"ec_UVStretchMode", ec_UVStretchMode::kCellKey, 6, nullptr, 0},
    {"ec_ValAdjust", ec_ValAdjust::kCellKey, 2, nullptr, 0},
    {"ec_ValRange", ec_ValRange::kCellKey, 4, nullptr, 0},
    {"ec_ValType", ec_ValType::kCellKey, 3, nullptr, 0},
    {"ec_WallParentType", ec_WallParentType::kCellKey, 2, nullptr, 0},
    {"ec_WallsType", ec_WallsType::kCellKey, 3, k_ec_WallsType, 3},
    {"ec_WinAlign", ec_WinAlign::kCellKey, 2, k_ec_WinAlign, 2},
    {"ec_WinDoorType", ec_WinDoorType::kCellKey, 2, nullptr, 0},
    {"ec_WindowTopType", ec_WindowTopType::kCellKey, 7, k_ec_WindowTopType, 7},
    {"ec_WinDrill", ec_WinDrill::kCellKey, 3, nullptr, 0},
    {"ec_WinGeom", ec_WinGeom::kCellKey, 3, k_ec_WinGeom, 3},
};

}  // namespace

// Hands out the whole table for callers that walk it. The count is overwritten whatever it held
// and comes from the array size, so a new row is included without further change. The rows are
// constant and must not be freed.
const s_EnumCellDesc* EnumCellDescs(int& count) {
    count = int(sizeof(k_descs) / sizeof(k_descs[0]));
    return k_descs;
}

// Tests the rows from the top for an exact key match, so row order carries no meaning and a
// derived class with a key of its own is not found through its base.
const s_EnumCellDesc* FindEnumCellDesc(uint64_t key) {
    for (const s_EnumCellDesc& d : k_descs)
        if (d.key == key)
            return &d;
    // A key without a row ends here, so callers have to test for null before they read the texts.
    return nullptr;
}
