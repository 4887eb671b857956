/*
 * Sets up the records of the five solid tools and passes the shell's calls on to them. Each
 * constructor makes its sketch tool, ties it to the global options, adds the boolean buttons and
 * ends with FocusOptTags. After that BuildTool hands the record to the matching build function,
 * and DrawHelpers reads the display switches afresh on each draw. The option tree's tags are the
 * shared state: a depth, a boolean mode or a rail mode changed there is what the sketch, the
 * buttons and the build go by. The activation functions at the end join the host's call to the
 * record type.
 */
#include "servers/primitives/PrimSolidTools.h"

#include "objects/primitives/PipeObj.h"

#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace {

// The down viewports, kept for every activation of their tool.
LwViewport down_viewport_box;
LwViewport down_viewport_arcsec;
LwViewport down_viewport_cyl;
LwViewport down_viewport_sph;
LwViewport down_viewport_pipe;

// The sketch's depth follows the primitives' depth options.
void ConnectPrimDepth(CsTool& t) {
    // The box, arc section and cylinder bind to the same two option tags, so a depth set with one
    // is the depth the next starts from. The sphere is left unbound: its build reads the sketch's
    // own depth as the third semi-axis.
    ConnectOpt(t.GetTagTM(CsTool::kDepthType), OptSetTag(Opt::kPrim, PrimOpt::kDepthType));
    ConnectOpt(t.GetTagTM(CsTool::kDepth), OptSetTag(Opt::kPrim, PrimOpt::kDepth));
}

void IniGlobalFix(CsTool& t) {
    if (Tag* fix = OptTreeTag(Opt::kFix))
        t.IniFix(*fix);
}

// The solid tools' boolean buttons on the shared "BoolMode", with the value
// that makes the solid flat ("SLC" for "ADD") when watch is given.
void IniAutoBoolPol(CsTool& t, SObject<AutoBool_pol>& autoBool, Tag* watch) {
    // Made before the mode tag is looked up, because RunSolid and BuildPipe dereference autoBool
    // without a test. With no option tree the object exists but is not initialized.
    autoBool.MoveObj(new AutoBool_pol);
    SSlave<Tag> watched;
    if (watch)
        watched = *watch;
    if (Tag* mode = OptSetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode))
        autoBool.GetM()->_Initialize(&t, *mode, watched);
}

// A missing tree, set or value reads as 0, so callers can't tell a missing option from one set to
// 0.
int OptSetInt(int opt, int i) {
    const Tag* t = OptSetTag(opt, i);
    return t && t->IsData() ? t->Int() : 0;
}

}  // namespace

// SolidStart calls this before it reads "BoolMode", since the refresh may turn the mode off; the
// other order would build with a stale mode.
void RefreshAutoBoolPol(PrimToolRecord& rec, AutoBool_pol& autoBool) {
    const Tag* nurbs = OptTreeTag(Opt::kPolygonsNurbs);
    // A missing or empty tag counts as 0, polygon output, and so leaves the buttons available.
    autoBool.RefreshButtons(&rec.Obj(), !(nurbs && nurbs->IsData() && nurbs->Int() != 0));
}

// ---- box

