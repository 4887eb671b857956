/*
 * Turns the clicked points into a rail line and writes the finished railing into the mesh.
 * MakeRailLine runs first and fills a container with straight, weighted or spline segments; the
 * caller collects such containers as lines. WriteRailing then builds the railing from them with
 * the global options, colours the geometry and hands over curves, polygons, surfaces and materials
 * in turn.
 */
#include "servers/stairs/RailingToolBuild.h"

#include <cmath>

#include "architecture/stairs/RailingObj.h"
#include "foundation/system/SysIO.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "options/Opt.h"
#include "options/building/RailingOpt.h"

void MakeRailLine(Container<BaseSeg<double>>& out, const VectorArray<Vec3<double>, double>& pts,
                  const DynamicArray<double>& weights, int mode, bool closed) {
    const int n = pts.Count();
    if (n < 2 || mode < 0 || mode > 2)
        return;
    DynamicArray<Vec3<double>> p;
    p.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        // All points are checked before any segment is added, so a bad one leaves out as it was.
        if (!pts[i].IsFinite())
            return;
        p[i] = pts[i];
    }
    // Two points make no loop.
    closed = closed && n > 2;
    if (mode == 0) {
        PolyLine(out, p, closed);
    } else if (mode == 1) {
        // A weight that is missing or not above 0 counts as 1.
        DynamicArray<double> w;
        w.ReAlloc(n);
        // For three points, weights {2, 0} become {2, 1, 1}.
        for (int i = 0; i < n; ++i)
            w[i] = i < weights.Count() && weights[i] > 0 && std::isfinite(weights[i]) ? weights[i] : 1.0;
        NurbsSegment<double>::Curve(out, p, &w, e_p(3), closed);
    } else {
        out.Add(new BSplineSegment<double>(p, closed, e_p(3), nullptr), 1);
    }
}

// Null means success, nothing to do, or a failed build already reported to the user; only a
// refused write returns a text.
const char* WriteRailing(LwElements& es, const Container<Container<BaseSeg<double>>>& lines,
                         const CSys<double>& frame, double tol) {
    const RailingOpt* opt = g_opt.IsNull() ? nullptr : g_opt.GetM()->At<RailingOpt>(Opt::kRailing);
    if (!opt || lines.Count() == 0)
        return nullptr;
    RailingObj railing(es);
    const RailingBuild r = railing.AllocRailing(lines, *opt, frame, tol);
    if (r != RailingBuild::kBuilt) {
        if (SysIO* sys = SysM())
            sys->MessageError(RailingBuildMessage(r), nullptr);
        return nullptr;
    }
    GObjGeom* g = railing.Geom();
    if (!g)
        return nullptr;
    Polys& p = g->polys;
    p.FSurfToPolys();
    const int colour = DrawnSketchColour();
    // Colours go on before the writes below so that the written elements carry them.
    for (int i = 0; i < g->curs.CurCount(); ++i)
        if (Cur* c = g->curs.CurAt(i))
            c->sketchCol = colour;
    p.SetSketchColor(colour);
    // Each write is tried even after an earlier one was refused; the sum only decides whether the
    // error is returned.
    int refused = 0;
    if (g->curs.CurCount() > 0)
        refused += es.WriteCurs(g->curs.CurList, *g->curs.PntStore, nullptr);
    refused += es.WritePolys(p.pols, p.uvMaps, nullptr);
    refused += es.WriteSurfaces(p.surfs, p.pnts);
    es.WriteMat();
    return refused > 0 ? kRailingWriteError : nullptr;
}
