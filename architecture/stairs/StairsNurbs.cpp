// The NURBS stairs operation: its messages, the merged source, the outline
// loops with their level marks, the platforms and their steps written into
// the result, and the vault record.

#include "architecture/stairs/StairsNurbs.h"

#include <algorithm>
#include <cmath>

#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/LoopsCur.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/CacheParam.h"
#include "modify/edit/MergeNurbs.h"
#include "modify/edit/VaultObj.h"
#include "options/building/StairOpt.h"

template <class T>
StairsNurbs<T>::StairsNurbs() = default;

template <class T>
StairsNurbs<T>::~StairsNurbs() {
    // Each platform refers to the option set, this object's points and cnt, so the platforms are
    // released while all three still exist.
    platfs.Reset();
    m_merged.reset();
    m_cache.reset();
    m_opt = nullptr;
}

template <class T>
SSlave<Cell> StairsNurbs<T>::ProcessObj(const Cell& message) {
    if (message.CellSKey() == StairsCacheParam::kCellKey) {
        if (const auto* marks = dynamic_cast<const StairsCacheParam*>(&message)) {
            auto copy = std::make_unique<StairsCacheParam>();
            copy->Copy(*marks);
            m_cache = std::move(copy);
        }
        return SSlave<Cell>();
    }
    if (message.CellSKey() == StairsNurbsOpt::kCellKey) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<T>::ProcessObj(message);
}

template <class T>
void StairsNurbs<T>::Copy(const Cell& other) {
    EditNurbs<T>::Copy(other);
    const auto* o = dynamic_cast<const StairsNurbs*>(&other);
    // Copying from itself must stop here: the reset of m_cache below would destroy the marks about
    // to be copied.
    if (!o || o == this)
        return;
    platfs.Reset();
    tol = o->tol;
    cnt = o->cnt;
    m_opt = o->m_opt;
    m_cache.reset();
    if (o->m_cache) {
        m_cache = std::make_unique<StairsCacheParam>();
        m_cache->Copy(*o->m_cache);
    }
    m_merged.reset(o->m_merged ? o->m_merged->Clone() : nullptr);
}

template <class T>
const StairsNurbsOpt* StairsNurbs<T>::OptC() const {
    const Cell* c = m_opt.Get();
    return c && c->CellSKey() == StairsNurbsOpt::kCellKey ? static_cast<const StairsNurbsOpt*>(c) : nullptr;
}

template <class T>
const Nurbs<T>* StairsNurbs<T>::SrcNurbs() const {
    return m_merged.get();
}

template <class T>
bool StairsNurbs<T>::CalcFrames(CSys<T>& loopCs, CSys<T>& platfCs, const StairsNurbsOpt& opt) {
    const IntCell* a = opt.At<IntCell>(StairsNurbsOpt::kAxis);
    const int v = a ? a->m_val : 1;
    // The second remainder brings negative values into 0 to 7: -1 gives -1 + 8 = 7, which is
    // refused below, while 9 gives 1.
    const int axis = ((v % 8) + 8) % 8;
    if (axis > 5)
        return false;
    loopCs.AllocRCSysInLeft(axis);
    platfCs.AllocRCSysInRight(axis);
    return true;
}

template <class T>
void StairsNurbs<T>::Alloc() {
    // This return comes before any reset, so without options the last result and its platforms
    // stay as they were.
    if (!OptC())
        return;
    // Rebuilt from nothing every time.
    platfs.Reset();
    m_merged.reset();
    this->Reset();
    cnt.Reset();
    const auto* src = static_cast<const Nurbs<T>*>(this->m_src.Get());
    if (!src)
        return;
    if (src->flatAxis != -1 && src->flatLevel != T(0)) {
        this->flatAxis = src->flatAxis;
        this->flatLevel = src->flatLevel;
    }
    m_merged = std::make_unique<MergeNurbs<T>>(*src, f_Elem(0xFFFFFFFFu), f_MergeFlag(9), double(tol));
    m_merged->AllocPntTopo();
    AllocStairs();
}

template <class T>
void StairsNurbs<T>::AllocLevelBuff(DynamicArray<int>& levels, DynamicArray<int>& edgeBase) const {
    const int n = m_merged->CalcEtpCount(edgeBase);
    levels.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        levels[i] = -1;
    for (int k = 0; k < m_cache->etps.Count(); ++k) {
        const IdEtp& e = m_cache->etps[k];
        const int g = m_merged->GlobalEtpIndex(edgeBase, e.etp);
        // When two marks name the same edge, the later one wins.
        if (g >= 0 && g < n)
            levels[g] = e.id;
    }
}

