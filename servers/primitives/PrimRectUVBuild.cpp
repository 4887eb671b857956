/*
 * Projects a planar UV mapping onto chosen polygons of the selection and replaces those polygons
 * in the mesh. BuildRectangleUV reads the mesh again if it changed, gathers the options and the
 * sketched frame, and works on a copy of the snap geometry. MapRectangleUV fills one UV map of
 * that copy and lists the polygons that got complete UVs; WriteRectangleUV then writes just these
 * and removes their sources. The order matters, because the write changes the element indices kept
 * in the copy's polygons.
 */
#include "servers/primitives/PrimRectUVBuild.h"

#include <cmath>
#include <numbers>

#include "foundation/Box.h"
#include "foundation/SurfNorm.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "view/GeomPick.h"

namespace {

using V3 = Vec3<double>;
using Outline = VectorArray<V3, double>;

// Whether the mode maps polygon f of the copy, whose outline is pts.
bool IsChosen(const Pol& f, int index, const Outline& pts, const CSys<double>& work, double planeTol,
              const RectUVMapping& m) {
    // The picked polygon passes here whatever the mode, even when its plane or normal would fail
    // the test; the default -1 matches no index.
    if (index == m.picked)
        return true;
    if (m.mode == RectUVMapping::kModePlane)
        return work.IsPntsOnPlane(pts, planeTol);
    if (m.mode != RectUVMapping::kModeProj || !f.points)
        return false;
    V3 n;
    if (!CalcSurfNormFnc(*f.points, f.corners, n, RectUVMapping::kNormTol))
        return false;
    const double a = std::acos(V3::AngleCos(work.K, n));
    // Angles are in radians from the work plane's normal: with m.angle 0.5, a polygon at 0.3
    // passes, while one at 3.0 passes only with back set, since 3.0 exceeds pi - 0.5, about 2.64.
    return a < m.angle || (m.back && a > std::numbers::pi - m.angle);
}

// The picked polygon's plane tolerance: its box diagonal times distPerc.
double PlaneTol(const Polys& copy, const RectUVMapping& m) {
    const Pol* p = m.picked >= 0 && m.picked < copy.pols.Count() ? copy.pols[m.picked] : nullptr;
    Outline pts;
    if (!p || !p->ExportPolPntChain(pts))
        return RectUVMapping::kPlaneTol;
    Box3<double> b;
    b.Set(pts);
    // A flat 3 by 4 box has diagonal 5, so distPerc 0.01 gives a tolerance of 0.05.
    return b.min.Dist(b.max) * m.distPerc;
}

}  // namespace

int MapRectangleUV(Polys& copy, DynamicArray<int>& mapped, const CSys<double>& work, PlanarUVCS<double> frame,
                   const st_UV_OPTIONS& uv, const RectUVMapping& m, ObjectArray<Outline>* outlines) {
    mapped.ReAlloc(0);
    int at = copy.uvMaps.FindMap(m.mapName);
    // A name already in the set is not made twice.
    if (at < 0)
        at = copy.uvMaps.FindMap("1");
    if (at < 0)
        at = copy.uvMaps.AddEmptyMap("1", 0);
    Polys::Map* map = at >= 0 && at < copy.uvMaps.Count() ? copy.uvMaps[at] : nullptr;
    if (!map)
        return -1;
    map->uvs.ReAlloc(0);
    map->pols.Reset();
    const int count = copy.pols.Count();
    // Null polygons get a list too, so that list f of the map belongs to polygon f, which List(f)
    // below relies on.
    for (int f = 0; f < count; ++f)
        map->AddEmptyUVPol(copy.pols[f] ? copy.pols[f]->Count() : 0, count);
    RectUVMapping chosen = m;
    // An index past the copy counts as no pick: the plane tolerance falls back to kPlaneTol, and a
    // mode that maps the picked polygon only maps nothing.
    if (chosen.picked >= count)
        chosen.picked = -1;
    const double planeTol = PlaneTol(copy, chosen);
    const bool all = chosen.mode == RectUVMapping::kModePlane || chosen.mode == RectUVMapping::kModeProj;
    for (int f = 0; f < count; ++f) {
        const Pol* p = copy.pols[f];
        Outline pts;
        if (!p || !p->ExportPolPntChain(pts))
            continue;
        if (all ? !IsChosen(*p, f, pts, work, planeTol, chosen) : f != chosen.picked)
            continue;
        frame.index = f;
        map->MapPlanar(frame, copy, uv);
        // A face the projection could not give every corner keeps its UVs.
        const DynamicArray<int>* l = map->List(f);
        // A quad whose list reads 5, 6, -1, 8 is not whole, so it stays out of mapped and is
        // neither written nor removed.
        bool whole = l && l->Count() == p->Count();
        for (int k = 0; whole && k < l->Count(); ++k)
            whole = (*l)[k] >= 0;
        if (!whole)
            continue;
        mapped.Add(f, count);
        if (outlines)
            outlines->Add(pts, 16);
    }
    return at;
}

