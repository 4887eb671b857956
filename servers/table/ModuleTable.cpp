#include "servers/table/ModuleTable.h"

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
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyTools.h"

static const HostTagInfo kTagsPoint[] = KEMDO_TAGS("Point", "Primitives", "Point");
static const HostTagInfo kTagsLine[] = KEMDO_TAGS("Line", "Primitives", "Line");
static const HostTagInfo kTagsRectangle[] = KEMDO_TAGS("Rectangle", "Primitives", "Rectangle");
static const HostTagInfo kTagsArc[] = KEMDO_TAGS("Arc", "Primitives", "Arc");
static const HostTagInfo kTagsCircle[] = KEMDO_TAGS("Circle", "Primitives", "Circle");
static const HostTagInfo kTagsPolygon[] = KEMDO_TAGS("Polygon", "Primitives", "Polygon");
static const HostTagInfo kTagsBox[] = KEMDO_TAGS("Box", "Primitives", "Box");
static const HostTagInfo kTagsArcSection[] = KEMDO_TAGS("Arc Section", "Primitives", "Arc Section");
static const HostTagInfo kTagsCylinder[] = KEMDO_TAGS("Cylinder", "Primitives", "Cylinder");
static const HostTagInfo kTagsSphere[] = KEMDO_TAGS("Sphere", "Primitives", "Sphere");
static const HostTagInfo kTagsPipe[] = KEMDO_TAGS("Pipe", "Primitives", "Pipe");
static const HostTagInfo kTagsRectangleUV[] = KEMDO_TAGS_POL("Rectangle UV", "UVMap", "Rectangle UV");
static const HostTagInfo kTagsWall[] = KEMDO_TAGS("Wall", "Walls", "Wall");
static const HostTagInfo kTagsWalls[] = KEMDO_TAGS("Walls", "Walls", "Walls");
static const HostTagInfo kTagsElement[] = KEMDO_TAGS("Element", "Windows", "Element");
static const HostTagInfo kTagsWindow[] = KEMDO_TAGS("Window", "Windows", "Window");
static const HostTagInfo kTagsWinDoor[] = KEMDO_TAGS("WinDoor", "Windows", "WinDoor");
static const HostTagInfo kTagsRoofLine[] = KEMDO_TAGS("Line Roof", "Roofing", "Line Roof");
static const HostTagInfo kTagsRoofRectangle[] = KEMDO_TAGS("Rect Roof", "Roofing", "Rect Roof");
static const HostTagInfo kTagsRoofCircle[] = KEMDO_TAGS("NGon Roof", "Roofing", "NGon Roof");
static const HostTagInfo kTagsExtendRoof[] = KEMDO_TAGS("Extend Roof", "Roofing", "Extend Roof");
static const HostTagInfo kTagsRailing[] = KEMDO_TAGS("Railing", "Railing", "Railing");
static const HostTagInfo kTagsEdgToRailing[] = KEMDO_TAGS("Edge To Railing", "Railing", "Edge To Railing");
static const HostTagInfo kTagsFloor[] = KEMDO_TAGS("Floor", "Walls", "Floor");
static const HostTagInfo kTagsAutoRoof[] = KEMDO_TAGS("Auto Roof", "Roofing", "Auto Roof");
static const HostTagInfo kTagsShingles[] = KEMDO_TAGS("Shingles", "Roofing", "Shingles");
static const HostTagInfo kTagsFence[] = KEMDO_TAGS("Fence", "Railing", "Fence");
static const HostTagInfo kTagsFreezeNurbs[] = KEMDO_TAGS_POL("Freeze Nurbs", "Connect", "Freeze Nurbs");
static const HostTagInfo kTagsKemdoOptions[] = KEMDO_TAGS("Kemdo Options", "Options", "Kemdo Options");
static const HostTagInfo kTagsNurbCurveType2[] = KEMDO_TAGS_TYPE("NurbCurveType2");
static const HostTagInfo kTagsNurbSurfaceType[] = KEMDO_TAGS_TYPE("NurbSurfaceType");
static const HostTagInfo kTagsLoadNurbsToLyr[] =
    KEMDO_TAGS("Load Nurbs To Layer", "IO", "Load Nurbs To Layer");
