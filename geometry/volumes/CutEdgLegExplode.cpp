// Polygon cut sets: the faces of a split set grouped into pieces joined
// across ordinary edges but never across a cut edge, pieces extended into
// the uncut faces hanging on them, and whether two pieces share a cut edge.

#include <cstdint>
#include <vector>

#include "geometry/volumes/CutEdgLeg.h"
#include "geometry/volumes/CutEdgLegWork.h"

namespace {

// The cut edge joining a and b, searched in a's row; -1 when none.
int CelExplodeCutEdg(const CutEdgLeg& s, int a, int b) {
    const int n = CutEdgLeg::RowLen(s.pntEdges, a);
    const EDGPNTI* r = CutEdgLeg::RowAt(s.pntEdges, a);
    for (int i = 0; i < n; ++i) {
        const DynamicArray<int>& ends = r[i].end == 0 ? s.edgPnt1 : s.edgPnt0;
        if (r[i].edge >= 0 && r[i].edge < ends.Count() && ends[r[i].edge] == b)
            return r[i].edge;
    }
    return -1;
}

}  // namespace

void CutEdgLeg::explodeSplitPolys(Container<Polys>& pieces, DynamicArray2D<int>& piecePnts,
                                  Container<DynamicArray<int>>& pieceEdges, Polys& split, bool borrow) const {
    const int nf = split.pols.Count();
    DynamicArray<bool> taken;
    taken.ReAlloc(nf);
    for (int i = 0; i < nf; ++i)
        taken[i] = split.pols[i] == nullptr;
    DynamicArray<int> edgePiece;
    edgePiece.ReAlloc(EdgCount());
    for (int e = 0; e < EdgCount(); ++e)
        edgePiece[e] = -1;
    const auto markNew = [&](int p) {
        if (split.pnts.IsPnt(p)) {
            split.pnts[p].state = e_PntState_New;
            split.pnts[p].srcIndex = -1;
            split.pnts[p].hostPnt = nullptr;
        }
    };
    DynamicArray<int> stack, freePnts;
    DynamicArray<SIEP> across;
    for (int j = 0; j < nf; ++j) {
        if (taken[j])
            continue;
        const int pi = pieces.Count();
        auto* piece = new Polys(*split.elements);
        if (borrow)
            piece->polTopo.pnts = &split.pnts;
        else
            CelCopyPntTable(piece->pnts, split.pnts);
        piece->uvMaps.Unify(split.uvMaps, 0);
        auto* edges = new DynamicArray<int>();
        freePnts.Reset();
        stack.Reset();
        stack.Add(j, 64);
        taken[j] = true;
        while (stack.Count() > 0) {
            const int i = stack[stack.Count() - 1];
            stack.Delete(stack.Count() - 1);
            const Pol& f = *split.pols[i];
            const int m = f.Count();
            for (int k = 0; k < m; ++k) {
                const int a = f.corners[k], b = f.At(k + 1LL);
                const bool aCut = RowLen(pntEdges, a) > 0;
                if (!aCut)
                    freePnts.Add(a, 64);
                const int e = aCut && RowLen(pntEdges, b) > 0 ? CelExplodeCutEdg(*this, a, b) : -1;
                if (e >= 0) {
                    markNew(a);
                    markNew(b);
                    if (edgePiece[e] != pi) {
                        edges->Add(e, 16);
                        edgePiece[e] = pi;
                    }
                    continue;
                }
                across.Reset();
                split.polTopo.TwoPntIncidPolys(a, b, across, false);
                for (int r = 0; r < across.Count(); ++r) {
                    const int g = across[r].elem;
                    if (g >= 0 && g < nf && !taken[g]) {
                        taken[g] = true;
                        stack.Add(g, 64);
                    }
                }
            }
            // Steps as large as the piece: a piece can hold most faces.
            if (piece->AddPol(f, piece->pols.Count() + 16) && borrow)
                piece->pols[piece->pols.Count() - 1]->points = &split.pnts;
            piece->uvMaps.AddUVPol_pntext(i, piece->pols.Count() + 16, split.uvMaps);
        }
        pieceEdges.Add(edges, 16);
        piecePnts.AddArray(pi, freePnts.data, freePnts.Count(), 16, 4);
        pieces.Add(piece, 16);
    }
    if (piecePnts.RowCount() < pieces.Count()) {
        piecePnts.ReAllocMem(pieces.Count());
        piecePnts.used = pieces.Count();
    }
}

void CutEdgLeg::ExportConnectedPolys_cumulative(DynamicArray<int>& list, const int* seeds, int count) {
    // Each face once, in the order of the point's records: the flags mark
    // it as soon as it is listed. A point once taken has every face on it
    // flagged, so taken again it adds nothing: each is read once (the
    // thread's point flags, cleared of this call's marks on the way out).
    struct Seen {
        std::vector<uint8_t> flags;
        std::vector<int> marked;
        void Clear() {
            for (const int p : marked)
                flags[size_t(p)] = 0;
            marked.clear();
        }
    };
    thread_local Seen seen;
    struct ClearOnExit {
        Seen& s;
        ~ClearOnExit() { s.Clear(); }
    } clearOnExit{seen};
    if (seen.flags.size() < size_t(pnts.Count()))
        seen.flags.resize(size_t(pnts.Count()), 0);
    const auto take = [&](int p) {
        if (p >= 0 && p < pnts.Count()) {
            if (seen.flags[size_t(p)])
                return;
            seen.flags[size_t(p)] = 1;
            seen.marked.push_back(p);
        }
        const RunSpan<const PPI> at = polTopo.PntRecords(p);
        for (int i = 0; i < at.Count(); ++i) {
            const int g = at[i].pol;
            if (g < 0 || g >= polCut.Count() || polCut[g] || !IsPolI(g))
                continue;
            polCut[g] = true;
            list.Add(g, list.Count() + 16);
        }
    };
    const int m = list.Count();
    for (int i = 0; seeds && i < count; ++i)
        take(seeds[i]);
    for (int k = m; k < list.Count(); ++k) {
        // The faces are read in the order the flood reached them, all over
        // memory: each is asked for a few faces ahead, its corners nearer.
        if (k + 8 < list.Count())
            __builtin_prefetch(pols[list[k + 8]]);
        if (k + 4 < list.Count() && IsPolI(list[k + 4]))
            __builtin_prefetch(pols[list[k + 4]]->corners.data);
        const int g = list[k];
        if (!IsPolI(g))
            continue;
        const DynamicArray<int>& corners = pols[g]->corners;
        for (int c = 0; c < corners.Count(); ++c)
            take(corners[c]);
    }
}

bool CutEdgLeg::isExplodedPolys_SinglePiece(const Container<Polys>& pieces, const int* edges) const {
    const int n = pieces.Count();
    if (n < 2)
        return true;
    if (!edges)
        return true;
    for (int j = 0; j + 1 < n; ++j) {
        const int e = edges[j];
        if (e < 0 || e >= EdgCount())
            continue;
        const int a = edgPnt0[e], b = edgPnt1[e];
        for (int l = j + 1; l < n; ++l) {
            const Polys* p = pieces[l];
            if (p && p->polTopo.PolCountAt(a) > 0 && p->polTopo.PolCountAt(b) > 0)
                return false;
        }
    }
    return true;
}
