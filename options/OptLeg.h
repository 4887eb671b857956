#pragma once
// The raw legacy option record of the older tools: 3000 bytes, written and
// read whole, in one layout on every platform (little-endian int32 and
// binary64, booleans as int32, radians and metres, texts NUL-terminated in
// fixed buffers). Fields are reached by their byte offsets; the tools keep the
// addresses of their UV and library blocks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <numbers>

#include "foundation/ModelRange.h"
#include "foundation/SRef.h"

// UV options of a tool: the record every mesh generator reads, and the
// legacy record's UV blocks laid out byte for byte. The stretch mode stands
// where the stored form puts it, inside 16 bytes of an enumeration cell whose
// other bytes (8..15, 20..23) carry no value.
struct st_UV_OPTIONS {
    int32_t Active = 0;       // generate UVs
    int32_t RealWorld = 0;    // UVs in units of SizeU and SizeV, else fitted
    uint64_t holder = 0;      // no value
    int32_t StretchMode = 0;  // ec_UVStretchMode value, 0 to 5
    int32_t pad = 0;          // no value
    double SizeU = 1;
    double SizeV = 1;
    double Ratio = 1;  // carried for the mappers

    static constexpr int kSize = 48;
    static constexpr int kMakeUV = 0;     // "Make UV Map"
    static constexpr int kRealWorld = 4;  // "Real-World Size"
    static constexpr int kHolder = 8;     // no value, kept as found
    static constexpr int kStretch = 16;   // ec_UVStretchMode item
    static constexpr int kPad = 20;       // no value, kept as found
    static constexpr int kSizeU = 24;     // "U Size"
    static constexpr int kSizeV = 32;     // "V Size"
    static constexpr int kRatio = 40;
    static constexpr int kStretchCount = 6;
};
static_assert(offsetof(st_UV_OPTIONS, Active) == st_UV_OPTIONS::kMakeUV &&
              offsetof(st_UV_OPTIONS, RealWorld) == st_UV_OPTIONS::kRealWorld &&
              offsetof(st_UV_OPTIONS, holder) == st_UV_OPTIONS::kHolder &&
              offsetof(st_UV_OPTIONS, StretchMode) == st_UV_OPTIONS::kStretch &&
              offsetof(st_UV_OPTIONS, pad) == st_UV_OPTIONS::kPad &&
              offsetof(st_UV_OPTIONS, SizeU) == st_UV_OPTIONS::kSizeU &&
              offsetof(st_UV_OPTIONS, SizeV) == st_UV_OPTIONS::kSizeV &&
              offsetof(st_UV_OPTIONS, Ratio) == st_UV_OPTIONS::kRatio);
static_assert(sizeof(st_UV_OPTIONS) == st_UV_OPTIONS::kSize && alignof(st_UV_OPTIONS) == 8);

// A shape-library selection (32 bytes), kept up to date by the shape library.
struct st_LIB_OPTIONS {
    static constexpr int kSize = 32;
    static constexpr int kFlag = 0;
    static constexpr int kLibKind = 4;    // -1: no library
    static constexpr int kShapeType = 8;  // "Shape Type" filter
    static constexpr int kKind2 = 12;     // second kind number, -1 in library blocks
    static constexpr int kLibrary = 16;   // "Library": folder index
    static constexpr int kShape = 20;     // "Shape": shape index
    static constexpr int kRows = 24;      // "preview rows"
    static constexpr int kTail = 28;      // 256
    // Library kinds: -1 (none) to 10.
    static constexpr int kKindMax = 10;
};