st_BoxData::st_BoxData() : PrimToolRecord(RectTool::Create(), down_viewport_box, kShapeLib | kKeepMat) {
    // Static because IniShapeLib keeps the pointer and not a copy: StoreShapeLibSlots still reads
    // these block positions when the record is destroyed.
    static constexpr int kBlocks[] = {OptLeg::kBoxLib, OptLeg::kBoxLib + st_LIB_OPTIONS::kSize,
                                      OptLeg::kBoxLib + 2 * st_LIB_OPTIONS::kSize,
                                      OptLeg::kBoxLib + 3 * st_LIB_OPTIONS::kSize};
    RectTool& t = Rect();
    if (RectToolOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RectToolOpt>(Opt::kRect))
        t.IniModeDim(*opt, false);
    if (Tag* size = OptTreeTag(Opt::kRectSize))
        t.SetSize(*size);
    ConnectPrimDepth(t);
    // The same option picks the browser's kind here and the path in WriteBox, where 2 extrudes a
    // library outline, 3 takes library faces and other values go to AllocBox.
    IniShapeLib(kBlocks, 4, OptSetInt(Opt::kBox, BoxObjOpt::kPrim));
    // Follows ConnectPrimDepth, so the depth tag being watched already holds the option's value.
    IniAutoBoolPol(t, autoBool, t.GetTagTM(CsTool::kDepth));
    ConnectOpt(t.GetTagTM(CsTool::kOrientHV), OptSetTag(Opt::kRect, RectToolOpt::kOrientHV));
    t.IniDefBut();
    IniGlobalFix(t);
    t.FocusOptTags();
}

RectTool& st_BoxData::Rect() {
    // The cast has no run-time check; it holds because the constructor hands RectTool::Create() to
    // the base. The other records' accessors rest on the same rule.
    return static_cast<RectTool&>(Sketch());
}

// Null means that the box was written or that there was nothing to build; a text is shown by the
// host, which drops the edit.
const char* st_BoxData::BuildTool(st_MeshEditOp* op) {
    return BuildBox(*this, op);
}

void st_BoxData::DrawHelpers(Viewport& vpt) {
    Rect().DrawHelpers(vpt, OptSetFlag(Opt::kBox, BoxObjOpt::kShowDim));
    // The test also wraps the browser's preset index and stores it back, so a draw can change the
    // index.
    if (IsChosenPresetValid())
        elems.WriteMat();
}

// ---- arc section

st_ArcSectionData::st_ArcSectionData() : PrimToolRecord(ArcTool::Create(), down_viewport_arcsec, 0) {
    ArcTool& t = Arc();
    t.IniOglButs(false);
    ConnectPrimDepth(t);
    IniAutoBoolPol(t, autoBool, t.GetTagTM(CsTool::kDepth));
    t.FocusOptTags();
}

ArcTool& st_ArcSectionData::Arc() {
    return static_cast<ArcTool&>(Sketch());
}

const char* st_ArcSectionData::BuildTool(st_MeshEditOp* op) {
    return BuildArcSection(*this, op);
}

void st_ArcSectionData::DrawHelpers(Viewport& vpt) {
    Arc().DrawHelpers(vpt, OptSetFlag(Opt::kArcsec, ArcsecObjOpt::kShowDim),
                      OptSetFlag(Opt::kArcsec, ArcsecObjOpt::kShowAng));
}

// ---- cylinder

st_CylinderData::st_CylinderData() : PrimToolRecord(CircTool::Create(), down_viewport_cyl, 0) {
    CircTool& t = Circ();
    ConnectPrimDepth(t);
    IniGlobalFix(t);
    IniAutoBoolPol(t, autoBool, t.GetTagTM(CsTool::kDepth));
    t.FocusOptTags();
}

CircTool& st_CylinderData::Circ() {
    return static_cast<CircTool&>(Sketch());
}

const char* st_CylinderData::BuildTool(st_MeshEditOp* op) {
    return BuildCylinder(*this, op);
}

void st_CylinderData::DrawHelpers(Viewport& vpt) {
    Circ().DrawHelpers(vpt, OptSetFlag(Opt::kCyl, CylObjOpt::kShowDim));
}

// ---- sphere

st_SphereData::st_SphereData() : PrimToolRecord(CircTool::Create(), down_viewport_sph, 0) {
    CircTool& t = Circ();
    IniGlobalFix(t);
    // No tag is watched: WriteSphere has no flat case, unlike the box and cylinder builds.
    IniAutoBoolPol(t, autoBool, nullptr);
    t.FocusOptTags();
}

CircTool& st_SphereData::Circ() {
    return static_cast<CircTool&>(Sketch());
}

