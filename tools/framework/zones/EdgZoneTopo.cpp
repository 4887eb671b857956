// The selection buttons' operations on an edge zone: each element numbers its
// edges flat (loop 0's first, then loop 1's, ...).

#include "geometry/mesh/nurbs/Nurbs.h"
#include "tools/framework/zones/EdgZone.h"

namespace {

// The flat number of each element's first edge; the total at the end.
void FlatOffsets(DynamicArray<int>& first, const Nurbs<double>& m) {
    // Elements with 4 edges, none (null) and 3 edges give 0, 4, 4, 7. The extra last slot is the
    // size needed for one mark per edge.
    first.ReAlloc(m.elems.Count() + 1);
    int n = 0;
    for (int i = 0; i < m.elems.Count(); ++i) {
        first[i] = n;
        if (const Element<double>* el = m.elems[i])
            n += el->CalcElemEdgCount();
    }
    first[m.elems.Count()] = n;
}

// The flat number of a record within its element; -1 for one the model
// lacks.
int FlatEdge(const Nurbs<double>& m, const EdgTopo& e) {
    const Element<double>* el = m.ElemAt(e.elem);
    if (!el || !el->IsEtpValid(e))
        return -1;
    // With 4 edges in loop 0, the record (loop 1, edge 2) becomes 4 + 2 = 6. CalcElemEdgEtp is
    // used for the way back, so both must number edges in the same order.
    int k = e.edge;
    for (int l = 0; l < e.loop; ++l)
        k += el->EdgCount(l);
    return k;
}

// The curve kinds grow and shrink along their chain of segments.
bool IsChainElem(const Element<double>& el) {
    // Elements that fail this test are never collected, so Grow and Shrink leave their records
    // alone.
    return (el.Flag() & 3u) != 0;
}

// Per chain element, which of its segments the zone stores.
struct ChainMarks {
    const Element<double>* el = nullptr;
    int elem = -1;
    int segs = 0;
    bool closed = false;
    DynamicArray<bool> stored;
};

void CollectChains(DynamicArray<int>& elems, const Nurbs<double>& m, const DynamicArray<EdgTopo>& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const Element<double>* el = m.ElemAt(list[i].elem);
        // MarkChain uses the element without a null test, so only elements found here may reach
        // it. AddUnique makes each chain be handled once, however many of its segments are stored.
        if (el && el->IsEtpValid(list[i]) && IsChainElem(*el))
            elems.AddUnique(list[i].elem, 16);
    }
}

void MarkChain(ChainMarks& c, const Nurbs<double>& m, int elem, const DynamicArray<EdgTopo>& list) {
    c.elem = elem;
    c.el = m.ElemAt(elem);
    c.segs = c.el->CalcElemEdgCount();
    c.closed = c.el->IsIhClosedLocked();
    c.stored.ReAlloc(c.segs);
    // All slots are cleared first, since only stored segments are written below.
    for (int k = 0; k < c.segs; ++k)
        c.stored[k] = false;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].elem == elem) {
            const int k = FlatEdge(m, list[i]);
            if (k >= 0)
                c.stored[k] = true;
        }
}

EdgTopo ChainEtp(const ChainMarks& c, int k) {
    const SurfEtp s = c.el->CalcElemEdgEtp(k);
    return EdgTopo{c.elem, s.loop, s.edge};
}

}  // namespace

// Marks every stored edge in one flat array over the whole model, then rebuilds the list from the
// unmarked ones in element and edge order. An empty zone therefore becomes all edges, and records
// the model lacks drop out.
void EdgZone::Invert() {
    const Nurbs<double>* m = NObjNurbsC();
    if (!m)
        return;
    DynamicArray<int> first;
    FlatOffsets(first, *m);
    DynamicArray<bool> marks;
    marks.ReAlloc(first[m->elems.Count()]);
    for (int i = 0; i < marks.Count(); ++i)
        marks[i] = false;
    for (int i = 0; i < Edges().Count(); ++i) {
        const int k = FlatEdge(*m, Edges()[i]);
        // A record the model lacks gives -1 and must not be used as an offset. With offsets 0, 4,
        // 4, 7, flat edge 1 of element 2 marks slot 5.
        if (k >= 0)
            marks[first[Edges()[i].elem] + k] = true;
    }
    DynamicArray<EdgTopo> out;
    for (int i = 0; i < m->elems.Count(); ++i)
        if (const Element<double>* el = m->elems[i])
            for (int k = 0; k < el->CalcElemEdgCount(); ++k)
                if (!marks[first[i] + k]) {
                    const SurfEtp s = el->CalcElemEdgEtp(k);
                    out.Add(EdgTopo{i, s.loop, s.edge}, kGrowth);
                }
    m_edges.Ini(out);
}