// The snap block of the legacy record (bytes 328 to 447) and the snap radius
// that follows it (byte 448), as the snap code sees them: 124 bytes, laid
// over the record's own bytes, so that engines and results holding it by
// reference read every change at their next query. Switches are 0 or 1 (any
// other value counts as on); the padding fields are written as zeros. The
// struct's last 4 bytes are its own padding (record bytes 452..455, which no
// field uses).
struct SNAP_OPTIONS {
    int32_t SNAP;        // master switch of object snapping
    int32_t BG;          // snap geometry also from background layers
    int32_t NEAR;        // nearest point on curves, edges, faces, surfaces
    int32_t END;         // segment ends, corners, surface edge ends
    int32_t PNT;         // mesh points
    int32_t PERP;        // foot of the perpendicular from the previous point
    int32_t TAN;         // tangent points seen from the previous point
    int32_t INT;         // intersections
    int32_t CENT;        // centres of arcs, segments, polygons
    int32_t AXIS;        // the work plane's X and Y axis lines
    int32_t INST;        // snap points of shape instances
    int32_t RULER;       // ruler on near and projection results
    int32_t RULER_MODE;  // 0 absolute steps, 1 relative divisions
    int32_t pad0;
    double RULER_ABS;    // ruler step in scene units
    int32_t RULER_REL;   // ruler divisions of a whole edge
    int32_t PROJ;        // projection snapping
    int32_t PROJ_COUNT;  // most projection points kept (read as at least 1)
    int32_t PROJ_PERP;
    int32_t PROJ_TAN;
    int32_t PROJ_ORTHO;
    int32_t ANGLE_bool;  // angle snapping without the constraint key
    int32_t pad1;
    double ANGLE;       // angle step in radians (the panel's; engines read "AngleMode")
    int32_t GRID_MODE;  // 0 off, 1 the host's grid, 2 the work plane's grid
    int32_t pad2;
    double GRID_VALUE;    // grid step in scene units (mode 2)
    int32_t SNAP_PIXELS;  // snap radius in screen pixels

    // Bytes of the block as the snap code reads it.
    static constexpr int kSize = 124;

    // The Snap Panel's ranges, which a block read from disk is brought into
    // too (Sanitize): the ruler divisions and the most projection points
    // from the sliders' 1 to 100 (no projection points, a fresh block's 0,
    // stays: it reads as one), the ruler modes and the grid modes by their
    // items, the angle from 0 to a whole turn.
    static constexpr int32_t kDivMin = 1, kDivMax = 100;
    static constexpr int32_t kRulerModes = 2, kGridModes = 3;
    static constexpr double kAngleMax = 2 * std::numbers::pi;
    static constexpr double kRulerAbsDefault = 0.1, kAngleDefault = std::numbers::pi / 4,
                            kGridValueDefault = 0.05;
    static constexpr int32_t kGridModeDefault = 1;
    // A step the panel's float controls take: a number within the model's
    // range.
    static bool IsStep(double v) { return IsInModelRange(v); }
    // Every field but the snap radius (the options form's, OptLeg) into its
    // range: switches to 0 or 1, a choice beyond its items to its default,
    // counts clamped, a step or angle that is not a number to its default and
    // one beyond its range to the range's end. The padding keeps its content.
    void Sanitize();
};
static_assert(offsetof(SNAP_OPTIONS, RULER_ABS) == 56 && offsetof(SNAP_OPTIONS, RULER_REL) == 64 &&
              offsetof(SNAP_OPTIONS, ANGLE) == 96 && offsetof(SNAP_OPTIONS, GRID_MODE) == 104 &&
              offsetof(SNAP_OPTIONS, GRID_VALUE) == 112 && offsetof(SNAP_OPTIONS, SNAP_PIXELS) == 120);
static_assert(sizeof(SNAP_OPTIONS) == 128 && alignof(SNAP_OPTIONS) == 8);

struct alignas(8) OptLeg {
    static constexpr int kSize = 3000;
    // The version written by this build; a record of any other is reset.
    static constexpr double kVersion = 2025.2031;

    // Header.
    static constexpr int kRecVersion = 0;
    static constexpr int kProductInfo = 32;
    static constexpr int kLocale = 36;
    static constexpr int kHeaderKeep = 40;  // bytes 0..39 survive a reset
    // DXF file-request folder.
    static constexpr int kDxfDir = 40;
    static constexpr int kDxfDirSize = 260;
    static constexpr int kUcsMagnetThreshold = 304;
    static constexpr int kLineMagnetThreshold = 312;
    static constexpr int kUcsFaceAngle = 320;

