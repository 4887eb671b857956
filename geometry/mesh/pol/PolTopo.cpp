/*
 * Builds and queries lists that tell, for each point, which faces use it and at which corner. The
 * bulk build counts the records per point, reserves their room and then fills it, while single
 * faces can be added or taken off afterwards. Edge queries pair the records of two points that
 * name the same face at neighbouring corners; the other queries filter or collect the records of
 * one point or of a face's corners. Faces are looked up in their slots at the time of each call
 * but the lists are not refreshed, so a face's corners must stay as they were when its records
 * were made.
 */
#include "geometry/mesh/pol/PolTopo.h"

#include <algorithm>

namespace {

// visit(p, face) for every face of the n slots in order. A large set's
// faces lie past the caches, each a miss of its own: faces are asked for 12
// ahead and their corners 6 ahead, once the record has come. (A helper
// holding nothing but the hints counts as a call without effect, and the
// compiler drops it.)
template <class P, class V>
void WalkFaces(P* const* faces, int n, V&& visit) {
    constexpr int kAhead = 12;
    for (int p = 0; p < n; ++p) {
        if (p + kAhead < n && faces[p + kAhead])
            __builtin_prefetch(&faces[p + kAhead]->corners);
        if (p + kAhead / 2 < n && faces[p + kAhead / 2])
            __builtin_prefetch(faces[p + kAhead / 2]->corners.data);
        if (const P* f = faces[p])
            visit(p, *f);
    }
}

}  // namespace

// Two passes over the same faces: the first counts, the second fills. Faces {0,1,2} and {0,2,3}
// give the counts 2, 1, 2, 1, and point 2 ends up with {0,2} and {1,1}. Both passes must skip the
// same corners, or the reserved room would not match the records. A second call without Reset
// lists every corner twice.
template <class T, class P>
void PolTopo<T, P>::AllocPntPolI() {
    if (!pnts || !pols || pnts->Count() == 0)
        return;
    pntPolI.ReAlloc(pnts->Count());
    // Room for every corner first: the lists fill in place, one block for all.
    DynamicArray<int> extra;
    extra.ReAlloc(pntPolI.Count());
    for (int q = 0; q < extra.Count(); ++q)
        extra[q] = 0;
    WalkFaces(pols->items, pols->Count(), [&](int, const P& f) {
        for (int k = 0; k < f.corners.Count(); ++k)
            if (const int q = f.corners[k]; q >= 0 && q < extra.Count())
                ++extra[q];
    });
    pntPolI.Reserve(extra.Data());
    // AddPolPntPolI's walk, the face in hand.
    WalkFaces(pols->items, pols->Count(), [&](int p, const P& f) {
        for (int k = 0; k < f.corners.Count(); ++k)
            if (const int q = f.corners[k]; q >= 0 && q < pntPolI.Count())
                pntPolI.Add(q, PPI{p, k});
    });
}

template <class T, class P>
void PolTopo<T, P>::AllocPntPolI(const DynamicArray<int>& list) {
    // Done before the checks, so the old lists are gone even when there is nothing to build from.
    pntPolI.Reset();
    if (!pnts || !pols || pnts->Count() == 0)
        return;
    pntPolI.ReAlloc(pnts->Count());
    // Records follow the order of the list, and a face listed twice is recorded twice.
    for (int i = 0; i < list.Count(); ++i)
        AddPolPntPolI(list[i]);
}

template <class T, class P>
void PolTopo<T, P>::AddPolPntPolI(int pol) {
    const P* f = PolAt(pol);
    if (!f)
        return;
    for (int k = 0; k < f->corners.Count(); ++k) {
        const int q = f->corners[k];
        // A corner outside the lists gets no record, so queries by point do not find the face
        // there.
        if (q >= 0 && q < pntPolI.Count())
            pntPolI.Add(q, PPI{pol, k});
    }
}