// Sorts the curve edges by their end points so that possible twins become neighbours, then
// compares middles only within such a group.
template <class T>
void StairsNurbs<T>::AllocLoopEdges(DynamicArray<EdgTopo>& edges, DynamicArray<int>& levels,
                                    const DynamicArray<int>& edgeBase) const {
    EtpNurbs_CalcAllEtpFnc(edges, *m_merged);
    struct Key {
        // The smaller point index comes first, so direction does not matter: edges 7 to 3 and 3 to
        // 7 both get the key (3, 7). i is the edge's place in edges.
        int a, b, i;
    };
    DynamicArray<Key> keys;
    keys.ReAllocMem(edges.Count());
    for (int i = 0; i < edges.Count(); ++i) {
        const Element<T>* el = m_merged->ElemAt(edges[i].elem);
        const int a = m_merged->EdgStartPnt(edges[i]), b = m_merged->EdgEndPnt(edges[i]);
        // An edge without a key can never be dropped, so edges of other element types and edges
        // that return to their start point all stay.
        if (el && el->Type() == e_ElemType_Curve && a >= 0 && b >= 0 && a != b)
            keys.Add(Key{std::min(a, b), std::max(a, b), i}, edges.Count());
    }
    // With i as the last criterion, the edge that comes first in edges leads its group and is the
    // one kept.
    std::sort(keys.data, keys.data + keys.Count(), [](const Key& x, const Key& y) {
        return x.a != y.a ? x.a < y.a : (x.b != y.b ? x.b < y.b : x.i < y.i);
    });
    // Equal end points do not make two edges coincident: an arc and its chord share both, and the
    // middle tells them apart.
    auto mid = [&](int i) {
        Vec3<T> p;
        if (const BaseSeg<T>* s = m_merged->ElemAt(edges[i].elem)->EdgSeg(edges[i]))
            s->CalcPnt(p, (s->StartT() + s->EndT()) / 2);
        return p;
    };
    DynamicArray<bool> drop;
    drop.ReAlloc(edges.Count());
    for (int i = 0; i < drop.Count(); ++i)
        drop[i] = false;
    for (int k = 0; k < keys.Count(); ++k) {
        const Key& first = keys[k];
        // One pair of end points can hold several shapes. For arc, chord, arc the first arc drops
        // the third edge, and the chord then starts a comparison of its own and stays.
        if (drop[first.i])
            continue;
        for (int q = k + 1; q < keys.Count() && keys[q].a == first.a && keys[q].b == first.b; ++q) {
            if (drop[keys[q].i] || (mid(keys[q].i) - mid(first.i)).Length() > tol)
                continue;
            drop[keys[q].i] = true;
            // levels follows the merged model's edge numbering, not the place in edges, so it
            // stays valid when edges is compacted below.
            const int g0 = m_merged->GlobalEtpIndex(edgeBase, edges[first.i]);
            const int g1 = m_merged->GlobalEtpIndex(edgeBase, edges[keys[q].i]);
            if (g0 >= 0 && g1 >= 0 && levels[g0] == -1)
                levels[g0] = levels[g1];
        }
    }
    int n = 0;
    // Compacts in place and keeps the order; n never passes i, so no unread edge is overwritten.
    // With the second of four dropped, places 0, 2 and 3 move to 0, 1 and 2.
    for (int i = 0; i < edges.Count(); ++i)
        if (!drop[i])
            edges[n++] = edges[i];
    edges.ReAlloc(n);
}

template <class T>
void StairsNurbs<T>::AllocLoopSegs(Container<BaseSeg<T>>& segs, DynamicArray<int>& marks, const Loop<T>& loop,
                                   const DynamicArray<int>& levels, const DynamicArray<int>& edgeBase) const {
    std::unique_ptr<NurbsCurve<T>> cur(
        Loops<T>::template CalcLoopCur<NurbsCurve<T>>(m_merged->pnts, m_merged->elems, loop));
    if (!cur)
        return;
    // The curve holds the loop's edges that the model has, in loop order.
    DynamicArray<int> edgeOf;
    for (int i = 0; i < loop.Count(); ++i) {
        const EdgTopo& e = loop.branches[i].edge;
        const Element<T>* el = m_merged->ElemAt(e.elem);
        if (el && el->IsEtpValid(e))
            edgeOf.Add(m_merged->GlobalEtpIndex(edgeBase, e), loop.Count());
    }
    // Levels are matched to segments by position alone. If the counts differ, they could land on
    // the wrong edges, so segs stays empty and AllocStairs skips the outline.
    if (edgeOf.Count() != cur->SegCount())
        return;
    Container<BaseSeg<T>>& chain = cur->SegM();
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<T>* s = chain.items[j];
        if (!s)
            continue;
        // A segment whose ends coincide has no direction across the stairs;
        // its neighbours meet on its point.
        if ((s->PC(0).CalcCp() - s->PC(s->Count() - 1).CalcCp()).Length() <= tol && s->IsSingularP(tol))
            continue;
        // The segment passes from cur to segs; its old slot is emptied so that cur does not free
        // it as well.
        chain.items[j] = nullptr;
        s->DirtyPnt();
        segs.Add(s, chain.Count());
        // g is looked up by j, the place in the whole curve, because skipped segments make segs
        // shorter. Both lists grow together, so marks[k] belongs to segs[k].
        const int g = edgeOf[j];
        marks.Add(g >= 0 && g < levels.Count() ? levels[g] : -1, chain.Count());
    }
}

