// The Walls tool: activation, the click that picks the ground view, the
// build of both walls stages over the host model, and the panel.

#include "servers/walls/WallsTool.h"

#include <string>

#include "servers/walls/ArchPanel.h"
#include "architecture/walls/Walls2dNurbs.h"
#include "architecture/walls/WallsNurbs.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "options/OptSet.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/building/WallOpt.h"

namespace {

using namespace toolpanel;

// Given to the base at construction and filled by the event in Down.
LwViewport s_downVpt;

// The walls build's tolerance: 1e-5 in single precision.
const double kWallsTol = double(float(1e-5));
// A tenth of it is the least "Freeze Tolerance": the initial size of a
// viewport.
constexpr double kViewSize = 0.00015873015873015873;

// Starts from the shell's defaults, so a switch not named here follows the shell.
constexpr LwToolShape WallsShape() {
    LwToolShape s;
    s.snapSet = false;
    s.obj = false;
    s.snap = false;
    s.volumes = false;
    s.refreshAtBuild = false;
    s.endFreeSnap = false;
    s.endSnapSet = false;
    s.endObjMat = false;
    s.endCopyUcs = false;
    return s;
}

// Null without options, which Build takes as nothing to do.
const WallsOpt* OptC() {
    return g_opt.IsNull() ? nullptr : g_opt->At<WallsOpt>(Opt::kWalls);
}

Tag* OptTag(int i) {
    return SetTag(Opt::kWalls, i);
}

// The position is the stored value: GetWalls offers the freeze tolerance only for 0, "polygons".
// The null ends the list.
const char* const kGeomTypes[] = {"polygons", "nurbs", nullptr};
// The position is the stored type: 0 "Out", 1 "In", 2 "Out+In". GetWalls tests these numbers to
// decide which widths apply, so reordering the names would change their meaning.
const char* const kWallTypes[] = {"Out", "In", "Out+In", nullptr};

// The six views must agree with the limit in ViewName, the modulus in SetWalls and the tests
// against 5 in Down and GetWalls.
int ViewCount(void*) {
    return 6;
}
const char* ViewName(void*, int i) {
    return i >= 0 && i < 6 ? toolpanel::kAxisViewNames[i] : nullptr;
}

constexpr PanelRow kRows[] = {
    kRowSketchColor,
    kRowSurface,
    {kWallsCtlAxis, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kWallsCtlGeomType, "Geometry Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    kRowFreezeTolerance,
    {kWallsCtlType, "Wall Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kWallsCtlOut, "Out Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kWallsCtlIn, "In Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kWallsCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
};
// Built once at compile time and shared by the getter, the setter and the panel, so all three see
// the same rows.
constexpr PanelTables kTables(kRows);

// The wall type now ("Out+In" without options).
int WallType() {
    return OptInt(Opt::kWalls, WallsOpt::kType);
}

}  // namespace

// No sketcher is passed, so code here must not count on the base's tool.
st_WallsData::st_WallsData() : LwToolRecord(nullptr, s_downVpt, WallsShape()) {
    testCode = HOST_TOOL_TEST_UPDATE;
}

int Activate_q_Walls(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kNull;
    slots.handle = LwToolSlots::kNull;
    slots.adjust = LwToolSlots::kNull;
    slots.move = LwToolSlots::kOwn;
    slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_WallsData>::Activate(version, global, local, slots);
}

int st_WallsData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    if (scene)
        scene->EventM()->Down(e, s_downVpt);
    // Set even without a scene; the axis then falls back to 1.
    active = true;
    int axis = scene ? scene->EventM()->axis : 1;
    // A perspective view has no ground of its own.
    if (axis < 0 || axis % 8 > 5)
        axis = 1;
    // The axis is stored as it came, not reduced: 9 passes the test above, since 9 % 8 is 1, and
    // stays 9 until GetWalls folds it to 1. Values such as -1, 6 or 14 have already become 1.
    WriteInt(OptTag(WallsOpt::kAxis), axis);
    // With Alt held the test asks for a clone, otherwise for an update; a null event counts as no
    // Alt.
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_WallsData::Move(const HostToolEvent* /*e*/) {
    dirtyCode = kDirtyRedraw;
    // Build clears the code when it is done, so each move must ask again for the walls to be
    // rebuilt.
    testCode = HOST_TOOL_TEST_UPDATE;
}

// A drop counts only after a click, while reset and activate always apply. Clearing active makes
// Build return at once until the next Down.
void st_WallsData::Event(int code) {
    if ((code == HOST_TOOL_EVENT_DROP && active) || code == HOST_TOOL_EVENT_RESET ||
        code == HOST_TOOL_EVENT_ACTIVATE) {
        testCode = HOST_TOOL_TEST_UPDATE;
        active = false;
        dirtyCode = kDirtyRedraw;
    }
}

void st_WallsData::End() {
    active = false;
    // Saving needs both option sets, so it is skipped when either is missing.
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}

const char* st_WallsData::Build(st_MeshEditOp* op) {
    // Static because the error is returned as a pointer into it, which has to outlive the call.
    static std::string s_error;
    if (!active)
        return nullptr;
    // Read through the edit of the first active build and then kept, so later builds start from
    // this model instead of reading the mesh again.
    if (model.IsNull())
        model.MoveObj(new LwNurbs(op, globalm, HOST_LAYER_FG_BG, true));
    const char* error = nullptr;
    const WallsOpt* opt = OptC();
    if (testCode != HOST_TOOL_TEST_NOTHING && opt && model.Get()->elems.Count() > 0) {
        if (const char* why = OptBuildRefusal({opt})) {
            s_error = why;
            if (SysIO* sys = SysM())
                sys->MessageWarning(s_error.c_str(), nullptr);
            // The request is used up here too, so the warning does not return with every build,
            // only after a move, click or event asks again. A refused option is shown as a warning
            // and not returned as an error.
            testCode = HOST_TOOL_TEST_NOTHING;
            return nullptr;
        }
        // The stages depend on their order: the outline takes model and options and is allocated,
        // and only then can the walls take the outline. Both use the same tolerance.
        Walls2dNurbs<double> outline;
        outline.tol = kWallsTol;
        outline.ProcessObj(*model.Get()).ReleaseFromRef();
        outline.ProcessObj(*opt).ReleaseFromRef();
        outline.Alloc();
        WallsNurbs<double> walls;
        walls.tol = kWallsTol;
        walls.ProcessObj(outline).ReleaseFromRef();
        walls.ProcessObj(*opt).ReleaseFromRef();
        walls.Alloc();
        // Tested before the write, so a selection with too many edges writes nothing. This is only
        // a warning and the build still returns null.
        if (outline.overEdges > 0) {
            // Appended piece by piece (a literal + string trips GCC 12).
            s_error = "Walls takes at most ";
            s_error += std::to_string(Walls2dNurbs<double>::kMaxEdges);
            s_error += " centre edges, the selection has ";
            s_error += std::to_string(outline.overEdges);
            s_error += ": nothing was built.";
            if (SysIO* sys = SysM())
                sys->MessageWarning(s_error.c_str(), nullptr);
        } else if (walls.elems.Count() > 0 && !LwNurbs::WriteRemove(op, walls)) {
            // The one failure that is also returned to the caller. An empty wall set never gets
            // here, as it is not written at all.
            s_error = "Walls could not write the walls: nothing was changed.";
            if (SysIO* sys = SysM())
                sys->MessageError(s_error.c_str(), nullptr);
            error = s_error.c_str();
        }
    }
    // Marks the request as done; a further build without a new move, click or event skips the
    // work.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

void* GetWalls(void* inst, uint32_t vid) {
    return PanelGet<st_WallsData>(inst, vid, kTables.controls, [&](st_WallsData&) -> void* {
        const int type = WallType();
        // The colour and surface rows are tried first; once they claim the id, their value is
        // returned even if it is null.
        if (void* out = nullptr; archpanel::SketchSurfaceGet(vid, out))
            return out;
        switch (vid) {
            case kWallsCtlAxis: {
                // The double modulo keeps negative values in range: -1 gives 7, which is above 5
                // and shows as 1, while 9 gives 1.
                const int a = ((OptInt(Opt::kWalls, WallsOpt::kAxis) % 8) + 8) % 8;
                return IntOut(a > 5 ? 1 : a);
            }
            case kWallsCtlGeomType:
                return TagIntOut(TreeTag(Opt::kPolygonsNurbs));
            case kCtlFreezeErr: {
                // Only polygons are frozen with it.
                const int* geom = TagIntOut(TreeTag(Opt::kPolygonsNurbs));
                return geom && *geom == 0 ? GetFreezeErr(kViewSize) : nullptr;
            }
            case kWallsCtlType:
                return IntOut(type);
            case kWallsCtlOut:
                // Each width has a value only when the type uses it: type 0 shows "Out Width"
                // alone, type 1 "In Width" alone, type 2 both.
                return type == 0 || type == 2 ? TagDblOut(OptTag(WallsOpt::kOutVal)) : nullptr;
            case kWallsCtlIn:
                return type == 1 || type == 2 ? TagDblOut(OptTag(WallsOpt::kInVal)) : nullptr;
            case kWallsCtlHeight:
                return TagDblOut(OptTag(WallsOpt::kHeight));
            default:
                return nullptr;
        }
    });
}

int SetWalls(void* inst, uint32_t vid, void* value) {
    return PanelSet<st_WallsData>(inst, vid, kTables.controls, [&](st_WallsData&) -> bool {
        // A claimed id ends here with its own result, so a failed write of a shared row is not
        // tried again below.
        if (bool ok = true; archpanel::SketchSurfaceSet(vid, value, ok))
            return ok;
        int i = 0;
        double d = 0;
        switch (vid) {
            case kWallsCtlAxis:
                // The value is read before anything is written, so one that cannot be read leaves
                // the option as it was. The same holds for the rows below that read through IntIn
                // or DblIn.
                return IntIn(value, i) && WriteChoiceOf(OptTag(WallsOpt::kAxis), i, 6);
            case kWallsCtlGeomType:
                return IntIn(value, i) && WriteChoiceOf(TreeTag(Opt::kPolygonsNurbs), i, 2);
            case kCtlFreezeErr:
                return SetFreezeErr(value, kViewSize);
            case kWallsCtlType:
                return IntIn(value, i) && WriteChoice(OptTag(WallsOpt::kType), i);
            case kWallsCtlOut:
                // Written whatever the wall type is, although GetWalls gives the width only for
                // types that use it.
                return DblIn(value, d) && WriteDbl(OptTag(WallsOpt::kOutVal), d);
            case kWallsCtlIn:
                return DblIn(value, d) && WriteDbl(OptTag(WallsOpt::kInVal), d);
            case kWallsCtlHeight:
                return DblIn(value, d) && WriteDbl(OptTag(WallsOpt::kHeight), d);
            default:
                return false;
        }
    });
}

HostXPanelID st_WallsData::Panel() {
    // The hints refer to rows by control id, so those ids must match kRows; the last entry closes
    // the list.
    const HostXPanelHint hints[] = {SketchColorHint(),
                                    SurfaceHint(),
                                    PopupHint(kWallsCtlAxis, ViewCount, ViewName),
                                    ChoicesHint(kWallsCtlGeomType, kGeomTypes),
                                    ChoicesHint(kWallsCtlType, kWallTypes),
                                    DividerHint(kWallsCtlAxis),
                                    DividerHint(kCtlFreezeErr),
                                    EndHint()};
    return OpenPanel(*this, kTables.controls, kTables.data, GetWalls, SetWalls, hints);
}
