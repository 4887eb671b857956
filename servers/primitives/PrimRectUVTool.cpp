/*
 * Keeps the sketched rectangle that frames a planar UV mapping and draws its preview. The
 * constructor loads saved options into the sketcher, Down refreshes it on each press, and
 * BuildTool hands the record to BuildRectangleUV, which fills m_draw_pol for DrawHelpers to show.
 * Drawing and building both put the tile size into the same UV block of g_opt_leg before asking
 * the sketcher for the frame, so the preview points and the mapping follow the same settings.
 */
#include "servers/primitives/PrimRectUVTool.h"

#include "foundation/PlaneGeom.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"

ObjectArray<VectorArray<Vec3<double>, double>> m_draw_pol;

namespace {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport_rectuv;

}  // namespace

bool RectSizeXY(const BTag* t, double& x, double& y) {
    const Cell* c = t ? t->Get() : nullptr;
    // The key check is what makes the static_cast below valid; on false, x and y keep the caller's
    // values.
    if (!c || !c->IsInherited(RectToolSize::kCellKey))
        return false;
    const auto& s = static_cast<const RectToolSize&>(*c);
    x = DblOf(&s, RectToolSize::kX);
    y = DblOf(&s, RectToolSize::kY);
    return true;
}

double RectUVViewThresh() {
    LwScene* scene = lw_scene.GetM();
    return scene ? scene->EventM()->ViewThresh() : 1.0 / 630000.0;
}

st_RectangleUVData::st_RectangleUVData()
    : PrimToolRecord(RectTool::Create(), down_viewport_rectuv, kKeepUcs | kEditSnap) {
    RectTool& t = Rect();
    if (RectToolOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RectToolOpt>(Opt::kRect))
        t.IniModeDim(*opt, false);
    if (Tag* fix = OptSetTag(Opt::kRectUV, RectUVOpt::kFix))
        t.IniFix(*fix);
    Tag* linked = OptSetTag(Opt::kRectUV, RectUVOpt::kLinked);
    const Cell* l = linked ? linked->GetDirt() : nullptr;
    const bool isLinked = l && linked->Int() != 0;
    // When linked, the sketcher is given the UV tile size tag, so rectangle and tile share one
    // size; otherwise it gets the rectangle's own size tag.
    if (Tag* size = isLinked ? OptSetTag(Opt::kRectUV, RectUVOpt::kSize) : OptTreeTag(Opt::kRectSize))
        t.SetSize(*size);
    ConnectOpt(t.GetTagTM(CsTool::kOrientHV), OptSetTag(Opt::kRect, RectToolOpt::kOrientHV));
    if (CsArea* area = t.AreaM())
        if (int* enabled = area->GetTagM(CsArea::kEnabled)->IntDirt())
            *enabled = 1;
    t.FocusOptTags();
}

RectTool& st_RectangleUVData::Rect() {
    return static_cast<RectTool&>(Sketch());
}

int st_RectangleUVData::Down(const HostToolEvent* e) {
    const int r = PrimToolRecord::Down(e);
    // The rectangle follows the press before any drag.
    Rect().Refresh();
    return r;
}

const char* st_RectangleUVData::BuildTool(st_MeshEditOp* op) {
    return BuildRectangleUV(*this, op);
}

bool st_RectangleUVData::IsMeshDirty() const {
    return elems.CheckDirty();
}

// These are the same steps as the dirty branch of BuildRectangleUV, so a change here belongs there
// too; the elements are loaded before the topology over them is allocated.
void st_RectangleUVData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(1, 0, HOST_LAYER_PRIMARY, op);
    snap.GetM()->AllocObjectTopo(true);
}

void st_RectangleUVData::EndGeometry() {
    snap.GetM()->FreeSnapObj();
}

void st_RectangleUVData::DrawHelpers(Viewport& vpt) {
    RectTool& t = Rect();
    t.DrawHelpers(vpt, OptSetFlag(Opt::kRectUV, RectUVOpt::kShowDim));
    VectorArray<Vec3<double>, double> corners;
    if (t.CalcRectangle(corners) && corners.Count() == 4)
        for (int i = 0; i < 4; ++i)
            vpt.DRAW_LINE(corners[i], corners[(i + 1) % 4], e_Col(kOutlineColour));
    if (!t.IsPhased())
        return;
    // The tiling about the rectangle's frame, before any build.
    double rx = 0, ry = 0, u = 0, v = 0;
    const double thresh = RectUVViewThresh();
    const GObjGeom* geom = snap.Get() ? snap.Get()->Geom() : nullptr;
    OptLeg* leg = g_opt_leg.GetM();
    if (leg && geom && geom->polys.pols.Count() > 0 && RectSizeXY(OptTreeTag(Opt::kRectSize), rx, ry) &&
        rx > thresh && ry > thresh && RectSizeXY(OptSetTag(Opt::kRectUV, RectUVOpt::kSize), u, v)) {
        st_UV_OPTIONS& uv = leg->UvBlock(OptLeg::kRectUV);
        uv.SizeU = u;
        uv.SizeV = v;
        PlanarUVCS<double> cs;
        t.CalcUvCSys(cs, uv);
        // cs.u and cs.v are points, so subtracting cs.o gives one tile step each. Both counters
        // run from -15 to 14, which makes 900 points; j = 2 with i = -1 lands two u steps forward
        // and one v step back from cs.o.
        for (int i = -kGridHalf; i < kGridHalf; ++i)
            for (int j = -kGridHalf; j < kGridHalf; ++j)
                vpt.DRAW_PNT(cs.o + (cs.u - cs.o) * double(j) + (cs.v - cs.o) * double(i), e_BrushSize(0),
                             e_Col(kGridColour));
    }
    for (int k = 0; k < m_draw_pol.Count(); ++k) {
        const VectorArray<Vec3<double>, double>& pol = m_draw_pol[k];
        // The modulo joins the last corner to the first; an outline without points never enters
        // the loop, so the modulo by a zero count is not reached.
        for (int i = 0; i < pol.Count(); ++i)
            vpt.DRAW_LINE(pol[i], pol[(i + 1) % pol.Count()], e_Col(kGridColour));
    }
}

int Activate_q_RectangleUVTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_RectangleUVData>::Activate(version, global, local, false);
}
