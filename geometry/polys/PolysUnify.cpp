// Merging a group of edge-connected faces into one: the outline walk over
// the topology interface, and the merged face of a polygon set with its
// UVs taken from the group's own faces.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/ArrayHelpers.h"
#include "geometry/mesh/pol/PolCrack.h"
#include "geometry/polys/Polys.h"

namespace {

// Per-thread scratch of the outline walk. A face's stamp says whether it
// belongs to the group of the current call (gen) or was taken in (gen + 1);
// older stamps mean neither, so nothing is cleared between calls.
struct UnifyScratch {
    DynamicArray<uint32_t> stamp;
    uint32_t gen = 0;
    DynamicArray<SIEP> recs;
    DynamicArray<int> next;
};

UnifyScratch& UnifyScratchOfThread() {
    thread_local UnifyScratch s;
    return s;
}

}  // namespace

template <>
int BTopo<int>::UnifyPolys(DynamicArray<int>& outline, const DynamicArray<int>& group,
                           const DynamicArray<int>* groupIds, DynamicArray<int>* merged) const {
    outline.ReAlloc(0);
    if (merged)
        merged->ReAlloc(0);
    const int nPol = PolCount();
    const int first = group.Count() > 0 ? group[0] : -1;
    const DynamicArray<int>* f0 = first >= 0 && first < nPol ? PolPntArray(first) : nullptr;
    if (!f0 || f0->Count() == 0)
        return 0;
    UnifyScratch& sc = UnifyScratchOfThread();
    if (sc.stamp.Count() < nPol) {
        const int old = sc.stamp.Count();
        sc.stamp.ReAlloc(nPol);
        for (int i = old; i < nPol; ++i)
            sc.stamp[i] = 0;
    }
    if (sc.gen >= UINT32_MAX - 4) {
        for (int i = 0; i < sc.stamp.Count(); ++i)
            sc.stamp[i] = 0;
        sc.gen = 0;
    }
    sc.gen += 2;
    const uint32_t inGroup = sc.gen, used = sc.gen + 1;
    for (int g = 0; g < group.Count(); ++g)
        if (group[g] >= 0 && group[g] < nPol)
            sc.stamp[group[g]] = inGroup;
    sc.stamp[first] = used;
    const bool byId = groupIds && first < groupIds->Count();
    const int id = byId ? (*groupIds)[first] : -1;
    auto qualifies = [&](int p) {
        if (p < 0 || p >= nPol || sc.stamp[p] == used)
            return false;
        if (byId)
            return p < groupIds->Count() && (*groupIds)[p] == id;
        return sc.stamp[p] == inGroup;
    };

    outline = *f0;
    if (merged)
        merged->Add(first, group.Count());
    int taken = 1;
    // Every restart takes one face in for good, so the walk has at most one
    // pass per candidate face and one more.
    const long long maxPasses = (byId ? nPol : group.Count()) + 1LL;
    long long passes = 0;
    int j = 0;
    while (j < outline.Count() && outline.Count() >= 2) {
        const int m = outline.Count();
        const int d = outline[j], e = outline[WrapIndex(j + 1LL, m)];
        int found = -1;
        if (d != e) {
            sc.recs.ReAlloc(0);
            TwoPntIncidPolys(d, e, sc.recs, false);
            for (int r = 0; r < sc.recs.Count() && found < 0; ++r)
                if (qualifies(sc.recs[r].elem))
                    found = r;
        }
        if (found < 0) {
            ++j;
            continue;
        }
        const SIEP rec = sc.recs[found];
        sc.stamp[rec.elem] = used;
        const DynamicArray<int>* f = PolPntArray(rec.elem);
        const int n = f ? f->Count() : 0;
        if (n < 2 || rec.edge < 0 || rec.edge >= n) {
            ++j;
            continue;
        }
        // The outline from e round to the point before d, then the face
        // from d round to the point before e.
        DynamicArray<int>& nx = sc.next;
        nx.ReAlloc(0);
        nx.ReAllocMem(m + n);
        for (int i = 1; i < m; ++i)
            nx.Add(outline[WrapIndex(j + 0LL + i, m)], m + n);
        const int h = rec.edge;
        if (rec.pnt == 1) {
            // The face runs e to d at h: from h + 1 (d) onwards.
            for (int i = 1; i < n; ++i)
                nx.Add((*f)[WrapIndex(h + 0LL + i, n)], m + n);
        } else {
            // The face runs d to e: from h (d) backwards.
            for (int i = 0; i < n - 1; ++i)
                nx.Add((*f)[WrapIndex(h + 0LL - i, n)], m + n);
        }
        outline = nx;
        FixPolygonCrack(nullptr, outline);
        if (merged)
            merged->Add(rec.elem, group.Count());
        ++taken;
        j = 0;
        if (++passes > maxPasses)
            break;
    }
    return taken;
}

