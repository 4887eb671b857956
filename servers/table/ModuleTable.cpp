/*
 * Builds the server table from a single list of rows that is expanded twice with different row
 * macros. The first pass defines a named tag array for each row, and the second writes the table
 * records that point at those arrays, so a row is added or changed in one place only. The list
 * itself produces nothing until a macro is passed to it as F. The included header declares
 * g_server_table extern, and that declaration gives the table external linkage, since a const
 * array at namespace scope would otherwise be visible in this source alone.
 */
#include "servers/table/ModuleTable.h"

#include "servers/dxf/DxfCmds.h"
#include "servers/roofs/ExtendRoofTool.h"
#include "servers/roofs/RoofTools.h"
#include "servers/stairs/RailingTools.h"
#include "servers/stairs/RectStairTool.h"
#include "servers/stairs/StairTools.h"
#include "servers/roofs/AutoRoofTool.h"
#include "servers/walls/FloorTool.h"
#include "servers/walls/LibTools.h"
#include "servers/walls/WallTool.h"
#include "servers/walls/WallsTool.h"
#include "servers/walls/WinDoorTool.h"
#include "servers/walls/WindowTool.h"
#include "servers/connect/FreezeNurbsTool.h"
#include "servers/library/ArchLib.h"
#include "servers/library/InstManager.h"
#include "servers/library/LibShapeTools.h"
#include "servers/library/InstanceCmds.h"
#include "servers/library/InstanceType.h"
#include "host/nurbs/NurbCurveType.h"
#include "host/nurbs/NurbSurfaceType.h"
#include "host/nurbs/NurbsFileCmd.h"
#include "servers/options/OptCmd.h"
#include "servers/snap/SnapPanel.h"
#include "servers/snap/UcsCmd.h"
#include "servers/snap/UcsTools.h"
#include "servers/primitives/PointLwTool.h"
#include "servers/primitives/PrimDrawTools.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "servers/primitives/PrimSolidTools.h"
#include "servers/modify/CloneToTools.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyTools.h"
#include "servers/vr/ViewerProcess.h"
#include "servers/vr/VrSend.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"
#include "servers/modify/meshedit/MeshCmds.h"
#include "servers/modify/meshedit/EngraverTool.h"
#include "servers/modify/meshedit/ProfileSweepTool.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "servers/modify/meshedit/RandomCmds.h"
#include "servers/smart/QuadPatchTools.h"
#include "servers/smart/MarkingTools.h"
#include "servers/smart/SmartTools.h"
#include "servers/modify/nurbsedit/VaultTools.h"

