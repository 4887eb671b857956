// The flat offset record's output: the surfaces bounded by the offset loops
// (copied runs of a loop take the real pieces of their source edge), then
// the strips and rings between the source boundary and the offset loops.

#include <algorithm>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/surface/flat/FlatSurface.h"

// Turns the exported chains and the source edges' pieces into new flat surfaces. AllocSurOutOloop
// makes the inner surfaces and their holes and records them in surOut; where an edge did not move,
// it takes the pieces out of baseEdgSegs and leaves null slots. AllocSurOutBaseEdg then reads
// those gaps: they divide each source loop into runs, and a run becomes a strip, or a ring if it
// closes on itself. Both steps use up the lists they read, so their order is fixed and they cannot
// be repeated on the same lists.
template <class T>
int FOSur<T>::AddSurf(Points<T>& table, Container<Element<T>>& out, Chain& boundary, int grow) const {
    const Surface<T>& src = Src();
    auto* cur = new NurbsCurve<T>(table, boundary, true);
    auto* s = new FlatSurface<T>(table, src.hostPol, cur, src.Orient());
    s->mat = src.mat;
    s->sketch = src.sketch;
    // Read before Add, while Count() is still the index the surface is about to get.
    s->elemIndex = out.Count();
    out.Add(s, grow > 0 ? grow : 1);
    return out.Count() - 1;
}

template <class T>
void FOSur<T>::AllocSurOut(Points<T>& table, Container<Element<T>>& out, bool strips, int grow) {
    // Rings also look up the inner surfaces through surOut and clone their curves, so these must
    // already be in out.
    AllocSurOutOloop(table, out, grow);
    if (strips)
        AllocSurOutBaseEdg(table, out, grow);
}

namespace {

// A boundary that closes on itself and meets at its control points.
template <class T>
bool FOSurIsClosedChain(Container<BaseSeg<T>>& b) {
    // A chain whose slots were all null or without points arrives here empty and makes no surface.
    if (b.Count() == 0)
        return false;
    BaseSeg<T>::FixConnectedPnt(b);
    return BaseSeg<T>::IsClosedLocked(b) && BaseSeg<T>::IsConnectedPntCpLeg(b, false);
}

}  // namespace

