// The window object's build in the polygon type with 32 by 32 panes (the
// most a window takes): the wall probe once, then per iteration the panes'
// glass and frame rings, the outline and the conversion to faces. The
// build's time grows with the panes; the goal is a rebuild within one frame
// (16 ms). Faces made are a counter.

#include <benchmark/benchmark.h>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowObj.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"
#include "servers/table/CellClasses.h"

namespace {

using V = Vec3<double>;

void BM_WindowPolygons32x32(benchmark::State& st) {
    RegisterCellClasses();
    gobjtest::CoreScene elems;
    elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
    elems.Users();
    GObj wall(elems);
    wall.AllocVolumesUV(false, false);
    WindowObjOpt opt;
    PopupRectToolSize& size = *opt.At<PopupRectToolSize>(WindowObjOpt::kSize);
    size.At<DblCell>(RectToolSize::kX)->m_val = 3.0;
    size.At<DblCell>(RectToolSize::kY)->m_val = 2.4;
    PopupWindowOpt& win = *opt.At<PopupWindowOpt>(WindowObjOpt::kPreset);
    win.At<EnumICell>(WindowOpt::kGeomType)->m_val = 1;
    win.At<DblCell>(WindowOpt::kInFrameSize)->m_val = 0.02;
    WindowShapeOpt& shape = *win.At<WindowShapeOpt>(WindowOpt::kWindowShape);
    shape.At<IntCell>(WindowShapeOpt::kHCount)->m_val = WindowShapeOpt::kMaxCount;
    shape.At<IntCell>(WindowShapeOpt::kVCount)->m_val = WindowShapeOpt::kMaxCount;
    const CSys<double> tool(V(1, 0, 0), V(0, 1, 0), V(0, 0, -1), V(2, 1.3, 0));
    const WallDepthEdge probe(wall.GeomM()->vols, tool, opt, size, 1e-6);
    int faces = 0;
    for (auto _ : st) {
        WindowObj w(elems);
        w.AllocWindow(win, size, 0, probe, 1e-6);
        w.SurfacesToPolygons(8);
        faces = w.Geom() ? w.Geom()->polys.pols.Count() : 0;
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
}
BENCHMARK(BM_WindowPolygons32x32)->Unit(benchmark::kMillisecond);

}  // namespace
