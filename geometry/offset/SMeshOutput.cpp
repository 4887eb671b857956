// The two operations of the mesh offset: offset and round the picked edges
// into a second polygon set.

#include <cmath>

#include "geometry/base/Remap.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundCorn.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

namespace {

// Below this a handle value rounds nothing.
constexpr double kSMeshRoundMin = 1e-10;

// Polygon offsets made, edges cut, split and polygons divided.
void SMeshCutAndDivide(Container<SPol>& spols, Container<SEdg>& sedgs, Remap<double>& remap, bool offset,
                       double tol) {
    // Every polygon gets its offset before any is cut, as a shared edge can have a polygon on each
    // side. The edge splits and the division then write through the same remap, and edges without
    // a leg are passed over.
    for (SPol* p : spols)
        p->opol.MoveObj(OPol::Create(*p, offset, tol));
    for (SPol* p : spols)
        p->opol->CutSharedEdges(tol);
    for (SEdg* e : sedgs)
        if (!e->leg.IsNull())
            e->leg->SplitToChunkAndRemapPnts(remap, tol);
    for (SPol* p : spols)
        p->opol->Divide(remap, tol);
}

}  // namespace

void SMesh::Offset(Polys& out, int mode, double dist, double tol) {
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<int> cls;
    CalculateLoops(loops, cls);
    for (int li = 0; li < loops.Count(); ++li) {
        for (SPnt* p : *loops[li]) {
            const SEdg* e = p->edge.Get();
            if (e == nullptr || e->picked == 0 || e->param.IsNull() || !e->round.IsNull())
                continue;
            // A picked edge can have a corner record on each side, and the two may lie in
            // different loops. With mode 0 and a handle value of -2, the record in an inner loop
            // gets 2 and the one in an outer loop gets 0; in any other mode both get 2.
            const double v = e->param->value;
            double value = std::fabs(v);
            // The loop's own side only: an inner loop takes negative values,
            // an outer one positive.
            if (mode == 0 && ((cls[li] == 1 && v > 0) || (cls[li] == 0 && v < 0)))
                value = 0;
            // A zero is recorded as well, so a point that gets this far has a parameter.
            p->InitializeOffsetParam(value, nullptr, dist);
        }
    }
    Remap<double> remap(out.pnts, polys->pnts, e_RemapMode_Leg);
    SMeshCutAndDivide(spols, sedgs, remap, true, tol);
    for (SPol* p : spols)
        p->opol->DrawExclude(out);
}

void SMesh::Round(Polys& out, int mode, Container<BaseSeg<double>>& segsOut, double tol) {
    segsOut.Reset();
    for (SEdg* e : sedgs)
        if (e->picked != 0)
            e->InitializeOffsetParams(mode, tol);
    Remap<double> remap(out.pnts, polys->pnts, e_RemapMode_Leg);
    SMeshCutAndDivide(spols, sedgs, remap, false, tol);
    // Runs after the cutting because it tests for the edge's leg. Only values above the limit
    // pass, so a negative handle value rounds nothing.
    for (SEdg* e : sedgs)
        if (e->picked != 0 && !e->leg.IsNull() && e->Value() > kSMeshRoundMin)
            e->round.MoveObj(new RoundEdg(*e, remap.target, mode, tol, 0));
    // The strips along rounded edges give way to the rounds.
    for (SPol* p : spols) {
        // Both polygons at an edge link to the same edge record, so one round clears the sides of
        // either.
        bool rounded = false;
        for (const Container<SPnt>* l : p->pnts)
            for (const SPnt* q : *l)
                rounded = rounded || (q->edge.Get() != nullptr && !q->edge->round.IsNull());
        if (rounded)
            p->opol->ClearSides();
    }
    // Corners wait until the edge rounds exist, and the list is local, so they must be drawn
    // before this call returns. A point that already has a corner is skipped, as several rounded
    // edges can meet there.
    Container<RoundCorn> corners;
    for (SEdg* e : sedgs) {
        if (e->round.IsNull())
            continue;
        for (int k = 0; k < 2; ++k) {
            SPnt* p = e->SPntMP(k);
            if (p != nullptr && p->corn.IsNull())
                corners.Add(new RoundCorn(remap, *p, tol, 0), corners.Count() + 8);
        }
    }
    for (SPol* p : spols)
        p->opol->DrawExclude(out);
    for (SEdg* e : sedgs)
        if (!e->round.IsNull())
            e->round->Draw(out);
    for (RoundCorn* c : corners)
        c->Draw(out);
}
