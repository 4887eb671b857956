// The drill solid of a window and the opening it cuts into the wall.

#include <cmath>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowShape.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"

namespace {

// The corner cell of a rectangle sketcher, or null.
const RectCorn* CornOf(const RectTool& tool) {
    if (tool.TagCount() <= RectTool::kCorn)
        return nullptr;
    const Cell* c = tool.GetTag(RectTool::kCorn)->Get();
    return c && c->IsInherited(RectCorn::kCellKey) ? static_cast<const RectCorn*>(c) : nullptr;
}

// The wall after the cut, the faces the boolean made and those it left,
// closes: every edge, welded within tol, has a face on either side.
bool IsCutClosed(Elements& es, const Polys& wall, const Polys& made, const DynamicArray<int>& removed,
                 double tol) {
    Polys all(es);
    all.AddPolysNurbsUV(made, true, false, false);
    Polys kept(es);
    kept.Copy(wall, false);
    DynamicArray<int> gone;
    for (int i = 0; i < kept.pols.Count(); ++i) {
        const Pol* f = kept.pols[i];
        if (!f)
            continue;
        for (int k = 0; k < removed.Count(); ++k)
            if (f->elem == removed[k]) {
                gone.Add(i, 16);
                break;
            }
    }
    kept.SetPolNull(gone);
    kept.ShrinkNull();
    all.AddPolysNurbsUV(kept, true, false, false);
    all.Join(tol);
    all.ResetTopo();
    all.polTopo.AllocPntPolI();
    return all.IsPolVolumeObj();
}

}  // namespace

bool WindowObj::AllocDrillPolys(const WallDepthEdge& probe, RectTool& tool, int divisions,
                                const CSys<double>& frame) {
    m_drill.ResetObj();
    const double d = probe.depth;
    if (m_drillOutline.Count() == 0 || d == 0 || !std::isfinite(d) || !GeomSet())
        return false;
    auto* p = new Polys(*GeomSet());
    m_drill.MoveObj(p);
    Container<Chain> loops;
    auto* outline = new Chain;
    WindowShape::AddCopies(*outline, m_drillOutline, false);
    loops.Add(outline, 1);
    // From 0.1 d in front of the wall to 0.1 d behind it.
    FSurf::Extrude(p->surfs, p->pnts, loops, Vec3<double>(0, 0, -1), -1.2 * d, 0.1 * d, -1);
    if (const RectCorn* corn = CornOf(tool)) {
        if (corn->IsLeftCorn())
            probe.BuildCorners(*p, tool.SizeX(), 0);
        if (corn->IsRightCorn())
            probe.BuildCorners(*p, tool.SizeX(), 1);
    }
    p->TransfCStoWORLD(frame);
    if (frame.K.Dot(frame.I.Cross(frame.J)) < 0)
        p->Flip();
    p->ResetTopo();
    p->polTopo.AllocPntPolI();
    p->surfTopo.AllocPntSurfI();
    p->surfTopo.AllocEdges();
    p->SurfToPolys(divisions);
    p->surfTopo.Reset();
    p->surfs.Reset();
    p->ResetTopo();
    return true;
}

WindowObj::CutResult WindowObj::CutOpening(CVolumes& background, const WallDepthEdge& probe, double tol) {
    Elements* es = GeomSet();
    if (!es || m_drill.IsNull() || !probe.IsFront() || !(probe.depth > 1e-10))
        return kCutNone;
    return CutDrill(*es, background, probe.frontVol, *m_drill, tol);
}

WindowObj::CutResult WindowObj::CutDrill(Elements& es, CVolumes& background, int frontVol, const Polys& drill,
                                         double tol) {
    if (frontVol < 0 || frontVol >= background.Count() || !background.objects[frontVol])
        return kCutNone;
    CVolumes wall;
    wall.AddObject(*background.objects[frontVol], false, 1);
    Polys made(es);
    DynamicArray<int> removed;
    wall.BooleanRT_UV(made, &removed, drill, nullptr, e_RTBOOL_Sub, tol);
    if (removed.Count() == 0)
        return kCutNone;
    // The wall's faces go only once a closed replacement is written.
    if (!IsCutClosed(es, *background.objects[frontVol], made, removed, tol))
        return kCutOpen;
    const int refused = WriteModel(es, made);
    return RemoveWhenWritten(es, refused, removed) ? kCutDone : kCutRefused;
}
