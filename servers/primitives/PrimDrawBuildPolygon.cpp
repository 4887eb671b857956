// The polygon tool's build: a face through the clicked chain, written with
// the selected faces its box overlaps (joined with them on request); those
// faces are removed only once everything is written.

#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace {

bool PolOptFlag(int i) {
    return OptSetFlag(Opt::kPol, i);
}

// The view's K for aligning the new face; the default frame's without a
// scene.
Vec3<double> ViewK() {
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->RCSysC().K : Vec3<double>(0, 1, 0);
}

}  // namespace

const char* BuildPolygon(st_PolygonData& data, st_MeshEditOp* /*op*/) {
    chain.Reset();
    NetTool& t = data.Net();
    Polys* polys = data.polys.GetM();
    if (!polys || !t.IsPhased() || !t.ExportChain(chain, nullptr, nullptr, nullptr) || chain.Count() <= 2)
        return nullptr;
    const double tol = DrawnViewThresh();
    Box3<double> box;
    box.Set(&chain[0], chain.Count());
    DynamicArray<int> listed;
    polys->CalculateOverlapPolI(listed, box, tol);

    Polys set(data.elems);
    for (int i = 0; i < polys->pnts.Count(); ++i)
        set.pnts.AddPoint(polys->pnts[i], polys->pnts.Count());
    set.uvMaps.Unify(polys->uvMaps, 0);
    set.AddPolysEqualPntsUV(*polys, listed);
    DynamicArray<int> idx;
    for (int i = 0; i < chain.Count(); ++i)
        idx.Add(set.pnts.AddPoint(chain[i], chain.Count()), chain.Count());
    if (!set.AddPol(idx, 1))
        return nullptr;
    Pol& face = *set.pols[set.pols.Count() - 1];
    face.sketch = DrawnSketchColour();
    for (int m = 0; m < set.uvMaps.Count(); ++m)
        if (auto* map = set.uvMaps[m])
            map->AddEmptyUVPol(face.Count(), 1);
    if (PolOptFlag(PolObjOpt::kJoin))
        set.Join(tol);
    if (PolOptFlag(PolObjOpt::kAlign)) {
        // The new face is the one no host element stands behind.
        for (int j = 0; j < set.pols.Count(); ++j)
            if (Pol* f = set.pols[j]; f && f->elem < 0)
                f->AlignPol(ViewK());
    }

    // Written before the faces it replaces go, so a refused write loses none.
    DynamicArray<int> gone;
    for (int i = 0; i < listed.Count(); ++i)
        if (const Pol* f = polys->pols[listed[i]])
            gone.Add(f->elem, listed.Count());
    data.elems.BuildBegin(lw_wrap.GetM());
    const int refused = data.elems.WritePolys(set.pols, set.uvMaps, nullptr);
    return RemoveWhenWritten(data.elems, refused, gone) ? nullptr : kDrawnWriteError;
}
