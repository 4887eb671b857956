/*
 * Divides a triangle or quad into smaller faces according to a division count per edge, keeping
 * shared edges joined to the neighbours. References are laid out along the edges or over a grid,
 * welded to the pieces recorded for the same edge group in cuts, and only then numbered from the
 * counter. That order matters: numbering first would give in-between references points of their
 * own before the neighbour's could be matched. Counts that fit no regular pattern go to a
 * PolygonIsland. The source face is not changed, and the caller owns the returned container.
 */
#include "geometry/mesh/faces/FaceDiv.h"

#include <memory>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/faces/PolygonIsland.h"

using FdRef = PntPos<double>;
using FdRefs = Container<FdRef>;
using FdElems = Container<Element<double>>;

namespace {

// Corner copies keep their point and are marked changed (a new point made
// by this division stays new); in-between references have none.
void FdCopyCorner(FdRef& r, const PRef<double>& c) {
    r.Copy(c);
    // A corner without a point keeps the state it came with and is picked up later by FdNumber if
    // it lies in the numbered set.
    if (r.pnt >= 0 && r.state != e_PRefState_NewPnt)
        r.state = e_PRefState_Dirty;
}

// n + 1 references along the straight line from a to b.
void FdAlongEdge(FdRefs& r, const PRef<double>& a, const PRef<double>& b, int n) {
    r.AllocNew(n + 1);
    const Vec3<double> pa = a.CalcCp(), pb = b.CalcCp();
    FdCopyCorner(*r[0], a);
    FdCopyCorner(*r[n], b);
    // The ends are copied corners, not interpolated ones, so they keep their points. With n = 4
    // only the places at 1/4, 1/2 and 3/4 are computed.
    for (int i = 1; i < n; ++i)
        r[i]->pos = pa + (pb - pa) * (double(i) / n);
}

// Every reference still without a point takes the counter's next index.
void FdNumber(FdRefs& r, NewPntCnt& counter) {
    for (FdRef* p : r)
        if (p->pnt < 0) {
            p->pnt = counter.Take();
            p->state = e_PRefState_NewPnt;
        }
}

// The island of a face whose own division does not apply, its new corners
// numbered like the pieces' (src: the face as divided, stamp: the source).
Element<double>* FdIsland(const Element<double>& src, const Element<double>& stamp, Points<double>& table,
                          NewPntCnt& counter, FaceDivCuts& cuts, const DynamicArray<ShaEtpI>& shaEtp,
                          const DynamicArray<int>& divCounts) {
    PolygonIsland<double>* isl =
        PolygonIsland<double>::CloneDivEdg(table, counter, cuts, shaEtp, src, divCounts);
    isl->AllocNewPntNoPnt(counter);
    // These come from stamp because src may be a temporary cell of a quad, while stamp is the face
    // being divided.
    isl->hostPol = stamp.hostPol;
    isl->elemIndex = stamp.elemIndex;
    return isl;
}

}  // namespace

void CloneDivDirtyPnt_WeldEdge(FdRefs& r, NewPntCnt& counter, FaceDivCuts& cuts, const ShaEtpI& sha) {
    const int n = r.Count() - 1;
    // An edge without a usable group is not welded; its in-between references stay without a point
    // until FdNumber.
    if (n < 1 || sha.group < 0 || sha.group >= cuts.Count())
        return;
    Container<BaseSeg<double>>* list = cuts[sha.group];
    if (!list)
        return;
    const bool rev = sha.reversed > 0;
    // The first face to reach the edge records its pieces, in the group's direction. For a
    // reversed edge with n = 3 they run r[3] to r[2], r[2] to r[1], r[1] to r[0].
    if (list->IsEmpty()) {
        for (int i = 0; i < n; ++i)
            *list += rev ? new LineSegment<double>(*r[n - i], *r[n - i - 1])
                         : new LineSegment<double>(*r[i], *r[i + 1]);
    }
    if (list->Count() != n)
        return;  // the other face divided the edge differently
    // The loop also runs for the face that has just filled the list. When reversed with n = 3, i =
    // 0 takes piece 2, whose last control point lies at r[0] and whose first lies at r[1].
    for (int i = 0; i < n; ++i) {
        BaseSeg<double>* s = rev ? (*list)[n - 1 - i] : (*list)[i];
        // A neighbour of another kind may have stored curved pieces: weld to
        // their first and last control points.
        const int last = s ? s->Count() - 1 : 0;
        if (last < 1)
            continue;
        WeldNewPRef<PRef<double>>(counter, *r[i], s->PM(rev ? last : 0));
        WeldNewPRef<PRef<double>>(counter, *r[i + 1], s->PM(rev ? 0 : last));
    }
}