// Loops are taken in ascending order because a hole needs the outline's surface to exist: loop 0
// fills oloopSurIntr, and each later loop adds its curve to the surface found there. Since all
// outline entries are added before the first hole entry, both kinds form unbroken runs of surOut
// that an Interval can describe.
template <class T>
void FOSur<T>::AllocSurOutOloop(Points<T>& table, Container<Element<T>>& out, int grow) {
    for (int j = 0; j < oloopSegs.Count(); ++j) {
        Container<Chain>* chains = oloopSegs[j];
        for (int c = 0; chains && c < chains->Count(); ++c) {
            Chain& chain = *(*chains)[c];
            Chain& boundary = SegBuffM_Reset();
            for (int i = 0; i < chain.Count(); ++i) {
                Seg* p = chain[i];
                if (p == nullptr || p->Count() < 1)
                    continue;
                const OSeg<T>* o = p->id >= 0 && p->id < oSegs.Count() ? oSegs[p->id] : nullptr;
                if (o == nullptr || o->kind != e_OSegKind_Copy) {
                    // Cloned and not moved: the original stays in the chain, where
                    // AllocSurOutBaseEdg can still take it as the inner side of a strip.
                    if (Seg* k = p->Clone()) {
                        k->flags = f_OSegOrigin_Export;
                        boundary.Add(k, chain.Count());
                    }
                    continue;
                }
                // An unmoved edge: its real pieces up to the loop's points.
                const int e = o->base.IsNull() ? -1 : o->base->id;
                Chain* pieces = e >= 0 && e < baseEdgSegs.Count() ? baseEdgSegs[e] : nullptr;
                const Interval run = pieces ? Seg::_FindChunk(*pieces, Interval(0, pieces->Count()), p->PC(0),
                                                              p->PC(p->Count() - 1))
                                            : Interval(-1, 0);
                // A missing run ends the whole method and not just this chain; surfaces added so
                // far stay in out and surOut.
                if (run.start < 0 || run.count < 1)
                    return;
                for (int k = run.start; k < run.start + run.count; ++k) {
                    Seg* q = (*pieces)[k];
                    // The null slot hands the piece over to the boundary and also marks the gap at
                    // which CalcChunksOfSegBuff later separates the strips.
                    pieces->items[k] = nullptr;
                    // With the copied piece's id, the real piece still leads to an OSeg of the
                    // copy kind, which is how CalcRailSeg knows that it is no rail.
                    q->id = p->id;
                    q->flags = f_OSegOrigin_Export;
                    boundary.Add(q, chain.Count());
                }
                // The real pieces replace this one, so it is deleted; its slot is cleared first
                // and stays null, and the strip code passes over it.
                chain.items[i] = nullptr;
                delete p;
            }
            if (!FOSurIsClosedChain(boundary))
                continue;
            if (j == 0) {
                const int idx = AddSurf(table, out, boundary, grow);
                // The start is fixed by the first surface. If the outline's offset falls into two
                // closed chains and surOut was empty, the run ends up as start 0, count 2, and the
                // holes that follow are dropped.
                if (oloopSurIntr.count == 0)
                    oloopSurIntr = Interval(surOut.Count(), 0);
                surOut.Add(EIH{idx, 0}, 4);
                ++oloopSurIntr.count;
                continue;
            }
            // A hole goes into the one outline surface; with none or
            // several it is dropped.
            if (oloopSurIntr.count != 1)
                continue;
            const int host = surOut[oloopSurIntr.start].elem;
            auto* sur = host >= 0 && host < out.Count() ? dynamic_cast<FlatSurface<T>*>(out[host]) : nullptr;
            if (sur == nullptr)
                continue;
            if (oloopHoleIntr.count == 0)
                oloopHoleIntr = Interval(surOut.Count(), 0);
            sur->loopCurs.Add(new NurbsCurve<T>(table, boundary, true), 4);
            sur->RefreshBox();
            // The host is named again for each hole, in the order in which the curves join
            // loopCurs; the ring code counts these entries to find a hole's curve.
            surOut.Add(EIH{host, j}, 4);
            ++oloopHoleIntr.count;
        }
    }
}

// A chunk begins after a null slot and may run past the end of the list. For the slots a, null, b,
// c the null at 1 gives start 2, and the count grows over b, c and a to 3 before it meets the null
// again. Of several nulls in a row, just the last one starts a chunk.
template <class T>
void FOSur<T>::CalcChunksOfSegBuff(DynamicArray<Interval>& out, const Chain& segs) {
    const int n = segs.Count();
    out.Reset();
    out.ReAllocMem(n);
    for (int k = 0; k < n; ++k)
        if (segs[k] == nullptr && segs[WrapIndex(k + 1, n)] != nullptr)
            out.Add(Interval(WrapIndex(k + 1, n), 0), n);
    if (out.Count() == 0) {
        // No null slot: one chunk of everything; all null: none.
        if (n > 0 && segs[0] != nullptr)
            out.Add(Interval(0, n), 1);
        return;
    }
    for (int i = 0; i < out.Count(); ++i) {
        Interval& c = out[i];
        // At most one turn round the list.
        for (int s = 0; s < n && segs[WrapIndex(c.start + c.count, n)] != nullptr; ++s)
            ++c.count;
    }
}

// The indices are appended in chain order from a to b, passing the end if needed: with 5 pieces, a
// = 3 and b = 1 give 3, 4, 0, 1. Null slots between the two are listed as well, so the caller has
// to check each index.
template <class T>
bool FOSur<T>::CalcOloopsOutChunk(DynamicArray<int>& out, const Chain& chain, const PRef<T>& S,
                                  const PRef<T>& E) {
    const int n = chain.Count();
    if (n == 0)
        return false;
    int a = -1, b = -1;
    for (int i = 0; i < n; ++i) {
        const Seg* s = chain[i];
        if (s == nullptr || s->Count() < 1)
            continue;
        if (IsSamePnt(s->PC(0), S))
            a = i;
        if (IsSamePnt(s->PC(s->Count() - 1), E))
            b = i;
    }
    if (a < 0 || b < 0)
        return false;
    // From a round to b, one turn at most.
    for (int k = 0; k < n; ++k) {
        const int i = WrapIndex(a + k, n);
        out.Add(i, n);
        if (i == b)
            break;
    }
    return true;
}

