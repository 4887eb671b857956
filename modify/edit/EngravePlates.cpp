// The engraver's plates: the orientation walk over the four-corner faces,
// then one rectangular grid a plate.

#include <new>

#include "geometry/polys/Polys.h"
#include "modify/edit/EngravePlates.h"

namespace {

// The four searches differ by the edge they look across: our corners e0, e1
// of that edge become the neighbour's corners f0, f1, and its other two
// corners g1 (beside f1) and g0 (beside f0); the neighbour must have no link
// back on the opposite side yet.
enum e_PlateSide { kRight, kUp, kLeft, kDown };

int32_t& CornerOf(st_PLATEPOLY& r, int which) {
    switch (which) {
        case 0:
            return r.A;
        case 1:
            return r.B;
        case 2:
            return r.C;
        default:
            return r.D;
    }
}

int32_t& LinkOf(st_PLATEPOLY& r, e_PlateSide side) {
    switch (side) {
        case kRight:
            return r.right;
        case kUp:
            return r.up;
        case kLeft:
            return r.left;
        default:
            return r.down;
    }
}

e_PlateSide Opposite(e_PlateSide side) {
    return e_PlateSide((side + 2) % 4);
}

struct SideCorners {
    int e0, e1;  // ours (0 A, 1 B, 2 C, 3 D)
    int f0, f1;  // theirs equal to e0, e1
    int g1, g0;  // theirs beside f1 and beside f0
};

constexpr SideCorners kSides[4] = {
    {1, 3, 0, 2, 3, 1},  // right: our B-D is their A-C
    {2, 3, 0, 1, 3, 2},  // up: our C-D is their A-B
    {0, 2, 1, 3, 2, 0},  // left: our A-C is their B-D
    {0, 1, 2, 3, 1, 0},  // down: our A-B is their C-D
};

const Pol* QuadAt(const Polys& polys, int j) {
    const Pol* p = j >= 0 && j < polys.pols.Count() ? polys.pols[j] : nullptr;
    return p && p->Count() == 4 ? p : nullptr;
}

// One neighbour search of face p across side.
void IniPolToSide(DynamicArray<st_PLATEPOLY>& recs, const Polys& polys, int p, e_PlateSide side,
                  DynamicArray<int>& around) {
    st_PLATEPOLY& me = recs[p];
    if (LinkOf(me, side) != -1)
        return;
    const SideCorners& s = kSides[side];
    const int e0 = CornerOf(me, s.e0), e1 = CornerOf(me, s.e1);
    around.ReAlloc(0);
    polys.polTopo.PntIncidPolys(e0, around);
    for (int n = 0; n < around.Count(); ++n) {
        const int c = around[n];
        const Pol* q = QuadAt(polys, c);
        if (c == p || !q || LinkOf(recs[c], Opposite(side)) != -1)
            continue;
        const int i = polpntTopolpntI(polys, c, e1);
        // Both corners, and as an edge of the candidate.
        if (i < 0 || (q->At(i + 1LL) != e0 && q->At(i + 3LL) != e0))
            continue;
        st_PLATEPOLY& them = recs[c];
        if (!them.oriented) {
            CornerOf(them, s.f0) = e0;
            CornerOf(them, s.f1) = e1;
            CornerOf(them, s.g1) = q->At(i + 1LL) != e0 ? q->At(i + 1LL) : q->At(i + 3LL);
            CornerOf(them, s.g0) = q->At(i + 2LL);
            them.oriented = 1;
        }
        if (CornerOf(them, s.f0) == e0 && CornerOf(them, s.f1) == e1) {
            LinkOf(me, side) = c;
            LinkOf(them, Opposite(side)) = p;
        }
        return;
    }
}

// The walk from one face, with a stack in place of the recursion into the
// down, left and right neighbours (taken in that order) before the up one.
void createPLATEPOLY(DynamicArray<st_PLATEPOLY>& recs, const Polys& polys, int start,
                     DynamicArray<int>& stack, DynamicArray<int>& around) {
    stack.ReAlloc(0);
    stack.Add(start, 64);
    while (stack.Count() > 0) {
        const int p = stack.Last();
        stack.ReAlloc(stack.Count() - 1);
        const Pol* q = QuadAt(polys, p);
        if (!q || recs[p].visited)
            continue;
        st_PLATEPOLY& r = recs[p];
        r.visited = 1;
        if (!r.oriented) {
            r.A = q->At(1);
            r.B = q->At(0);
            r.C = q->At(2);
            r.D = q->At(3);
            r.oriented = 1;
        }
        IniPolToSide(recs, polys, p, kRight, around);
        IniPolToSide(recs, polys, p, kUp, around);
        IniPolToSide(recs, polys, p, kLeft, around);
        IniPolToSide(recs, polys, p, kDown, around);
        // Popped in the order down, left, right, up.
        const st_PLATEPOLY& w = recs[p];
        const int next[4] = {w.up, w.right, w.left, w.down};
        for (int n : next)
            if (n >= 0 && !recs[n].visited)
                stack.Add(n, 64);
    }
}

// The face reached from p by up to limit steps along side; stops at -1
// (answering the last face) or back at p.
int WalkTo(const DynamicArray<st_PLATEPOLY>& recs, int p, e_PlateSide side, int limit) {
    int at = p;
    for (int n = 0; n < limit; ++n) {
        const int next = LinkOf(const_cast<st_PLATEPOLY&>(recs[at]), side);
        if (next < 0 || next == p)
            break;
        at = next;
    }
    return at;
}

// Faces met walking from p along side, p included: until -1 or back at p
// (back sets ring), at most limit.
int CountAlong(const DynamicArray<st_PLATEPOLY>& recs, int p, e_PlateSide side, int limit, bool& ring) {
    ring = false;
    int n = 1, at = p;
    while (n < limit) {
        const int next = LinkOf(const_cast<st_PLATEPOLY&>(recs[at]), side);
        if (next < 0)
            break;
        if (next == p) {
            ring = true;
            break;
        }
        at = next;
        ++n;
    }
    return n;
}

// The links of a taken face's neighbours back to it cleared, so no later
// plate walks into it.
void Detach(DynamicArray<st_PLATEPOLY>& recs, int p) {
    const st_PLATEPOLY& r = recs[p];
    const int sides[4] = {r.left, r.right, r.up, r.down};
    for (int s = 0; s < 4; ++s)
        if (sides[s] >= 0) {
            st_PLATEPOLY& n = recs[sides[s]];
            for (int32_t* l : {&n.left, &n.right, &n.up, &n.down})
                if (*l == p)
                    *l = -1;
        }
}

// The grid's face indices column by column from d: a column that cannot be
// filled (a missing or taken face) ends the plate before it. The columns
// filled.
int FillPolys(DynamicArray<st_PLATEPOLY>& recs, st_PLATE& pl, int d, int columns, int rows) {
    pl.polys.ReAlloc(columns * rows);
    for (int j = 0; j < pl.polys.Count(); ++j)
        pl.polys[j] = -1;
    int bottom = d, done = 0;
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            bottom = recs[pl.polys[(i - 1) * rows]].right;
        int at = bottom;
        bool whole = true;
        for (int k = 0; k < rows; ++k) {
            if (k > 0)
                at = recs[at].up;
            if (at < 0 || recs[at].visited) {
                whole = false;
                break;
            }
            pl.polys[i * rows + k] = at;
            recs[at].visited = 1;
        }
        if (!whole) {
            // The faces of the broken column stay free for a later plate.
            for (int k = 0; k < rows; ++k)
                if (const int p = pl.polys[i * rows + k]; p >= 0)
                    recs[p].visited = 0;
            break;
        }
        ++done;
    }
    return done;
}

