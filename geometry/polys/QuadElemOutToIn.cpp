// The output of a build turned into the next input of the quad element
// set: its faces grouped by shared edges into polygons, each group an
// element whose corners are the group's outline.

#include "foundation/SurfNorm.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/QuadElem.h"

void QuadElem::QuadElemOutToIn() {
    ResetIn();
    points.ReAllocMem(outPnts.Count());
    for (int k = 0; k < outPnts.Count(); ++k)
        points.Add(outPnts[k], outPnts.Count());
    inFaces = outFaces;
    inMaps.Copy(outMaps);
    const int np = PntCount(), nf = inFaces.Count();
    for (int f = 0; f < nf; ++f)
        inFaces[f].group = f;
    topo.RefreshPntTri(0, np);

    // ids: per face its group, grown over shared edges.
    DynamicArray<int> ids, stack;
    ids.ReAlloc(nf);
    for (int f = 0; f < nf; ++f)
        ids[f] = -1;
    int ng = 0;
    for (int f = 0; f < nf; ++f) {
        if (ids[f] >= 0)
            continue;
        ids[f] = ng;
        stack.Reset();
        stack.Add(f, 64);
        while (stack.Count() > 0) {
            const int g = stack.Last();
            stack.ReAlloc(stack.Count() - 1);
            for (int e = 0; e < 4; ++e) {
                const int h = topo.Nbr(g, e);
                if (h >= 0 && h < nf && ids[h] < 0) {
                    ids[h] = ng;
                    stack.Add(h, 64);
                }
            }
        }
        ++ng;
    }
    groups.ReAllocMem(ng);
    for (int g = 0; g < ng; ++g)
        groups.Add(new DynamicArray<int>, ng);
    for (int f = 0; f < nf; ++f) {
        groups[ids[f]]->Add(f, 8);
        inFaces[f].group = ids[f];
    }

    elements.ReAllocMem(ng, 0);
    DynamicArray<int> outline;
    for (int g = 0; g < ng; ++g) {
        outline.Reset();
        topo.UnifyPolys(outline, *groups[g], &ids);
        // The outline faces the way its first face does.
        const PlatfQuad& q = inFaces[(*groups[g])[0]];
        Vec3<double> n;
        bool inside = q.Corners() >= 3;
        for (int c = 0; c < 3 && inside; ++c)
            inside = q.pnts[c] >= 0 && q.pnts[c] < np;
        if (inside && CalcSurfNormFnc(n, points[q.pnts[0]], points[q.pnts[1]], points[q.pnts[2]], 0.001)) {
            int shift = -1;
            _AlignPolNorm(shift, points, outline, n);
        }
        elements.AddList(outline);
    }
    pntUsers.ReAlloc(np);
    for (int g = 0; g < ng; ++g)
        for (int x = 0; x < groups[g]->Count(); ++x) {
            const PlatfQuad& q = inFaces[(*groups[g])[x]];
            for (int c = 0; c < q.Corners(); ++c)
                if (q.pnts[c] >= 0 && q.pnts[c] < np)
                    pntUsers.AddUnique(q.pnts[c], g);
        }
    ResetStates();
    ResetOut();
}
