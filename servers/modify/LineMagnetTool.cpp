// "Line Magnet": the selected faces' points that lie within the threshold
// of the drawn line's upright plane pulled onto it; the capture band and
// the points caught are drawn.

#include <cmath>

#include "host/adapters/LwScene.h"
#include "objects/gobj/GObj.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport magnet_down_viewport;

// The faces of the selection only, with their topology; the end leaves the
// scene's work UCS as it is.
constexpr LwToolShape kMagnetShape{
    .objType = HOST_ID_FACE, .volumes = false, .objTopo = true, .endCopyUcs = false};

// The read positions of the points the last build moved.
DynamicArray<Vec3<double>> magnet_movedPntPos;

// The unit normal of the upright plane through the line; zero for a line
// along K or of no length.
Vec3<double> BandNormal(const Vec3<double>& a, const Vec3<double>& b, const CSys<double>& cs) {
    const Vec3<double> n = cs.K.Cross(b - a);
    const double len = n.Length();
    return len > 0 && std::isfinite(len) ? n / len : Vec3<double>();
}

}  // namespace

st_LineMagnetData::st_LineMagnetData() : LwToolRecord(new VectorTool, magnet_down_viewport, kMagnetShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeCentre);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_LineMagnetData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

double st_LineMagnetData::Threshold() {
    return modsrv::LegDbl(OptLeg::kLineMagnetThreshold);
}

const DynamicArray<Vec3<double>>& st_LineMagnetData::Caught() {
    return magnet_movedPntPos;
}

bool st_LineMagnetData::IsMeshDirty() const {
    return elems.CheckDirty();
}

const char* st_LineMagnetData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    GObj* o = obj.GetM();
    const BUcs* ucs = static_cast<const CsTool&>(t).WorkUcsC();
    if (!o || !ucs || !t.IsPivotHnd() || !t.DirHnd() || !(t.Dist() > 0))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    // A threshold that is not finite or not above 0 moves nothing.
    o->Magnet(magnet_movedPntPos, t.PivHnd()->Pos(), t.DirHnd()->Pos(), Threshold(), ucs->RCSysC());
    return modsrv::WriteAnswer(elems);
}

void st_LineMagnetData::DrawHelpers(Viewport& vpt) {
    VectorTool& t = Vec();
    t.DrawHelpers(vpt, false);
    const BUcs* ucs = static_cast<const CsTool&>(t).WorkUcsC();
    const double th = Threshold();
    if (ucs && t.IsPivotHnd() && t.DirHnd() && t.Dist() > 0 && std::isfinite(th)) {
        const Vec3<double> a = t.PivHnd()->Pos(), b = t.DirHnd()->Pos();
        const Vec3<double> n = BandNormal(a, b, ucs->RCSysC()) * th;
        vpt.DRAW_LINE(a + n, b + n, e_Col(2));
        vpt.DRAW_LINE(a - n, b - n, e_Col(2));
    }
    for (int i = 0; i < magnet_movedPntPos.Count(); ++i)
        vpt.DRAW_PNT(magnet_movedPntPos[i], e_BrushSize(3), e_Col(3));
}

HostXPanelID st_LineMagnetData::Panel() {
    return PanelLineMagnet(*this);
}

int Activate_q_LineMagnetTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_LineMagnetData>::Activate(version, global, local, LwToolSlots{});
}