Container<Element<double>>* CloneDivDirtyPnt(const Triangle<double>& f, Points<double>& table,
                                             NewPntCnt& counter, FaceDivCuts& cuts,
                                             const DynamicArray<ShaEtpI>& shaEtp,
                                             const DynamicArray<int>& divCounts) {
    if (shaEtp.Count() < 3 || divCounts.Count() < 3)
        return nullptr;
    const PRef<double>* c[3] = {&f.corners[0], &f.corners[1], &f.corners[2]};
    std::unique_ptr<FdElems> out(new FdElems());
    // Tries each edge in turn as the leading one, so a pattern is found wherever it starts. Counts
    // 3, 1, 3 match at k = 2, where edges 2 and 0 are divided alike and edge 1 is whole; counts 3,
    // 3, 3 match nowhere and become an island.
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3, o = (k + 2) % 3, n = divCounts[k];
        if (n <= 1 || divCounts[k1] == 0)
            continue;
        // Only edge k is divided: a fan of n triangles joins its pieces to the opposite corner.
        if (divCounts[k1] == 1 && divCounts[o] == 1) {
            FdRefs a;
            FdAlongEdge(a, *c[k], *c[k1], n);
            CloneDivDirtyPnt_WeldEdge(a, counter, cuts, shaEtp[k]);
            FdNumber(a, counter);
            FdRef opp;
            FdCopyCorner(opp, *c[o]);
            for (int i = 0; i < n; ++i)
                *out += new Triangle<double>(table, f, *a[i], *a[i + 1], opp);
            return out.release();
        }
        // Two adjoining edges have the same count, so the face is cut into strips alongside the
        // undivided third edge, with a triangle left at their common corner.
        if (divCounts[k1] == n && divCounts[o] == 1) {
            FdRefs a, b;
            FdAlongEdge(a, *c[k], *c[k1], n);
            FdAlongEdge(b, *c[k1], *c[o], n);
            CloneDivDirtyPnt_WeldEdge(a, counter, cuts, shaEtp[k]);
            CloneDivDirtyPnt_WeldEdge(b, counter, cuts, shaEtp[k1]);
            FdNumber(a, counter);
            FdNumber(b, counter);
            *out += new Triangle<double>(table, f, *a[n - 1], *a[n], *b[1]);
            // Since b starts where a ends, its index runs down as m goes up. With n = 3 the quads
            // are a0, a1, b2, b3 and a1, a2, b1, b2, and the triangle above is a2, a3, b1.
            for (int m = 0; m + 2 <= n; ++m)
                *out += new Quad<double>(table, f, *a[m], *a[m + 1], *b[n - 1 - m], *b[n - m]);
            return out.release();
        }
    }
    *out += FdIsland(f, f, table, counter, cuts, shaEtp, divCounts);
    return out.release();
}

