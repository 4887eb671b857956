// The Fence tool's record, activation and build.

#include <cstdio>

#include "architecture/stairs/FenceObj.h"
#include "servers/walls/LibTools.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"
#include "geometry/volumes/CVolumes.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimTool.h"
#include "options/OptSet.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace {

// Lives outside the record, so every activation of the tool shares it.
LwViewport down_viewport_fence;

// The output set and the background set the engine reads; no object.
constexpr LwToolShape kFenceShape{.obj = false, .volumes = false};

Tag* FenceTag(int i) {
    return toolpanel::SetTag(Opt::kFence, i);
}

// Gives 0 without a legacy record, so each switch read through it then counts as off.
int LegInt(int at) {
    const OptLeg* leg = g_opt_leg.Get();
    return leg ? leg->GetInt(at) : 0;
}

double LegDouble(int at) {
    const OptLeg* leg = g_opt_leg.Get();
    return leg ? leg->GetDouble(at) : 0.0;
}

// Each point dropped along the frame's K onto the highest background face
// its line meets (points without a hit stay).
void ProjectToTerrain(VectorArray<Vec4<double>, double>& pts, const CSys<double>& frame, Polys& ground,
                      double tol) {
    // Unit length, so that a cut's distance times this vector is the offset from the point to the
    // hit.
    const Vec3<double> up = frame.K.Normalized();
    for (int i = 0; i < pts.Count(); ++i) {
        Vec4<double>& p = pts[i];
        // Points carry their weight multiplied in. (4, 2, 0, 2) stands for (2, 1, 0); a hit at
        // local height 3 is stored as (4, 2, 6, 2). A zero weight is treated as 1 for the
        // arithmetic and stays 0 in the point.
        const double w = p.w != 0 ? p.w : 1.0;
        Vec3<double> world;
        frame.CalcPntIjkToWorld(world, Vec3<double>(p.x / w, p.y / w, p.z / w));
        CRay ray(world, up);
        if (ray.CutAxis(ground, tol) == 0)
            continue;
        // Starts from the first cut and not from 0, so a face with a negative distance can win
        // when nothing lies higher. Cuts at 1.5 and 4 give 4.
        double top = ray.cuts[0].dist;
        for (int k = 1; k < ray.cuts.Count(); ++k)
            top = ray.cuts[k].dist > top ? ray.cuts[k].dist : top;
        Vec3<double> local;
        frame.CalcPntWorldToIjk(local, world + up * top);
        p = Vec4<double>(local.x * w, local.y * w, local.z * w, p.w);
    }
}

}  // namespace

st_FenceData::st_FenceData() : LwToolRecord(NetTool::Create(), down_viewport_fence, kFenceShape) {
    NetTool& t = Net();
    // The fence chain is always a polyline.
    if (Tag* type = toolpanel::SetTag(Opt::kLine, ChainToolOpt::kLineType)) {
        // The option is written before the tag is handed to the net tool, which therefore receives
        // it already set to 0.
        toolpanel::WriteInt(type, 0);
        t.SetLineType(*type);
    }
    t.IniUcsChain(true);
    Tag* step = FenceTag(FenceObjOpt::kFenceStep);
    Tag* dist = FenceTag(FenceObjOpt::kFenceStepDist);
    if (step && dist)
        t.SetStepSnap(*step, *dist, Vec2<int>(1, 2));
    if (Tag* offset = FenceTag(FenceObjOpt::kFenceStepOffset))
        t.SetStepOffset(*offset);
    t.IniStartEnd();
    t.IniTangent();
    // Both libraries are built over the background set, not over the output set that BuildTool
    // writes.
    fenceLib.MoveObj(new LegShapeLibrary(&snapElems, kFenceBlock));
    columnLib.MoveObj(new LegShapeLibrary(&snapElems, kColumnBlock));
    FocusTool();
}

st_FenceData::~st_FenceData() {
    // The destructor body runs before the members are destroyed, so both library pointers are
    // still valid here.
    ForgetPanelLibs(fenceLib.Get(), columnLib.Get());
}

NetTool& st_FenceData::Net() {
    return *static_cast<NetTool*>(tool.GetM());
}

int st_FenceData::Down(const HostToolEvent* e) {
    // The base record handles the press first; the net is refreshed afterwards, and the base
    // result is what the host gets.
    const int r = LwToolRecord::Down(e);
    Net().Refresh();
    return r;
}