template <class T>
void StairsNurbs<T>::AllocStairs() {
    // The options must be writable here: the platforms take them by non-const reference, and the
    // level table is stored in them below.
    auto* opt = const_cast<StairsNurbsOpt*>(OptC());
    if (!opt || !m_cache || !m_merged)
        return;
    CSys<T> loopCs, platfCs;
    if (!CalcFrames(loopCs, platfCs, *opt))
        return;
    // A length that is not a number would give points that are none.
    for (int i = 0; i < opt->TagCount(); ++i)
        if (const DblCell* d = opt->At<DblCell>(i); d && !std::isfinite(d->m_val))
            return;
    DynamicArray<int> levels, edgeBase;
    AllocLevelBuff(levels, edgeBase);
    DynamicArray<EdgTopo> edges;
    AllocLoopEdges(edges, levels, edgeBase);
    Loops<T> loops(new NurbsSrcObj<T, EdgTopo>(*m_merged, &edges), e_LoopsMode_RemoveScratch, &loopCs);
    // Region loops turn anticlockwise in the loop frame; the loop around a
    // group of outlines turns the other way.
    for (int k = 0; k < loops.acwLoops.Count(); ++k) {
        const Loop<T>* l = loops.LoopAt(loops.acwLoops[k]);
        if (!l || l->IsOpen())
            continue;
        Container<BaseSeg<T>> segs;
        DynamicArray<int> marks;
        AllocLoopSegs(segs, marks, *l, levels, edgeBase);
        if (segs.Count() == 0)
            continue;
        // The constructor already splits the outline and lays the step lines, so the platform's
        // levels and line count are known from here on.
        platfs.Add(new StairsPlatf<T>(*opt, this->pnts, cnt, platfCs, segs, marks), loops.acwLoops.Count());
    }
    DynamicArray<StairsFlightLevels> flights;
    for (const StairsPlatf<T>* p : platfs)
        if (p)
            flights.Add(p->FlightLevels(), platfs.Count());
    // The table covers all platforms together, landings included with a line count of 0. It
    // therefore waits until the last platform exists, and the steps are made with these options
    // only afterwards.
    opt->ReAllocLevelBuff(flights.data, flights.Count());
    int surfs = 0;
    for (StairsPlatf<T>* p : platfs)
        if (p) {
            // A flight's surface count is the sum over its steps, so it would be 0 if taken before
            // this call.
            p->AllocSteps();
            surfs += p->CalcSurfCnt();
        }
    this->elems.ReAllocMem(surfs);
    for (const StairsPlatf<T>* p : platfs)
        if (p)
            p->WriteOut(*this, cnt);
    // Has to follow the last WriteOut, since surfaces added later would miss the remapping.
    this->RemapPntUv(f_RemapFlag_CompactNewPnt);
}

template <class T>
const Cell* StairsNurbs<T>::Vault() const {
    const Cell* o = m_opt.Get();
    const auto* src = static_cast<const Nurbs<T>*>(this->m_src.Get());
    // The record gets its own clones, so a later rebuild does not change it. The source is stored
    // as received, not merged, and the cast reduces the result to its plain Nurbs part, without
    // platforms or marks.
    return new VaultObj(double(tol), kCellKey, o ? o->Clone() : nullptr, m_cache ? m_cache->Clone() : nullptr,
                        nullptr, src ? src->Clone() : nullptr,
                        new Nurbs<T>(static_cast<const Nurbs<T>&>(*this)));
}

// The member bodies are visible only in this source, and the header declares this instantiation
// extern; another T would need a line here too.
template class StairsNurbs<double>;