static const HostTagInfo kTagsSaveNurbsSel[] = KEMDO_TAGS_POL("Save Nurbs Sel", "IO", "Save Nurbs Sel");
static const HostTagInfo kTagsSnap[] = KEMDO_TAGS("Snap Panel", "Options", "Snap Panel");
static const HostTagInfo kTagsUcsAuto[] = KEMDO_TAGS("UCS auto", "UCS", "UCS auto");
static const HostTagInfo kTagsUcsOff[] = KEMDO_TAGS("UCS off", "UCS", "UCS off");
static const HostTagInfo kTagsUcs3pnt[] = KEMDO_TAGS("UCS 3pnt", "UCS", "UCS 3pnt");
static const HostTagInfo kTagsUcsFace[] = KEMDO_TAGS("UCS face", "UCS", "UCS face");
static const HostTagInfo kTagsUcsMagnet[] = KEMDO_TAGS_POL("UCS Magnet", "FixAnalyze", "UCS Magnet");
static const HostTagInfo kTagsEdgToStair[] = KEMDO_TAGS("Edge To Stair", "Stair", "Edge To Stair");
static const HostTagInfo kTagsLineStair[] = KEMDO_TAGS("Line Stair", "Stair", "Line Stair");
static const HostTagInfo kTagsRectStair[] = KEMDO_TAGS("Rect Stair", "Stair", "Rect Stair");
static const HostTagInfo kTagsArcStair[] = KEMDO_TAGS("Arc Stair", "Stair", "Arc Stair");
static const HostTagInfo kTagsSpiralStair[] = KEMDO_TAGS("Spiral Stair", "Stair", "Spiral Stair");

static const HostTagInfo kTagsLineMagnet[] = KEMDO_TAGS_POL("Line Magnet", "FixAnalyze", "Line Magnet");
static const HostTagInfo kTagsMove[] = KEMDO_TAGS("Move snap", "Modify", "Move snap");
static const HostTagInfo kTagsDrag[] = KEMDO_TAGS("Drag & Weight", "Modify", "Drag & Weight");
static const HostTagInfo kTagsRot[] = KEMDO_TAGS("Rotate snap", "Modify", "Rotate snap");
static const HostTagInfo kTagsScale[] = KEMDO_TAGS("Scale snap", "Modify", "Scale snap");
static const HostTagInfo kTagsMirror[] = KEMDO_TAGS_POL("Mirror snap", "Modify", "Mirror snap");
static const HostTagInfo kTagsVectorClone[] = KEMDO_TAGS("Vector Clone", "Clone", "Vector Clone");
static const HostTagInfo kTagsRadialClone[] = KEMDO_TAGS("Radial Clone", "Clone", "Radial Clone");
static const HostTagInfo kTagsArrayClone[] = KEMDO_TAGS("Array Clone", "Clone", "Array Clone");
static const HostTagInfo kTagsAnalyze[] = KEMDO_TAGS_POL("Analyze", "Analyze", "Analyze");
static const HostTagInfo kTagsDistance[] = KEMDO_TAGS("Distance", "Dimensions", "Distance");
static const HostTagInfo kTagsAngle[] = KEMDO_TAGS("Angle", "Dimensions", "Angle");
static const HostTagInfo kTagsArea[] = KEMDO_TAGS("Area", "Dimensions", "Area");
static const HostTagInfo kTagsVolume[] = KEMDO_TAGS("Volume", "Dimensions", "Volume");
static const HostTagInfo kTagsAreaVolume[] = KEMDO_TAGS_POL("AreaVolume", "Dimensions", "AreaVolume");
static const HostTagInfo kTagsLength[] = KEMDO_TAGS_POL("Length", "Dimensions", "Length");

