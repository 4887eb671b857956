// Closing T-junctions of a face set: an edge that no face walks back gets
// the corners of the finer run of edges its neighbours walk along it.

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/polys/Polys.h"

namespace {

using V3 = Vec3<double>;

uint64_t EdgeKey(int a, int b) {
    return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
}

// A directed edge no face walks back: its end and its face.
struct OpenEdge {
    int to, face;
    bool used = false;
};

}  // namespace

int Polys::StitchOpenEdges(double rel, int maxRun) {
    std::unordered_map<uint64_t, int> walked;
    for (int f = 0; f < pols.Count(); ++f)
        if (const Pol* p = pols[f])
            for (int k = 0; k < p->Count(); ++k)
                ++walked[EdgeKey(p->At(k), p->At(k + 1LL))];
    auto isOpen = [&](int a, int b) { return a != b && walked.find(EdgeKey(b, a)) == walked.end(); };
    // Open edges by their start.
    std::unordered_map<int, std::vector<OpenEdge>> from;
    for (int f = 0; f < pols.Count(); ++f)
        if (const Pol* p = pols[f])
            for (int k = 0; k < p->Count(); ++k)
                if (isOpen(p->At(k), p->At(k + 1LL)))
                    from[p->At(k)].push_back(OpenEdge{p->At(k + 1LL), f});
    if (from.empty())
        return 0;

    // The run from b back to a along the edge a -> b of face f, its points
    // from b's side; empty when there is none.
    auto runBack = [&](int f, int a, int b, std::vector<OpenEdge*>& run) {
        run.clear();
        if (!pnts.IsPnt(a) || !pnts.IsPnt(b))
            return;
        const V3 pa = pnts.Pos(a), d = pnts.Pos(b) - pa;
        const double dd = d.Dot(d);
        if (!(dd > 0) || !std::isfinite(dd))
            return;
        const double near = rel * std::sqrt(dd);
        int at = b;
        double t = 1;
        for (int step = 0; step < maxRun; ++step) {
            const auto it = from.find(at);
            if (it == from.end())
                break;
            OpenEdge* best = nullptr;
            double bestT = -1;
            for (OpenEdge& e : it->second) {
                if (e.used || e.face == f)
                    continue;
                if (e.to == a) {
                    best = &e;
                    bestT = 0;
                    break;
                }
                if (!pnts.IsPnt(e.to))
                    continue;
                const V3 q = pnts.Pos(e.to) - pa;
                const double s = q.Dot(d) / dd;
                // Strictly on towards a, and near the edge.
                if (!(s > 0 && s < t) || !((q - d * s).Length() <= near))
                    continue;
                if (s > bestT) {
                    best = &e;
                    bestT = s;
                }
            }
            if (!best)
                break;
            run.push_back(best);
            if (best->to == a)
                return;
            at = best->to;
            t = bestT;
        }
        run.clear();
    };

    int changed = 0;
    std::vector<OpenEdge*> run;
    DynamicArray<int> idx, positions;
    for (int f = 0; f < pols.Count(); ++f) {
        Pol* p = pols[f];
        if (!p)
            continue;
        idx.ReAlloc(0);
        positions.ReAlloc(0);
        bool any = false;
        for (int k = 0; k < p->Count(); ++k) {
            const int a = p->At(k), b = p->At(k + 1LL);
            idx.Add(a, p->Count() + 8);
            positions.Add(k, p->Count() + 8);
            if (!isOpen(a, b))
                continue;
            runBack(f, a, b, run);
            if (run.size() < 2)
                continue;
            // a, then the run's points from a's side, then b.
            for (size_t r = run.size() - 1; r > 0; --r) {
                idx.Add(run[r - 1]->to, p->Count() + 8);
                positions.Add(-1, p->Count() + 8);
            }
            for (OpenEdge* e : run)
                e->used = true;
            if (auto own = from.find(a); own != from.end())
                for (OpenEdge& e : own->second)
                    if (e.to == b && e.face == f)
                        e.used = true;
            any = true;
            ++changed;
        }
        if (!any)
            continue;
        const int e = p->elem, s = p->sketch, m = p->mat, q = p->fourth;
        p->AllocPol(idx);
        p->SetElemSketchMat(e, s, m, q);
        uvMaps.RepositionUVPolPnt(f, positions);
    }
    return changed;
}
