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
#include "servers/primitives/PrimSolidBuild.h"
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
    solidbuild::SolidStart s(data, *data.autoBool.GetM());
    const solidbuild::SolidOptions& o = s.o;
    PipeRefreshToolVal(data);
    NetTool& t = data.Net();
    const int ofsMode = PipeInt(PipeObjOpt::kOfsMode);
    const double offset = ofsMode != 0 ? PipeDbl(PipeObjOpt::kOffset) : 0.0;
    VectorArray<Vec3<double>, double> pts, norms;
    DynamicArray<double> vals;
    if (!t.ExportChainOffset(pts, vals, norms, offset, ofsMode == 2))
        return nullptr;

    OptLeg* leg = g_opt_leg.GetM();
    const int railDiv = leg ? leg->GetInt(OptLeg::kRailDivisions) : kDefaultRailDiv;

    const int rail = PipeInt(PipeObjOpt::kMode);
    const bool closed = t.Int(NetTool::kLocked) != 0;
    if (rail != pipe_build::kRailCurve && pipe_build::FoldsBack(pts, closed))
        return kSolidFoldsBack;
    _PrimObj pipe(data.elems);
    data.elems.BuildBegin(lw_wrap.GetM());
    if (!pipe.AllocPipe(o.type, PipeInt(PipeObjOpt::kShapeType), PipeDbl(PipeObjOpt::kWidth),
                        PipeInt(PipeObjOpt::kSides), rail, railDiv, pts, vals, o.workCs.K, closed, o.colour,
                        o.uvName, *o.uv, o.tol))
        return nullptr;
    return pipe.Draw(true, o.mode, 1.0, o.reduce, &data.Obj(), o.workCs, false, o.tol, nullptr)
               ? nullptr
               : kDrawnWriteError;
}
