// The pipe tool's build: the chain, offset sideways by the pipe's offset,
// is the rail of the generator's section sweep (which faces it out in the
// host's frame), written plainly or combined with the selection's volumes
// by "BoolMode". A refused write answers kDrawnWriteError so that the host
// drops the edit.

#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "objects/primitives/PipeBuild.h"
#include "objects/primitives/PrimObj.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"

namespace pipebuild {

// The rail divisions when no legacy record is loaded.
constexpr int kDefaultRailDiv = 4;

int PipeInt(int i) {
    const Tag* t = OptSetTag(Opt::kPipe, i);
    return t && t->IsData() ? t->Int() : 0;
}

double PipeDbl(int i) {
    return g_opt.IsNull() ? 0.0 : DblOf(g_opt.GetM()->At<PipeObjOpt>(Opt::kPipe), i);
}

}  // namespace pipebuild

const char* BuildPipe(st_PipeData& data, st_MeshEditOp* /*op*/) {
    using namespace pipebuild;
    RefreshAutoBoolPol(data, *data.autoBool.GetM());
    PipeRefreshToolVal(data);
    NetTool& t = data.Net();
    const int ofsMode = PipeInt(PipeObjOpt::kOfsMode);
    const double offset = ofsMode != 0 ? PipeDbl(PipeObjOpt::kOffset) : 0.0;
    VectorArray<Vec3<double>, double> pts, norms;
    DynamicArray<double> vals;
    if (!t.ExportChainOffset(pts, vals, norms, offset, ofsMode == 2))
        return nullptr;

    // Read after the buttons' refresh, which may turn the mode off.
    const Tag* nurbs = OptTreeTag(Opt::kPolygonsNurbs);
    const int type = nurbs && nurbs->IsData() ? nurbs->Int() : 0;
    const Tag* boolMode = OptSetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode);
    const e_RTBOOL mode = RtBoolMode(boolMode && boolMode->IsData() ? boolMode->Int() : 0);
    const Tag* reduceTag = OptSetTag(Opt::kBoolOpt, BoolObjOpt::kReduce);
    const int reduce = reduceTag && reduceTag->IsData() ? reduceTag->Int() : 0;
    const double tol = DrawnViewThresh();
    CSys<double> workCs;
    if (const BUcs* work = t.WorkUcsC())
        workCs = work->RCSysC();
    st_UV_OPTIONS uvDefault{};
    OptLeg* leg = g_opt_leg.GetM();
    st_UV_OPTIONS& uv = leg ? leg->UvBlock(OptLeg::kPrimUV) : uvDefault;
    const int railDiv = leg ? leg->GetInt(OptLeg::kRailDivisions) : kDefaultRailDiv;

    const int rail = PipeInt(PipeObjOpt::kMode);
    const bool closed = t.Int(NetTool::kLocked) != 0;
    if (rail != pipe_build::kRailCurve && pipe_build::FoldsBack(pts, closed))
        return kSolidFoldsBack;
    _PrimObj pipe(data.elems);
    data.elems.BuildBegin(lw_wrap.GetM());
    if (!pipe.AllocPipe(type, PipeInt(PipeObjOpt::kShapeType), PipeDbl(PipeObjOpt::kWidth),
                        PipeInt(PipeObjOpt::kSides), rail, railDiv, pts, vals, workCs.K, closed,
                        DrawnSketchColour(), get_active_UVmap_name(), uv, tol))
        return nullptr;
    return pipe.Draw(true, mode, 1.0, reduce, &data.Obj(), workCs, false, tol, nullptr) ? nullptr
                                                                                        : kDrawnWriteError;
}