    // Snap block (bytes 328..447) and the snap radius that follows it.
    static constexpr int kSnapBlock = 328;
    static constexpr int kSnapBlockSize = 120;
    static constexpr int kSnapOn = 328;
    static constexpr int kSnapBackground = 332;
    static constexpr int kSnapNear = 336;
    static constexpr int kSnapEnd = 340;
    static constexpr int kSnapPnt = 344;
    static constexpr int kSnapPerp = 348;
    static constexpr int kSnapTan = 352;
    static constexpr int kSnapInt = 356;
    static constexpr int kSnapCent = 360;
    static constexpr int kSnapAxis = 364;
    static constexpr int kSnapInst = 368;
    static constexpr int kSnapRuler = 372;
    static constexpr int kSnapRulerMode = 376;
    static constexpr int kSnapRulerAbs = 384;
    static constexpr int kSnapRulerRel = 392;
    static constexpr int kSnapProj = 396;
    static constexpr int kSnapProjCount = 400;
    static constexpr int kSnapProjPerp = 404;
    static constexpr int kSnapProjTan = 408;
    static constexpr int kSnapProjOrtho = 412;
    static constexpr int kSnapAngleOn = 416;
    static constexpr int kSnapAngle = 424;
    static constexpr int kGridMode = 432;
    static constexpr int kGridValue = 440;
    static constexpr int kSnapPixels = 448;

    static constexpr int kPerspective = 456;
    static constexpr int kMeasureSketchColor = 464;
    static constexpr int kNurbsDivisions = 468;
    static constexpr int kOffsetTolerance = 480;

