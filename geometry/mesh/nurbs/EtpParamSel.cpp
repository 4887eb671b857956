/*
 * Builds, merges, stores and compares a selection kept in three arrays: edges, entries that each
 * name an edge and a run, and the values those runs cut out. AllocEtp fills all three from a run
 * list, while AddEtp appends a single edge with its values. Export and Import walk the arrays in
 * the same order, edges, entries, values, so a change to one needs the same change in the other.
 * Import parses into locals, and the members change only after the checks have passed.
 */
#include "geometry/mesh/nurbs/EtpParamSel.h"

namespace {

template <class A>
bool WriteRaw(const A& a, MemBlockW& w) {
    // An empty array is stored as its count alone; the short circuit below keeps &a[0] from being
    // formed when there is no item.
    const int32_t n = a.Count();
    if (!w.WriteNextRaw(&n, sizeof(n)))
        return false;
    return n == 0 || w.WriteNextRaw(static_cast<const void*>(&a[0]), uint64_t(n) * sizeof(a[0]));
}

}  // namespace

template <class T>
void EtpParamSel<T>::AllocEtpMem(int edgeCount, int entryCount, int valueCount) {
    edges.ReAllocMem(edgeCount);
    entries.ReAllocMem(entryCount);
    values.ReAllocMem(valueCount);
}

template <class T>
void EtpParamSel<T>::AllocEtp(const DynamicArray<EdgTopo>& etps, const ArrIntrArr<T>& params) {
    edges = etps;
    const int n = params.IntrCount();
    entries.ReAlloc(n);
    // Runs (0,3) and (3,2) give entries {0,-1,(0,3)} and {1,-1,(3,2)}, so run j must belong to
    // etps[j].
    for (int j = 0; j < n; ++j)
        entries[j] = EtpParamEntry{j, -1, params.Intr(j)};
    values = params.arr;
}

template <class T>
int EtpParamSel<T>::AddEtp(const EtpParamSel& other, int i) {
    if (i < 0 || i >= other.edges.Count())
        return -1;
    // Copies first: other may be this selection.
    const EdgTopo e = other.edges[i];
    const int k = edges.Count();
    edges.Add(e, 4);
    Interval run(values.Count(), 0);
    if (i < other.entries.Count()) {
        const Interval src = other.entries[i].run;
        // A run outside the other's values brings none of them.
        if (src.count > 0 && src.start >= 0 && src.count <= other.values.Count() - src.start)
            for (int v = 0; v < src.count; ++v) {
                // Held by value because Add may move the storage it was read from when other is
                // this selection.
                const T x = other.values[src.start + v];
                values.Add(x, src.count);
                ++run.count;
            }
    }
    entries.Add(EtpParamEntry{k, -1, run}, 4);
    return k;
}

template <class T>
bool EtpParamSel<T>::Export(MemBlockW& w) const {
    return WriteRaw(edges, w) && WriteRaw(entries, w) && WriteRaw(values, w);
}

template <class T>
bool EtpParamSel<T>::Import(MemBlockR& r, double version) {
    DynamicArray<EdgTopo> e;
    DynamicArray<EtpParamEntry> en;
    DynamicArray<T> v;
    bool ok = true;
    if (version > kWideEdgeVersion) {
        ok = ArrayImport(e, e.data, r);
    } else {
        // Older data keeps a fourth word per edge: dropped.
        DynamicArray<SurfEtp> wide;
        ok = ArrayImport(wide, wide.data, r);
        e.ReAlloc(ok ? wide.Count() : 0);
        for (int i = 0; i < e.Count(); ++i)
            e[i] = EdgTopo{wide[i].elem, wide[i].loop, wide[i].edge};
    }
    ok = ok && ArrayImport(en, en.data, r) && ArrayImport(v, v.data, r);
    // With 10 values a run (8,2) passes and (8,3) fails, as 3 > 10 - 8. Subtracting instead of
    // adding start and count cannot overflow on large stored numbers.
    for (int i = 0; ok && i < en.Count(); ++i) {
        const EtpParamEntry& x = en[i];
        ok = x.etp >= 0 && x.etp < e.Count() && x.run.count >= 0 &&
             (x.run.count == 0 || (x.run.start >= 0 && x.run.count <= v.Count() - x.run.start));
    }
    if (!ok)
        return false;
    edges = e;
    entries = en;
    values = v;
    return true;
}

template <class T>
void EtpParamSel<T>::Copy(const Cell& other) {
    // The key test is what makes the static_cast below valid; a cell of another class leaves this
    // one unchanged.
    if (&other == this || !other.IsInherited(kCellKey))
        return;
    const auto& o = static_cast<const EtpParamSel&>(other);
    edges = o.edges;
    entries = o.entries;
    values = o.values;
}

template <class T>
bool EtpParamSel<T>::IsEqual(const Cell& other) const {
    if (other.CellSKey() != CellSKey())
        return false;
    const auto& o = static_cast<const EtpParamSel&>(other);
    if (edges.Count() != o.edges.Count() || entries.Count() != o.entries.Count() ||
        values.Count() != o.values.Count())
        return false;
    for (int i = 0; i < edges.Count(); ++i)
        if (!(edges[i] == o.edges[i]))
            return false;
    for (int i = 0; i < entries.Count(); ++i)
        if (!(entries[i] == o.entries[i]))
            return false;
    for (int i = 0; i < values.Count(); ++i)
        if (!IsSameCellValue(values[i], o.values[i]))
            return false;
    return true;
}

template class EtpParamSel<double>;