void createPLATE(st_PLATE& pl, DynamicArray<st_PLATEPOLY>& recs, int s, int limit) {
    const int leftmost = WalkTo(recs, s, kLeft, limit);
    const int d = WalkTo(recs, leftmost, kDown, limit);
    bool ringRight = false, ringUp = false;
    int columns = CountAlong(recs, d, kRight, limit, ringRight);
    int rows = 1;
    if (!ringRight)
        rows = CountAlong(recs, d, kUp, limit, ringUp);
    if (ringUp) {
        // The rows are d's column; a further column counts while as tall.
        columns = 1;
        for (int at = recs[d].right; at >= 0 && at != d && columns < limit; at = recs[at].right) {
            bool ring = false;
            if (CountAlong(recs, at, kUp, limit, ring) < rows)
                break;
            ++columns;
        }
    } else {
        // The columns are d's row; a further row counts while as wide.
        rows = 1;
        for (int at = recs[d].up; at >= 0 && at != d && rows < limit; at = recs[at].up) {
            bool ring = false;
            if (CountAlong(recs, at, kRight, limit, ring) < columns)
                break;
            ++rows;
        }
    }
    // A face taken already, or a link that breaks off, ends the grid first:
    // the first column is cut to what it reaches, later ones end the plate.
    {
        int at = d, reach = 0;
        while (reach < rows && at >= 0 && !recs[at].visited) {
            ++reach;
            at = recs[at].up;
            if (at == d)
                break;
        }
        if (reach < rows) {
            rows = reach < 1 ? 1 : reach;
            ringUp = false;
        }
    }
    const int filled = FillPolys(recs, pl, d, columns, rows);
    if (filled < columns) {
        columns = filled;
        ringRight = false;
    }
    pl.columns = columns;
    pl.rows = rows;
    pl.polys.ReAlloc(columns * rows);
    // A closed direction needs the walk back to the start to close the grid.
    pl.closedRight = ringRight && columns > 1 ? 1 : 0;
    pl.closedUp = ringUp && rows > 1 ? 1 : 0;
    pl.closed = pl.closedRight || pl.closedUp;
    for (int j = 0; j < pl.polys.Count(); ++j)
        Detach(recs, pl.polys[j]);
}

