/*
 * Connects the five drawn tools to the host. Each constructor hands a new sketch tool to
 * PrimToolRecord and sets it up from the option tree, BuildTool forwards to the tool's build
 * function, and the draw methods show what that build left behind. Results pass from build to
 * drawing through the record's curs and the global arrays below, which are shared by all records
 * of a tool. Rectangle, arc and circle draw the boolean's helpers, the line its dots and the
 * polygon its two-point chain.
 */
#include "servers/primitives/PrimDrawTools.h"

#include "servers/primitives/PrimDrawBuild.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

// Each tool's build passes its own array to the write step, so one tool's cut points do not
// overwrite another's.
VectorArray<Vec3<double>, double> line_cuts;
VectorArray<Vec3<double>, double> rect_cuts;
VectorArray<Vec3<double>, double> arc_cuts;
VectorArray<Vec3<double>, double> circ_cuts;
VectorArray<Vec3<double>, double> newton_iso;
// The polygon's exported points, emptied at the start of each BuildPolygon and filled again from
// the sketch.
VectorArray<Vec3<double>, double> chain;

namespace {

// The down viewports, kept for every activation of their tool.
LwViewport down_viewport_line;
LwViewport down_viewport_rect;
LwViewport down_viewport_arc;
LwViewport down_viewport_circ;
LwViewport down_viewport_polygon;

// The dots of the line tool and the line of a two-point polygon chain.
constexpr int kDotBrush = 2;
constexpr int kDotColour = 3;
constexpr int kChainColour = 2;

// A chain tool tied to no UCS button of its own.
NetTool* NewChain() {
    NetTool* t = NetTool::Create();
    t->IniUcsChain(false);
    return t;
}

// The drawn tools' boolean buttons on their sketch, its area's "Pol" on the
// primitives' "CurUcsPol".
void IniAutoBoolCur(PrimToolRecord& rec, SObject<AutoBool_cur>& autoBool) {
    autoBool.MoveObj(new AutoBool_cur);
    // The AutoBool_cur is created even when this tag is missing, because the builds dereference
    // autoBool without a null test. Without the tag it is just left uninitialized.
    if (Tag* ucsPol = OptSetTag(Opt::kPrim, PrimOpt::kCurUcsPol))
        autoBool.GetM()->InitializeAutoBool_cur(&rec.Sketch(), rec.snapSnap.GetM(), *ucsPol);
}

// The boolean's intermediate result while the sketch is phased.
void DrawBooleanHelpers(PrimToolRecord& rec, const VectorArray<Vec3<double>, double>& cuts, Viewport& vpt) {
    // The record's curs is tested as well, since it is dereferenced on the next line.
    if (rec.Sketch().IsPhased() && !rec.curs.IsNull())
        DrawPrimCur_boolean_helpers(cuts, *rec.curs.Get(), vpt);
}

}  // namespace

// ---- line

st_LineData::st_LineData() : PrimToolRecord(NewChain(), down_viewport_line, kCurs) {
    NetTool& t = Net();
    Tag* type = OptSetTag(Opt::kLine, ChainToolOpt::kLineType);
    // A missing option leaves the chain's own line type in place, and the null tag is still passed
    // on to AddValueButtons below.
    if (type)
        t.SetLineType(*type);
    IniAutoBoolCur(*this, autoBool);
    AddValueButtons(t, 2, type, kTypeLabels, 3);
    t.FocusOptTags();
}

NetTool& st_LineData::Net() {
    // The cast is unchecked. It holds because the constructor gives the base record the NetTool
    // from NewChain(), so a change of the tool created there has to be matched here. The other
    // records' accessors rely on the same pairing.
    return static_cast<NetTool&>(Sketch());
}

const char* st_LineData::BuildTool(st_MeshEditOp* op) {
    return BuildLine(*this, op);
}

void st_LineData::DrawHelpers(Viewport& vpt) {
    const Tag* type = OptSetTag(Opt::kLine, ChainToolOpt::kLineType);
    Net().DrawHelpers(
        vpt, AdjustKey(), OptSetFlag(Opt::kLine, ChainToolOpt::kShowDist),
        OptSetFlag(Opt::kLine, ChainToolOpt::kShowAng), OptSetFlag(Opt::kLine, ChainToolOpt::kShowWi),
        OptSetFlag(Opt::kLine, ChainToolOpt::kShowId), type && type->IsData() && type->Int() == 1);
    // BuildLine empties newton_iso first and refills it only for line type 1 with a single-segment
    // curve, so for other types this loop draws nothing after a build.
    for (int i = 0; i < newton_iso.Count(); ++i)
        vpt.DRAW_PNT(newton_iso[i], e_BrushSize(kDotBrush), e_Col(kDotColour));
}

// ---- rectangle

