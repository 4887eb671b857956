#include "options/OptLeg.h"

#include <cmath>
#include <initializer_list>

#include "foundation/system/SysIO.h"
#include "foundation/Vec.h"

SObject<OptLeg> g_opt_leg;

namespace {

constexpr double kDeg = kPi / 180.0;

void Ints(OptLeg& r, int at, std::initializer_list<int32_t> vals) {
    for (int32_t v : vals) {
        r.SetInt(at, v);
        at += 4;
    }
}

void Doubles(OptLeg& r, int at, std::initializer_list<double> vals) {
    for (double v : vals) {
        r.SetDouble(at, v);
        at += 8;
    }
}

// A library block: flag, library kind, shape type, second kind, library,
// shape, preview rows, 256.
void LibRows(OptLeg& r, int at, int32_t flag, int32_t kind, int32_t kind2, int32_t rows) {
    Ints(r, at, {flag, kind, 0, kind2, 0, 0, rows, 256});
}

// A library block whose fields at +8, +16, +20 and +28 keep their content.
void LibKeepFixed(OptLeg& r, int at, int32_t flag, int32_t kind, int32_t kind2, int32_t rows) {
    r.SetInt(at + st_LIB_OPTIONS::kFlag, flag);
    r.SetInt(at + st_LIB_OPTIONS::kLibKind, kind);
    r.SetInt(at + st_LIB_OPTIONS::kKind2, kind2);
    r.SetInt(at + st_LIB_OPTIONS::kRows, rows);
}

// A library block of a library of that kind.
void LibOf(OptLeg& r, int at, int32_t kind) {
    LibRows(r, at, 1, kind, -1, 2);
}

// A UV block: sizes and ratio 1.0; the bytes without a value keep their
// content.
void Uv(OptLeg& r, int at, int32_t make) {
    st_UV_OPTIONS& uv = r.UvBlock(at);
    uv.Active = make;
    uv.RealWorld = 0;
    uv.StretchMode = 0;
    uv.SizeU = 1.0;
    uv.SizeV = 1.0;
    uv.Ratio = 1.0;
}

void Zero(OptLeg& r, int at, int n) {
    std::memset(r.bytes + at, 0, size_t(n));
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

OptLeg::OptLeg() {
    std::memset(bytes, 0, sizeof bytes);
    for (int at : kLibBlocks) {
        SetInt(at + st_LIB_OPTIONS::kLibKind, -1);
        SetInt(at + st_LIB_OPTIONS::kKind2, -1);
        SetInt(at + st_LIB_OPTIONS::kTail, 256);
    }
    SetInt(kLocale, 1033);
    DefaultOptions();
}

void OptLeg::DefaultOptions() {
    OptLeg& r = *this;
    Doubles(r, kUcsMagnetThreshold, {0.0, 0.1, kPi / 4});

    // Snap block; its padding keeps its content.
    Ints(r, kSnapOn, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    SetDouble(kSnapRulerAbs, SNAP_OPTIONS::kRulerAbsDefault);
    Ints(r, kSnapRulerRel, {10, 0, 0, 0, 0, 0, 0});
    SetDouble(kSnapAngle, SNAP_OPTIONS::kAngleDefault);
    SetInt(kGridMode, SNAP_OPTIONS::kGridModeDefault);
    SetDouble(kGridValue, SNAP_OPTIONS::kGridValueDefault);
    SetInt(kSnapPixels, 10);

    SetDouble(kPerspective, 997.6312);
    Ints(r, kMeasureSketchColor, {5, 16});
    Zero(r, 472, 8);
    SetDouble(kOffsetTolerance, 0.05);
    Zero(r, 488, 12);
    Ints(r, 500, {1, 0, 1, 0, 0});
    SetDouble(520, 145 * kDeg);
    Ints(r, 528, {1, 0});
    Doubles(r, 536, {5 * kDeg, 5.0});
    SetInt(552, 1);

    LibKeepFixed(r, 556, 1, -1, 1, 1);
    LibOf(r, 588, 0);
    LibOf(r, 620, 1);
    Uv(r, kPrimUV, 0);
    LibKeepFixed(r, 704, 1, -1, 2, 1);
    LibKeepFixed(r, 736, 1, -1, 3, 1);
    LibOf(r, 768, 1);
    LibOf(r, 800, 2);
    Uv(r, kRectUV, 1);
    LibOf(r, kLib1D, 0);
    LibOf(r, kLib2D, 1);
    LibOf(r, kLib3D, 2);
    SetInt(kArchLibType, 0);
    for (int k = 0; k < kArchLibCount; ++k)
        LibOf(r, kArchLib + 32 * k, 3 + k);

    Ints(r, 1204, {1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1});
    Ints(r, 1248, {1, 1, 1, 0, 1, 1, 1, 0});
    SetDouble(1280, 0.5);
    Ints(r, 1288, {0, 1, 1, 0, 1, 1, 2});
    Zero(r, 1316, 12);
    Ints(r, 1328, {4, 1, 1, 1, 0, 0, 0, 0});
    SetDouble(1360, 0.01);
    Ints(r, 1368, {1, 1, 1, 0, 0, 1, 0, 0, 8, 0, 1, 0, 4, 0, 2});

    // Clone blocks: the one without a library keeps its flag and tail.
    SetInt(kCloneLib + st_LIB_OPTIONS::kLibKind, -1);
    SetInt(kCloneLib + st_LIB_OPTIONS::kShapeType, 0);
    SetInt(kCloneLib + st_LIB_OPTIONS::kKind2, -1);
    SetInt(kCloneLib + st_LIB_OPTIONS::kLibrary, 0);
    SetInt(kCloneLib + st_LIB_OPTIONS::kShape, 0);
    SetInt(kCloneLib + st_LIB_OPTIONS::kRows, 1);
    for (int k = 0; k < 3; ++k)
        LibOf(r, kCloneLib + 32 * (k + 1), k);

    Ints(r, kSeed, {1234, 2});
    SetDouble(kSelRandRatio, 0.1);
    Ints(r, kSurfRandMode, {1, 2});
    Doubles(r, kSurfRandColors, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.5, 0, 0, 0.5, 0.5});
    Ints(r, kJitterGeomMode, {1, 0});
    Zero(r, kJitterMoveMax, 96);
    Doubles(r, kJitterScaleMax, {1.0, 1.0});
    Ints(r, kJitterPivot, {0, 0, 2, 0});

    Uv(r, kWallUV, 0);
    Uv(r, kFloorUV, 0);
    Uv(r, kRoofUV, 0);
    Ints(r, kRoofLineShowDist, {0, 0, 0, 0, 0});
    LibOf(r, kShinglesLib, 10);

    Ints(r, kShapeInstances, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    Zero(r, kWinOffset, 24);
    Ints(r, kWinQuarterTurns, {0, 0, 0});
    for (int k = 0; k < 6; ++k)
        LibOf(r, kWinLib + 32 * k, k < 3 ? 3 : 4);
    Ints(r, 2308, {0, 0, 1});
    SetDouble(kWinDepth, 0.5);
    Ints(r, kWinShowDim, {0, 0, 0, 1, 1});
    Doubles(r, kFenceDepth, {1.0, 1.2});
    LibOf(r, kFenceLib, 5);
    LibOf(r, kFenceLib + 32, 6);
    Ints(r, kFenceShowDist, {0, 0, 0, 0, 0});

    Ints(r, kEngClosedEnds, {1, 1});
    SetDouble(kEngFreezeErr, 0.05);
    LibOf(r, kEngLib, 0);
    Ints(r, kEngShowHelpers, {1, 1, 0, 1, 1, 1});
    LibOf(r, kProfLib, 0);
    LibOf(r, kProfLib + 32, 1);
    Uv(r, kProfUV, 0);
    Ints(r, kProfShowHandles, {1, 1, 0});
    Uv(r, kStairUV, 0);

    Ints(r, 2736, {1, 0});
    SetDouble(kRoadLinesSpace, 0.13);
    Ints(r, kRoadLine1, {1, 0});
    Doubles(r, kRoadWidth, {0.13, 1.0, 1.0, 0.13, 0.26});
    Ints(r, kCrossGeomType, {0, 1, 0, 2});
    Doubles(r, kCrossWidth, {4.0, 0.5, 0.5, 1.0, 0.13, 0.3, 0.3});
    Ints(r, kCrossShowDims, {1, 4});
    SetDouble(kProfFreezeErr, 0.05);
    Ints(r, kAnalyzeShowProblem, {1, 0});
    SetDouble(kAnalyzeThreshold, 0.0);
    Zero(r, 2904, 68);
    Ints(r, kDistPermanent, {1, 1, 1, 1, 1, 1, 1});
}

void OptLeg::RefreshBeforeSave() {
    SysIO* sys = SysM();
    int32_t product = 0;
    int32_t locale = 0;
    if (!sys || !sys->HostProductLocale(product, locale))
        return;
    SetInt(kProductInfo, product);
    SetInt(kLocale, locale);
}

void OptLeg::SetDxfDir(const char* dir) {
    char* buf = reinterpret_cast<char*>(bytes + kDxfDir);
    std::memset(buf, 0, kDxfDirSize);
    if (!dir)
        return;
    const size_t n = std::strlen(dir);
    std::memcpy(buf, dir, n < size_t(kDxfDirSize - 1) ? n : size_t(kDxfDirSize - 1));
}

namespace {

// The block's switches.
constexpr int32_t SNAP_OPTIONS::*kSnapSwitches[] = {
    &SNAP_OPTIONS::SNAP,       &SNAP_OPTIONS::BG,        &SNAP_OPTIONS::NEAR,     &SNAP_OPTIONS::END,
    &SNAP_OPTIONS::PNT,        &SNAP_OPTIONS::PERP,      &SNAP_OPTIONS::TAN,      &SNAP_OPTIONS::INT,
    &SNAP_OPTIONS::CENT,       &SNAP_OPTIONS::AXIS,      &SNAP_OPTIONS::INST,     &SNAP_OPTIONS::RULER,
    &SNAP_OPTIONS::PROJ,       &SNAP_OPTIONS::PROJ_PERP, &SNAP_OPTIONS::PROJ_TAN, &SNAP_OPTIONS::PROJ_ORTHO,
    &SNAP_OPTIONS::ANGLE_bool,
};

// A step: its default when not a number, else held to the model's range.
double SaneStep(double v, double fallback) {
    if (std::isnan(v))
        return fallback;
    return v > kModelRange ? kModelRange : (v < -kModelRange ? -kModelRange : v);
}

}  // namespace

void SNAP_OPTIONS::Sanitize() {
    for (int32_t SNAP_OPTIONS::*f : kSnapSwitches)
        this->*f = this->*f != 0 ? 1 : 0;
    if (RULER_MODE < 0 || RULER_MODE >= kRulerModes)
        RULER_MODE = 0;
    if (GRID_MODE < 0 || GRID_MODE >= kGridModes)
        GRID_MODE = kGridModeDefault;
    RULER_REL = Clamp(RULER_REL, kDivMin, kDivMax);
    PROJ_COUNT = Clamp(PROJ_COUNT, 0, kDivMax);
    RULER_ABS = SaneStep(RULER_ABS, kRulerAbsDefault);
    GRID_VALUE = SaneStep(GRID_VALUE, kGridValueDefault);
    ANGLE = std::isnan(ANGLE) ? kAngleDefault : (ANGLE < 0 ? 0 : (ANGLE > kAngleMax ? kAngleMax : ANGLE));
}

void OptLeg::Sanitize() {
    bytes[kDxfDir + kDxfDirSize - 1] = 0;
    Snap().Sanitize();
    SetInt(kSnapPixels, ClampSnapPixels(GetInt(kSnapPixels)));
    SetInt(kNurbsDivisions, ClampNurbsDivisions(GetInt(kNurbsDivisions)));
    SetInt(kArchLibType, Clamp(GetInt(kArchLibType), 0, kArchLibCount - 1));
    SetInt(kCloneLibType, Clamp(GetInt(kCloneLibType), 0, kCloneLibCount - 1));
    SetInt(kProfLibType, Clamp(GetInt(kProfLibType), 0, kProfLibCount - 1));
    SetInt(kWinLayer, Clamp(GetInt(kWinLayer), 0, kWinLayerCount - 1));
    for (int k = 0; k < kWinLayerCount; ++k) {
        SetInt(kWinLibType + 4 * k, Clamp(GetInt(kWinLibType + 4 * k), 0, 1));
        // Quarter turns count modulo 4.
        SetInt(kWinQuarterTurns + 4 * k, ((GetInt(kWinQuarterTurns + 4 * k) % 4) + 4) % 4);
    }
    for (int at : kLibBlocks)
        SetInt(at + st_LIB_OPTIONS::kLibKind,
               Clamp(GetInt(at + st_LIB_OPTIONS::kLibKind), -1, st_LIB_OPTIONS::kKindMax));
    for (int at : kUvBlocks)
        SetInt(at + st_UV_OPTIONS::kStretch,
               Clamp(GetInt(at + st_UV_OPTIONS::kStretch), 0, st_UV_OPTIONS::kStretchCount - 1));
}

SNAP_OPTIONS& LegSnapOptions() {
    static OptLeg s_defaults;
    return g_opt_leg.IsNull() ? s_defaults.Snap() : g_opt_leg.GetM()->Snap();
}