// Replaces the list with all edges of each element that has at least one valid record in it.
void EdgZone::Connect() {
    const Nurbs<double>* m = NObjNurbsC();
    if (!m)
        return;
    DynamicArray<bool> touched;
    touched.ReAlloc(m->elems.Count());
    for (int i = 0; i < touched.Count(); ++i)
        touched[i] = false;
    for (int i = 0; i < Edges().Count(); ++i)
        if (FlatEdge(*m, Edges()[i]) >= 0)
            touched[Edges()[i].elem] = true;
    DynamicArray<EdgTopo> out;
    for (int i = 0; i < m->elems.Count(); ++i) {
        const Element<double>* el = m->elems[i];
        // A touched element is never null, because FlatEdge found it, so touched must be tested
        // before el is used. The loop below adds a record before it steps on, so an element
        // without edges has to be skipped here.
        if (!touched[i] || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do
            out.Add(e, kGrowth);
        while (el->IterElemEdgFwd(e));
    }
    m_edges.Ini(out);
}

// Adds the unstored neighbours of stored segments, one step per call: an open chain of 5 with
// segment 2 stored ends with 1, 2 and 3. Marks are only read while additions are gathered, so new
// segments do not spread further in the same pass.
void EdgZone::Grow() {
    const Nurbs<double>* m = NObjNurbsC();
    if (!m || Edges().Count() == 0)
        return;
    DynamicArray<int> elems;
    CollectChains(elems, *m, Edges());
    DynamicArray<EdgTopo> added;
    for (int j = 0; j < elems.Count(); ++j) {
        ChainMarks c;
        MarkChain(c, *m, elems[j], Edges());
        const int n = c.segs;
        DynamicArray<bool> add;
        add.ReAlloc(n);
        for (int k = 0; k < n; ++k)
            add[k] = false;
        for (int k = 1; k < n; ++k) {
            if (c.stored[k - 1] && !c.stored[k])
                add[k] = true;
            if (c.stored[k] && !c.stored[k - 1])
                add[k - 1] = true;
        }
        // First and last segment are neighbours in a closed chain: with 5 segments and 4 stored,
        // this adds 0. A single segment has no other neighbour.
        if (c.closed && n > 1) {
            if (!c.stored[0] && c.stored[n - 1])
                add[0] = true;
            if (!c.stored[n - 1] && c.stored[0])
                add[n - 1] = true;
        }
        for (int k = 0; k < n; ++k)
            if (add[k])
                added.Add(ChainEtp(c, k), kGrowth);
    }
    // No duplicates arise, as only unstored segments were gathered and each chain was visited
    // once.
    for (int i = 0; i < added.Count(); ++i)
        EdgesM().Add(added[i], kGrowth);
}

// Removes stored segments that border an unstored one, again judged from the marks at the start:
// 1, 2, 3 in an open chain of 6 shrink to 2.
void EdgZone::Shrink() {
    const Nurbs<double>* m = NObjNurbsC();
    if (!m || Edges().Count() == 0)
        return;
    DynamicArray<int> elems;
    CollectChains(elems, *m, Edges());
    DynamicArray<EdgTopo> removed;
    for (int j = 0; j < elems.Count(); ++j) {
        ChainMarks c;
        MarkChain(c, *m, elems[j], Edges());
        const int n = c.segs;
        DynamicArray<bool> rem;
        rem.ReAlloc(n);
        for (int k = 0; k < n; ++k)
            rem[k] = false;
        // A closed chain takes one more step, where k % n pairs the last segment with the first:
        // for n = 4 the pairs are 0-1, 1-2, 2-3, 3-0.
        const int last = c.closed ? n : n - 1;
        for (int k = 1; k <= last && n > 1; ++k) {
            const int a = k - 1, b = k % n;
            if (c.stored[a] && !c.stored[b])
                rem[a] = true;
            if (c.stored[b] && !c.stored[a])
                rem[b] = true;
        }
        // The ends of an open chain count as borders, so a fully stored chain of 4 shrinks to 1
        // and 2. A fully stored closed chain has no border and stays whole.
        if (!c.closed) {
            rem[0] = rem[0] || c.stored[0];
            rem[n - 1] = rem[n - 1] || c.stored[n - 1];
        }
        for (int k = 0; k < n; ++k)
            if (rem[k])
                removed.Add(ChainEtp(c, k), kGrowth);
    }
    RemoveIf([&removed](const EdgTopo& e) {
        for (int i = 0; i < removed.Count(); ++i)
            if (removed[i] == e)
                return true;
        return false;
    });
}
