// Welding a polygon set: coincident points of faces and surfaces take one
// index, faces and surfaces the weld breaks are repaired or removed, and
// duplicates go. The weld between faces asks a hash of the points
// (PolysJoinWeld.cpp) and duplicates are read from flat point-to-face
// records, so a large set costs about n instead of every pair.

#include <algorithm>

#include "geometry/polys/PolysJoin.h"

namespace {

// Growth hint of the per-item lists.
constexpr int kJoinGrowth = 16;

// Removes face p with its UV lists, leaving the slot empty.
void JoinDropPol(Polys& set, int p) {
    DynamicArray<int> one;
    one.Add(p, 1);
    set.SetPolNull(one);
}

void JoinDropSurf(Polys& set, int s) {
    delete set.surfs.items[s];
    set.surfs.items[s] = nullptr;
}

// Whether the crack repair (FixPolygonCrack) can find anything in a ring of
// corners: a corner said twice in a row, or a crack's tip (its two
// neighbours the same point). Most faces have neither and the repair would
// leave them as they are.
bool JoinMayCrack(const DynamicArray<int>& c) {
    const int n = c.Count();
    if (n < 3)
        return false;
    int before = c[n - 2], last = c[n - 1];
    for (int t = 0; t < n; ++t) {
        if (c[t] == last || c[t] == before)
            return true;
        before = last;
        last = c[t];
    }
    return false;
}

}  // namespace