const char* WriteRectangleUV(Elements& es, Polys& copy, const DynamicArray<int>& mapped) {
    if (mapped.Count() == 0)
        return nullptr;
    // The writes renumber the faces' elements; the sources go after.
    DynamicArray<int> sources;
    for (int j = 0; j < mapped.Count(); ++j) {
        const int f = mapped[j];
        const Pol* p = f >= 0 && f < copy.pols.Count() ? copy.pols[f] : nullptr;
        sources.Add(p ? p->elem : -1, mapped.Count());
    }
    if (es.WritePolys(copy.pols, copy.uvMaps, &mapped) != 0)
        return "The UVs could not be written into the mesh";
    for (int j = 0; j < sources.Count(); ++j)
        if (sources[j] >= 0)
            es.Remove(sources[j]);
    return nullptr;
}

const char* BuildRectangleUV(st_RectangleUVData& data, st_MeshEditOp* op) {
    if (data.elems.CheckDirty()) {
        data.elems.Reset(false);
        data.elems.AddLwMesh(1, 0, HOST_LAYER_PRIMARY, op);
        data.snap.GetM()->AllocObjectTopo(true);
    }
    // Emptied ahead of the checks below, so a build that stops early leaves no outlines of the
    // previous one to draw.
    m_draw_pol.Alloc(0);
    data.testCode = HOST_TOOL_TEST_NOTHING;
    RectTool& t = data.Rect();
    const GObjGeom* geom = data.snap.Get() ? data.snap.Get()->Geom() : nullptr;
    const RectUVOpt* set = g_opt.IsNull() ? nullptr : g_opt->At<RectUVOpt>(Opt::kRectUV);
    const BUcs* work = t.WorkUcsC();
    double su = 0, sv = 0;
    const double thresh = RectUVViewThresh();
    // The sizes are tested as !(su > thresh), which turns away NaN as well as sizes at or below
    // the threshold.
    if (!set || !work || !geom || geom->polys.pols.Count() == 0 || !t.IsPhased() ||
        !RectSizeXY(set->GetTag(RectUVOpt::kSize), su, sv) || !(su > thresh) || !(sv > thresh))
        return nullptr;
    data.elems.BuildBegin(lw_wrap.GetM());
    Polys copy(geom->polys, false, nullptr);

    RectUVMapping m;
    m.mode = IntOf(*set, RectUVOpt::k_UvMode);
    m.distPerc = DblOf(set, RectUVOpt::kDistPerc);
    m.angle = DblOf(set, RectUVOpt::kAngle);
    m.back = SwitchOf(set->GetTag(RectUVOpt::kBack)) != 0;
    if (work->IsPickPol())
        m.picked = work->Pick()->GPick()->ItemI();
    m.mapName = get_active_UVmap_name();
    const char* surface =
        SwitchOf(OptSetTag(Opt::kUtilUV, UVUtilOpt::kApply)) != 0 ? chosen_surface_name() : nullptr;

    st_UV_OPTIONS local;
    OptLeg* leg = g_opt_leg.GetM();
    // With g_opt_leg present, uv refers to its stored block, the one DrawHelpers also writes, so
    // the values set here outlast the build; otherwise a local block serves this build alone.
    st_UV_OPTIONS& uv = leg ? leg->UvBlock(OptLeg::kRectUV) : local;
    uv.Active = 1;
    uv.SizeU = su;
    uv.SizeV = sv;
    PlanarUVCS<double> frame;
    t.CalcUvCSys(frame, uv);

    DynamicArray<int> mapped;
    if (MapRectangleUV(copy, mapped, work->RCSysC(), frame, uv, m, &m_draw_pol) < 0)
        return "No UV map could be made";
    // MapRectangleUV has already filled m_draw_pol, so a refused write must empty it again, or
    // outlines of unwritten polygons would be drawn.
    if (const char* error = WriteRectangleUV(data.elems, copy, mapped)) {
        m_draw_pol.Alloc(0);
        return error;
    }
    if (surface && op && op->state && op->polySurf)
        for (int j = 0; j < mapped.Count(); ++j) {
            // After the write, elem indexes the new elements in outPols, so the surface can be set
            // only once WriteRectangleUV has succeeded.
            const Pol* p = copy.pols[mapped[j]];
            if (p && p->elem >= 0 && p->elem < data.elems.outPols.Count())
                op->polySurf(op->state, data.elems.outPols[p->elem], surface);
        }
    return nullptr;
}