Container<Element<double>>* CloneDivDirtyPnt(const Quad<double>& f, Points<double>& table, NewPntCnt& counter,
                                             FaceDivCuts& cuts, const DynamicArray<ShaEtpI>& shaEtp,
                                             const DynamicArray<int>& divCounts) {
    if (shaEtp.Count() < 4 || divCounts.Count() < 4)
        return nullptr;
    const int* dc = &divCounts[0];
    // A direction is gridded only when its two opposite edges agree. Counts 3, 2, 3, 2 give six
    // cells; 3, 2, 1, 2 give two, the first becoming an island because edge 0 keeps its three
    // pieces.
    const bool cols = dc[0] == dc[2] && dc[0] > 1, rows = dc[1] == dc[3] && dc[1] > 1;
    const int e = cols ? dc[0] : 1, d = rows ? dc[1] : 1;
    FdRefs grid;  // row r, column c at r * (e + 1) + c
    grid.AllocNew((d + 1) * (e + 1));
    auto at = [&](int r, int c) -> FdRef& { return *grid[r * (e + 1) + c]; };
    for (int r = 0; r <= d; ++r)
        for (int c = 0; c <= e; ++c)
            f.CalcPnt(at(r, c).pos, double(r) / d, double(c) / e);
    // Corner references replace the interpolated ones so that the source points are kept.
    FdCopyCorner(at(0, 0), f.corners[0]);
    FdCopyCorner(at(0, e), f.corners[1]);
    FdCopyCorner(at(d, e), f.corners[2]);
    FdCopyCorner(at(d, 0), f.corners[3]);
    // The grid references along edge k, in the edge's direction.
    auto weldEdge = [&](int k) {
        const int n = k % 2 == 0 ? e : d;
        FdRefs r;
        r.AllocNew(n + 1);
        for (int i = 0; i <= n; ++i) {
            FdRef& g = k == 0 ? at(0, i) : k == 1 ? at(i, e) : k == 2 ? at(d, e - i) : at(d - i, 0);
            *r[i] = g;
        }
        CloneDivDirtyPnt_WeldEdge(r, counter, cuts, shaEtp[k]);
        // Welding worked on copies, so the results go back into the grid. A corner shared by two
        // gridded edges thus enters the second weld with the outcome of the first.
        for (int i = 0; i <= n; ++i) {
            FdRef& g = k == 0 ? at(0, i) : k == 1 ? at(i, e) : k == 2 ? at(d, e - i) : at(d - i, 0);
            g = *r[i];
        }
    };
    if (cols) {
        weldEdge(0);
        weldEdge(2);
    }
    if (rows) {
        weldEdge(1);
        weldEdge(3);
    }
    // Neighbouring cells read the same grid references, so one number each is enough to join them.
    FdNumber(grid, counter);
    std::unique_ptr<FdElems> out(new FdElems());
    for (int r = 0; r < d; ++r)
        for (int c = 0; c < e; ++c) {
            const PRef<double>* q[4] = {&at(r, c), &at(r, c + 1), &at(r + 1, c + 1), &at(r + 1, c)};
            // Border edges divided but not gridded keep their division: such
            // an edge is the whole source edge k.
            const bool border[4] = {r == 0 && !cols, c == e - 1 && !rows, r == d - 1 && !cols,
                                    c == 0 && !rows};
            DynamicArray<int> subDiv;
            DynamicArray<ShaEtpI> subSha;
            bool island = false;
            for (int k = 0; k < 4; ++k) {
                // A count above 1 on such an edge has to survive in the cell, and one kept edge is
                // enough to make the cell an island.
                const bool keep = border[k] && dc[k] > 1;
                subDiv.Add(keep ? dc[k] : 1, 4);
                subSha.Add(keep ? shaEtp[k] : ShaEtpI{}, 4);
                island = island || keep;
            }
            // This cell is a local object, so the container receives a clone of it or an island
            // made from it, not its address.
            Quad<double> sub(table, f, *q[0], *q[1], *q[2], *q[3]);
            if (!island) {
                *out += sub.Clone(table);
                continue;
            }
            *out += FdIsland(sub, f, table, counter, cuts, subSha, subDiv);
        }
    return out.release();
}