void st_FenceData::ReadMesh(st_MeshEditOp* op) {
    snapElems.Reset(false);
    // The background goes into its own set, so reading it does not touch the output set.
    snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
}

void st_FenceData::DrawHelpers(Viewport& vpt) {
    NetTool& t = Net();
    t.DrawHelpers(vpt, PrimToolRecord::AdjustKey(), LegInt(OptLeg::kFenceShowDist) != 0,
                  LegInt(OptLeg::kFenceShowAngle) != 0, false, false, true);
    if (t.IsPhased())
        elems.WriteMat();
}

void st_FenceData::StoreSlots() const {
    fenceLib->StoreSlot();
    columnLib->StoreSlot();
}

void st_FenceData::EndGeometry() {
    // The chosen shapes are stored in their slots when the tool ends.
    StoreSlots();
}

const char* st_FenceData::BuildTool(st_MeshEditOp* /*op*/) {
    NetTool& t = Net();
    VectorArray<Vec4<double>, double> pts;
    SObject<VectorArray<Vec3<double>, double>> ends;
    CSys<double> frame;
    // Without a chain or a frame there is nothing to build, and null ends the build without a
    // message.
    if (!t.ExportChainCS(pts, ends) || !t.CalcToolRCSys(frame))
        return nullptr;
    const FenceObjOpt* opt = g_opt.IsNull() ? nullptr : g_opt.Get()->At<FenceObjOpt>(Opt::kFence);
    // Checked before BuildBegin, so a refused option value returns its reason with the output set
    // untouched.
    if (const char* why = OptBuildRefusal({opt}, {OptLeg::kFenceDepth, OptLeg::kFenceColumnDepth}))
        return why;
    elems.BuildBegin(lw_wrap.GetM());
    FenceObj fence(elems);
    // A closed chain repeats its first point: 4 corners become 5 points and so 4 segments. Done
    // before the projection so that the closing point is dropped onto the ground too.
    if (t.Int(NetTool::kLocked) != 0 && pts.Count() > 0)
        pts.Add(pts[0], 1);
    // The points are still in the frame's own coordinates here, which is why the frame goes along
    // with them.
    if (LegInt(OptLeg::kFenceProject) != 0)
        if (CSnap* s = snapSnap.GetM(); s && s->Geom())
            ProjectToTerrain(pts, frame, s->GeomM()->polys, DrawnViewThresh());

    // A null column or panel means that part is switched off or has no chosen shape.
    Shape3D* column = LegInt(OptLeg::kFenceColumn) != 0 ? ChosenShape(columnLib.GetM()) : nullptr;
    Shape3D* panel = LegInt(OptLeg::kFenceFence) != 0 ? ChosenShape(fenceLib.GetM()) : nullptr;
    const bool whole =
        fence.AllocFence(FenceTag(FenceObjOpt::kFenceStepDist), FenceTag(FenceObjOpt::kFenceStepOffset), pts,
                         ends.Get(), column, panel, LegDouble(OptLeg::kFenceColumnDepth),
                         LegDouble(OptLeg::kFenceDepth), t.Int(NetTool::kStart) != 0,
                         t.Int(NetTool::kEnd) != 0, LegInt(OptLeg::kFenceLastOnly) != 0, ShapeInstanceMode());
    // A cut back pattern is only reported; the shortened fence is still written below.
    if (!whole)
        if (SysIO* sys = SysM()) {
            char text[96];
            std::snprintf(text, sizeof text, "A fence segment repeats its pattern at most %d times.",
                          Shape3D::kMaxFenceRepeats);
            sys->MessageInfo("Fence pattern cut back!", text);
        }
    GObjGeom* g = fence.Geom();
    if (!g)
        return nullptr;
    Polys& polys = g->polys;
    // The fence was built in the frame's coordinates, so it has to be brought into place by the
    // frame before it is written.
    polys.TransfAuto(frame);
    polys.Flip();
    // A non-zero result from WritePlaced counts as failure and becomes the message; zero ends the
    // build with null.
    return WritePlaced(elems, polys) != 0 ? "The fence could not be written." : nullptr;
}

HostXPanelID st_FenceData::Panel() {
    return PanelFence(*this);
}

int Activate_q_FenceTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // Default slots: this tool overrides none of the callback choices.
    return LwToolRecordCallbacks<st_FenceData>::Activate(version, global, local, LwToolSlots{});
}
