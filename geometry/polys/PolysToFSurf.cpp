// Conversions of a polygon set between faces, flat surfaces and NURBS
// surfaces, and the tessellation of its surfaces into faces.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

// Both ends of the knot vector are clamped: the first knot repeats up to
// index degree, the last from index count - 1 - degree.
bool ToFsIsClamped(const BKnot<double>& k) {
    const int p = k.Degree(), n = k.Count();
    if (p < 0 || n < 2 * (p + 1))
        return false;
    return k[0] == k[p] && k[n - 1 - p] == k[n - 1];
}

}  // namespace

void Polys::PolysToFSurf(DynamicArray<int>* out) {
    AllocMissing2D();
    surfTopo.Reset();
    surfTopo.AllocPntSurfI();
    surfTopo.AllocEdges();
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* f = pols[i];
        if (!f || f->Count() <= 2)
            continue;
        auto* s = new FSurf(pnts);
        s->SetElemSketchMat(f->elem, f->sketch, f->mat);
        // A face the flat surface cannot take (a corner met twice other than
        // by a bridge) gives no surface, not an empty one.
        if (!s->AllocPolygon(*f, surfTopo)) {
            delete s;
            continue;
        }
        Pos3 n;
        if (f->CalcNorm(n))
            s->AlignSurf(n);
        const int at = surfs.Count();
        if (out)
            out->Add(at, 16);
        surfs.Add(s, 16);
        surfTopo.AddSurfPntSurfI(at);
        surfTopo.AddSurfEdges(at);
    }
}

void Polys::NSurfToFSurf(double tol) {
    bool any = false;
    for (int i = 0; i < surfs.Count(); ++i) {
        Surf* s = surfs[i];
        if (!s || !s->IsNSurf() || !s->IsFlat(tol))
            continue;
        const auto* ns = dynamic_cast<const NSurf*>(s);
        if (!ns || ns->surf.IsNull() || !ToFsIsClamped(ns->surf->knotU) || !ToFsIsClamped(ns->surf->knotV))
            continue;
        auto* fs = new FSurf(pnts);
        fs->CopyAttributes(*s);
        NurbsCurve<double>* loop = fs->AddEmptyCurM(1);
        for (int e = 0; e < s->EdgCount(0); ++e) {
            const BaseSeg<double>* seg = (*s)[0].Count() > e ? (*s)[0][e] : nullptr;
            if (seg && !s->IsEdgSingular(0, e))
                loop->MoveSegBB(seg->Clone(), 4);
        }
        loop->RefreshClosed();
        Pos3 n;
        if (s->CalcNorm(n))
            fs->AlignSurf(n);
        delete s;
        surfs.items[i] = nullptr;
        surfs.Add(fs, 4);
        any = true;
    }
    ShrinkSurfNull();
    if (any) {
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
        surfTopo.AllocEdges();
    }
}

int Polys::FSurfToPolys() {
    Container<DynamicArray<int>> loops;
    for (int i = 0; i < surfs.Count(); ++i) {
        Surf* s = surfs[i];
        if (!s || !s->IsFSurf() || !s->IsLinear())
            continue;
        loops.Reset();
        for (int l = 0; l < s->IhCount(); ++l) {
            auto* list = new DynamicArray<int>();
            s->ExportPnt(*list, l);
            loops.Add(list, 4);
        }
        auto* f = new Pol(pnts, loops, 1e-10);
        f->SetElemSketchMat(s->elemIndex, s->sketch, s->mat, -1);
        Pos3 n;
        if (s->CalcNorm(n))
            f->AlignPol(n);
        // A boundary the face refuses keeps its surface.
        if (f->Count() < 3) {
            delete f;
            continue;
        }
        pols.Add(f, 16);
        uvMaps.AddUvPol(-1, 16);
        delete s;
        surfs.items[i] = nullptr;
    }
    return ShrinkNull();
}

void Polys::SurfToPolys(int resolution) {
    // Without the edge list neighbours would sample their common edges
    // apart.
    if (surfTopo.EdgCount() == 0 || surfTopo.pntSurfI.Count() != pnts.Count()) {
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
        surfTopo.AllocEdges();
    }
    Container<DynamicArray<int>> edgPnts;
    for (int e = 0; e < surfTopo.EdgCount(); ++e)
        edgPnts.Add(new DynamicArray<int>(), surfTopo.EdgCount());
    const int before = pols.Count();
    for (int i = 0; i < surfs.Count(); ++i)
        if (const Surf* s = surfs[i])
            s->Freeze(pols, pnts, edgPnts, surfTopo, resolution);
    for (int i = before; i < pols.Count(); ++i)
        uvMaps.AddUvPol(-1, pols.Count());
}
