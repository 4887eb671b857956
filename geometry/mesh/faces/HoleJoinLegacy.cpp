/*
 * Turns an outline and its holes into one closed chain of point indices, entering and leaving each
 * hole over a bridge between two corners. CreateJumpers tries a bridge from the outline to each
 * hole first, then from the holes left over to holes already bridged. The walk in
 * AddPolHolesTemplate follows the corner marks this search fills, so it starts only once there is
 * one bridge per hole.
 */
#include "geometry/mesh/faces/HoleJoinLegacy.h"

#include "foundation/PlaneGeom.h"
#include "geometry/mesh/PntT.h"
#include "geometry/mesh/pol/PolyEdgeCuts.h"

namespace {

struct Jumpers {
    const Polygon2D<double>& outline;
    const Container<Polygon2D<double>>& holes;
    // Per corner the index of its bridge, or -1; with one slot, a corner takes at most one bridge.
    DynamicArray<int>& outlineMarks;
    ObjectArray<DynamicArray<int>>& holeMarks;
    // Loop numbers of both ends: -1 for the outline, otherwise the hole index.
    DynamicArray<Vec2<int>>& bridges;
    DynamicArray<Vec2<double>> segs;  // two points per bridge
    double tol;

    // The segment crosses no loop and no bridge.
    bool IsFree(const Vec2<double>& a, const Vec2<double>& b) const {
        if (IntersectPolygonOpenEdge2D(outline.pnts, outline.edgBoxes, a, b, tol) != 0)
            return false;
        for (int j = 0; j + 1 < segs.Count(); j += 2)
            if (IntersectOpenEdges(a, b, segs[j], segs[j + 1]))
                return false;
        for (const Polygon2D<double>* h : holes)
            if (IntersectPolygonOpenEdge2D(h->pnts, h->edgBoxes, a, b, tol) != 0)
                return false;
        return true;
    }
    void Add(int loopA, int loopB, int& markA, int& markB, const Vec2<double>& a, const Vec2<double>& b) {
        // The index is taken before the bridge is appended, so both marks name the new entry: the
        // third bridge gets 2 and its points lie at segs[4] and segs[5].
        markA = markB = bridges.Count();
        bridges.Add(Vec2<int>(loopA, loopB), 8);
        segs.Add(a, 16);
        segs.Add(b, 16);
    }
    // From the corner at p: the first free corner of hole h from the one
    // nearest to p on, cyclically. -1 for none.
    int FreeCorner(int h, const Vec2<double>& p) const {
        const Polygon2D<double>& hole = *holes[h];
        // With m = 5 and c0 = 3 the corners are tried in the order 3, 4, 0, 1, 2.
        const int m = hole.Count(), c0 = CalculateNearestPnt2D(hole.pnts, p);
        for (int k = 0; k < m; ++k) {
            const int c = WrapIndex((long long)c0 + k, m);
            if (holeMarks[h][c] < 0 && IsFree(hole.pnts[c], p))
                return c;
        }
        return -1;
    }
    bool IsBridged(int h) const {
        for (const Vec2<int>& b : bridges)
            if (b.x == h || b.y == h)
                return true;
        return false;
    }
    bool FromOutline(int h) {
        const Polygon2D<double>& hole = *holes[h];
        if (hole.Count() == 0)
            return false;
        DynamicArray<PntT<double>> order;
        SortNearestPnt2D(order, outline.pnts, hole.box.Center());
        for (const PntT<double>& o : order) {
            const int k = o.id;
            // A second bridge at a marked corner would overwrite the mark and cut the first one
            // off from the walk.
            if (outlineMarks[k] >= 0 || IsRepeated(k))
                continue;
            const int c = FreeCorner(h, outline.pnts[k]);
            if (c >= 0) {
                Add(-1, h, outlineMarks[k], holeMarks[h][c], outline.pnts[k], hole.pnts[c]);
                return true;
            }
        }
        return false;
    }
    bool IsRepeated(int k) const {
        if (!outline.idx)
            return false;
        int uses = 0;
        for (int v : *outline.idx)
            uses += v == (*outline.idx)[k];
        return uses > 1;
    }
    bool FromHole(int m) {
        const Polygon2D<double>& hole = *holes[m];
        for (int k = 0; k < holes.Count(); ++k) {
            // The target must be bridged already, since it then leads back to the outline; two
            // unbridged holes joined together would form an island the walk never enters.
            if (k == m || !IsBridged(k))
                continue;
            for (int b = 0; b < hole.Count(); ++b) {
                if (holeMarks[m][b] >= 0)
                    continue;
                const int c = FreeCorner(k, hole.pnts[b]);
                if (c >= 0) {
                    Add(m, k, holeMarks[m][b], holeMarks[k][c], hole.pnts[b], holes[k]->pnts[c]);
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace

int CreateJumpers(const Polygon2D<double>& outline, const Container<Polygon2D<double>>& holes,
                  DynamicArray<int>& outlineMarks, ObjectArray<DynamicArray<int>>& holeMarks,
                  DynamicArray<Vec2<int>>& bridges, double tol) {
    outlineMarks.ReAlloc(outline.Count());
    for (int& m : outlineMarks)
        m = -1;
    holeMarks.ReAlloc(holes.Count());
    for (int h = 0; h < holes.Count(); ++h) {
        holeMarks[h].ReAlloc(holes[h]->Count());
        for (int& m : holeMarks[h])
            m = -1;
    }
    bridges.ReAlloc(0);
    Jumpers J{outline, holes, outlineMarks, holeMarks, bridges, {}, tol};
    const int H = holes.Count();
    for (int h = 0; h < H; ++h)
        J.FromOutline(h);
    // A pass can open the way for a hole it has already gone by: if hole 0 reaches only hole 1,
    // and hole 1 only bridged hole 2, the first pass bridges 1 and the second 0. A pass that adds
    // nothing ends the search.
    for (int pass = 0; bridges.Count() < H && pass < H * H; ++pass) {
        const int before = bridges.Count();
        for (int m = 0; m < H; ++m)
            if (!J.IsBridged(m))
                J.FromHole(m);
        if (bridges.Count() == before)
            break;
    }
    return bridges.Count();
}

bool AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<double>& outline,
                         const Container<Polygon2D<double>>& holes, double tol) {
    out.ReAlloc(0);
    if (!outline.idx)
        return false;
    if (holes.Count() == 0) {
        out = *outline.idx;
        return true;
    }
    // CreateJumpers dereferences the holes, so a null one has to be refused before it runs.
    for (const Polygon2D<double>* h : holes)
        if (!h || !h->idx || h->Count() != h->idx->Count())
            return false;
    DynamicArray<int> oMarks;
    ObjectArray<DynamicArray<int>> hMarks;
    DynamicArray<Vec2<int>> bridges;
    // Every hole needs its own bridge: with one missing the walk would only
    // go round the outline again to fill its count.
    if (CreateJumpers(outline, holes, oMarks, hMarks, bridges, tol) < holes.Count())
        return false;
    // Each bridge repeats its two end corners: an outline of 4 and one hole of 4 give 4 + 2 + 4 =
    // 10 entries.
    int total = outline.Count() + 2 * bridges.Count();
    for (const Polygon2D<double>* h : holes)
        total += h->Count();
    out.ReAllocMem(total);
    int loop = -1, corner = 0;
    bool viaBridge = false;
    auto count = [&](int l) { return l < 0 ? outline.Count() : holes[l]->Count(); };
    auto mark = [&](int l, int c) { return l < 0 ? oMarks[c] : hMarks[l][c]; };
    auto pnt = [&](int l, int c) { return l < 0 ? (*outline.idx)[c] : (*holes[l]->idx)[c]; };
    while (out.Count() < total) {
        out.Add(pnt(loop, corner), total);
        const int b = mark(loop, corner);
        // Right after a crossing the arrival corner's mark is ignored, or the walk would bounce
        // straight back; the second visit, after the full round, takes the bridge home. With
        // outline corner 1 bridged to hole corner 2, the order is o0 o1 h2 h3 h0 h1 h2 o1 o2 o3.
        if (b >= 0 && !viaBridge) {
            const int other = bridges[b].x == loop ? bridges[b].y : bridges[b].x;
            int c = 0;
            while (c < count(other) && mark(other, c) != b)
                ++c;
            loop = other;
            corner = c;
            viaBridge = true;
        } else {
            corner = corner + 1 < count(loop) ? corner + 1 : 0;
            viaBridge = false;
        }
    }
    return true;
}