    // Rectangle and box tools.
    static constexpr int kRectLib = 556;  // 3 blocks
    static constexpr int kPrimUV = 656;
    static constexpr int kBoxLib = 704;  // 4 blocks
    static constexpr int kRectUV = 832;
    // Library tools.
    static constexpr int kLib1D = 880;
    static constexpr int kLib2D = 912;
    static constexpr int kLib3D = 944;
    static constexpr int kArchLibType = 976;
    static constexpr int kArchLib = 980;  // 7 blocks, kinds 3..9
    static constexpr int kArchLibCount = 7;
    static constexpr int kTrimCurves = 1220;
    static constexpr int kTrimPolygons = 1224;
    static constexpr int kExtendReduce = 1244;
    static constexpr int kExtrudeExtendMode = 1300;
    static constexpr int kExtrudeShowDim = 1308;
    static constexpr int kCurveDivideCount = 1312;
    static constexpr int kC2SConvex = 1380;
    static constexpr int kC2SMakeHoles = 1384;
    static constexpr int kC2SRemoveCurves = 1388;
    static constexpr int kC2SFlip = 1392;
    static constexpr int kQuadToNurbsMode = 1396;
    static constexpr int kSidesPerSeg = 1400;
    static constexpr int kCurveConvMode = 1404;
    static constexpr int kCurveConvDivisions = 1408;
    // Clone tools.
    static constexpr int kCloneLibType = 1424;
    static constexpr int kCloneLib = 1428;  // 4 blocks: none, kinds 0..2
    static constexpr int kCloneLibCount = 4;
    static constexpr int kSeed = 1556;
    static constexpr int kSelRandMode = 1560;
    static constexpr int kSelRandRatio = 1568;
    static constexpr int kSurfRandMode = 1576;
    static constexpr int kSurfRandCount = 1580;
    static constexpr int kSurfRandColors = 1584;  // 5 x 3 doubles
    static constexpr int kJitterGeomMode = 1704;
    static constexpr int kJitterRandMode = 1708;
    static constexpr int kJitterMoveMax = 1712;
    static constexpr int kJitterMoveMin = 1736;
    static constexpr int kJitterRotMax = 1760;
    static constexpr int kJitterRotMin = 1784;
    static constexpr int kJitterScaleMax = 1808;
    static constexpr int kJitterScaleMin = 1816;
    static constexpr int kJitterPivot = 1824;
    static constexpr int kJitterScaleRestrict = 1828;
    static constexpr int kJitterAxis = 1832;
    static constexpr int kJitterShowPivot = 1836;
    // Walls, floors, roofs.
    static constexpr int kWallUV = 1840;
    static constexpr int kFloorUV = 1888;
    static constexpr int kRoofUV = 1936;
    static constexpr int kRoofLineShowDist = 1984;
    static constexpr int kRoofLineShowAngle = 1988;
    static constexpr int kRoofLineShowIndex = 1996;
    static constexpr int kRoofRectShowDim = 2000;
    static constexpr int kShinglesLib = 2008;
    // Element, fence, window and door.
    static constexpr int kShapeInstances = 2040;
    static constexpr int kWinEnableLayers = 2044;
    static constexpr int kWinLayer = 2048;  // current layer 0..2
    static constexpr int kWinLayerCount = 3;
    static constexpr int kWinActiveLayer = 2052;   // 3 int32
    static constexpr int kWinLibType = 2064;       // 3 int32, block of the layer 0..1
    static constexpr int kWinOffset = 2080;        // 3 doubles
    static constexpr int kWinQuarterTurns = 2104;  // 3 int32, 0..3
    static constexpr int kWinLib = 2116;           // 6 blocks, two per layer
    static constexpr int kWinDrillMode = 2316;
    static constexpr int kWinDepth = 2320;
    static constexpr int kWinShowDim = 2328;
    static constexpr int kFenceLastOnly = 2332;
    static constexpr int kFenceProject = 2336;
    static constexpr int kFenceFence = 2340;
    static constexpr int kFenceColumn = 2344;
    static constexpr int kFenceDepth = 2352;
    static constexpr int kFenceColumnDepth = 2360;
    static constexpr int kFenceLib = 2368;  // 2 blocks, kinds 5 and 6
    static constexpr int kFenceShowDist = 2432;
    static constexpr int kFenceShowAngle = 2436;
    static constexpr int kReservedLib = 2452;
    // Engraver.
    static constexpr int kEngClosedEnds = 2484;
    static constexpr int kEngBasePolygons = 2488;
    static constexpr int kEngFreezeErr = 2496;
    static constexpr int kEngLib = 2504;
    static constexpr int kEngShowHelpers = 2536;
    static constexpr int kEngShowDims = 2540;
    // Profile.
    static constexpr int kProfDimAngleMode = 2544;
    static constexpr int kProfExtrudeFlag = 2548;
    static constexpr int kProfKeepCurves = 2552;
    static constexpr int kProfLibType = 2556;
    static constexpr int kProfLib = 2560;  // 2 blocks, kinds 0 and 1
    static constexpr int kProfLibCount = 2;
    static constexpr int kProfUV = 2624;
    static constexpr int kProfShowHandles = 2672;
    static constexpr int kProfShowDims = 2676;
    static constexpr int kProfShowXY = 2680;
    static constexpr int kStairUV = 2688;
    // Road lines and cross walk.
    static constexpr int kRoadMode = 2740;
    static constexpr int kRoadLinesSpace = 2744;
    static constexpr int kRoadLine1 = 2752;
    static constexpr int kRoadLine2 = 2756;
    static constexpr int kRoadWidth = 2760;
    static constexpr int kRoadLength = 2768;
    static constexpr int kRoadDashSpace = 2776;
    static constexpr int kRoadDotSpace = 2784;
    static constexpr int kRoadDashDotSpace = 2792;
    static constexpr int kCrossGeomType = 2800;
    static constexpr int kCrossFit = 2804;
    static constexpr int kCrossAlign = 2808;
    static constexpr int kCrossMode = 2812;
    static constexpr int kCrossWidth = 2816;
    static constexpr int kCrossLineWidth = 2824;
    static constexpr int kCrossLineSpace = 2832;
    static constexpr int kCrossZebraOffset = 2840;
    static constexpr int kCrossSideWidth = 2848;
    static constexpr int kCrossSideLength = 2856;
    static constexpr int kCrossSideSpace = 2864;
    static constexpr int kCrossShowDims = 2872;
    static constexpr int kRailDivisions = 2876;
    static constexpr int kProfFreezeErr = 2880;
    static constexpr int kAnalyzeShowProblem = 2888;
    static constexpr int kAnalyzeThreshSwitch = 2892;
    static constexpr int kAnalyzeThreshold = 2896;
    static constexpr int kDistPermanent = 2972;
    static constexpr int kAnglePermanent = 2976;
    static constexpr int kAreaColorMode = 2980;
    static constexpr int kAreaMode = 2984;
    static constexpr int kAreaPermanent = 2988;
    static constexpr int kVolumeColorMode = 2992;
    static constexpr int kVolumePermanent = 2996;