const char* st_SphereData::BuildTool(st_MeshEditOp* op) {
    return BuildSphere(*this, op);
}

void st_SphereData::DrawHelpers(Viewport& vpt) {
    Circ().DrawHelpers(vpt, OptSetFlag(Opt::kSph, SphObjOpt::kShowRad));
}

// ---- pipe

st_PipeData::st_PipeData() : PrimToolRecord(NetTool::Create(), down_viewport_pipe, 0) {
    NetTool& t = Net();
    if (Tag* type = OptSetTag(Opt::kLine, ChainToolOpt::kLineType))
        t.SetLineType(*type);
    t.IniUcsChain(false);
    // The handles edit what the rail mode asks for: weights, radii.
    t.KeepValType(true);
    ConnectOpt(t.GetTagTM(NetTool::kRadius), OptSetTag(Opt::kPipe, PipeObjOpt::kPipeRadius));
    Tag* mode = OptSetTag(Opt::kPipe, PipeObjOpt::kMode);
    // Has to stay ahead of PipeRefreshToolVal, which looks at the mode's dirty state to decide
    // whether to write the handles' value kind.
    if (mode)
        mode->GetDirt();
    PipeRefreshToolVal(*this);
    // A pipe has no depth option, so its offset is the watched tag.
    IniAutoBoolPol(t, autoBool, OptSetTag(Opt::kPipe, PipeObjOpt::kOffset));
    // The buttons set 0 for "Line", 1 for "Cur" and 2 for "Rnd", the numbers DrawHelpers compares
    // with. Without a mode tag no buttons are added.
    AddValueButtons(t, 2, mode, kModeLabels, 3);
    t.FocusOptTags();
}

NetTool& st_PipeData::Net() {
    return static_cast<NetTool&>(Sketch());
}

const char* st_PipeData::BuildTool(st_MeshEditOp* op) {
    return BuildPipe(*this, op);
}

void st_PipeData::DrawHelpers(Viewport& vpt) {
    // The curve mode shows the weights, the round mode the radii.
    const int mode = OptSetInt(Opt::kPipe, PipeObjOpt::kMode);
    // Mode 1 heeds only the weight switch and mode 2 only the radius switch; in mode 0 no values
    // show, whatever the switches say.
    const bool values = mode == 1   ? OptSetFlag(Opt::kPipe, PipeObjOpt::kShowWght)
                        : mode == 2 ? OptSetFlag(Opt::kPipe, PipeObjOpt::kShowRad)
                                    : false;
    Net().DrawHelpers(vpt, AdjustKey(), OptSetFlag(Opt::kPipe, PipeObjOpt::kShowDist),
                      OptSetFlag(Opt::kPipe, PipeObjOpt::kShowAng), values,
                      OptSetFlag(Opt::kPipe, PipeObjOpt::kShowId), true);
}

void PipeRefreshToolVal(st_PipeData& data) {
    NetTool& t = data.Net();
    Tag* mode = OptSetTag(Opt::kPipe, PipeObjOpt::kMode);
    if (mode && mode->IsData() && mode->IsDirty()) {
        mode->Refresh();
        WritePipeValType(t.GetTagTM(NetTool::kToolValType), mode->Int());
    }
    // Runs with a clean mode too: BuildPipe relies on this call to bring the chain up to date
    // before exporting its points and values.
    t.Refresh();
}

// ---- activations

int Activate_q_BoxTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // The record type is all that differs between the five activations; serverData is ignored.
    return LwToolRecordCallbacks<st_BoxData>::Activate(version, global, local, false);
}

int Activate_q_ArcSectionTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ArcSectionData>::Activate(version, global, local, false);
}

int Activate_q_CylinderTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_CylinderData>::Activate(version, global, local, false);
}

int Activate_q_SphereTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_SphereData>::Activate(version, global, local, false);
}

int Activate_q_PipeTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_PipeData>::Activate(version, global, local, false);
}