// Rows are added as their servers are built, in the host's table order.
const HostServerRecord g_server_table[] = {
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "PointTool", Activate_q_PointTool, kTagsPoint},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "LineTool", Activate_q_LineTool, kTagsLine},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RectangleTool", Activate_q_RectangleTool,
     kTagsRectangle},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ArcTool", Activate_q_ArcTool, kTagsArc},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "CircleTool", Activate_q_CircleTool, kTagsCircle},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "PolygonTool", Activate_q_PolygonTool, kTagsPolygon},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "BoxTool", Activate_q_BoxTool, kTagsBox},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ArcSectionTool", Activate_q_ArcSectionTool,
     kTagsArcSection},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "CylinderTool", Activate_q_CylinderTool, kTagsCylinder},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "SphereTool", Activate_q_SphereTool, kTagsSphere},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "PipeTool", Activate_q_PipeTool, kTagsPipe},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RectangleUVTool", Activate_q_RectangleUVTool,
     kTagsRectangleUV},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "FreezeNurbs", FreezeNurbsActivate, kTagsFreezeNurbs},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "WallTool", Activate_q_WallTool, kTagsWall},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "WallsTool", Activate_q_Walls, kTagsWalls},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "FloorTool", Activate_q_FloorTool, kTagsFloor},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ElementTool", Activate_q_ElementTool, kTagsElement},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "WindowTool", Activate_q_WindowTool, kTagsWindow},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "WinDoorTool", Activate_q_WinDoorTool, kTagsWinDoor},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RoofLineTool", Activate_q_RoofLineTool, kTagsRoofLine},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RoofRectangleTool", Activate_q_RoofRectangleTool,
     kTagsRoofRectangle},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RoofCircleTool", Activate_q_RoofCircleTool,
     kTagsRoofCircle},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ExtendRoof", Activate_q_ExtendRoof, kTagsExtendRoof},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "AutoRoof", Activate_q_AutoRoof, kTagsAutoRoof},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ShinglesTool", Activate_q_ShinglesTool, kTagsShingles},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "EdgToStair", Activate_q_EdgToStairTool, kTagsEdgToStair},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "LineStairTool", Activate_q_LineStairTool,
     kTagsLineStair},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RectangleStairTool", Activate_q_RectangleStairTool,
     kTagsRectStair},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ArcStairTool", Activate_q_ArcStairTool, kTagsArcStair},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "SpiralStairTool", Activate_q_SpiralStairTool,
     kTagsSpiralStair},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "Railing", Activate_q_Railing, kTagsRailing},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "EdgToRailing", Activate_q_EdgToRailing,
     kTagsEdgToRailing},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "FenceTool", Activate_q_FenceTool, kTagsFence},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "KemdoOptions", Activate_q_KemdoOptions,
     kTagsKemdoOptions},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "SNAP", Activate_q_SNAP, kTagsSnap},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSauto", Activate_q_UCSauto, kTagsUcsAuto},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCSoff", Activate_q_UCSoff, kTagsUcsOff},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "UCS3pnt", Activate_q_UCS3pnt, kTagsUcs3pnt},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "UCSface", Activate_q_UCSface, kTagsUcsFace},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "LineMagnetTool", Activate_q_LineMagnetTool,
     kTagsLineMagnet},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "UCSMagnetTool", Activate_q_UCSMagnetTool,
     kTagsUcsMagnet},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "MoveTool", Activate_q_MoveTool, kTagsMove},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "Drag", Activate_Drag, kTagsDrag},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RotTool", Activate_q_RotTool, kTagsRot},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ScaleTool", Activate_q_ScaleTool, kTagsScale},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "MirrorTool", Activate_q_MirrorTool, kTagsMirror},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "VectorClone", Activate_VectorClone, kTagsVectorClone},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "RadialClone", Activate_RadialClone, kTagsRadialClone},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "ArrayClone", Activate_ArrayClone, kTagsArrayClone},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "AnalyzeTool", Activate_q_AnalyzeTool, kTagsAnalyze},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "DistanceTool", Activate_q_DistanceTool, kTagsDistance},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "AngleTool", Activate_q_AngleTool, kTagsAngle},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "AreaTool", Activate_q_AreaTool, kTagsArea},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "VolumeTool", Activate_q_VolumeTool, kTagsVolume},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "AreaVolume", Activate_q_AreaVolume, kTagsAreaVolume},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "Length", Activate_q_Length, kTagsLength},
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "NurbCurveType2", Activate_q_NurbCurveType2,
     kTagsNurbCurveType2},
    {HOST_CLASS_POLYGON_HANDLER, KEMDO_SERVER_PREFIX "NurbSurfaceType", Activate_q_NurbSurfaceType,
     kTagsNurbSurfaceType},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "Load Nurbs To Lyr", Activate_LoadNurbsToLyr,
     kTagsLoadNurbsToLyr},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "Save Nurbs Sel", Activate_SaveNurbsSel,
     kTagsSaveNurbsSel},
    {nullptr, nullptr, nullptr, nullptr},
};
