/*
 * Carries a stair from the sketch to the host mesh. BuildTool makes a Stair over the record's
 * elements, lets the derived tool lay it out and passes it to BuildAndWriteStair, which builds it,
 * converts its surfaces and writes the result in the order the tool asked for. Settings come from
 * the global option tree, so the Bind methods and FinishActivation have to link the sketcher to
 * that tree before the two can follow each other.
 */
#include "servers/stairs/StairTool.h"

#include <string>

#include "architecture/stairs/Stair.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimTool.h"
#include "options/OptSet.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/cs/CsTool.h"

namespace {

// What the set refused tells the host to drop the edit.
constexpr const char* kStairWriteError = "The stair could not be written into the mesh";

// Why the last build wrote nothing, for the tests and the panel.
std::string s_lastRefusal;

template <class T>
T* TreeSet(int i) {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<T>(i);
}

}  // namespace

double StairViewThresh() {
    const LwScene* scene = lw_scene.Get();
    // Without a scene the tolerance falls back to about 0.0000016.
    return scene ? scene->EventC()->ViewThresh() : 1.0 / 630000.0;
}

StepsOpt* StairStepsOpt() {
    return TreeSet<StepsOpt>(Opt::kSteps);
}

StairsOpt* StairStairsOpt() {
    return TreeSet<StairsOpt>(Opt::kStairs);
}

RailingOpt* StairRailingOpt() {
    return TreeSet<RailingOpt>(Opt::kRailing);
}

LwToolShape StairToolRecord::Shape() {
    LwToolShape s;
    s.snapSet = false;
    s.obj = false;
    s.objSelected = false;
    s.volumes = false;
    s.refreshAtBuild = false;
    return s;
}

LwToolSlots StairToolRecord::Slots() {
    LwToolSlots s;
    s.move = LwToolSlots::kNull;
    s.up = LwToolSlots::kNull;
    return s;
}

StairToolRecord::StairToolRecord(CsTool* sub, LwViewport& downVpt) : LwToolRecord(sub, downVpt, Shape()) {}

CsTool& StairToolRecord::Sub() {
    return static_cast<CsTool&>(*tool.GetM());
}

const CsTool& StairToolRecord::Sub() const {
    return static_cast<const CsTool&>(*tool.Get());
}

void StairToolRecord::BindHeight() {
    CsTool& t = Sub();
    ConnectOpt(t.GetTagTM(CsTool::kDepthType), toolpanel::SetTag(Opt::kStairs, StairsOpt::kHeightType));
    ConnectOpt(t.GetTagTM(CsTool::kDepth), toolpanel::SetTag(Opt::kStairs, StairsOpt::kHeight));
}

void StairToolRecord::BindStepSnap(Vec2<int> place) {
    Tag* snap = toolpanel::SetTag(Opt::kStairs, StairsOpt::kSnap);
    Tag* depth = toolpanel::SetTag(Opt::kSteps, StepsOpt::kStepDepth);
    // Snapping needs both the switch and the step length; with either tag missing the sketcher's
    // snap is left as it was.
    if (snap && depth)
        Sub().SetStepSnap(*snap, *depth, place);
}

void StairToolRecord::FinishActivation() {
    // The link is set only when it differs. Activating another stair tool moves it to that tool's
    // sketcher, and the panels' 2D test then follows the newest one.
    if (StepsOpt* steps = StairStepsOpt(); steps && steps->Tool() != &Sub())
        steps->SetTool(&Sub());
    FocusTool();
    testCode = HOST_TOOL_TEST_UPDATE;
}

bool StairToolRecord::IsFixedHeight() const {
    CsTool& t = const_cast<CsTool&>(Sub());
    const HndLeg* depth = t.DepthHndM();
    // The null test matters: without it a sketcher with neither a depth handle nor a current
    // handle would count as fixed.
    return depth && t.CurHnd() == depth;
}

const char* StairToolRecord::BuildTool(st_MeshEditOp* /*op*/) {
    s_lastRefusal.clear();
    m_refusal = "";
    Tag* steps = toolpanel::TreeTag(Opt::kSteps);
    Tag* depth = Sub().GetTagTM(CsTool::kDepth);
    if (!steps || !depth || !StairStepsOpt())
        return nullptr;
    const double tol = StairViewThresh();
    Stair stair(elems, *steps);
    if (!LayoutStair(stair, tol)) {
        // A layout past a limit (the turns of an arc or spiral) says why.
        ReportStairRefusal(stair, s_lastRefusal);
        m_refusal = s_lastRefusal.c_str();
        // A refused layout is not a write error, so null goes back and the reason travels only
        // through the message and the refusal text.
        return nullptr;
    }
    const char* err = BuildAndWriteStair(elems, stair, IsFixedHeight(), *depth, Orientation(), WriteSteps(),
                                         tol, s_lastRefusal);
    m_refusal = s_lastRefusal.c_str();
    return err;
}