    // Every library block of the record, in record order.
    static constexpr int kLibBlocks[] = {
        556,  588,  620,  704,  736,  768,  800,  880,  912,  944,  980,  1012, 1044, 1076, 1108, 1140, 1172,
        1428, 1460, 1492, 1524, 2008, 2116, 2148, 2180, 2212, 2244, 2276, 2368, 2400, 2452, 2504, 2560, 2592};
    // Every UV block of the record.
    static constexpr int kUvBlocks[] = {kPrimUV, kRectUV, kWallUV, kFloorUV, kRoofUV, kProfUV, kStairUV};

    uint8_t bytes[kSize];

    // Zero bytes, the fixed fields of the library blocks, the locale, then
    // the defaults; the version field stays 0 until the first load.
    OptLeg();

    // Writes every default, except the fields a reset keeps: bytes 0..39, the
    // DXF folder, padding, the reserved holders of the UV blocks, the fixed
    // fields of the first rectangle and box blocks, of the clone block
    // without a library and the reserved library block.
    void DefaultOptions();
    // Stores the host's product and locale words when the host is known.
    void RefreshBeforeSave();
    // Brings fields that pick a block, a layer or a table item back into
    // their ranges, keeps the snap radius and the display divisions in the
    // ranges the options form allows, and terminates the texts within their
    // buffers; used on every record read from disk.
    void Sanitize();

    // The ranges of "Snap Threshold [pix]" (1..30) and "Nurbs Divisions"
    // (1..256), shared by the options form and the record read from disk:
    // the display samples that many steps per span.
    static int32_t ClampSnapPixels(int32_t v) { return v < 1 ? 1 : (v > 30 ? 30 : v); }
    static int32_t ClampNurbsDivisions(int32_t v) { return v < 1 ? 1 : (v > 256 ? 256 : v); }

    int32_t GetInt(int at) const {
        int32_t v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    void SetInt(int at, int32_t v) { std::memcpy(bytes + at, &v, sizeof v); }
    double GetDouble(int at) const {
        double v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    void SetDouble(int at, double v) { std::memcpy(bytes + at, &v, sizeof v); }
    // The DXF folder, always terminated within its buffer.
    const char* DxfDir() const { return reinterpret_cast<const char*>(bytes + kDxfDir); }
    // Copies a folder into the DXF buffer, cut to fit.
    void SetDxfDir(const char* dir);
    uint8_t* At(int at) { return bytes + at; }
    const uint8_t* At(int at) const { return bytes + at; }

    // The snap block laid over bytes 328 to 451 (the record is 8-aligned).
    SNAP_OPTIONS& Snap() { return *std::launder(reinterpret_cast<SNAP_OPTIONS*>(bytes + kSnapBlock)); }
    const SNAP_OPTIONS& Snap() const {
        return *std::launder(reinterpret_cast<const SNAP_OPTIONS*>(bytes + kSnapBlock));
    }
    // The UV block at one of kUvBlocks, laid over the record's bytes as the
    // snap block is: the primitive panels and generators read it in place.
    st_UV_OPTIONS& UvBlock(int at) { return *std::launder(reinterpret_cast<st_UV_OPTIONS*>(bytes + at)); }
    const st_UV_OPTIONS& UvBlock(int at) const {
        return *std::launder(reinterpret_cast<const st_UV_OPTIONS*>(bytes + at));
    }
    static constexpr bool UvBlocksAligned() {
        for (int at : kUvBlocks)
            if (at % int(alignof(st_UV_OPTIONS)) != 0 || at + st_UV_OPTIONS::kSize > kSize)
                return false;
        return true;
    }
};
static_assert(sizeof(OptLeg) == OptLeg::kSize);
static_assert(OptLeg::UvBlocksAligned());
static_assert(OptLeg::kSnapBlock % alignof(SNAP_OPTIONS) == 0 &&
              OptLeg::kSnapPixels - OptLeg::kSnapBlock == 120);

// Made by start-up with its defaults, destroyed by shutdown.
extern SObject<OptLeg> g_opt_leg;

// The snap block of the process's legacy record; while there is none, a
// block of defaults kept here, so that a snap engine always has one.
SNAP_OPTIONS& LegSnapOptions();
