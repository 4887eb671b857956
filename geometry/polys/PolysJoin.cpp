// Welding a polygon set: coincident points of faces and surfaces take one
// index, faces and surfaces the weld breaks are repaired or removed, and
// duplicates go. The weld between faces asks a hash of the points
// (PolysJoinWeld.cpp) and duplicates are found among the faces of the same
// key (the points they hold, in any order), so a large set costs about n
// instead of every pair.

#include <algorithm>

#include "foundation/system/ThreadScratch.h"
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
    // than three corners, goes. The duplicate search keys each face as it
    // is left, while it is at hand.
    JoinFaceDuplicates records(*this);
    for (int p = 0; p < nPol; ++p) {
        JoinPrefetchFace(pols, p, 1);
        JoinPrefetchFirstSides(*this, p + 4);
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
            records.Count(p, *pols[p]);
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
    // missing: the faces' keys answer as a fresh table would, without
    // building one.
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
        // The keys read few faces.
        if (freshPol)
            records.Prefetch(j + 8);
        else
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

// Tags of the thread's kept arrays.
struct JoinKeysUse;
struct JoinHeadsUse;
struct JoinNextUse;

JoinFaceDuplicates::JoinFaceDuplicates(const Polys& set) : set_(set) {
    ThreadKeptArray<uint64_t, JoinKeysUse>::Take(keys_);
    ThreadKeptArray<int32_t, JoinHeadsUse>::Take(heads_);
    ThreadKeptArray<int32_t, JoinNextUse>::Take(next_);
    keys_.ReAlloc(set.pols.Count());
    std::fill(keys_.begin(), keys_.end(), uint64_t(0));
}

JoinFaceDuplicates::~JoinFaceDuplicates() {
    // Storage given back would come again as fresh pages on the next join.
    constexpr long long kItems = kThreadKeptItems;
    ThreadKeptArray<uint64_t, JoinKeysUse>::Give(keys_, kItems * (long long)sizeof(uint64_t));
    ThreadKeptArray<int32_t, JoinHeadsUse>::Give(heads_, kItems * (long long)sizeof(int32_t));
    ThreadKeptArray<int32_t, JoinNextUse>::Give(next_, kItems * (long long)sizeof(int32_t));
}

uint64_t JoinFaceDuplicates::KeyOf(const Pol& f) {
    // A sum of the points' mixed bits does not depend on their order.
    uint64_t sum = uint64_t(f.Count()) * 0x9E3779B97F4A7C15ull;
    for (int q : f.corners) {
        uint64_t h = (uint64_t(uint32_t(q)) + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
        sum += h ^ (h >> 31);
    }
    sum ^= sum >> 29;
    sum *= 0x94D049BB133111EBull;
    sum ^= sum >> 32;
    return sum | 1;
}

void JoinFaceDuplicates::Count(int j, const Pol& f) {
    keys_[j] = KeyOf(f);
}

void JoinFaceDuplicates::Build() {
    const int n = set_.pols.Count();
    // Faces added since the keys were made have none yet.
    if (const int had = keys_.Count(); had < n) {
        keys_.ReAlloc(n);
        std::fill(keys_.begin() + had, keys_.end(), uint64_t(0));
    }
    int keyed = 0;
    for (int j = 0; j < n; ++j)
        if (const Pol* f = set_.pols[j]) {
            if (keys_[j] == 0)
                keys_[j] = KeyOf(*f);
            ++keyed;
        }
    // Half full at most: a face's slot mostly holds it alone.
    uint32_t size = 16;
    while (size < 2 * uint32_t(keyed))
        size *= 2;
    mask_ = size - 1;
    heads_.ReAlloc(int(size));
    std::fill(heads_.begin(), heads_.end(), -1);
    next_.ReAlloc(n);
    // Faces put in from the last, so that each slot lists them in order.
    for (int j = n - 1; j >= 0; --j)
        if (set_.pols[j]) {
            int32_t& head = heads_[int(uint32_t(keys_[j] >> 32) & mask_)];
            next_[j] = head;
            head = j;
        }
}

void JoinFaceDuplicates::Find(DynamicArray<int>& out, int j) const {
    if (j < 0 || j >= keys_.Count() || keys_[j] == 0)
        return;
    // Most faces hold their slot alone: the face itself is read only when
    // another of its key is there.
    const uint64_t key = keys_[j];
    int g = heads_[int(uint32_t(key >> 32) & mask_)];
    while (g >= 0 && (g == j || keys_[g] != key))
        g = next_[g];
    const Pol* f = g >= 0 ? set_.pols[j] : nullptr;
    if (!f)
        return;
    // A face equal to f holds all its points: the incidence table meets it
    // first at f's first corner with a point of the set, by its own first
    // corner there.
    const int np = set_.pnts.Count();
    int at = 0;
    while (at < f->Count() && !(f->corners[at] >= 0 && f->corners[at] < np))
        ++at;
    if (at == f->Count())
        return;
    const int q = f->corners[at];
    for (; g >= 0; g = next_[g]) {
        if (g == j || keys_[g] != key)
            continue;
        const Pol* o = set_.pols[g];
        if (!o)
            continue;
        int c = 0;
        while (c < o->Count() && o->corners[c] != q)
            ++c;
        if (c < o->Count() && f->IsEqual(*o, PPI{j, at}, PPI{g, c}))
            out.Add(g, kJoinGrowth);
    }
}