template <class T>
void FOSur<T>::AllocSurOutBaseEdg(Points<T>& table, Container<Element<T>>& out, int grow) {
    const Surface<T>& src = Src();
    const int edges = baseEdgSegs.Count();
    // Runs on across the loops, as baseEdgSegs is one flat list: with an outline of 4 edges and a
    // hole of 3, loop 0 takes lists 0 to 3 and loop 1 takes lists 4 to 6.
    int e = 0;
    for (int i = 0; i < src.IhCount() && e < edges; ++i) {
        Chain& boundary = SegBuffM_Reset();
        // The loop's edges in order, empty slots kept.
        const int loopEnd = std::min(edges, e + src.EdgCount(i));
        for (; e < loopEnd; ++e) {
            Chain& pieces = *baseEdgSegs[e];
            for (int k = 0; k < pieces.Count(); ++k) {
                boundary.Add(pieces[k], 16);
                pieces.items[k] = nullptr;
            }
            // An edge without pieces must still break the run, or its two neighbours would be
            // joined as if they met.
            if (pieces.Count() == 0)
                boundary.Add(nullptr, 16);
        }
        DynamicArray<Interval>& chunks = IntrBuffM_Reset();
        CalcChunksOfSegBuff(chunks, boundary);
        for (int c = 0; c < chunks.Count(); ++c) {
            // A second buffer is needed because boundary still occupies the first, with the pieces
            // of the chunks yet to come.
            Chain& chunk = ChunkBuffM_Reset();
            const Interval ch = chunks[c];
            for (int k = 0; k < ch.count; ++k) {
                const int at = WrapIndex(ch.start + k, boundary.Count());
                chunk.Add(boundary[at], ch.count);
                boundary.items[at] = nullptr;
            }
            if (chunk.Count() == 0)
                continue;
            const PRef<T>& A = chunk[0]->PC(0);
            const PRef<T>& B = chunk.Last()->PC(chunk.Last()->Count() - 1);
            const bool closed = (chunk.Count() == 1 && chunk[0]->closed) || IsSamePnt(A, B);
            if (closed) {
                // A whole loop was offset: a ring.
                BaseSeg<T>::FixConnectedPnt(chunk);
                auto* cur = new NurbsCurve<T>(table, chunk, true);
                if (i == 0) {
                    auto* s = new FlatSurface<T>(table, src.hostPol, cur, src.Orient());
                    s->mat = src.mat;
                    s->sketch = src.sketch;
                    s->elemIndex = out.Count();
                    out.Add(s, grow > 0 ? grow : 1);
                    surOutBaseEdg.Add(out.Count() - 1, 4);
                    // Each inner surface becomes an opening in the ring: its outline is cloned, so
                    // that the surface keeps its own, and reversed to run the opposite way.
                    for (int k = 0; k < oloopSurIntr.count; ++k) {
                        const int o = surOut[oloopSurIntr.start + k].elem;
                        auto* in =
                            o >= 0 && o < out.Count() ? dynamic_cast<FlatSurface<T>*>(out[o]) : nullptr;
                        if (!in || in->loopCurs.Count() == 0)
                            continue;
                        Element<T>* h = in->LoopCur(0).Clone(table);
                        if (auto* hc = dynamic_cast<NurbsCurve<T>*>(h)) {
                            hc->Reverse();
                            s->loopCurs.Add(hc, 4);
                        } else {
                            delete h;
                        }
                    }
                    s->RefreshBox();
                    continue;
                }
                // For a hole the roles are swapped: the offset loop lies around the source hole,
                // so its reversed copy becomes the ring's outline and the source hole's boundary
                // becomes the opening. If several entries name this loop, the last one is used.
                const EIH* hole = nullptr;
                for (int k = 0; k < oloopHoleIntr.count; ++k)
                    if (surOut[oloopHoleIntr.start + k].loop == i)
                        hole = &surOut[oloopHoleIntr.start + k];
                auto* in = hole && hole->elem >= 0 && hole->elem < out.Count()
                               ? dynamic_cast<FlatSurface<T>*>(out[hole->elem])
                               : nullptr;
                // The hole's curve sits after the outline in hole order.
                int at = 0;
                // Counts the host's entries up to this one. With entries for holes 1 and 2 on the
                // same host, hole 2 gives at = 2, which is right because loopCurs[0] is the
                // outline.
                for (int k = 0; hole && k < oloopHoleIntr.count; ++k)
                    if (surOut[oloopHoleIntr.start + k].elem == hole->elem) {
                        ++at;
                        if (&surOut[oloopHoleIntr.start + k] == hole)
                            break;
                    }
                Element<T>* copy = in && at < in->loopCurs.Count() ? in->LoopCur(at).Clone(table) : nullptr;
                auto* outline = dynamic_cast<NurbsCurve<T>*>(copy);
                // Without an inner surface to take the outline from there is no ring, and cur has
                // no owner yet, so it is deleted here.
                if (outline == nullptr) {
                    delete copy;
                    delete cur;
                    continue;
                }
                outline->Reverse();
                auto* s = new FlatSurface<T>(table, src.hostPol, outline, src.Orient());
                s->mat = src.mat;
                s->sketch = src.sketch;
                s->elemIndex = out.Count();
                s->loopCurs.Add(cur, 4);
                s->RefreshBox();
                out.Add(s, grow > 0 ? grow : 1);
                surOutBaseEdg.Add(out.Count() - 1, 4);
                continue;
            }
            // A strip: the source boundary from A to B, the offset loop
            // back from B to A.
            for (int c2 = 0; i < oloopSegs.Count() && c2 < oloopSegs[i]->Count(); ++c2) {
                Chain& ochain = *(*oloopSegs[i])[c2];
                DynamicArray<int> idx;
                if (!CalcOloopsOutChunk(idx, ochain, A, B))
                    continue;
                // The run goes from A to B, so it is walked backwards with each piece reversed to
                // lead from B to A: indices 3, 4, 0 are added as 0, 4, 3.
                for (int k = idx.Count() - 1; k >= 0; --k) {
                    const int q = idx[k];
                    if (q < 0 || q >= ochain.Count() || !ochain[q])
                        continue;
                    Seg* p = ochain[q];
                    // The chunk takes the piece over, and the null slot keeps it out of any later
                    // strip of the same loop.
                    ochain.items[q] = nullptr;
                    p->Reverse();
                    chunk.Add(p, 8);
                }
                if (!FOSurIsClosedChain(chunk))
                    continue;
                surOutBaseEdg.Add(AddSurf(table, out, chunk, grow), 4);
                break;
            }
        }
        SegBuffM_Reset();
    }
}

// The class instantiation in FOSur.cpp does not see these bodies, so each member defined here is
// instantiated by name; one left out would be an unresolved symbol for its users elsewhere.
template int FOSur<double>::AddSurf(Points<double>&, Container<Element<double>>&, Chain&, int) const;
template void FOSur<double>::AllocSurOut(Points<double>&, Container<Element<double>>&, bool, int);
template void FOSur<double>::AllocSurOutOloop(Points<double>&, Container<Element<double>>&, int);
template void FOSur<double>::AllocSurOutBaseEdg(Points<double>&, Container<Element<double>>&, int);
template void FOSur<double>::CalcChunksOfSegBuff(DynamicArray<Interval>&, const Chain&);
template bool FOSur<double>::CalcOloopsOutChunk(DynamicArray<int>&, const Chain&, const PRef<double>&,
                                                const PRef<double>&);
