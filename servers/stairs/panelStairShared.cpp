// The stair panels' shared controls.

#include <cmath>

#include "architecture/stairs/Stair.h"
#include "servers/stairs/RailingPresets.h"
#include "servers/stairs/StairPanel.h"
#include "servers/stairs/StairTool.h"
#include "servers/walls/ArchPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/cs/CsTool.h"

namespace stairpanel {

using namespace toolpanel;

// The position in each list is the number stored for that choice, and the code tests those
// numbers: StairGet takes type 2 as "steps" and rail 3 as "Preset". Inserting or reordering
// entries shifts those tests. A nullptr ends each list.
const char* const kTypes[] = {"box", "slab", "steps", nullptr};
const char* const kRailings[] = {"None", "Curve", "Surface", "Preset", nullptr};
const char* const kBeams[] = {"None", "Curve", "Surface", "Preset", nullptr};
const char* const kDepthTypes[] = {"2D", "3D", nullptr};
// The order and count both matter: StairGet treats 0 as polygons, and StairSet passes the count 2
// to WriteChoiceOf as a literal.
const char* const kGeometryTypes[] = {"polygons", "nurbs", nullptr};

namespace {

// The least and most sides per segment the legacy record keeps.
constexpr int kMinSides = 2;
constexpr int kMaxSides = 512;

Tag* Steps(int i) {
    return SetTag(Opt::kSteps, i);
}

Tag* Stairs(int i) {
    return SetTag(Opt::kStairs, i);
}

Tag* Railing(int i) {
    return SetTag(Opt::kRailing, i);
}

int StepsInt(int i) {
    return OptInt(Opt::kSteps, i);
}

// A distance stored, then raised to 0 when it came in negative.
bool WriteNonNegative(Tag* t, const void* value) {
    double v;
    // A value that cannot be read leaves the tag as it was.
    if (!DblIn(value, v))
        return false;
    return WriteDbl(t, v < 0 ? 0.0 : v);
}

// The && order matters: v has no value until DblIn succeeds, so WriteDbl must not run before it.
// Negative numbers pass through, unlike in WriteNonNegative.
bool WriteDblIn(Tag* t, const void* value) {
    double v;
    return DblIn(value, v) && WriteDbl(t, v);
}

bool WriteChoiceIn(Tag* t, const void* value) {
    int v;
    return IntIn(value, v) && WriteChoice(t, v);
}

// Any nonzero input is stored as 1, so -4 and 7 both switch the flag on.
bool WriteFlagIn(Tag* t, const void* value) {
    int v;
    return IntIn(value, v) && WriteInt(t, v != 0 ? 1 : 0);
}

}  // namespace

// Fills out from index 0 and returns the count, with no end marker and no bounds check. The caller
// must provide room for 13 entries: 9 that are always written, 3 more with rows.sketch and 1 more
// with rows.geometry.
int SharedHints(HostXPanelHint* out, SharedRows rows) {
    int n = 0;
    out[n++] = SketchColorHint();
    out[n++] = SurfaceHint();
    if (rows.sketch)
        out[n++] = DividerHint(kCtlSurface);
    if (rows.geometry)
        out[n++] = ChoicesHint(kCtlGeometryType, kGeometryTypes);
    out[n++] = ChoicesHint(kCtlType, kTypes);
    out[n++] = ChoicesHint(kCtlRailing, kRailings);
    // The preset names come from callbacks instead of a fixed list, so the entries can change
    // while the program runs.
    out[n++] = PopupHint(kCtlRailPreset, railing_popupcount, railing_popupname);
    out[n++] = ChoicesHint(kCtlBeams, kBeams);
    out[n++] = DividerHint(kCtlStepOffset);
    out[n++] = DividerHint(kCtlRailOffset);
    out[n++] = DividerHint(kCtlBeamOffset);
    if (rows.sketch) {
        out[n++] = ChoicesHint(kCtlDepthType, kDepthTypes);
        out[n++] = DividerHint(kCtlHeight);
    }
    return n;
}

// Without step options this answers false, so a false result does not prove that the options
// exist; StairGet still checks its own pointer before using it.
bool Is2d() {
    const StepsOpt* s = StairStepsOpt();
    return s && Stair::IsTool2d(*s);
}

// The return value tells whether the control is handled here, and out carries its value. True with
// a null out means a known control that has nothing to show at present: with type 0 ("box"),
// kCtlThickness gives exactly that.
bool StairGet(CsTool* sketch, uint32_t vid, void*& out) {
    const StepsOpt* s = StairStepsOpt();
    const bool flat = Is2d();
    const bool steps = StepsInt(StepsOpt::kType) == 2;
    const int rail = StepsInt(StepsOpt::kRail);
    out = nullptr;
    // The sketch and surface controls get the first look, so an id they claim never reaches the
    // switch.
    if (archpanel::SketchSurfaceGet(vid, out))
        return true;
    switch (vid) {
        case kCtlGeometryType:
            out = flat ? nullptr : TagIntOut(TreeTag(Opt::kPolygonsNurbs));
            return true;
        case kCtlSidesPerSeg: {
            const Tag* nurbs = TreeTag(Opt::kPolygonsNurbs);
            const OptLeg* leg = g_opt_leg.Get();
            // A missing tag, or one without data, counts as polygons, so the sides control
            // disappears only when another geometry type is really stored.
            const bool polygons = !nurbs || !nurbs->IsData() || nurbs->Int() == 0;
            out = flat || !polygons || !leg ? nullptr : IntOut(leg->GetInt(OptLeg::kSidesPerSeg));
            return true;
        }
        case kCtlType:
            out = flat ? nullptr : TagIntOut(Steps(StepsOpt::kType));
            return true;
        case kCtlReduce:
            out = flat ? nullptr : TagIntOut(Steps(StepsOpt::kReduce));
            return true;
        // Step depth and the snap flag below skip the flat test, so they keep showing a value in
        // 2D.
        case kCtlStepDepth:
            out = TagDblOut(Steps(StepsOpt::kStepDepth));
            return true;
        case kCtlStepSnap:
            out = TagIntOut(Stairs(StairsOpt::kSnap));
            return true;
        case kCtlStepHeight:
            out = flat ? nullptr : TagDblOut(Steps(StepsOpt::kStepHeight));
            return true;
        case kCtlThickness:
            out = flat || !steps ? nullptr : TagDblOut(Steps(StepsOpt::kThickness));
            return true;
        case kCtlStepOffset:
            out = flat || !steps ? nullptr : TagDblOut(Steps(StepsOpt::kStepOffset));
            return true;
        case kCtlRailing:
            out = flat ? nullptr : TagIntOut(Steps(StepsOpt::kRail));
            return true;
        case kCtlRailPreset:
            // No entry is shown picked.
            out = flat || rail != 3 ? nullptr : RailingPresetValue();
            return true;
        // Whether the high, low and offset distances apply is asked of the step options, not
        // worked out here from the rail number. With no options they show nothing.
        case kCtlHigh:
            out = flat || !(s && s->IsRailHigh()) ? nullptr : TagDblOut(Railing(RailingOpt::kHigh));
            return true;
        case kCtlLow:
            out = flat || !(s && s->IsRailLow()) ? nullptr : TagDblOut(Railing(RailingOpt::kLow));
            return true;
        case kCtlRailOffset:
            out = flat || !(s && s->IsRailOffset()) ? nullptr : TagDblOut(Railing(RailingOpt::kOffset));
            return true;
        case kCtlBeams:
            out = flat || !steps ? nullptr : TagIntOut(Steps(StepsOpt::kBeam));
            return true;
        case kCtlBeamCount:
            out = flat || !(s && s->IsBeam()) ? nullptr : TagIntOut(Steps(StepsOpt::kBeamCount));
            return true;
        case kCtlBeamOffset:
            out = flat || !(s && s->IsBeamNotSingle()) ? nullptr : TagDblOut(Steps(StepsOpt::kBeamOffset));
            return true;
        // Without a sketch the two sketch controls return false, as an unknown id does. With one,
        // the depth type stays readable in 2D while the height is handled but null.
        case kCtlDepthType:
            out = sketch ? TagIntOut(sketch->GetTagT(CsTool::kDepthType)) : nullptr;
            return sketch != nullptr;
        case kCtlHeight:
            out = flat || !sketch ? nullptr : TagDblOut(sketch->GetTagT(CsTool::kDepth));
            return sketch != nullptr;
        default:
            return false;
    }
}

// True means the control is handled here, even when the write failed; ok holds the outcome. The
// tests StairGet uses to blank a control are not repeated, so a caller that wants to refuse writes
// to blank controls has to ask StairGet first.
bool StairSet(CsTool* sketch, uint32_t vid, void* value, bool& ok) {
    if (archpanel::SketchSurfaceSet(vid, value, ok))
        return true;
    int v = 0;
    switch (vid) {
        case kCtlGeometryType:
            ok = IntIn(value, v) && WriteChoiceOf(TreeTag(Opt::kPolygonsNurbs), v, 2);
            return true;
        case kCtlSidesPerSeg: {
            OptLeg* leg = g_opt_leg.GetM();
            ok = leg && IntIn(value, v);
            // Counts outside the range are clamped, not refused: 1 is stored as 2 and 600 as 512,
            // with ok still true.
            if (ok)
                leg->SetInt(OptLeg::kSidesPerSeg,
                            v < kMinSides ? kMinSides : (v > kMaxSides ? kMaxSides : v));
            return true;
        }
        case kCtlType:
            ok = WriteChoiceIn(Steps(StepsOpt::kType), value);
            return true;
        case kCtlReduce:
            ok = WriteFlagIn(Steps(StepsOpt::kReduce), value);
            return true;
        case kCtlStepDepth:
            ok = WriteNonNegative(Steps(StepsOpt::kStepDepth), value);
            return true;
        case kCtlStepSnap:
            ok = WriteFlagIn(Stairs(StairsOpt::kSnap), value);
            return true;
        case kCtlStepHeight: {
            ok = WriteDblIn(Steps(StepsOpt::kStepHeight), value);
            // A rejected step height must leave the total height's mode alone, so the flags and
            // the handle below change only after a successful write.
            if (!ok)
                return true;
            // The total height follows the steps again.
            WriteInt(Stairs(StairsOpt::kAutoHeight), 0);
            const StepsOpt* s = StairStepsOpt();
            // IsCsTool guards the static_cast. A sketch tool lets go of its current handle, the
            // counterpart of SetDepthHndActive under kCtlHeight; other tools, or missing options,
            // clear the force flag instead.
            if (s && s->IsCsTool())
                static_cast<CsTool*>(s->ToolCastM())->ReleaseCurHnd();
            else
                WriteInt(Stairs(StairsOpt::kForceHeight), 0);
            return true;
        }
        case kCtlThickness:
            ok = WriteNonNegative(Steps(StepsOpt::kThickness), value);
            return true;
        // Offsets may be negative, so this one is stored as given, while the thickness above is
        // raised to 0.
        case kCtlStepOffset:
            ok = WriteDblIn(Steps(StepsOpt::kStepOffset), value);
            return true;
        case kCtlRailing:
            ok = WriteChoiceIn(Steps(StepsOpt::kRail), value);
            return true;
        case kCtlRailPreset:
            // ok reports only that an index was read; the result of the pick itself is not passed
            // on.
            ok = IntIn(value, v);
            if (ok)
                RailingPresetPick(v);
            return true;
        case kCtlHigh:
            ok = WriteDblIn(Railing(RailingOpt::kHigh), value);
            return true;
        case kCtlLow:
            ok = WriteDblIn(Railing(RailingOpt::kLow), value);
            return true;
        case kCtlRailOffset:
            ok = WriteDblIn(Railing(RailingOpt::kOffset), value);
            return true;
        case kCtlBeams:
            ok = WriteChoiceIn(Steps(StepsOpt::kBeam), value);
            return true;
        case kCtlBeamCount:
            // The count never goes below 1: both 0 and -2 are stored as 1, and ok follows the
            // write.
            ok = IntIn(value, v) && WriteInt(Steps(StepsOpt::kBeamCount), v < 1 ? 1 : v);
            return true;
        case kCtlBeamOffset:
            ok = WriteDblIn(Steps(StepsOpt::kBeamOffset), value);
            return true;
        case kCtlDepthType:
            ok = sketch && WriteChoiceIn(sketch->GetTagTM(CsTool::kDepthType), value);
            return sketch != nullptr;
        case kCtlHeight: {
            // A typed height is fixed: the step height follows it.
            double d;
            // d is filled only when there is a sketch and the value is readable, so it may be used
            // only under ok. The sign is kept, so -1.2 is stored as -1.2.
            ok = sketch && DblIn(value, d);
            if (ok) {
                // The depth handle is made active before the depth is written; ok then takes the
                // result of that write.
                sketch->SetDepthHndActive();
                ok = WriteDbl(sketch->GetTagTM(CsTool::kDepth), d);
            }
            return sketch != nullptr;
        }
        // ok is not touched for an unknown id, so callers should look at the return value first.
        default:
            return false;
    }
}

}  // namespace stairpanel