int Polys::Join(double tol) {
    const int nPol = pols.Count(), nSurf = surfs.Count();
    DynamicArray<char> polMark, surfMark;
    polMark.ReAlloc(nPol);
    surfMark.ReAlloc(nSurf);
    std::fill(polMark.begin(), polMark.end(), char(0));
    std::fill(surfMark.begin(), surfMark.end(), char(0));

    // 1-3: within each face and between faces, within each surface (faces
    // and surfaces read nothing of each other until step 5).
    JoinFaceWeld(*this, polMark, tol);
    for (int k = 0; k < nSurf; ++k)
        if (surfs[k] && surfs[k]->MergeSurfPoints(tol))
            surfMark[k] = 1;

    // 4-5: between surfaces, faces into surfaces.
    for (int i = 0; i < nSurf; ++i)
        for (int k = i + 1; k < nSurf && surfs[i]; ++k)
            if (surfs[k] && surfs[k]->MergeSurfPointsBB(*surfs[i], tol))
                surfMark[k] = 1;
    for (int j = 0; j < nPol && nSurf > 0; ++j) {
        const Pol* f = pols[j];
        if (!f)
            continue;
        for (int k = 0; k < nSurf; ++k)
            if (surfs[k] && surfs[k]->MergeSurfPointsBB(f->box, f->corners, tol))
                surfMark[k] = 1;
    }

    // 6: repair faces; what stays degenerate at every start, or keeps fewer
    // than three corners, goes. The duplicate records count each face as it
    // is left, while it is at hand.
    JoinFaceDuplicates records(*this);
    for (int p = 0; p < nPol; ++p) {
        JoinPrefetchFace(pols, p, 1);
        if (!pols[p])
            continue;
        if (JoinMayCrack(pols[p]->corners) && FixPolygonCracksUV(p) > 0)
            polMark[p] = 1;
        bool degenerate = false;
        if (FixDegeneratePolyUV(p, degenerate))
            polMark[p] = 1;
        // A face degenerate at every start reports no change, yet cannot be
        // repaired: it is removed like the faces that fell apart.
        if (degenerate || pols[p]->Count() < 3) {
            JoinDropPol(*this, p);
            polMark[p] = 1;
        } else {
            records.Count(*pols[p]);
        }
    }

    // 7: repair surfaces. As with faces, a surface its repair gives up on
    // goes even when the repair reports no change.
    for (int k = 0; k < nSurf; ++k) {
        Surf* s = surfs[k];
        if (!s)
            continue;
        bool bad = false;
        bool changed = s->FixSingular(bad);
        if (!changed && !bad)
            changed = s->FixDegeneratedNorm(bad);
        if (changed || bad)
            surfMark[k] = 1;
        if (bad)
            JoinDropSurf(*this, k);
    }

    bool anyPol = false, anySurf = false;
    for (int j = 0; j < nPol; ++j)
        anyPol = anyPol || polMark[j];
    for (int k = 0; k < nSurf; ++k)
        anySurf = anySurf || surfMark[k];

    // 8: the tables the duplicate searches read. Faces changed or a table
    // missing: records of the faces as they are answer as a fresh table
    // would, without building one.
    const bool freshPol = anyPol || !polTopo.IsBuilt();
    const bool freshSurf = anySurf || surfTopo.pntSurfI.Count() != pnts.Count();
    if (freshSurf && nSurf > 0) {
        surfTopo.Reset();
        surfTopo.AllocPntSurfI();
    }

    // 9-10: duplicates.
    DynamicArray<int> dup;
    if (freshPol)
        records.Build();
    for (int j = 0; j < nPol; ++j) {
        JoinPrefetchFace(pols, j, 1);
        if (!pols[j])
            continue;
        dup.Reset();
        if (freshPol)
            records.Find(dup, j);
        else
            CalculateRedundantPol(dup, j);
        for (int i = 0; i < dup.Count(); ++i)
            if (pols[dup[i]]) {
                JoinDropPol(*this, dup[i]);
                polMark[dup[i]] = 1;
                anyPol = true;
            }
    }
    for (int j = 0; j < nSurf; ++j) {
        if (!surfs[j])
            continue;
        dup.Reset();
        CalculateRedundantSurf(dup, j);
        for (int i = 0; i < dup.Count(); ++i)
            if (surfs[dup[i]]) {
                JoinDropSurf(*this, dup[i]);
                surfMark[dup[i]] = 1;
                anySurf = true;
            }
    }

    // 11: compaction and the count. A set left as it was keeps the tables
    // it had, built; after a change they must be built again anyway.
    if (!anyPol && !anySurf) {
        if (freshPol) {
            polTopo.Reset();
            polTopo.AllocPntPolI();
        }
        if (freshSurf && nSurf == 0) {
            surfTopo.Reset();
            surfTopo.AllocPntSurfI();
        }
        return 0;
    }
    if (freshPol)
        polTopo.Reset();
    ShrinkNull();
    int count = 0;
    for (int j = 0; j < nPol; ++j)
        count += polMark[j] ? 1 : 0;
    for (int k = 0; k < nSurf; ++k)
        count += surfMark[k] ? 1 : 0;
    return count;
}

void Polys::CalculateRedundantPol(DynamicArray<int>& out, int j) const {
    const Pol* f = j >= 0 && j < pols.Count() ? pols[j] : nullptr;
    if (!f)
        return;
    DynamicArray<PPI> cands;
    CalculateConnectedPol(cands, j);
    for (int i = 0; i < cands.Count(); ++i) {
        const PPI& c = cands[i];
        const Pol* g = c.pol >= 0 && c.pol < pols.Count() ? pols[c.pol] : nullptr;
        if (!g || c.idx < 0 || c.idx >= g->Count())
            continue;
        // j's first corner at the point where the candidate was met.
        const int pnt = g->corners[c.idx];
        int at = -1;
        for (int k = 0; k < f->Count() && at < 0; ++k)
            if (f->corners[k] == pnt)
                at = k;
        if (at >= 0 && f->IsEqual(*g, PPI{j, at}, c))
            out.Add(c.pol, kJoinGrowth);
    }
}