st_RectangleData::st_RectangleData()
    : PrimToolRecord(RectTool::Create(), down_viewport_rect, kCurs | kShapeLib) {
    // The starts of three option blocks laid end to end, each kSize entries long. The stored kind
    // goes along with them as 0 when its tag is missing or holds no data, the same fallback
    // BuildRectangle uses. Being static, the array outlives the constructor.
    static constexpr int kBlocks[] = {OptLeg::kRectLib, OptLeg::kRectLib + st_LIB_OPTIONS::kSize,
                                      OptLeg::kRectLib + 2 * st_LIB_OPTIONS::kSize};
    RectTool& t = Rect();
    const Tag* kind = OptTreeTag(Opt::kRectPrim);
    IniShapeLib(kBlocks, 3, kind && kind->IsData() ? kind->Int() : 0);
    if (RectToolOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RectToolOpt>(Opt::kRect))
        t.IniModeDim(*opt, false);
    if (Tag* size = OptTreeTag(Opt::kRectSize))
        t.SetSize(*size);
    IniAutoBoolCur(*this, autoBool);
    // Ties the sketch's own tag to the stored option. The arc does the same below for its depth
    // type and depth, which BuildArc then reads from the sketch and not from the option tree.
    ConnectOpt(t.GetTagTM(CsTool::kOrientHV), OptSetTag(Opt::kRect, RectToolOpt::kOrientHV));
    t.IniDefBut();
    if (Tag* fix = OptTreeTag(Opt::kFix))
        t.IniFix(*fix);
    t.FocusOptTags();
}

RectTool& st_RectangleData::Rect() {
    return static_cast<RectTool&>(Sketch());
}

const char* st_RectangleData::BuildTool(st_MeshEditOp* op) {
    return BuildRectangle(*this, op);
}

void st_RectangleData::DrawHelpers(Viewport& vpt) {
    Rect().DrawHelpers(vpt, OptSetFlag(Opt::kRect, RectToolOpt::kShowDim));
    DrawBooleanHelpers(*this, rect_cuts, vpt);
}

// ---- arc

st_ArcData::st_ArcData() : PrimToolRecord(ArcTool::Create(), down_viewport_arc, kCurs) {
    ArcTool& t = Arc();
    t.IniOglButs(false);
    ConnectOpt(t.GetTagTM(CsTool::kDepthType), OptSetTag(Opt::kArc, ArcToolOpt::kDepthType));
    ConnectOpt(t.GetTagTM(CsTool::kDepth), OptSetTag(Opt::kArc, ArcToolOpt::kDepth));
    IniAutoBoolCur(*this, autoBool);
    t.FocusOptTags();
}

ArcTool& st_ArcData::Arc() {
    return static_cast<ArcTool&>(Sketch());
}

const char* st_ArcData::BuildTool(st_MeshEditOp* op) {
    return BuildArc(*this, op);
}

void st_ArcData::DrawHelpers(Viewport& vpt) {
    Arc().DrawHelpers(vpt, OptSetFlag(Opt::kArc, ArcToolOpt::kShowDim),
                      OptSetFlag(Opt::kArc, ArcToolOpt::kShowAng));
    DrawBooleanHelpers(*this, arc_cuts, vpt);
}

// ---- circle

st_CircleData::st_CircleData() : PrimToolRecord(CircTool::Create(), down_viewport_circ, kCurs) {
    CircTool& t = Circ();
    if (Tag* fix = OptTreeTag(Opt::kFix))
        t.IniFix(*fix);
    IniAutoBoolCur(*this, autoBool);
    t.FocusOptTags();
}

CircTool& st_CircleData::Circ() {
    return static_cast<CircTool&>(Sketch());
}

const char* st_CircleData::BuildTool(st_MeshEditOp* op) {
    return BuildCircle(*this, op);
}

void st_CircleData::DrawHelpers(Viewport& vpt) {
    // The circle shows its dimensions by the cylinder's option, as its panel
    // does.
    Circ().DrawHelpers(vpt, OptSetFlag(Opt::kCyl, CylObjOpt::kShowDim));
    DrawBooleanHelpers(*this, circ_cuts, vpt);
}

// ---- polygon

st_PolygonData::st_PolygonData() : PrimToolRecord(NewChain(), down_viewport_polygon, kPolys | kKeepUcs) {
    // No boolean buttons are set up here, and BuildPolygon does not refresh any, unlike the other
    // four builds.
    Net().FocusOptTags();
}

NetTool& st_PolygonData::Net() {
    return static_cast<NetTool&>(Sketch());
}

const char* st_PolygonData::BuildTool(st_MeshEditOp* op) {
    return BuildPolygon(*this, op);
}

void st_PolygonData::DrawBefore(Viewport& vpt) {
    // BuildPolygon exports the chain before it turns down two points or fewer, so a two-point
    // chain is still here although no face was built. This line stands in for the face until a
    // third point is placed; with 3 points the count test fails and nothing is drawn here.
    if (chain.Count() == 2)
        vpt.DRAW_LINE(chain[0], chain[1], e_Col(kChainColour));
}

void st_PolygonData::DrawHelpers(Viewport& vpt) {
    Net().DrawHelpers(vpt, AdjustKey(), OptSetFlag(Opt::kPol, PolObjOpt::kShowDist),
                      OptSetFlag(Opt::kPol, PolObjOpt::kShowAng), false,
                      OptSetFlag(Opt::kPol, PolObjOpt::kShowId), false);
}

// ---- activations

int Activate_q_LineTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // The record type given to the template is what tells the five activations apart; serverData
    // is ignored in all of them.
    return LwToolRecordCallbacks<st_LineData>::Activate(version, global, local, false);
}

int Activate_q_RectangleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RectangleData>::Activate(version, global, local, false);
}

int Activate_q_ArcTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ArcData>::Activate(version, global, local, false);
}

int Activate_q_CircleTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_CircleData>::Activate(version, global, local, false);
}

int Activate_q_PolygonTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_PolygonData>::Activate(version, global, local, false);
}
