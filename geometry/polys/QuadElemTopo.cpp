// Topology of the quad element set's faces: faces per point, the face across
// each edge and the corner lists the face-merging walk reads.

#include "foundation/ArrayHelpers.h"
#include "geometry/polys/QuadElem.h"

template <class F>
void TriTopo<F>::Reset() {
    pntTri.Reset();
    nbr.Reset();
    lists.Reset();
}

template <class F>
void TriTopo<F>::Copy(const TriTopo& other) {
    if (&other == this)
        return;
    Reset();
    CloneContToCont(pntTri, other.pntTri);
    nbr = other.nbr;
    CloneContToCont(lists, other.lists);
}

// Works in two passes, because pairing an edge looks up the faces at its points and so needs every
// corner list and point entry in place first. Tables only grow here, and faces before first keep
// their entries, though a free edge of theirs can still be paired with a newer face.
template <class F>
void TriTopo<F>::RefreshPntTri(int first, int pntCount) {
    const int nf = faces ? faces->Count() : 0;
    if (first < 0)
        first = 0;
    while (pntTri.Count() < pntCount)
        pntTri.Add(new DynamicArray<int>, pntCount);
    while (lists.Count() < nf)
        lists.Add(new DynamicArray<int>, nf);
    const int had = nbr.Count();
    // Each face has four slots, also a triangle, so edge e of face f is at 4 * f + e without a
    // lookup. A triangle's fourth slot stays -1.
    if (had < 4 * nf) {
        nbr.ReAlloc(4 * nf);
        for (int i = had; i < 4 * nf; ++i)
            nbr[i] = -1;
    }
    for (int f = first; f < nf; ++f) {
        const F& q = (*faces)[f];
        DynamicArray<int>& l = *lists[f];
        // Emptied so that a face entered again does not list its corners twice; AddUnique does the
        // same for the point's faces.
        l.Reset();
        const int n = q.Corners();
        bool inside = true;
        for (int c = 0; c < n; ++c)
            inside = inside && q.pnts[c] >= 0 && q.pnts[c] < pntCount && q.pnts[c] < pntTri.Count();
        // A face naming a point outside the table stays out of the tables.
        if (!inside)
            continue;
        for (int c = 0; c < n; ++c) {
            l.Add(q.pnts[c], 4);
            pntTri[q.pnts[c]]->AddUnique(f, 8);
        }
    }
    DynamicArray<SIEP> recs;
    for (int f = first; f < nf; ++f) {
        const DynamicArray<int>& l = *lists[f];
        // Zero for a face left out above, which therefore gets no neighbours.
        const int n = l.Count();
        for (int e = 0; e < n; ++e) {
            // Already paired from the other side when an earlier face was handled.
            if (nbr[4 * f + e] >= 0)
                continue;
            recs.Reset();
            TwoPntIncidPolys(l[e], l[WrapIndex(e + 1LL, n)], recs, false);
            // The other face must run an edge between the two points, not
            // merely hold them on a diagonal.
            for (int r = 0; r < recs.Count(); ++r) {
                // An edge pairs two faces at most. If faces 0, 1 and 2 share one, 0 takes 1, and 2
                // then finds both taken and keeps -1. The records also contain f itself, hence the
                // first test.
                const int g = recs[r].elem, ge = recs[r].edge;
                if (g == f || nbr[4 * g + ge] >= 0)
                    continue;
                nbr[4 * f + e] = g;
                nbr[4 * g + ge] = f;
                break;
            }
        }
    }
}

template <class F>
int TriTopo<F>::PolPntCount(int pol) const {
    const DynamicArray<int>* l = PolPntArray(pol);
    return l ? l->Count() : 0;
}

template <class F>
const DynamicArray<int>* TriTopo<F>::PolPntArray(int pol) const {
    return pol >= 0 && pol < lists.Count() ? lists[pol] : nullptr;
}

template <class F>
void TriTopo<F>::TwoPntIncidPolys(int a, int b, DynamicArray<SIEP>& out, bool toggle) const {
    // Scanning the faces at a is enough, since a face with an edge from a to b also has a as a
    // corner.
    if (a < 0 || a >= pntTri.Count() || !pntTri[a])
        return;
    const DynamicArray<int>& at = *pntTri[a];
    for (int x = 0; x < at.Count(); ++x) {
        const int g = at[x];
        const DynamicArray<int>* l = PolPntArray(g);
        const int n = l ? l->Count() : 0;
        for (int k = 0; k < n; ++k) {
            // The last corner wraps to the first, so a triangle gives the edges 0-1, 1-2 and 2-0.
            // The record ends in 0 when the face runs from a to b and in 1 when it runs from b to
            // a.
            const int p = (*l)[k], q = (*l)[WrapIndex(k + 1LL, n)];
            SIEP rec;
            if (p == a && q == b)
                rec = SIEP{g, 0, k, 0};
            else if (p == b && q == a)
                rec = SIEP{g, 0, k, 1};
            else
                continue;
            // With toggle a face met a second time is taken out again, so a caller adding up
            // several edges keeps the faces met an odd number of times.
            if (toggle) {
                int found = -1;
                for (int i = 0; i < out.Count() && found < 0; ++i)
                    if (out[i].elem == g)
                        found = i;
                if (found >= 0) {
                    // The last record fills the gap, so the order of out is not kept.
                    out[found] = out[out.Count() - 1];
                    out.ReAlloc(out.Count() - 1);
                    continue;
                }
            }
            out.Add(rec, 4);
        }
    }
}

template class TriTopo<PlatfQuad>;
