// "CrossWalk": a pedestrian crossing from the pivot to the direction point
// of a vector sketch, its end edges along the sidewalk normals snapped while
// dragging, written at every build as curves or white faces.

#include <cmath>

#include "host/adapters/LwScene.h"
#include "options/Opt.h"
#include "servers/smart/MarkingRows.h"
#include "servers/smart/MarkingTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/VectorTool.h"

namespace {

// The constructor hands this one viewport to each CrossWalk record.
LwViewport crosswalk_down_viewport;

// One set, read as snapping sees it; the GObj writes, the engine snaps.
constexpr LwToolShape kCrossWalkShape{.snapSet = false, .volumes = false};

// The surface direction of the last snap; zero without a snapped geometry.
Vec3<double> SnappedNormal(const CSnap* snap) {
    // Callers get either a vector of length 1 or zero: (0, 5, 0) comes back as (0, 1, 0). The
    // length is tested before dividing, so a zero or non-finite normal never reaches the build.
    Vec3<double> n;
    if (!snap || !snap->GetGeomSnapNorm(n))
        return Vec3<double>();
    const double l = n.Length();
    return l > 0 && std::isfinite(l) ? n * (1 / l) : Vec3<double>();
}

// Gives -1 when the option tree has no sketch colour or its tag holds no data.
int SketchColour() {
    const Tag* colour = toolpanel::TreeTag(Opt::kSketchColor);
    return colour && colour->IsData() ? colour->Int() : -1;
}

}  // namespace

st_CrossWalkData::st_CrossWalkData()
    : LwToolRecord(new VectorTool, crosswalk_down_viewport, kCrossWalkShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeDist);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_CrossWalkData::Vec() {
    // The cast holds because the constructor always gives the base a VectorTool.
    return static_cast<VectorTool&>(*tool.GetM());
}

const VectorTool& st_CrossWalkData::Vec() const {
    return static_cast<const VectorTool&>(*tool.Get());
}

// The base handles the drag first, and the normal is then read from the snap. Only the end being
// dragged is updated, and dragging it off the geometry sets its normal back to zero. The base's
// result is passed on unchanged.
int st_CrossWalkData::Adjust(const HostToolEvent* e, int handle) {
    const int out = LwToolRecord::Adjust(e, handle);
    const VectorTool& v = Vec();
    const HndLeg* cur = v.CurHnd();
    if (cur && cur == v.PivHnd())
        startNormal = SnappedNormal(snapSnap.Get());
    else if (cur && cur == v.DirHnd())
        endNormal = SnappedNormal(snapSnap.Get());
    return out;
}

const char* st_CrossWalkData::BuildTool(st_MeshEditOp* /*op*/) {
    using namespace markrows;
    VectorTool& v = Vec();
    const CsTool& cs = v;
    GObj* g = obj.GetM();
    // A sketch without both of its ends is no error: the build writes nothing and returns null,
    // just as a finished one does.
    if (!g || !cs.IsPhased() || !v.PivHnd() || !v.DirHnd())
        return nullptr;
    // The top view's system serves only when the sketch has no work system of its own.
    CSys<double> work;
    work.AllocRCSysInLeft(e_PAxis_Top);
    if (const BUcs* ucs = cs.WorkUcsC())
        work = ucs->RCSysC();
    const LwScene* scene = lw_scene.Get();
    const double tol = scene ? scene->EventC()->ViewThresh() : 0.0;
    // Reading through the rows means that a negative size arrives as 0 and a value that is not
    // finite as its default.
    auto d = [](uint32_t vid) { return LegDouble(CrossRow(vid)); };
    elems.BuildBegin(lw_wrap.GetM());
    GObj::MarkingCut cut = GObj::MarkingCut::kNone;
    g->buildCrossWalk(LegInt(CrossRow(kCtlCrossGeomType)), v.PivHnd()->Pos(), v.DirHnd()->Pos(), startNormal,
                      endNormal, LegInt(CrossRow(kCtlCrossMode)), LegInt(CrossRow(kCtlCrossFit)) != 0,
                      LegInt(CrossRow(kCtlCrossAlign)) != 0, d(kCtlCrossWidth), d(kCtlCrossLineWidth),
                      d(kCtlCrossLineSpace), d(kCtlCrossZebraOffset), d(kCtlCrossSideLength),
                      d(kCtlCrossSideWidth), d(kCtlCrossSideSpace), work, SketchColour(), tol, &cut);
    // Tested before TellMarkingCut, so a refused build returns its own message and leaves lastCut
    // as it was.
    if (cut == GObj::MarkingCut::kRefused || elems.refusedWrites > 0)
        return "The crossing could not be written.";
    // lastCut is kept between builds, so dragging through many builds with the same cut gives one
    // message.
    TellMarkingCut(cut, lastCut);
    // Refused values and a side direction along the crossing write nothing.
    return nullptr;
}

void st_CrossWalkData::DrawHelpers(Viewport& vpt) {
    using namespace markrows;
    VectorTool& v = Vec();
    v.DrawHelpers(vpt, LegInt(CrossRow(kCtlCrossShowDims)) != 0);
    const OptLeg* leg = g_opt_leg.Get();
    // The marks show only where the normals matter: with alignment on and any style but zebra, for
    // which the align row is hidden too.
    if (!leg || LegInt(CrossRow(kCtlCrossAlign)) == 0 || CrossStyleOf(*leg) == kZebra)
        return;
    // Half to each side of the handle, so a mark is one grip long; a zero normal gives a line of
    // no length.
    const double half = vpt.GripSize() / 2;
    auto normal = [&](const HndLeg* h, const Vec3<double>& n) {
        if (h)
            vpt.DRAW_LINE(h->Pos() - n * half, h->Pos() + n * half, e_Col(3));
    };
    normal(v.PivHnd(), startNormal);
    normal(v.DirHnd(), endNormal);
}

HostXPanelID st_CrossWalkData::Panel() {
    return PanelCrossWalk(*this);
}

int Activate_q_CrossWalk(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    // Drags reach the tool through Adjust, so move and up are set to kNull before Activate takes
    // the slots.
    slots.move = slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_CrossWalkData>::Activate(version, global, local, slots);
}