bool Polys::UnifyPolys(Polys& result, const DynamicArray<int>& group, const DynamicArray<int>* groupIds,
                       Maps::Values* uvValues, const VectorArray<Pos3, double>& normals,
                       DynamicArray<int>* merged) const {
    DynamicArray<int> outline, taken;
    if (merged)
        merged->ReAlloc(0);
    if (polTopo.UnifyPolys(outline, group, groupIds, &taken) == 0)
        return false;
    if (!result.AddPol(outline, 16))
        return false;
    const int ni = result.pols.Count() - 1;
    Pol& nf = *result.pols[ni];
    const int first = group[0];
    if (uvValues) {
        // Rank of each face taken in: its place in the group, else after
        // the group in the order taken.
        std::vector<std::pair<int, int>> inGroup;
        inGroup.reserve(size_t(group.Count()));
        for (int g = 0; g < group.Count(); ++g)
            inGroup.emplace_back(group[g], g);
        std::sort(inGroup.begin(), inGroup.end());
        std::vector<std::pair<int, int>> rank;
        rank.reserve(size_t(taken.Count()));
        for (int t = 0; t < taken.Count(); ++t) {
            auto it = std::lower_bound(inGroup.begin(), inGroup.end(), std::make_pair(taken[t], -1));
            const bool listed = it != inGroup.end() && it->first == taken[t];
            rank.emplace_back(taken[t], listed ? it->second : group.Count() + t);
        }
        std::sort(rank.begin(), rank.end());
        for (int k = 0; k < nf.Count(); ++k) {
            const int p = nf.corners[k];
            const RunSpan<const PPI> l = polTopo.pntPolI[p];
            int best = -1, bestRank = 0, bestPos = 0;
            for (int r = 0; r < l.Count(); ++r) {
                const PPI rec = l[r];
                auto it = std::lower_bound(rank.begin(), rank.end(), std::make_pair(rec.pol, -1));
                if (it == rank.end() || it->first != rec.pol)
                    continue;
                if (best < 0 || it->second < bestRank || (it->second == bestRank && rec.idx < bestPos)) {
                    best = rec.pol;
                    bestRank = it->second;
                    bestPos = rec.idx;
                }
            }
            if (best >= 0)
                uvMaps.EvalPnt(*uvValues, p, best, bestPos);
        }
        // Whether a map gives UVs is read from the group's first face, not
        // from whatever face has the new face's index in this set.
        result.uvMaps.AddUVPol_pntUVext(*uvValues, nf.corners, 16, first, uvMaps);
    } else {
        for (int m = 0; m < result.uvMaps.Count(); ++m)
            if (Map* map = result.uvMaps[m])
                map->AddEmptyUVPol(0, 16);
    }
    if (const Pol* f = first >= 0 && first < pols.Count() ? pols[first] : nullptr)
        nf.SetElemSketchMat(*f);
    if (first >= 0 && first < normals.Count() && normals[first].Length() > 0)
        result.AlignPolygonUV(ni, normals[first]);
    if (merged)
        *merged = taken;
    return true;
}