bool ReportStairRefusal(const Stair& stair, std::string& refusal) {
    // Assigned even when the stair has no refusal, so a text left from before is cleared.
    refusal = stair.Refusal();
    if (refusal.empty())
        return false;
    if (SysIO* sys = SysM())
        sys->MessageInfo(refusal.c_str(), nullptr);
    return true;
}

bool StairPolygonMode() {
    const Tag* kind = toolpanel::TreeTag(Opt::kPolygonsNurbs);
    return !kind || !kind->IsData() || kind->Int() == 0;
}

int StairSidesPerSeg() {
    const OptLeg* leg = g_opt_leg.Get();
    const int sides = leg ? leg->GetInt(OptLeg::kSidesPerSeg) : 4;
    // For example 1 becomes 2 and 1000 becomes 512; without legacy options the count is 4.
    return sides < 2 ? 2 : (sides > 512 ? 512 : sides);
}

void ConvertStairPolys(Polys& p, const StairToolRecord::Writes& w, bool polygons, int sides, double tol) {
    // Flattening has to precede the step to faces, which takes flat surfaces: a planar rail
    // flattened after it would still go out as a surface.
    if (w.flatNurbs)
        p.NSurfToFSurf(tol);
    p.FSurfToPolys();
    // Both the tool and the option must ask for polygons. The rectangle stair leaves polygonMode
    // off, so its remaining surfaces stay surfaces whatever the option says.
    if (!w.polygonMode || !polygons)
        return;
    Stair::SurfacesToFaces(p, sides);
    // A face that meets a finer tessellated neighbour along one edge (a
    // sloped slab's underside beside its side walls or down the column of a
    // side of no width) takes the neighbour's corners, so that the written
    // faces close.
    if (p.StitchOpenEdges() > 0)
        p.ResetTopo();
}

// Null does not by itself mean that a stair was written: it also comes back for missing options, a
// refusal or a stair without geometry. Callers tell a refusal from success by the refusal text.
const char* BuildAndWriteStair(LwElements& elems, Stair& stair, bool fixedHeight, Tag& heightTag,
                               e_CwAcw orient, const StairToolRecord::Writes& w, double tol,
                               std::string& refusal) {
    refusal.clear();
    const StepsOpt* opt = stair.StepsC();
    if (!opt)
        return nullptr;
    if (const char* why = OptBuildRefusal({StairStairsOpt()}, {OptLeg::kSidesPerSeg}, {OptLeg::kStairUV})) {
        refusal = why;
        if (SysIO* sys = SysM())
            sys->MessageInfo(why, nullptr);
        return nullptr;
    }
    // While the height is not fixed, the build writes the total height to heightTag, which is why
    // the spiral tool refreshes its sketcher afterwards.
    stair.BuildStair(fixedHeight, heightTag, orient, StairRailingOpt(), tol);
    // Past a limit nothing is written, and the user is told why.
    if (ReportStairRefusal(stair, refusal))
        return nullptr;
    GObjGeom* geom = stair.GeomM();
    if (!geom)
        return nullptr;
    Polys& p = geom->polys;
    ConvertStairPolys(p, w, StairPolygonMode(), StairSidesPerSeg(), tol);
    // The UVs are laid after the tessellation, so that the faces it makes are mapped too, and
    // before Reduce merges any of them.
    if (const OptLeg* leg = g_opt_leg.Get())
        Stair::MapFacesUV(p, get_active_UVmap_name(), leg->UvBlock(OptLeg::kStairUV));
    const IntCell* reduce = opt->At<IntCell>(StepsOpt::kReduce);
    if (reduce && reduce->m_val != 0) {
        // The conversions above change the faces, so the topology is reset before the reduction
        // works on neighbours.
        p.ResetTopo();
        p.polTopo.AllocPntPolI();
        p.ReducePolysUV(true, true, w.reduceTol);
    }
    // Each early return lies above this line, so a refused stair leaves before any write begins.
    elems.BuildBegin(lw_wrap.GetM());
    // A refusal in one write does not stop the next. The results are summed, so 2 from the curves
    // and 0 from the rest still answers the error text.
    int refused = 0;
    auto curves = [&] {
        if (w.refreshCurvePnts)
            geom->curs.RefreshNoPnt(false);
        refused += elems.WriteCurs(geom->curs.CurList, *geom->curs.PntStore, nullptr);
    };
    // Order has two values and each of the two tests matches one, so the curves go out exactly
    // once. A third value would need its own call, or the curves would be dropped silently.
    if (w.order == StairToolRecord::Writes::kCursPolysSurfs)
        curves();
    refused += elems.WritePolys(p.pols, p.uvMaps, nullptr);
    refused += elems.WriteSurfaces(p.surfs, p.pnts);
    if (w.order == StairToolRecord::Writes::kPolysSurfsCurs)
        curves();
    return refused == 0 ? nullptr : kStairWriteError;
}
