// The panels of the mesh edit tools: Trim's and Extend's switches of the
// legacy record, the Knife's side blades ("Cut" set), Jitter's ranges of
// the legacy record and Uv Random's "RandUV" set.

#include <algorithm>
#include <cmath>

#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObj.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ProfileOpt.h"
#include "options/drawing/ShapeOpt.h"
#include "options/drawing/UvOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/VectorTool.h"

namespace MeshEditPanel {

using namespace toolpanel;

// Ids need to be unique within one table only. Several panels here start again at 0x8000, so an id
// means nothing without its panel.
constexpr PanelRow kTrimRows[] = {
    {0x8000, "trim curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8001, "trim polygons", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kTrimTables{kTrimRows};

// A single row, which is why GetExtend and SetExtend do not look at the id.
constexpr PanelRow kExtendRows[] = {{0x8000, "Reduce", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}};
constexpr PanelTables kExtendTables{kExtendRows};

// CutTag maps these three ids to tags of the "Cut" set.
constexpr uint32_t kCtlBlades = 0x8000, kCtlBladeCount = 0x8001, kCtlBladeDist = 0x8002;
constexpr PanelRow kKnifeRows[] = {
    {kCtlBlades, "Side Blades", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlBladeCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlBladeDist, "Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
};
constexpr PanelTables kKnifeTables{kKnifeRows};

// The ids follow another order than the rows below. The getter and setter go by id, so rows can be
// moved without touching them.
constexpr uint32_t kJSeed = 0x8000, kJGeom = 0x8001, kJRand = 0x8002, kJClear = 0x8003, kJMoveMax = 0x8004,
                   kJMoveMin = 0x8005, kJRotMax = 0x8006, kJRotMin = 0x8007, kJScaleMax = 0x8008,
                   kJScaleMin = 0x8009, kJPivot = 0x800a, kJRestrict = 0x800b, kJAxis = 0x800c,
                   kJShowPivot = 0x800d;
// Each row gives the id, the label, the kind of control and the type of its data. The type decides
// how SetJitter must read the value: three doubles, one double or an integer.
constexpr PanelRow kJitterRows[] = {
    {kJGeom, "Geometry Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kJRand, "Random Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kJSeed, "Seed", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kJClear, "Clear All", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kJMoveMin, "Move Min", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kJMoveMax, "Move Max", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    {kJRotMin, "Rotate Min", HOST_XCTL_ANGLE3, HOST_XCTL_ANGLE3},
    {kJRotMax, "Rotate Max", HOST_XCTL_ANGLE3, HOST_XCTL_ANGLE3},
    {kJScaleMin, "Scale Min", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kJScaleMax, "Scale Max", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kJPivot, "Pivot", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kJRestrict, "Scale Restrict", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJAxis, "Axis", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kJShowPivot, "Show Object pivot", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kJitterTables{kJitterRows};

// The index is what the legacy record stores. Objects() and the build test for 1, so the order of
// the items is part of the stored format.
const char* const kGeomModes[] = {"Points", "Objects", nullptr};
// Index 0 is "random", as tested by Random(), and 1 is "uniform", as tested by the build.
const char* const kRandModes[] = {"random", "uniform", nullptr};
const char* const kPivots[] = {"object bottom", "object center", "object top", nullptr};
const char* const kAxes[] = {"X", "Y", "Z", nullptr};

// The id less 0x8000 is used directly as the tag number in the "RandUV" set, so ids and tags must
// keep the same order.
constexpr PanelRow kUvRandRows[] = {
    {0x8000, "Pos U", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {0x8001, "Pos V", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {0x8002, "Rotate", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {0x8003, "Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
};
constexpr PanelTables kUvRandTables{kUvRandRows};

// The legacy field of each Trim and Extend switch.
int TrimField(uint32_t vid) {
    // Any id other than 0x8000 falls to the polygons switch, which is enough while the table has
    // two rows.
    return vid == 0x8000 ? OptLeg::kTrimCurves : OptLeg::kTrimPolygons;
}

// The last branch takes every id that is not one of the first two, so a fourth Knife row would
// need its own test here.
Tag* CutTag(uint32_t vid) {
    return SetTag(Opt::kCut, vid == kCtlBlades       ? CutUtilOpt::kKnifeBlades
                             : vid == kCtlBladeCount ? CutUtilOpt::kKnifeBladeCount
                                                     : CutUtilOpt::kKnifeBladeDist);
}

// ---- Jitter's fields

bool Random() {
    // The seed and the Min rows are shown, and min and max are held to each other, just while this
    // is true.
    return modsrv::LegInt(OptLeg::kJitterRandMode) == 0;
}
// Turning, scaling and the pivot rows are shown just in this mode.
bool Objects() {
    return modsrv::LegInt(OptLeg::kJitterGeomMode) == 1;
}
// The offset is that of the first component, with the other two 8 and 16 bytes further on, the
// layout that the build reads too.
void* Leg3Get(int at) {
    const double v[3] = {modsrv::LegDbl(at), modsrv::LegDbl(at + 8), modsrv::LegDbl(at + 16)};
    return Dbl3Out(v);
}
// Writes without any check. Entries that must respect the opposite bound go through Leg3SetHeld.
void Leg3Set(int at, const double v[3]) {
    for (int k = 0; k < 3; ++k)
        modsrv::SetLegDbl(at + 8 * k, v[k]);
}
// A min held at or below its max, a max at or above its min, component by
// component ("random" only).
void Leg3SetHeld(int at, int other, bool isMin, double v[3]) {
    // In "uniform" mode the Min rows are hidden, so an entry is stored as typed and not held to a
    // bound that the user cannot see.
    if (Random())
        for (int k = 0; k < 3; ++k) {
            // other is the offset of the opposite bound. A min of (5, 1, 0) against a max of (3,
            // 3, 3) becomes (3, 1, 0), and a max of (1, 4, 4) against a min of (2, 2, 2) becomes
            // (2, 4, 4). The caller's array is changed as well.
            const double o = modsrv::LegDbl(other + 8 * k);
            v[k] = isMin ? std::min(v[k], o) : std::max(v[k], o);
        }
    Leg3Set(at, v);
}

// Puts the ranges back to values that change nothing. The modes, the seed, the pivot and the axis
// settings are kept.
void BtnClearJitter(HostXPanelID panel, uint32_t cid) {
    for (int at :
         {OptLeg::kJitterMoveMax, OptLeg::kJitterMoveMin, OptLeg::kJitterRotMax, OptLeg::kJitterRotMin}) {
        const double zero[3] = {0, 0, 0};
        Leg3Set(at, zero);
    }
    // A scale is a factor, so its neutral value is 1 and not the 0 used for moves and angles.
    modsrv::SetLegDbl(OptLeg::kJitterScaleMax, 1.0);
    modsrv::SetLegDbl(OptLeg::kJitterScaleMin, 1.0);
    RefreshView(panel);
    // The update is asked for after all fields are written, so the next build reads the cleared
    // ranges. cid is the "Clear All" button, the control to which PanelJitter attaches the record.
    if (LwToolRecord* rec = AttachedRecord(panel, cid))
        rec->testCode = HOST_TOOL_TEST_UPDATE;
}

// These ids do not run in sequence. They have to stay apart from those of the shared UV rows
// placed in the same table.
constexpr uint32_t kXGeom = 0x8404, kXExtend = 0x8002, kXFreeze = 0x8409, kXOffset = 0x8004,
                   kXShowDim = 0x8005;
// The four shared UV rows have no case in GetExtrude or SetExtrude, where UvBlockGet and
// UvBlockSet deal with them first.
constexpr PanelRow kExtrudeRows[] = {
    {kXGeom, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kXExtend, "Extend Mode", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kXFreeze, "max freeze error", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kXOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowMakeUV,
    kRowRealWorld,
    kRowUSize,
    kRowVSize,
    {kXShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kExtrudeTables{kExtrudeRows};
const char* const kGeomTypes[] = {"polygons", "nurbs", nullptr};

// The current event's screen pixel in scene units (0 without a scene).
double PixelSize() {
    // The same size goes to both the getter and the setter of the freeze error, so that both work
    // from one pixel.
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->ScrPixSizeUnits() : 0;
}

// GetCurveToLWCurve and SetCurveToLWCurve test for 0x8000 and treat the other id as the divisions.
constexpr PanelRow kConvertRows[] = {
    {0x8000, "Conversion Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8001, "Segment Divisions", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
};
constexpr PanelTables kConvertTables{kConvertRows};
const char* const kConvertModes[] = {"NURBS Curve", "LightWave Curve", "Polygon Line", nullptr};

// Grouping and offset come from the picked tool, while the other three rows are options of the
// "Extrude" set.
constexpr uint32_t kEGroup = 0x8000, kEOffset = 0x8001, kEThick = 0x8002, kEShowHnd = 0x8006,
                   kEShowDim = 0x8007;
constexpr PanelRow kMassExtrudeRows[] = {
    {kEGroup, "Grouping", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kEOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kEThick, "Thickness", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kEShowHnd, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kEShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kMassExtrudeTables{kMassExtrudeRows};
// Index 0 is "auto", 1 "yes" and 2 "no". The stored number may lie outside this range, as the
// setter does not wrap it.
const char* const kThicknessItems[] = {"auto", "yes", "no", nullptr};

double UvTagGet(uint32_t vid) {
    // Id 0x8002, for example, reads tag 2 of the set.
    const Tag* t = SetTag(Opt::kRandUV, int(vid - 0x8000));
    const double* v = TagDblOut(t);
    // A tag without a double to point to is shown as 0, the value that the build also uses for it.
    return v ? *v : 0;
}

}  // namespace MeshEditPanel

// ---- Trim

HostXPanelID PanelTrim(st_TrimData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {EndHint()};
    return OpenPanel(data, kTrimTables.controls, kTrimTables.data, GetTrim, SetTrim, hints);
}

void* GetTrim(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    // The record itself is not used, as both switches live in the legacy record. The id is turned
    // into the field by TrimField, for the setter as well, so the two cannot drift apart.
    return PanelGet<st_TrimData>(inst, vid, kTrimTables.controls,
                                 [&](st_TrimData&) { return modpanel::LegIntGet(TrimField(vid)); });
}

int SetTrim(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_TrimData>(inst, vid, kTrimTables.controls, [&](st_TrimData&) {
        return modpanel::LegIntSet(TrimField(vid), value, true);
    });
}

// ---- Extend

HostXPanelID PanelExtend(st_ExtendData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {EndHint()};
    return OpenPanel(data, kExtendTables.controls, kExtendTables.data, GetExtend, SetExtend, hints);
}

void* GetExtend(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    return PanelGet<st_ExtendData>(inst, vid, kExtendTables.controls, [&](st_ExtendData&) {
        // The one field behind the one row. SetExtend writes the same field.
        return modpanel::LegIntGet(OptLeg::kExtendReduce);
    });
}

int SetExtend(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_ExtendData>(inst, vid, kExtendTables.controls, [&](st_ExtendData&) {
        return modpanel::LegIntSet(OptLeg::kExtendReduce, value, true);
    });
}

// ---- Knife

HostXPanelID PanelKnife(st_KnifeData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {EndHint()};
    return OpenPanel(data, kKnifeTables.controls, kKnifeTables.data, GetKnife, SetKnife, hints);
}

void* GetKnife(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    return PanelGet<st_KnifeData>(inst, vid, kKnifeTables.controls, [&](st_KnifeData&) -> void* {
        // Any stored number other than 0 shows as on.
        if (vid == kCtlBlades)
            return IntOut(OptInt(Opt::kCut, CutUtilOpt::kKnifeBlades) != 0 ? 1 : 0);
        // The blades' count and spacing apply only with side blades.
        if (OptInt(Opt::kCut, CutUtilOpt::kKnifeBlades) == 0)
            return nullptr;
        if (vid == kCtlBladeCount)
            return IntOut(OptInt(Opt::kCut, CutUtilOpt::kKnifeBladeCount));
        // Goes through the tool's own BladeDist rather than reading the tag here.
        return DblOut(st_KnifeData::BladeDist());
    });
}

int SetKnife(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_KnifeData>(inst, vid, kKnifeTables.controls, [&](st_KnifeData&) {
        // The distance is a double and has to be dealt with before the integer read below, which
        // serves the other two rows.
        if (vid == kCtlBladeDist) {
            double d = 0;
            if (!DblIn(value, d))
                return false;
            // A negative distance becomes 0. The order of the arguments matters: with 0.0 first,
            // std::max also gives 0 for a NaN.
            return WriteDbl(CutTag(vid), std::max(0.0, d));
        }
        int v = 0;
        // Nothing is written for an entry that cannot be read.
        if (!IntIn(value, v))
            return false;
        if (vid == kCtlBlades)
            return WriteInt(CutTag(vid), v != 0 ? 1 : 0);
        // Held to 0 and the knife's limit, the entry corrected too.
        v = std::clamp(v, 0, GObj::kMaxKnifeBlades);
        *static_cast<int*>(value) = v;
        return WriteInt(CutTag(vid), v);
    });
}

// ---- Jitter

HostXPanelID PanelJitter(st_JitterData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kJGeom, kGeomModes),     ChoicesHint(kJRand, kRandModes),
                                    ChoicesHint(kJPivot, kPivots),       ChoicesHint(kJAxis, kAxes),
                                    ButtonHint(kJClear, BtnClearJitter), EndHint()};
    // The last argument attaches the record to the "Clear All" button, where BtnClearJitter looks
    // for it.
    return OpenPanel(data, kJitterTables.controls, kJitterTables.data, GetJitter, SetJitter, hints, kJClear);
}

void* GetJitter(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    // A null answer marks a row that does not apply in the current modes. For "Points" with
    // "uniform" this leaves the two modes, Move Max, Scale Restrict and, when restricted, the
    // axis.
    return PanelGet<st_JitterData>(inst, vid, kJitterTables.controls, [&](st_JitterData&) -> void* {
        switch (vid) {
            case kJGeom:
                return modpanel::LegIntGet(OptLeg::kJitterGeomMode);
            case kJRand:
                return modpanel::LegIntGet(OptLeg::kJitterRandMode);
            case kJSeed:
                // The seed is offered for "random" only, though the build passes it on in both
                // modes.
                return Random() ? modpanel::LegIntGet(OptLeg::kSeed) : nullptr;
            case kJMoveMin:
                return Random() ? Leg3Get(OptLeg::kJitterMoveMin) : nullptr;
            case kJMoveMax:
                return Leg3Get(OptLeg::kJitterMoveMax);
            case kJRotMin:
                // A Min row of the turn needs both conditions, "Objects" for the turn and "random"
                // for a lower bound. Scale Min follows the same rule.
                return Objects() && Random() ? Leg3Get(OptLeg::kJitterRotMin) : nullptr;
            case kJRotMax:
                return Objects() ? Leg3Get(OptLeg::kJitterRotMax) : nullptr;
            case kJScaleMin:
                return Objects() && Random() ? DblOut(modsrv::LegDbl(OptLeg::kJitterScaleMin)) : nullptr;
            case kJScaleMax:
                return Objects() ? DblOut(modsrv::LegDbl(OptLeg::kJitterScaleMax)) : nullptr;
            case kJPivot:
                return Objects() ? modpanel::LegIntGet(OptLeg::kJitterPivot) : nullptr;
            // Shown in both geometry modes, unlike the other scale rows.
            case kJRestrict:
                return modpanel::LegIntGet(OptLeg::kJitterScaleRestrict);
            case kJAxis:
                // The axis has a meaning just while the scale is restricted, and the setter drops
                // an entry in the same case.
                return modsrv::LegInt(OptLeg::kJitterScaleRestrict) != 0
                           ? modpanel::LegIntGet(OptLeg::kJitterAxis)
                           : nullptr;
            case kJShowPivot:
                return Objects() ? modpanel::LegIntGet(OptLeg::kJitterShowPivot) : nullptr;
            default:
                return nullptr;
        }
    });
}

// Works in two stages by data type: rows holding doubles are handled and left in the first switch,
// and what remains is read as an integer for the second.
int SetJitter(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_JitterData>(inst, vid, kJitterTables.controls, [&](st_JitterData&) {
        double v3[3] = {};
        double d = 0;
        int n = 0;
        switch (vid) {
            case kJMoveMin:
            case kJMoveMax:
            case kJRotMin:
            case kJRotMax: {
                if (!Dbl3In(value, v3))
                    return false;
                // Two tests tell the four rows apart, bound and kind. For Rotate Min, isMin is
                // true and move is false, so the entry goes to kJitterRotMin and is held against
                // kJitterRotMax.
                const bool isMin = vid == kJMoveMin || vid == kJRotMin;
                const bool move = vid == kJMoveMin || vid == kJMoveMax;
                const int mx = move ? OptLeg::kJitterMoveMax : OptLeg::kJitterRotMax;
                const int mn = move ? OptLeg::kJitterMoveMin : OptLeg::kJitterRotMin;
                // The target comes first and the opposite bound second. Swapping them would
                // overwrite the wrong end of the range.
                Leg3SetHeld(isMin ? mn : mx, isMin ? mx : mn, isMin, v3);
                return true;
            }
            case kJScaleMin:
            case kJScaleMax: {
                if (!DblIn(value, d))
                    return false;
                // Both bounds are read before the write, since each is held against the other as
                // stored.
                const double mx = modsrv::LegDbl(OptLeg::kJitterScaleMax);
                const double mn = modsrv::LegDbl(OptLeg::kJitterScaleMin);
                // For "random" with a stored range of 0.9 to 1.2, a min of 1.5 is held to 1.2 and
                // one of -0.5 is raised to 0, while a max of 0.8 is raised to 0.9. In "uniform"
                // mode a max is kept at or above 0.
                if (vid == kJScaleMin)
                    d = Random() ? std::max(0.0, std::min(d, mx)) : d;
                else
                    d = Random() ? std::max(d, mn) : std::max(d, 0.0);
                modsrv::SetLegDbl(vid == kJScaleMin ? OptLeg::kJitterScaleMin : OptLeg::kJitterScaleMax, d);
                return true;
            }
            default:
                break;
        }
        // Reached by the rows with integer data. Nothing is stored if no integer can be read.
        if (!IntIn(value, n))
            return false;
        switch (vid) {
            case kJSeed:
                // A negative seed is stored as 0, which matches what the build makes of one, so
                // the panel shows the seed in use.
                modsrv::SetLegInt(OptLeg::kSeed, std::max(0, n));
                return true;
            case kJGeom:
                // Wrapped to the number of items in the list; the 2 must follow kGeomModes, as the
                // 3 for pivot and axis must follow their lists.
                modsrv::SetLegInt(OptLeg::kJitterGeomMode, WrapIndex(n, 2));
                return true;
            case kJRand:
                modsrv::SetLegInt(OptLeg::kJitterRandMode, WrapIndex(n, 2));
                return true;
            case kJPivot:
                modsrv::SetLegInt(OptLeg::kJitterPivot, WrapIndex(n, 3));
                return true;
            case kJAxis:
                // Stored only while the scale is restricted.
                if (modsrv::LegInt(OptLeg::kJitterScaleRestrict) != 0)
                    modsrv::SetLegInt(OptLeg::kJitterAxis, WrapIndex(n, 3));
                // The entry counts as accepted even when the axis was not stored.
                return true;
            case kJRestrict:
            case kJShowPivot:
                // Both switches are stored as exactly 0 or 1, whatever number comes in.
                modsrv::SetLegInt(vid == kJRestrict ? OptLeg::kJitterScaleRestrict : OptLeg::kJitterShowPivot,
                                  n != 0 ? 1 : 0);
                return true;
            default:
                return false;
        }
    });
}

// ---- Uv Random

HostXPanelID PanelUvRand(st_UvRandData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {EndHint()};
    // GetSpray and SetSpray are the accessors of this panel, in spite of their names.
    return OpenPanel(data, kUvRandTables.controls, kUvRandTables.data, GetSpray, SetSpray, hints);
}

void* GetSpray(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    // The values come from the option set and not from the record, so they are the same ones that
    // the next build reads.
    return PanelGet<st_UvRandData>(inst, vid, kUvRandTables.controls,
                                   [&](st_UvRandData&) { return DblOut(UvTagGet(vid)); });
}

int SetSpray(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_UvRandData>(inst, vid, kUvRandTables.controls, [&](st_UvRandData&) {
        double d = 0;
        // The && keeps the tag unchanged when no number can be read. Ranges are not limited here:
        // a negative one just mirrors the interval of the draw, and RandUv takes a value that is
        // not finite as 0.
        return DblIn(value, d) && WriteDbl(SetTag(Opt::kRandUV, int(vid - 0x8000)), d);
    });
}

// ---- Extrude Tool

HostXPanelID PanelExtrudeTool(st_ExtrudeToolData& data) {
    using namespace MeshEditPanel;
    // The dividers are placed by row id, at the offset and at the last of the UV size rows.
    const HostXPanelHint hints[] = {ChoicesHint(kXGeom, kGeomTypes), DividerHint(kXOffset),
                                    DividerHint(kCtlVSize), EndHint()};
    return OpenPanel(data, kExtrudeTables.controls, kExtrudeTables.data, GetExtrude, SetExtrude, hints);
}

void* GetExtrude(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    return PanelGet<st_ExtrudeToolData>(
        inst, vid, kExtrudeTables.controls, [&](st_ExtrudeToolData& d) -> void* {
            void* uv = nullptr;
            // True means that the id belongs to the UV block, and uv is then the answer whatever
            // it holds.
            if (UvBlockGet(OptLeg::kPrimUV, vid, uv))
                return uv;
            switch (vid) {
                case kXGeom:
                    // The geometry type is a tag of the option tree, not a legacy field, and the
                    // freeze error row depends on it.
                    return TagIntOut(TreeTag(Opt::kPolygonsNurbs));
                case kXExtend:
                    return modpanel::LegIntGet(OptLeg::kExtrudeExtendMode);
                case kXFreeze:
                    // Polygons only.
                    return TreeTag(Opt::kPolygonsNurbs) && TreeTag(Opt::kPolygonsNurbs)->Int() == 0
                               ? GetFreezeErr(PixelSize())
                               : nullptr;
                case kXOffset:
                    // The offset is the length held by the record's own vector tool, so the panel
                    // shows what was dragged in the view.
                    return DblOut(d.Vec().Dist());
                case kXShowDim:
                    return modpanel::LegIntGet(OptLeg::kExtrudeShowDim);
                default:
                    return nullptr;
            }
        });
}

int SetExtrude(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_ExtrudeToolData>(inst, vid, kExtrudeTables.controls, [&](st_ExtrudeToolData& d) {
        bool ok = false;
        // The return value says that the row was the UV block's, and ok says whether the value was
        // taken.
        if (UvBlockSet(OptLeg::kPrimUV, vid, value, ok))
            return ok;
        int n = 0;
        double v = 0;
        switch (vid) {
            case kXGeom:
                // The 2 is the number of items in kGeomTypes. An unreadable entry stops at the &&
                // and leaves the tag as it was.
                return IntIn(value, n) && WriteChoiceOf(TreeTag(Opt::kPolygonsNurbs), n, 2);
            case kXExtend:
                return modpanel::LegIntSet(OptLeg::kExtrudeExtendMode, value, true);
            case kXShowDim:
                return modpanel::LegIntSet(OptLeg::kExtrudeShowDim, value, true);
            case kXFreeze:
                return SetFreezeErr(value, PixelSize());
            case kXOffset:
                // Written to the distance tag of the vector tool, the one that GetExtrude reads
                // through Dist(). A value that is not finite is refused, so it cannot reach the
                // tool.
                return DblIn(value, v) && std::isfinite(v) && WriteDbl(d.Vec().GetTagM(VectorTool::kDist), v);
            default:
                return false;
        }
    });
}

// ---- Convert Curvs

HostXPanelID PanelCurveToLWCurve(st_CurveConvertData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {ChoicesHint(0x8000, kConvertModes), EndHint()};
    return OpenPanel(data, kConvertTables.controls, kConvertTables.data, GetCurveToLWCurve, SetCurveToLWCurve,
                     hints);
}

void* GetCurveToLWCurve(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    return PanelGet<st_CurveConvertData>(inst, vid, kConvertTables.controls, [&](st_CurveConvertData&) {
        // Both values are shown as stored, so a mode outside the list is passed on too.
        return modpanel::LegIntGet(vid == 0x8000 ? OptLeg::kCurveConvMode : OptLeg::kCurveConvDivisions);
    });
}

int SetCurveToLWCurve(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_CurveConvertData>(inst, vid, kConvertTables.controls, [&](st_CurveConvertData&) {
        int n = 0;
        // Both rows hold integers, so one read in front serves them and a failure leaves both
        // fields alone.
        if (!IntIn(value, n))
            return false;
        // A mode is stored as given (a build converts nothing for another);
        // divisions below 2 are 1.
        if (vid == 0x8000)
            modsrv::SetLegInt(OptLeg::kCurveConvMode, n);
        else
            modsrv::SetLegInt(OptLeg::kCurveConvDivisions, n < 2 ? 1 : n);
        return true;
    });
}

// ---- Extrude

HostXPanelID PanelExtrude(st_ExtrudeData& data) {
    using namespace MeshEditPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kEThick, kThicknessItems), SurfaceHint(),
                                    DividerHint(kEThick), EndHint()};
    // No control is named to carry the record, unlike in the Jitter panel, as no button callback
    // here has to find it.
    return OpenPanel(data, kMassExtrudeTables.controls, kMassExtrudeTables.data, GetMassExtrude,
                     SetMassExtrude, hints);
}

void* GetMassExtrude(void* inst, uint32_t vid) {
    using namespace MeshEditPanel;
    return PanelGet<st_ExtrudeData>(inst, vid, kMassExtrudeTables.controls, [&](st_ExtrudeData& d) -> void* {
        // Pick may give null, so its result is tested before use. The rows backed by options work
        // without a tool.
        ExtrSurfTool* t = d.Pick();
        switch (vid) {
            case kEGroup:
                return t ? TagIntOut(t->GetTagM(ExtrSurfTool::kGrouping)) : nullptr;
            case kEOffset: {
                double v = 0;
                // ZoneValue reports whether there is an offset to show and fills v if so. Without
                // one the row gets no value.
                return d.ZoneValue(v) ? DblOut(v) : nullptr;
            }
            case kEThick:
                // Given as stored, so a number that the setter took unwrapped comes back
                // unchanged.
                return IntOut(OptInt(Opt::kExtrude, ExtrudeOpt::kThickness));
            case kEShowHnd:
                return IntOut(OptInt(Opt::kExtrude, ExtrudeOpt::kShowHnd));
            case kEShowDim:
                // Only while the handles show.
                return OptInt(Opt::kExtrude, ExtrudeOpt::kShowHnd) != 0
                           ? IntOut(OptInt(Opt::kExtrude, ExtrudeOpt::kShowDim))
                           : nullptr;
            default:
                return nullptr;
        }
    });
}

int SetMassExtrude(void* inst, uint32_t vid, void* value) {
    using namespace MeshEditPanel;
    return PanelSet<st_ExtrudeData>(inst, vid, kMassExtrudeTables.controls, [&](st_ExtrudeData& d) {
        ExtrSurfTool* t = d.Pick();
        int n = 0;
        double v = 0;
        // The offset is a double, so it is handled and left before the integer read that the other
        // rows share.
        if (vid == kEOffset) {
            // The offset belongs to the picked tool, so without one the entry is refused, as is a
            // number that is not finite.
            if (!t || !DblIn(value, v) || !std::isfinite(v))
                return false;
            d.SetZoneValue(v);
            return true;
        }
        if (!IntIn(value, n))
            return false;
        switch (vid) {
            case kEGroup:
                // Grouping also needs the picked tool. The check stands before both writes, so the
                // option is not changed alone.
                if (!t)
                    return false;
                // The switch is kept in two places, the picked tool and the "Extrude" options, and
                // both get the same 0 or 1.
                WriteInt(t->GetTagM(ExtrSurfTool::kGrouping), n != 0 ? 1 : 0);
                WriteInt(SetTag(Opt::kExtrude, ExtrudeOpt::kGrouping), n != 0 ? 1 : 0);
                // Comes after the writes, so that the tool regroups by the new value.
                t->RefreshGrouping();
                return true;
            case kEThick:
                // Stored as given: a build takes it modulo 3 ("no" for -1).
                return WriteInt(SetTag(Opt::kExtrude, ExtrudeOpt::kThickness), n);
            case kEShowHnd:
                return WriteInt(SetTag(Opt::kExtrude, ExtrudeOpt::kShowHnd), n != 0 ? 1 : 0);
            case kEShowDim:
                // Stored even while the handles are hidden. GetMassExtrude then shows no value,
                // and the stored one appears again with the handles.
                return WriteInt(SetTag(Opt::kExtrude, ExtrudeOpt::kShowDim), n != 0 ? 1 : 0);
            default:
                return false;
        }
    });
}