// The points are found through the face's present corners, so this has to run before the face
// leaves its slot or its corners change.
template <class T, class P>
void PolTopo<T, P>::RemovePol(int pol) {
    const P* f = PolAt(pol);
    if (!f)
        return;
    for (int k = 0; k < f->corners.Count(); ++k) {
        const int q = f->corners[k];
        if (q < 0 || q >= pntPolI.Count())
            continue;
        const RunSpan<PPI> l = pntPolI.At(q);
        int n = l.Count();
        // Going from the end, the record moved into a gap has already been checked. For faces 4,
        // 7, 4 and pol 4, the last is cut off, 7 stays and then moves to the front, leaving one
        // record. A point the face uses again is simply found without matches.
        for (int i = n - 1; i >= 0; --i)
            if (l[i].pol == pol)
                l[i] = l[--n];
        pntPolI.Truncate(q, n);
    }
}

template <class T, class P>
void PolTopo<T, P>::AddPolIncid(int pnt, int pol, int idx) {
    if (pnt < 0)
        return;
    // IsBuilt only compares the number of lists with the point table, so growing them here can
    // change its answer.
    if (pnt >= pntPolI.Count())
        pntPolI.ReAlloc(pnt + 1);
    pntPolI.Add(pnt, PPI{pol, idx});
}

template <class T, class P>
int PolTopo<T, P>::PolPntCount(int pol) const {
    const P* f = PolAt(pol);
    return f ? f->corners.Count() : 0;
}

template <class T, class P>
const DynamicArray<int>* PolTopo<T, P>::PolPntArray(int pol) const {
    const P* f = PolAt(pol);
    return f ? &f->corners : nullptr;
}

// An edge shows as two records of one face whose corner positions follow each other, wrapping at
// the end. In a face {5,8,9,6}, points 8 and 9 give edge 1 with flag 0, 9 and 8 give edge 1 with
// flag 1, and 6 and 5 give the closing edge 3. The edge is numbered by its starting corner in the
// face's own direction, whichever way it was asked for.
template <class T, class P>
void PolTopo<T, P>::TwoPntIncidPolys(int a, int b, DynamicArray<SIEP>& out, bool toggle) const {
    const RunSpan<const PPI> la = ListAt(a);
    const RunSpan<const PPI> lb = ListAt(b);
    const int hint = std::max(la.Count(), lb.Count());
    for (int x = 0; x < la.Count(); ++x) {
        const PPI ra = la[x];
        const P* f = PolAt(ra.pol);
        if (!f)
            continue;
        const int n = f->corners.Count();
        for (int y = 0; y < lb.Count(); ++y) {
            const PPI rb = lb[y];
            if (rb.pol != ra.pol || n == 0)
                continue;
            SIEP rec;
            if (rb.idx == WrapIndex(ra.idx + 1LL, n))
                rec = SIEP{ra.pol, 0, ra.idx, 0};
            else if (ra.idx == WrapIndex(rb.idx + 1LL, n))
                rec = SIEP{ra.pol, 0, rb.idx, 1};
            else
                continue;
            // Only the face is compared, not the edge. out is not cleared on entry, so entries the
            // caller left in it can cancel as well.
            if (toggle) {
                int found = -1;
                for (int i = 0; i < out.Count() && found < 0; ++i)
                    if (out[i].elem == rec.elem)
                        found = i;
                if (found >= 0) {
                    out[found] = out[out.Count() - 1];
                    out.ReAlloc(out.Count() - 1);
                    continue;
                }
            }
            out.Add(rec, hint > 0 ? hint : 1);
        }
    }
}

// Pairs records just as TwoPntIncidPolys does and must be kept in step with it, since it falls
// back on that method.
template <class T, class P>
int PolTopo<T, P>::TwoPntIncidPolysCount(int a, int b) const {
    const RunSpan<const PPI> la = ListAt(a);
    const RunSpan<const PPI> lb = ListAt(b);
    // The faces met an odd number of times, as the toggled list keeps them.
    constexpr int kFew = 16;
    int faces[kFew];
    int n = 0;
    for (int x = 0; x < la.Count(); ++x) {
        const PPI ra = la[x];
        const P* f = PolAt(ra.pol);
        if (!f)
            continue;
        const int m = f->corners.Count();
        for (int y = 0; y < lb.Count(); ++y) {
            const PPI rb = lb[y];
            if (rb.pol != ra.pol || m == 0 ||
                (rb.idx != WrapIndex(ra.idx + 1LL, m) && ra.idx != WrapIndex(rb.idx + 1LL, m)))
                continue;
            int found = -1;
            for (int i = 0; i < n && found < 0; ++i)
                if (faces[i] == ra.pol)
                    found = i;
            if (found >= 0) {
                // An even meeting cancels the face; order does not matter here, as only the count
                // is returned.
                faces[found] = faces[--n];
            } else if (n < kFew) {
                faces[n++] = ra.pol;
            } else {
                // A seventeenth face does not fit, so the partial count is dropped and the whole
                // query is run again with a growing list.
                DynamicArray<SIEP> out;
                TwoPntIncidPolys(a, b, out, true);
                return out.Count();
            }
        }
    }
    return n;
}