void Polys::CalculateRedundantSurf(DynamicArray<int>& out, int j) const {
    const Surf* s = j >= 0 && j < surfs.Count() ? surfs[j] : nullptr;
    if (!s)
        return;
    DynamicArray<SIEP> cands;
    CalculateConnectedSurf(cands, j);
    for (int i = 0; i < cands.Count(); ++i) {
        const int k = cands[i].elem;
        const Surf* o = k >= 0 && k < surfs.Count() ? surfs[k] : nullptr;
        if (o && k != j && s->IsEqual(*o))
            out.Add(k, kJoinGrowth);
    }
}

JoinFaceDuplicates::JoinFaceDuplicates(const Polys& set) : set_(set) {
    const int np = set.pnts.Count();
    starts_.ReAlloc(np + 1);
    std::fill(starts_.begin(), starts_.end(), 0);
}

void JoinFaceDuplicates::Count(const Pol& f) {
    const int np = starts_.Count() - 1;
    for (int q : f.corners)
        if (q >= 0 && q < np)
            ++starts_[q];
}

void JoinFaceDuplicates::Build() {
    // Points added since the count (a surface's repair may add some) can be
    // named by faces that named no point before: count again.
    if (set_.pnts.Count() != starts_.Count() - 1) {
        starts_.ReAlloc(set_.pnts.Count() + 1);
        std::fill(starts_.begin(), starts_.end(), 0);
        for (int j = 0; j < set_.pols.Count(); ++j) {
            JoinPrefetchFace(set_.pols, j, 1);
            if (const Pol* f = set_.pols[j])
                Count(*f);
        }
    }
    // Point-to-face records in the order a table built now holds them: by
    // face, then corner.
    const int np = starts_.Count() - 1;
    for (int q = 1; q < np; ++q)
        starts_[q] += starts_[q - 1];
    if (np > 0)
        starts_[np] = starts_[np - 1];
    recs_.ReAlloc(np > 0 ? starts_[np] : 0);
    for (int j = set_.pols.Count() - 1; j >= 0; --j) {
        JoinPrefetchFace(set_.pols, j, -1);
        if (const Pol* f = set_.pols[j])
            for (int k = f->Count() - 1; k >= 0; --k)
                if (const int q = f->corners[k]; q >= 0 && q < np)
                    recs_[--starts_[q]] = PPI{j, k};
    }
}

bool JoinFaceDuplicates::HasRecord(int q, int face) const {
    // A point's records run by face.
    for (int r = starts_[q]; r < starts_[q + 1] && recs_[r].pol <= face; ++r)
        if (recs_[r].pol == face)
            return true;
    return false;
}

void JoinFaceDuplicates::Find(DynamicArray<int>& out, int j) const {
    const Pol* f = j >= 0 && j < set_.pols.Count() ? set_.pols[j] : nullptr;
    if (!f)
        return;
    // A face equal to f holds all its points: it is met first at f's first
    // corner with a recorded point, by its own first record there.
    const int np = starts_.Count() - 1;
    int at = 0;
    while (at < f->Count() && !(f->corners[at] >= 0 && f->corners[at] < np))
        ++at;
    if (at == f->Count())
        return;
    const int q = f->corners[at];
    // An equal face holds f's next and previous points too: a face without a
    // record at either is passed over without reading it (a face across the
    // edge to the next point holds that point, seldom the previous one).
    const int next = f->corners[at + 1 < f->Count() ? at + 1 : 0];
    const int prev = f->corners[at > 0 ? at - 1 : f->Count() - 1];
    const bool byNext = next >= 0 && next < np && next != q;
    const bool byPrev = prev >= 0 && prev < np && prev != q && prev != next;
    for (int r = starts_[q]; r < starts_[q + 1]; ++r) {
        const PPI c = recs_[r];
        if (c.pol == j || (r > starts_[q] && recs_[r - 1].pol == c.pol))
            continue;
        if ((byNext && !HasRecord(next, c.pol)) || (byPrev && !HasRecord(prev, c.pol)))
            continue;
        const Pol* g = set_.pols[c.pol];
        if (g && f->IsEqual(*g, PPI{j, at}, c))
            out.Add(c.pol, kJoinGrowth);
    }
}
