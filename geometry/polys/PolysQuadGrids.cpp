// Regular quad grids of a polygon set: quads linked side to side where they
// share an edge run the other way, then cut into rectangular pieces. Every
// walk along links is held to the face count, so rings of quads (a tube,
// a torus) or links made inconsistent by odd input cannot loop for ever.

#include "foundation/ArrayHelpers.h"
#include "geometry/mesh/faces/QuadGrids.h"
#include "geometry/polys/Polys.h"

int ArrayFindTwoNeighbourItemsLoop(const int* values, int count, int a, int b) {
    if (!values || count < 2)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (values[i] != a)
            continue;
        if (values[WrapIndex(i + 1, count)] == b)
            return i;
        const int prev = WrapIndex(i - 1, count);
        if (values[prev] == b)
            return prev;
    }
    return -1;
}

namespace {

struct QgQuad {
    int state = -1;  // -1 not a quad, 0 unvisited, 1 linked, 2 placed in a grid
    int c[4] = {-1, -1, -1, -1};
    int link[4] = {-1, -1, -1, -1};
};

// The quad one step along side k of q, or -1 when the step leaves the
// linked quads, comes back to start or meets a placed one.
int QgStep(const DynamicArray<QgQuad>& qs, int q, int k, int start) {
    const int n = qs[q].link[k];
    if (n < 0 || n == start || qs[n].state != 1)
        return -1;
    return n;
}

// From q along side k as far as the stop rules allow, at most limit steps.
int QgWalk(const DynamicArray<QgQuad>& qs, int q, int k, int limit) {
    const int start = q;
    for (int s = 0; s < limit; ++s) {
        const int n = QgStep(qs, q, k, start);
        if (n < 0)
            break;
        q = n;
    }
    return q;
}

void QgLink(const PolTopo<double, Pol>& topo, DynamicArray<QgQuad>& qs, const DynamicArray<int>& quads) {
    DynamicArray<int> stack;
    DynamicArray<SIEP> incid;
    for (int i = 0; i < quads.Count(); ++i) {
        const int seed = quads[i];
        if (qs[seed].state != 0)
            continue;
        qs[seed].state = 1;
        stack.Reset();
        stack.Add(seed, 64);
        while (stack.Count() > 0) {
            const int q = stack[stack.Count() - 1];
            stack.ReAlloc(stack.Count() - 1);
            for (int k = 0; k < 4; ++k) {
                if (qs[q].link[k] >= 0)
                    continue;
                const int d = qs[q].c[k];
                const int e = qs[q].c[(k + 1) & 3];
                incid.Reset();
                topo.TwoPntIncidPolys(d, e, incid, true);
                int g = -1;
                for (int r = 0; r < incid.Count(); ++r)
                    if (incid[r].elem != q) {
                        g = incid[r].elem;
                        break;
                    }
                if (g < 0 || g >= qs.Count() || qs[g].state < 0)
                    continue;
                const int opp = k ^ 2;
                QgQuad& G = qs[g];
                if (G.state == 0) {
                    const int h = ArrayFindTwoNeighbourItemsLoop(G.c, 4, e, d);
                    if (h < 0)
                        continue;
                    ArrayShiftFnc(G.c, 4, opp - h);
                    G.state = 1;
                    stack.Add(g, 64);
                }
                // Linked only when G runs the shared side the other way and
                // the side is still free on G.
                if (qs[q].c[k] == G.c[(k + 3) & 3] && qs[q].c[(k + 1) & 3] == G.c[opp] && G.link[opp] < 0) {
                    qs[q].link[k] = g;
                    G.link[opp] = q;
                }
            }
        }
    }
}

}  // namespace

void Polys::CalculateQuadGrids(DynamicArray<int>& quads, Container<DynamicGrid<int>>& polGrids,
                               Container<DynamicGrid<int>>& pntGrids) {
    const int polCount = pols.Count();
    if (polCount == 0)
        return;
    if (!polTopo.IsBuilt())
        polTopo.AllocPntPolI();

    DynamicArray<QgQuad> qs;
    qs.ReAlloc(polCount);
    for (int p = 0; p < polCount; ++p) {
        qs[p] = QgQuad();
        const Pol* pol = pols[p];
        if (!pol || pol->Count() != 4)
            continue;
        qs[p].state = 0;
        for (int k = 0; k < 4; ++k)
            qs[p].c[k] = pol->corners[3 - k];
        quads.Add(p, 64);
    }
    QgLink(polTopo, qs, quads);

    // stamp marks the quads of the grid being measured, so no quad enters
    // one grid twice whatever the links say.
    DynamicArray<int> stamp;
    stamp.ReAlloc(polCount);
    for (int p = 0; p < polCount; ++p)
        stamp[p] = -1;
    DynamicArray<int> rowStarts;
    int gridNo = 0;
    for (int i = 0; i < quads.Count(); ++i) {
        const int j = quads[i];
        while (qs[j].state == 1) {
            int c = QgWalk(qs, j, 0, polCount);
            c = QgWalk(qs, c, 3, polCount);
            // Columns: the first row as far as link 1 goes.
            int cols = 1;
            stamp[c] = gridNo;
            for (int q = c; cols <= polCount;) {
                const int n = QgStep(qs, q, 1, c);
                if (n < 0 || stamp[n] == gridNo)
                    break;
                stamp[n] = gridNo;
                q = n;
                ++cols;
            }
            // Rows: kept while each is at least as long as the first.
            rowStarts.Reset();
            rowStarts.Add(c, 16);
            for (int r = c; rowStarts.Count() <= polCount;) {
                const int s = QgStep(qs, r, 2, c);
                if (s < 0 || stamp[s] == gridNo)
                    break;
                int len = 1;
                int q = s;
                bool ok = true;
                for (; len < cols; ++len) {
                    const int n = QgStep(qs, q, 1, s);
                    if (n < 0 || stamp[n] == gridNo) {
                        ok = false;
                        break;
                    }
                    q = n;
                }
                if (!ok)
                    break;
                // Mark the row only once it is taken.
                stamp[s] = gridNo;
                for (int m = 1, t = s; m < cols; ++m) {
                    t = qs[t].link[1];
                    stamp[t] = gridNo;
                }
                rowStarts.Add(s, 16);
                r = s;
            }
            const int rows = rowStarts.Count();
            auto* pg = new DynamicGrid<int>();
            auto* ng = new DynamicGrid<int>();
            pg->Alloc(cols, rows);
            ng->Alloc(cols + 1, rows + 1);
            for (int l = 0; l < rows; ++l) {
                int q = rowStarts[l];
                for (int m = 0; m < cols; ++m) {
                    if (m > 0)
                        q = qs[q].link[1];
                    pg->ItemM(m, l) = q;
                    qs[q].state = 2;
                    ng->ItemM(m, l) = qs[q].c[0];
                    if (m == cols - 1)
                        ng->ItemM(cols, l) = qs[q].c[1];
                    if (l == rows - 1)
                        ng->ItemM(m, rows) = qs[q].c[3];
                    if (m == cols - 1 && l == rows - 1)
                        ng->ItemM(cols, rows) = qs[q].c[2];
                }
            }
            polGrids.Add(pg, 16);
            pntGrids.Add(ng, 16);
            ++gridNo;
        }
    }
}