// Counts records, not faces: a face using the point at two corners counts twice.
template <class T, class P>
int PolTopo<T, P>::PolCountAt(int pnt) const {
    return pntPolI.Size(pnt);
}

template <class T, class P>
bool PolTopo<T, P>::IsPolIncid(int pnt, int pol) const {
    const RunSpan<const PPI> l = ListAt(pnt);
    for (int i = 0; i < l.Count(); ++i)
        if (l[i].pol == pol)
            return true;
    return false;
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pnt, DynamicArray<int>& out) const {
    const RunSpan<const PPI> l = ListAt(pnt);
    for (int i = 0; i < l.Count(); ++i) {
        const int p = l[i].pol;
        // Records whose slot is now empty are passed over. As out is kept, calls for several
        // points gather the union of their faces.
        if (PolAt(p) && std::find(out.begin(), out.end(), p) == out.end())
            out.Add(p, 4);
    }
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPolys(int pnt, DynamicArray<PPI>& out) const {
    const RunSpan<const PPI> l = ListAt(pnt);
    for (int i = 0; i < l.Count(); ++i) {
        const PPI r = l[i];
        if (!PolAt(r.pol))
            continue;
        bool in = false;
        for (int k = 0; k < out.Count() && !in; ++k)
            in = out[k].pol == r.pol;
        // Only the first record of a face is kept, so its further corners at this point do not
        // show.
        if (!in)
            out.Add(r, 4);
    }
}

template <class T, class P>
void PolTopo<T, P>::PntIncidPnts(int pnt, DynamicArray<int>& out) const {
    out.ReAlloc(0);
    const RunSpan<const PPI> l = ListAt(pnt);
    for (int i = 0; i < l.Count(); ++i) {
        const P* f = PolAt(l[i].pol);
        const int k = l[i].idx, n = f ? f->corners.Count() : 0;
        // Passes over records without a usable corner, such as those AddPolIncid makes with its
        // default idx of -1.
        if (n == 0 || k < 0 || k >= n)
            continue;
        out.Add(f->corners[WrapIndex(k + 1LL, n)], 8);
        out.Add(f->corners[WrapIndex(k - 1LL, n)], 8);
    }
    // unique drops only neighbouring repeats, so the sort must come first. For point 1 in
    // {0,1,2,3} and {1,0,4,5}, the neighbours 2, 0, 0, 5 become 0, 2, 5.
    std::sort(out.begin(), out.end());
    out.ReAlloc(int(std::unique(out.begin(), out.end()) - out.begin()));
}

template <class T, class P>
void PolTopo<T, P>::PolIncidPolys(int pol, DynamicArray<int>& out) const {
    const P* f = PolAt(pol);
    if (!f)
        return;
    // Collected apart from out, so that entries already there are neither sorted nor compared; a
    // face found by an earlier call can appear again.
    DynamicArray<int> found;
    for (int k = 0; k < f->corners.Count(); ++k) {
        const RunSpan<const PPI> l = ListAt(f->corners[k]);
        for (int i = 0; i < l.Count(); ++i)
            if (l[i].pol != pol && PolAt(l[i].pol))
                found.Add(l[i].pol, 8);
    }
    std::sort(found.begin(), found.end());
    const int m = int(std::unique(found.begin(), found.end()) - found.begin());
    for (int i = 0; i < m; ++i)
        out.Add(found[i], m);
}

template <class T, class P>
void PolTopo<T, P>::PolEdgIncidPolys(const PE& e, DynamicArray<int>& out) const {
    const P* f = PolAt(e.pol);
    const int n = f ? f->corners.Count() : 0;
    if (n == 0 || e.edge < 0 || e.edge >= n)
        return;
    // The toggled query needs a list of its own, as entries already in out would cancel against
    // the new ones.
    DynamicArray<SIEP> recs;
    TwoPntIncidPolys(f->corners[e.edge], f->corners[WrapIndex(e.edge + 1LL, n)], recs, true);
    if (recs.Count() == 0)
        return;
    out.ReAlloc(recs.Count());
    for (int i = 0; i < recs.Count(); ++i)
        out[i] = recs[i].elem;
}

template <class T, class P>
int PolTopo<T, P>::PolEdgIncidPol(const PE& e) const {
    const P* f = PolAt(e.pol);
    const int n = f ? f->corners.Count() : 0;
    if (n == 0 || e.edge < 0 || e.edge >= n)
        return -1;
    DynamicArray<SIEP> recs;
    TwoPntIncidPolys(f->corners[e.edge], f->corners[WrapIndex(e.edge + 1LL, n)], recs, true);
    // A border edge gives one face and an edge shared by three gives three; neither has a single
    // other side.
    if (recs.Count() != 2)
        return -1;
    if (recs[0].elem != e.pol)
        return recs[0].elem;
    return recs[1].elem != e.pol ? recs[1].elem : -1;
}

template <class T, class P>
bool PolTopo<T, P>::IsTopoPol(int pol) const {
    const P* f = PolAt(pol);
    if (!f)
        return false;
    for (int k = 0; k < f->corners.Count(); ++k) {
        const RunSpan<const PPI> l = ListAt(f->corners[k]);
        // The faces behind the records are not looked up, so a face taken out of its slot goes on
        // counting until RemovePol has dropped its records.
        for (int i = 0; i < l.Count(); ++i)
            if (l[i].pol != pol)
                return true;
    }
    return false;
}

template <class T, class P>
bool PolTopo<T, P>::IsPolConnectedPol(int a, int b) const {
    const P* f = PolAt(a);
    if (!f || !PolAt(b))
        return false;
    // Only a's corners are walked, b being found through the records. A face counts as connected
    // to itself once its records are listed.
    for (int k = 0; k < f->corners.Count(); ++k)
        if (IsPolIncid(f->corners[k], b))
            return true;
    return false;
}

template <class T, class P>
int PolTopo<T, P>::FindNPntSharedPol(const DynamicArray<int>& list) const {
    if (list.Count() == 0)
        return -1;
    const RunSpan<const PPI> l0 = ListAt(list[0]);
    const int n0 = l0.Count();
    DynamicArray<int> cand;
    cand.ReAllocMem(n0);
    for (int i = 0; i < n0; ++i)
        cand.Add(l0[i].pol, n0);
    // Starting from the faces at the first point, each further point strikes out those that do not
    // use it, until none are left. Going from the end, the candidate moved into a gap has already
    // been tested against this point.
    for (int k = 1; k < list.Count() && cand.Count() > 0; ++k)
        for (int c = cand.Count() - 1; c >= 0; --c)
            if (!IsPolIncid(list[k], cand[c])) {
                cand[c] = cand[cand.Count() - 1];
                cand.ReAlloc(cand.Count() - 1);
            }
    return cand.Count() > 0 ? cand[0] : -1;
}

template <class T, class P>
void PolTopo<T, P>::PntInPolIncid(DynamicArray<int>& out, int pnt, int pol) const {
    // Emptied before the checks, so a missing face gives an empty result. The answer comes from
    // the corners themselves and needs no built lists.
    out.ReAlloc(0);
    const P* f = PolAt(pol);
    if (!f || pnt < 0)
        return;
    for (int k = 0; k < f->corners.Count(); ++k)
        if (f->corners[k] == pnt)
            out.Add(k, 4);
}

// The member bodies above are visible only here and the header declares this instance extern, so
// users link against this one. Other template arguments would need an instance of their own.
template class PolTopo<double, Pol>;