// One row a server, in the host's table order (rows are added as their
// servers are built): its class, its name after the prefix, its activation
// and its tag list (servers/table/ServerTable.h's KEMDO_TAGS, KEMDO_TAGS_POL
// or KEMDO_TAGS_TYPE, less the KEMDO_).
// clang-format off
#define KEMDO_SERVER_ROWS(F) \
    F(TOOL, "PointTool", Activate_q_PointTool, TAGS("Point", "Primitives", "Point")) \
    F(TOOL, "LineTool", Activate_q_LineTool, TAGS("Line", "Primitives", "Line")) \
    F(TOOL, "RectangleTool", Activate_q_RectangleTool, TAGS("Rectangle", "Primitives", "Rectangle")) \
    F(TOOL, "ArcTool", Activate_q_ArcTool, TAGS("Arc", "Primitives", "Arc")) \
    F(TOOL, "CircleTool", Activate_q_CircleTool, TAGS("Circle", "Primitives", "Circle")) \
    F(TOOL, "PolygonTool", Activate_q_PolygonTool, TAGS("Polygon", "Primitives", "Polygon")) \
    F(TOOL, "BoxTool", Activate_q_BoxTool, TAGS("Box", "Primitives", "Box")) \
    F(TOOL, "ArcSectionTool", Activate_q_ArcSectionTool, TAGS("Arc Section", "Primitives", "Arc Section")) \
    F(TOOL, "CylinderTool", Activate_q_CylinderTool, TAGS("Cylinder", "Primitives", "Cylinder")) \
    F(TOOL, "SphereTool", Activate_q_SphereTool, TAGS("Sphere", "Primitives", "Sphere")) \
    F(TOOL, "PipeTool", Activate_q_PipeTool, TAGS("Pipe", "Primitives", "Pipe")) \
    F(TOOL, "RectangleUVTool", Activate_q_RectangleUVTool, TAGS_POL("Rectangle UV", "UVMap", "Rectangle UV")) \
    F(TOOL, "WallTool", Activate_q_WallTool, TAGS("Wall", "Walls", "Wall")) \
    F(TOOL, "WallsTool", Activate_q_Walls, TAGS("Walls", "Walls", "Walls")) \
    F(TOOL, "FloorTool", Activate_q_FloorTool, TAGS("Floor", "Walls", "Floor")) \
    F(TOOL, "WindowTool", Activate_q_WindowTool, TAGS("Window", "Windows", "Window")) \
    F(TOOL, "WinDoorTool", Activate_q_WinDoorTool, TAGS("WinDoor", "Windows", "WinDoor")) \
    F(TOOL, "ElementTool", Activate_q_ElementTool, TAGS("Element", "Windows", "Element")) \
    F(TOOL, "AutoRoof", Activate_q_AutoRoof, TAGS("Auto Roof", "Roofing", "Auto Roof")) \
    F(TOOL, "RoofLineTool", Activate_q_RoofLineTool, TAGS("Line Roof", "Roofing", "Line Roof")) \
    F(TOOL, "RoofRectangleTool", Activate_q_RoofRectangleTool, TAGS("Rect Roof", "Roofing", "Rect Roof")) \
    F(TOOL, "RoofCircleTool", Activate_q_RoofCircleTool, TAGS("NGon Roof", "Roofing", "NGon Roof")) \
    F(TOOL, "ExtendRoof", Activate_q_ExtendRoof, TAGS("Extend Roof", "Roofing", "Extend Roof")) \
    F(TOOL, "ShinglesTool", Activate_q_ShinglesTool, TAGS("Shingles", "Roofing", "Shingles")) \
    F(TOOL, "FenceTool", Activate_q_FenceTool, TAGS("Fence", "Railing", "Fence")) \
    F(TOOL, "Railing", Activate_q_Railing, TAGS("Railing", "Railing", "Railing")) \
    F(TOOL, "EdgToRailing", Activate_q_EdgToRailing, TAGS("Edge To Railing", "Railing", "Edge To Railing")) \
    F(TOOL, "LineStairTool", Activate_q_LineStairTool, TAGS("Line Stair", "Stair", "Line Stair")) \
    F(TOOL, "RectangleStairTool", Activate_q_RectangleStairTool, TAGS("Rect Stair", "Stair", "Rect Stair")) \
    F(TOOL, "SpiralStairTool", Activate_q_SpiralStairTool, TAGS("Spiral Stair", "Stair", "Spiral Stair")) \
    F(TOOL, "ArcStairTool", Activate_q_ArcStairTool, TAGS("Arc Stair", "Stair", "Arc Stair")) \
    F(TOOL, "EdgToStair", Activate_q_EdgToStairTool, TAGS("Edge To Stair", "Stair", "Edge To Stair")) \
    F(TOOL, "lib1d", Activate_q_lib1d, TAGS_POL("add to LIB1D", "ShapeLibrary", "add to LIB1D")) \
    F(TOOL, "lib2d", Activate_q_lib2d, TAGS_POL("add to LIB2D", "ShapeLibrary", "add to LIB2D")) \
    F(TOOL, "lib3d", Activate_q_lib3d, TAGS_POL("add to LIB3D", "ShapeLibrary", "add to LIB3D")) \
    F(TOOL, "ArchLib", Activate_q_ArchLib, TAGS_POL("add to RariVid", "ShapeLibrary", "add to RariVid")) \
    F(TOOL, "InstManager", Activate_InstManager, TAGS_POL("Instance Manager", "ShapeLibrary", "Instance Manager")) \
    F(CMD, "FreezeInst", Activate_FreezeInst, TAGS_POL("Freeze Instance", "ShapeLibrary", "Freeze Instance")) \
    F(CMD, "ExportInstData", Activate_q_ExportInstData, TAGS("Instance Data", "ShapeLibrary", "Instance Data")) \
    F(CMD, "ExportInstLwo", Activate_q_ExportInstLwo, TAGS("Instance Lwo", "ShapeLibrary", "Instance Lwo")) \
    F(CMD, "Flip", Activate_q_Flip, TAGS_POL("Flip", "EditCmd", "Flip")) \
    F(TOOL, "Join", JoinActivate, TAGS_POL("Join", "Connect", "Join")) \
    F(TOOL, "EdgeJoin", EdgeJoinActivate, TAGS_POL("Join Edge", "Connect", "Join Edge")) \
    F(TOOL, "Explode", ExplodeActivate, TAGS_POL("Explode", "Connect", "Explode")) \
    F(TOOL, "EdgeExplode", EdgeExplodeActivate, TAGS_POL("Explode Edge", "Connect", "Explode Edge")) \
    F(TOOL, "Refine", RefineActivate, TAGS_POL("Refine", "Detail", "Refine")) \
    F(TOOL, "Refine Edge", EdgeRefineActivate, TAGS_POL("Refine Edge", "Detail", "Refine Edge")) \
    F(TOOL, "Minimize", MinimizeActivate, TAGS_POL("Minimize", "Detail", "Minimize")) \
    F(TOOL, "Minimize Edge", MinimizeEdgeActivate, TAGS_POL("Minimize Edge", "Detail", "Minimize Edge ")) \
    F(TOOL, "Divide", DivideActivate, TAGS_POL("Divide", "Detail", "Divide")) \
    F(TOOL, "DivideEdge", DivideEdgeActivate, TAGS_POL("Divide Edge", "Detail", "Divide Edge")) \
    F(TOOL, "FreezeNurbs", FreezeNurbsActivate, TAGS_POL("Freeze Nurbs", "Connect", "Freeze Nurbs")) \
    F(TOOL, "Patch", PatchActivate, TAGS("Patch", "Patch", "Patch")) \
    F(TOOL, "Flat Patch", FlatPatchActivate, TAGS("Flat Patch", "Patch", "Flat Patch")) \
    F(CMD, "Patch To Quad", PatchToQuadActivate, TAGS_POL("Patch To Quad", "Patch", "Patch To Quad")) \
    F(TOOL, "Quad To Patch", QuadToPatchActivate, TAGS_POL("Quad To Patch", "Patch", "Quad To Patch")) \
    F(TOOL, "Offset TR", OffsetTRActivate, TAGS("Offset Curve", "Smart", "Offset Curve")) \
    F(TOOL, "Offset Edge TR", OffsetEdgeTRActivate, TAGS("Offset Edge", "Smart", "Offset Edge")) \
    F(TOOL, "Round Corner TR", RoundCornTRActivate, TAGS_POL("Round Corner", "Smart", "Round Corner")) \
    F(TOOL, "Round Edge TR", RoundEdgeTRActivate, TAGS("Round Edge", "Smart", "Round Edge")) \
    F(TOOL, "Extrude", Activate_Extrude, TAGS_POL("Extrude", "Edit", "Extrude")) \
    F(TOOL, "ProfileTool", Activate_q_ProfileTool, TAGS_POL("Profile", "Edit", "Profile")) \
    F(TOOL, "EngraverTool", Activate_q_EngraverTool, TAGS_POL("Engraver", "Detail", "Engraver")) \
    F(TOOL, "ExtendTool", Activate_q_ExtendTool, TAGS_POL("Extend", "Edit", "Extend")) \
    F(TOOL, "ExtrudeTool", Activate_q_ExtrudeTool, TAGS_POL("Extrude Tool", "Edit", "Extrude Tool")) \
    F(TOOL, "KnifeTool", Activate_q_KnifeTool, TAGS_POL("Knife Tool", "Edit", "Knife Tool")) \
    F(TOOL, "TrimTool", Activate_q_TrimTool, TAGS_POL("Trim", "Edit", "Trim")) \
    F(TOOL, "JitterTool", Activate_q_JitterTool, TAGS("Jitter Tool", "Random", "Jitter Tool")) \
    F(TOOL, "UvRandom", Activate_UvRandom, TAGS("Uv Random", "Random", "Uv Random")) \
    F(CMD, "SelectRandom", Activate_q_SelectRandom, TAGS("Select Random", "Random", "Select Random")) \
    F(CMD, "SurfaceRandom", Activate_q_SurfaceRandom, TAGS_POL("Surface Random", "Random", "Surface Random")) \
    F(TOOL, "Road TR", RoadTRActivate, TAGS("Road TR", "Infrastructure", "Road TR")) \
    F(TOOL, "CrossWalk", Activate_q_CrossWalk, TAGS("CrossWalk", "Infrastructure", "CrossWalk")) \
    F(TOOL, "RoadLines", Activate_q_RoadLines, TAGS_POL("Road Lines", "Infrastructure", "Road Lines")) \
    F(TOOL, "UCSface", Activate_q_UCSface, TAGS("UCS face", "UCS", "UCS face")) \
    F(TOOL, "LineMagnetTool", Activate_q_LineMagnetTool, TAGS_POL("Line Magnet", "FixAnalyze", "Line Magnet")) \
    F(TOOL, "UCSMagnetTool", Activate_q_UCSMagnetTool, TAGS_POL("UCS Magnet", "FixAnalyze", "UCS Magnet")) \
    F(CMD, "UCS3pnt", Activate_q_UCS3pnt, TAGS("UCS 3pnt", "UCS", "UCS 3pnt")) \
    F(CMD, "UCSoff", Activate_q_UCSoff, TAGS("UCS off", "UCS", "UCS off")) \
    F(CMD, "UCSauto", Activate_q_UCSauto, TAGS("UCS auto", "UCS", "UCS auto")) \
    F(TOOL, "MoveTool", Activate_q_MoveTool, TAGS("Move snap", "Modify", "Move snap")) \
    F(TOOL, "Drag", Activate_Drag, TAGS("Drag & Weight", "Modify", "Drag & Weight")) \
    F(TOOL, "RotTool", Activate_q_RotTool, TAGS("Rotate snap", "Modify", "Rotate snap")) \
    F(TOOL, "ScaleTool", Activate_q_ScaleTool, TAGS("Scale snap", "Modify", "Scale snap")) \
    F(TOOL, "MirrorTool", Activate_q_MirrorTool, TAGS_POL("Mirror snap", "Modify", "Mirror snap")) \
    F(TOOL, "VectorClone", Activate_VectorClone, TAGS("Vector Clone", "Clone", "Vector Clone")) \
    F(TOOL, "RadialClone", Activate_RadialClone, TAGS("Radial Clone", "Clone", "Radial Clone")) \
    F(TOOL, "ArrayClone", Activate_ArrayClone, TAGS("Array Clone", "Clone", "Array Clone")) \
    F(TOOL, "CloneToPoint", Activate_CloneToPoint, TAGS("Clone To Point", "Clone", "Clone To Point")) \
    F(TOOL, "CloneToLine", Activate_CloneToLine, TAGS("Clone To Line", "Clone", "Clone To Line")) \
    F(TOOL, "CloneToArray", Activate_CloneToArray, TAGS("Clone To Array", "Clone", "Clone To Array")) \
    F(TOOL, "CloneToRadial", Activate_CloneToRadial, TAGS("Clone To Radial", "Clone", "Clone To Radial")) \
    F(TOOL, "CloneToSurface", Activate_CloneToSurface, TAGS("Clone To Surface", "Clone", "Clone To Surface")) \
    F(CMD, "SurfaceToEdges", Activate_q_SurfaceToEdges, TAGS_POL("Surf To Curvs", "Convert", "Surf To Curvs")) \
    F(TOOL, "CurveConvert", Activate_q_CurveConvert, TAGS_POL("Convert Curvs", "Convert", "Convert Curvs")) \
    F(CMD, "MakeTriple", Activate_q_MakeTriple, TAGS_POL("Make Triple", "Convert", "Make Triple")) \
    F(CMD, "MakeQuad", Activate_q_MakeQuad, TAGS_POL("Make Quad", "Convert", "Make Quad")) \
    F(CMD, "MakeConvex", Activate_q_MakeConvex, TAGS_POL("Make Convex", "Convert", "Make Convex")) \
    F(TOOL, "AnalyzeTool", Activate_q_AnalyzeTool, TAGS_POL("Analyze", "Analyze", "Analyze")) \
    F(CMD, "KemdoOptions", Activate_q_KemdoOptions, TAGS("Kemdo Options", "Options", "Kemdo Options")) \
    F(CMD, "SNAP", Activate_q_SNAP, TAGS("Snap Panel", "Options", "Snap Panel")) \
    F(CMD, "DXFexport", Activate_q_DXFexport, TAGS_POL("DXF export", "Options", "DXF export")) \
    F(CMD, "DXFimport", Activate_q_DXFimport, TAGS("DXF import", "Options", "DXF import")) \
    F(TOOL, "DistanceTool", Activate_q_DistanceTool, TAGS("Distance", "Dimensions", "Distance")) \
    F(TOOL, "AngleTool", Activate_q_AngleTool, TAGS("Angle", "Dimensions", "Angle")) \
    F(TOOL, "AreaTool", Activate_q_AreaTool, TAGS("Area", "Dimensions", "Area")) \
    F(TOOL, "VolumeTool", Activate_q_VolumeTool, TAGS("Volume", "Dimensions", "Volume")) \
    F(CMD, "AreaVolume", Activate_q_AreaVolume, TAGS_POL("AreaVolume", "Dimensions", "AreaVolume")) \
    F(CMD, "Length", Activate_q_Length, TAGS_POL("Length", "Dimensions", "Length")) \
    F(TOOL, "Vault", VaultActivate, TAGS("Valut", "Analyze", "Valut")) \
    F(TOOL, "Topology TR", TopologyTRActivate, TAGS_POL("Topology TR", "Analyze", "Topology TR")) \
    F(CMD, "Log Scene", Activate_q_LogScene, TAGS_POL("Log Scene", "Analyze", "Log Scene")) \
    F(CMD, "Test", Activate_q_Test, TAGS_POL("Test", "Analyze", "Test")) \
    F(CMD, "VR ReStart", Activate_VRReStart, TAGS_ANY("VR ReStart", "VR", "VR ReStart")) \
    F(CMD, "VR Send", Activate_VRSend, TAGS_POL("VR Send", "VR", "VR Send")) \
    F(TYPE, "InstanceType", Activate_q_InstanceType, TAGS_TYPE("InstanceType")) \
    F(TYPE, "NurbCurveType2", Activate_q_NurbCurveType2, TAGS_TYPE("NurbCurveType2")) \
    F(TYPE, "NurbSurfaceType", Activate_q_NurbSurfaceType, TAGS_TYPE("NurbSurfaceType")) \
    F(CMD, "Load Nurbs To Lyr", Activate_LoadNurbsToLyr, TAGS("Load Nurbs To Layer", "IO", "Load Nurbs To Layer")) \
    F(CMD, "Save Nurbs Sel", Activate_SaveNurbsSel, TAGS_POL("Save Nurbs Sel", "IO", "Save Nurbs Sel"))

