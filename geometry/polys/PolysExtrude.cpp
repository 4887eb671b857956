// Polygon sets: offset copies of faces and extrusions with side walls,
// carrying the UV lists.

#include "geometry/polys/Polys.h"
#include "geometry/surface/SurfUtil.h"

namespace {

// The faces of list (every slot when null) that hold a face, each once.
void ExtrudeSelection(DynamicArray<int>& out, const Container<Pol>& pols, const DynamicArray<int>* list) {
    const int n = pols.Count();
    DynamicArray<char> seen;
    seen.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        seen[i] = 0;
    const int m = list ? list->Count() : n;
    out.ReAllocMem(m);
    for (int j = 0; j < m; ++j) {
        const int i = list ? (*list)[j] : j;
        // The range test must come first, because i is then used to read both pols and seen. With
        // n = 5 and a face in slot 3, a list of 3, 3, -1, 5 gives just 3.
        if (i < 0 || i >= n || !pols[i] || seen[i])
            continue;
        seen[i] = 1;
        out.Add(i, m);
    }
}

}  // namespace

// Copies every point, used by a selected face or not, then adds one face per selected face on the
// copied points. outNew grows in selection order, and stays as it was when there are no points or
// too few directions.
void Polys::OffsetPolysUV(DynamicArray<int>& outNew, const DynamicArray<int>* list, double distance,
                          const VectorArray<Pos3, double>& directions) {
    const int n = pnts.Count();
    // One direction per point, or nothing is moved.
    if (n == 0 || directions.Count() < n)
        return;
    const bool built = polTopo.IsBuilt();
    pnts.ReAllocMem(2 * n);
    // n is the count before the loop, so the copy of point j lands at n + j. The corner shift
    // below rests on this: with n = 8, corner 3 becomes 11.
    for (int j = 0; j < n; ++j)
        pnts.AddPoint(pnts.Pos(j) + directions[j] * distance, n);
    if (built)
        polTopo.pntPolI.ReAlloc(pnts.Count());
    DynamicArray<int> sel;
    ExtrudeSelection(sel, pols, list);
    pols.ReAllocMem(pols.Count() + sel.Count());
    for (int j = 0; j < sel.Count(); ++j) {
        const int src = sel[j];
        Pol* f = new Pol(pnts, *pols[src]);
        for (int k = 0; k < f->Count(); ++k)
            f->corners[k] += n;
        f->Reset2D();
        f->SetBox();
        pols.Add(f, sel.Count());
        const int i = pols.Count() - 1;
        // One UV entry is added for each added face, so a face and its UV lists keep the same
        // index.
        uvMaps.AddUvPol(src, sel.Count());
        if (built)
            polTopo.AddPolPntPolI(i);
        outNew.Add(i, sel.Count());
    }
}

void Polys::ExtrudePolysUV(DynamicArray<int>& outTop, DynamicArray<int>& outSides, double distance,
                           const DynamicArray<int>* list, const VectorArray<Pos3, double>* directions,
                           bool removeSource, st_UV_OPTIONS* options, bool uvAcross) {
    DynamicArray<int> sel;
    ExtrudeSelection(sel, pols, list);
    if (sel.Count() == 0 || pnts.Count() == 0)
        return;
    // Open edges and the side quads' UV grids read the table.
    if (!polTopo.IsBuilt()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    // Lives as long as the function, since directions may be pointed at it.
    VectorArray<Pos3, double> normals;
    if (!directions || directions->Count() < pnts.Count()) {
        CalculatePointsNormals(normals);
        directions = &normals;
    }
    DynamicArray<int> tops, sides;
    // The copies come back in selection order, so tops[j] belongs to sel[j]; the wall loop pairs
    // them by j.
    OffsetPolysUV(tops, &sel, distance, *directions);
    if (tops.Count() != sel.Count())
        return;
    Container<DynamicGrid<int>> grids;
    DynamicArray<int> quad;
    quad.ReAlloc(4);
    for (int j = 0; j < sel.Count(); ++j) {
        const int si = sel[j];
        // pols holds pointers, so s and t stay valid while AddPol below grows the set.
        const Pol& s = *pols[si];
        const Pol& t = *pols[tops[j]];
        const int n = s.Count();
        if (n <= 2)
            continue;
        if (!s.Is2D())
            pols[si]->Alloc2d();
        const bool acw = s.cache.Get() && s.cache.Get()->acw;
        auto* grid = new DynamicGrid<int>();
        if (uvAcross)
            grid->Alloc(2, n + 1);
        else
            grid->Alloc(n + 1, 2);
        // One step past the last corner closes the ring: for n = 4, k = 4 repeats corner 0 in the
        // grid and adds no quad. The grid takes all corners, while quads are made for open edges
        // alone.
        for (int k = 0; k <= n; ++k) {
            const int c = k < n ? k : 0;
            if (k < n && IsPolEdgOpen(si, k, false)) {
                const int a = s.At(k), b = s.At(k + 1LL), ta = t.At(k), tb = t.At(k + 1LL);
                // The quad runs along the source edge from a to b when the projection is
                // anticlockwise, and from b to a otherwise or when there is no projection.
                if (acw) {
                    quad[0] = a, quad[1] = b, quad[2] = tb, quad[3] = ta;
                } else {
                    quad[0] = b, quad[1] = a, quad[2] = ta, quad[3] = tb;
                }
                AddPol(quad, 16);
                const int q = pols.Count() - 1;
                pols[q]->SetElemSketchMat(s);
                // Each map gets a list for the new quad at once, even if no UV mapping follows, to
                // stay in step with pols.
                for (int m = 0; m < uvMaps.Count(); ++m)
                    if (Map* map = uvMaps[m])
                        map->AddEmptyUVPol(4, 16);
                polTopo.AddPolPntPolI(q);
                sides.Add(q, 16);
            }
            if (uvAcross) {
                (*grid)[0][k] = s.corners[c];
                (*grid)[1][k] = t.corners[c];
            } else {
                (*grid)[k][0] = s.corners[c];
                (*grid)[k][1] = t.corners[c];
            }
        }
        grids.Add(grid, sel.Count());
    }
    if (options && options->Active && uvMaps.Count() > 0) {
        // This writes to the caller's options, and the value remains set after the call.
        options->StretchMode = 1;
        DynamicGrid<Vec2<double>> lengths;
        for (int g = 0; g < grids.Count(); ++g) {
            CalculateDistancesFromPntGrid(lengths, pnts, *grids[g]);
            for (int m = 0; m < uvMaps.Count(); ++m)
                if (Map* map = uvMaps[m])
                    map->MapQuadGrid(*grids[g], lengths, nullptr, *this, *options);
        }
    }
    // Flipping waits until the UVs are mapped, so corners and UV lists turn together. When the
    // sources stay, either they or their copies are turned, never both, which leaves the two ends
    // wound opposite ways.
    if (removeSource) {
        SetPolNull(sel);
        FlipPolysUV(sides);
    } else if (distance > 0) {
        FlipPolysUV(sel);
        FlipPolysUV(sides);
    } else {
        FlipPolysUV(tops);
    }
    for (int j = 0; j < tops.Count(); ++j)
        outTop.Add(tops[j], tops.Count());
    for (int j = 0; j < sides.Count(); ++j)
        outSides.Add(sides[j], sides.Count());
}