void FillNodes(st_PLATE& pl, const DynamicArray<st_PLATEPOLY>& recs, const Polys& polys) {
    pl.pntColumns = pl.columns + (pl.closedRight ? 0 : 1);
    pl.pntRows = pl.rows + (pl.closedUp ? 0 : 1);
    const int n = pl.pntColumns * pl.pntRows;
    pl.pnts.ReAlloc(n);
    pl.positions.ReAlloc(n);
    pl.normals.ReAlloc(n);
    for (int i = 0; i < pl.pntColumns; ++i)
        for (int k = 0; k < pl.pntRows; ++k) {
            const bool lastCol = i == pl.columns, top = k == pl.rows;
            const st_PLATEPOLY& q = recs[pl.Pol(lastCol ? i - 1 : i, top ? k - 1 : k)];
            const int p = lastCol ? (top ? q.D : q.B) : (top ? q.C : q.A);
            pl.pnts[pl.NodeAt(i, k)] = p;
            pl.positions[pl.NodeAt(i, k)] = polys.pnts.Pos(p);
        }
}

}  // namespace

bool isFourPointPolygonONLY(const Polys& polys) {
    for (int j = 0; j < polys.pols.Count(); ++j)
        if (const Pol* p = polys.pols[j]; p && p->Count() != 4)
            return false;
    return true;
}

int polpntTopolpntI(const Polys& polys, int pol, int pnt) {
    const Pol* p = pol >= 0 && pol < polys.pols.Count() ? polys.pols[pol] : nullptr;
    if (!p)
        return -1;
    for (int k = 0; k < p->Count(); ++k)
        if (p->At(k) == pnt)
            return k;
    return -1;
}

st_PLATE* allocPLATES(int32_t& outCount, Polys& polys) {
    outCount = 0;
    const int n = polys.pols.Count();
    if (n <= 0)
        return nullptr;
    if (!polys.polTopo.IsBuilt())
        polys.polTopo.AllocPntPolI();
    DynamicArray<st_PLATEPOLY> recs;
    recs.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        recs[j] = st_PLATEPOLY{};
    DynamicArray<int> stack, around;
    for (int j = 0; j < n; ++j)
        if (QuadAt(polys, j) && !recs[j].visited)
            createPLATEPOLY(recs, polys, j, stack, around);
    for (int j = 0; j < n; ++j)
        recs[j].visited = 0;
    DynamicArray<st_PLATE*> made;
    for (int j = 0; j < n; ++j)
        while (QuadAt(polys, j) && !recs[j].visited) {
            st_PLATE* pl = new st_PLATE;
            createPLATE(*pl, recs, j, n + 1);
            if (pl->columns * pl->rows == 0) {
                // Cannot happen for a face not yet taken; held all the same.
                delete pl;
                recs[j].visited = 1;
                break;
            }
            FillNodes(*pl, recs, polys);
            DynamicArray<uint8_t> inPlate;
            inPlate.ReAlloc(n);
            for (int q = 0; q < n; ++q)
                inPlate[q] = 0;
            for (int q = 0; q < pl->polys.Count(); ++q)
                inPlate[pl->polys[q]] = 1;
            for (int q = 0; q < pl->pnts.Count(); ++q)
                pntNormOnPoly(polys, pl->pnts[q], inPlate, pl->normals[q]);
            made.Add(pl, 16);
        }
    st_PLATE* out = new st_PLATE[made.Count()];
    for (int j = 0; j < made.Count(); ++j) {
        st_PLATE& src = *made[j];
        st_PLATE& dst = out[j];
        dst.closed = src.closed;
        dst.closedRight = src.closedRight;
        dst.closedUp = src.closedUp;
        dst.polys = src.polys;
        dst.pnts = src.pnts;
        dst.normals = src.normals;
        dst.positions = src.positions;
        dst.pntColumns = src.pntColumns;
        dst.pntRows = src.pntRows;
        dst.columns = src.columns;
        dst.rows = src.rows;
        delete made[j];
    }
    outCount = made.Count();
    return out;
}

void freePLATES(st_PLATE*& plates, int32_t& count) {
    delete[] plates;
    plates = nullptr;
    count = 0;
}