// The first word of a row is pasted onto KEMDO_CLASS_, and the result is expanded again into the
// host's class constant. The PointTool row says TOOL, which becomes KEMDO_CLASS_TOOL and then
// HOST_CLASS_MESH_EDIT_TOOL. These definitions may stand below the row list because a macro name
// is looked up where the list is expanded, not where it is defined. A word for a further host
// class needs a definition here and a comparison in CheckServerTable, which otherwise reports an
// unknown class.
#define KEMDO_CLASS_TOOL HOST_CLASS_MESH_EDIT_TOOL
// The word is chosen row by row and does not follow from the group: Patch To Quad is a CMD and
// Quad To Patch a TOOL, both in the group Patch. Every activation goes into the same record field,
// so the compiler accepts any word beside any activation, and the two have to be matched by hand.
// Commands follow the same tag rules as tools: three tags in fixed order, then an optional enable
// tag. That tag may have empty text, as in the VR ReStart row, because CheckTags only asks that
// its text is not null.
#define KEMDO_CLASS_CMD HOST_CLASS_COMMAND_SEQUENCE
// TYPE rows have to be paired with TAGS_TYPE, because CheckTags expects the list of this class to
// end after the user name. With TAGS instead, the group would stand where the end entry belongs
// and the check would answer "tag list not ended". The other way round, a TOOL row with TAGS_TYPE
// reaches the end entry at index 1 and is reported as "tag 1 out of order".
#define KEMDO_CLASS_TYPE HOST_CLASS_POLYGON_HANDLER

// Each row's tag list, named by its activation, then the table.
#define KEMDO_ROW_TAGS(cls, name, activate, tags) static const HostTagInfo kTags_##activate[] = KEMDO_##tags;
// This pass has to come before the table, whose records take the addresses of these arrays. The
// Refine Edge row becomes kTags_EdgeRefineActivate with five entries: user name, group
// "Kemdo2025_Detail", button name, "pol" and the end entry. The commas inside TAGS_POL(...) are
// shielded by its parentheses, so the whole list travels as one argument until KEMDO_ is pasted in
// front of it. Arrays are named by activation, so two rows sharing an activation would define the
// same array twice and not compile. In the second pass the name literals join: "MENU_Kemdo2025_"
// and "PointTool" give "MENU_Kemdo2025_PointTool".
KEMDO_SERVER_ROWS(KEMDO_ROW_TAGS)

#define KEMDO_ROW(cls, name, activate, tags) {KEMDO_CLASS_##cls, KEMDO_SERVER_PREFIX name, activate, kTags_##activate},
const HostServerRecord g_server_table[] = {
    KEMDO_SERVER_ROWS(KEMDO_ROW)
    {nullptr, nullptr, nullptr, nullptr},
};
// clang-format on
