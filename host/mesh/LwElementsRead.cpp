// The host element set: reading the layers, the dirty check and the
// per-element queries.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwScanList.h"
#include "host/adapters/LwSketchColor.h"

// Sketch colours are kept a byte each.
static_assert(kLwSketchColCount <= 127);

namespace {

// A read point's host id beside its element-set index, ordered by id (and
// index, so that ids listed twice order as they were read).
struct PntId {
    st_GCoreVertex* id;
    int index;
    bool operator<(const PntId& o) const {
        if (id != o.id)
            return std::less<const void*>()(id, o.id);
        return index < o.index;
    }
};

bool IdLess(const st_GCoreVertex* a, const st_GCoreVertex* b) {
    return std::less<const void*>()(a, b);
}

// Where key would go in the n sorted items (std::lower_bound's answer),
// searched out from hint by doubling steps: the corners of neighbouring
// polygons lie near each other in the host's order, so most searches take a
// step or two.
template <class T, class Less>
int FindFrom(const T* a, int n, const T& key, int hint, Less less) {
    int lo = 0, hi = n;  // the answer lies in [lo, hi]
    if (hint < 0)
        hint = 0;
    if (hint > n)
        hint = n;
    if (hint < n && less(a[hint], key)) {
        lo = hint + 1;
        hi = lo;
        for (int step = 1; hi < n && less(a[hi], key); step *= 2) {
            lo = hi + 1;
            hi = n - lo > step ? lo + step : n;
        }
    } else {
        hi = hint;
        lo = hi;
        for (int step = 1; lo > 0 && !less(a[lo - 1], key); step *= 2) {
            hi = lo - 1;
            lo = hi > step ? hi - step : 0;
        }
    }
    return int(std::lower_bound(a + lo, a + hi, key, less) - a);
}

// The element-set index of each read point's host id (the first read, for
// an id listed twice). Hosts mostly list their points in ascending id order:
// the longest ascending run of the ids read, when it holds most of them, is
// searched in place (an id's place there gives its index), and only the ids
// outside it are sorted beside it.
class PntIdIndex {
public:
    explicit PntIdIndex(const DynamicArray<st_GCoreVertex*>& ids) : m_ids(ids) {
        const int n = ids.Count();
        int start = 0, end = 0;
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && IdLess(ids[j - 1], ids[j]))
                ++j;
            if (j - i > end - start) {
                start = i;
                end = j;
            }
            i = j;
        }
        // Checking the others against the run stays cheap only while they are few.
        if (end - start >= n - n / 4) {
            m_start = start;
            m_end = end;
        }
        SortOthers(n);
        // An id both in the run and beside it: all are sorted together, so
        // that the first read is found.
        for (int i = 0; i < m_others.Count() && m_end > m_start; ++i)
            if (InRun(m_others[i].id) >= 0) {
                m_start = m_end = 0;
                SortOthers(n);
            }
    }
    // The index of id, or -1; hint is where the search starts and at is set
    // to where it ended (a hint for the next search of a neighbour).
    int Find(st_GCoreVertex* id, int hint, int& at) const {
        if (m_end > m_start) {
            const int len = m_end - m_start;
            at = FindFrom(m_ids.Data() + m_start, len, id, hint, IdLess);
            if (at < len && m_ids[m_start + at] == id)
                return m_start + at;
            const int j = OtherAt(id);
            return j < m_others.Count() && m_others[j].id == id ? m_others[j].index : -1;
        }
        at = FindFrom(m_others.Data(), m_others.Count(), PntId{id, -1}, hint, std::less<PntId>());
        return at < m_others.Count() && m_others[at].id == id ? m_others[at].index : -1;
    }
    // A fetched point's id (found nowhere), appended to the ids at index k.
    void Insert(st_GCoreVertex* id, int k) {
        const bool extends = m_end == m_start ? m_others.Count() == 0 : IdLess(m_ids[k - 1], id);
        if (m_end == k && extends) {
            m_start = m_end == m_start ? k : m_start;
            m_end = k + 1;
            return;
        }
        m_others.Insert(OtherAt(id), PntId{id, k}, 64);
    }

private:
    // The first n ids but those of the run, sorted with their indices.
    void SortOthers(int n) {
        m_others.ReAlloc(0);
        m_others.ReAllocMem(n - (m_end - m_start));
        for (int i = 0; i < n; ++i)
            if (i < m_start || i >= m_end)
                m_others.Add(PntId{m_ids[i], i}, 1);
        std::sort(m_others.begin(), m_others.end());
    }
    int InRun(st_GCoreVertex* id) const {
        const st_GCoreVertex* const* a = m_ids.Data();
        const st_GCoreVertex* const* at = std::lower_bound(a + m_start, a + m_end, id, IdLess);
        return at < a + m_end && *at == id ? int(at - a) : -1;
    }
    int OtherAt(st_GCoreVertex* id) const {
        return int(std::lower_bound(m_others.begin(), m_others.end(), PntId{id, -1}) - m_others.begin());
    }

    const DynamicArray<st_GCoreVertex*>& m_ids;
    int m_start = 0, m_end = 0;  // the run searched in place
    DynamicArray<PntId> m_others;
};

// Whether the selection mode keeps an item with these flags.
bool IsSelKept(int sel, int flags, int selectedBit, bool anyFlag) {
    if (sel == LwElements::kSelSelected)
        return (flags & selectedBit) != 0;
    if (sel == LwElements::kSelUnselected)
        return anyFlag ? flags == 0 : (flags & selectedBit) == 0;
    return true;
}

}  // namespace

LwElements::~LwElements() = default;

void LwElements::ResetIn() {
    readPnts.ReAlloc(0);
    readPols.ReAlloc(0);
    readOddElems.ReAlloc(0);
    readOddCorners.Reset();
    readTypes.ReAlloc(0);
    readSketch.ReAlloc(0);
    Elements::ResetIn();
}

void LwElements::AddLwMesh(int sel, uint32_t type, int layers, st_MeshEditOp* op) {
    Reset(true);
    selMode = sel;
    polType = type;
    layerMode = layers;
    edit = op;
    layerFlags.ReAlloc(0);
    if (!op || !op->state || !op->pointScan || !op->polyScan || !op->pointInfo || !op->polyInfo)
        return;

    const bool byLayer = layers == HOST_LAYER_ALL;
    if (byLayer) {
        // Only numbers 1 to kMaxLayer count: anything else in the host's text
        // would index before the flags or size them without bound.
        const auto* q = static_cast<const HostStateQuery*>(HostGlobal(HOST_SVC_STATE_QUERY));
        const char* text = q && q->layerList ? q->layerList(HOST_LAYER_FG_BG) : nullptr;
        int top = 0;
        DynamicArray<int> listed;
        for (const char* s = text; s && *s;) {
            char* end = nullptr;
            const long v = std::strtol(s, &end, 10);
            if (end == s) {
                ++s;
                continue;
            }
            s = end;
            if (v >= 1 && v <= kMaxLayer) {
                listed.Add(int(v), 16);
                top = std::max(top, int(v));
            }
        }
        layerFlags.ReAlloc(top + 127);
        for (int i = 0; i < layerFlags.Count(); ++i)
            layerFlags[i] = false;
        for (int i = 0; i < listed.Count(); ++i)
            layerFlags[listed[i] - 1] = true;
    }
    auto inLayer = [&](int layer) {
        return !byLayer || (layer >= 1 && layer <= layerFlags.Count() && layerFlags[layer - 1]);
    };

    // Points.
    // The scans list everything; no count ahead (a second walk of the host's
    // items) sizes them. They fill the id tables themselves, which then keep
    // the ids read in place: no scratch list of every id is made and dropped.
    LwScanList<st_GCoreVertex> pntScan(readPnts);
    op->pointScan(op->state, &pntScan.Add, &pntScan, layers, 0);
    if (pntScan.failed)
        readPnts.ReAlloc(0);
    pntScan.ThrowIfFailed();
    const int scannedPnts = readPnts.Count();
    points.ReAllocMem(scannedPnts);
    HostPointInfo pi{};
    int keptPnts = 0;
    for (int i = 0; i < scannedPnts; ++i) {
        st_GCoreVertex* const id = readPnts[i];
        if (!op->pointInfo(op->state, id, &pi) || !inLayer(pi.layer) ||
            !IsSelKept(sel, pi.flags, HOST_PNTF_SELECTED, true))
            continue;
        readPnts[keptPnts++] = id;
        points.Add(V3(pi.pos[0], pi.pos[1], pi.pos[2]), scannedPnts);
    }
    readPnts.ReAlloc(keptPnts);

    // Polygons, their corners resolved as they come: a corner id to its
    // point index through the ids read, a corner on a point that was not
    // kept fetched and appended. No list of every corner id is kept.
    LwScanList<st_GCorePolygon> polScan(readPols);
    op->polyScan(op->state, &polScan.Add, &polScan, layers, 0);
    if (polScan.failed)
        readPols.ReAlloc(0);
    polScan.ThrowIfFailed();
    const int scannedPols = readPols.Count();
    readTypes.ReAllocMem(scannedPols);
    readSketch.ReAllocMem(scannedPols);
    // Room for quads, the common case (a hint: the lists grow past it).
    elements.ReAllocMem(scannedPols, std::min<long long>(4LL * scannedPols, INT_MAX));
    PntIdIndex index(readPnts);
    // Each search starts beside where the same corner of the last polygon
    // was found (the host lists neighbours together).
    constexpr int kHints = 8;
    int hints[kHints] = {};
    DynamicArray<st_GCoreVertex*> ids;
    DynamicArray<int> list;
    HostPolyInfo qi{};
    int keptPols = 0;
    for (int i = 0; i < scannedPols; ++i) {
        st_GCorePolygon* const id = readPols[i];
        if (!op->polyInfo(op->state, id, &qi) || !inLayer(qi.layer))
            continue;
        if (type != 0 && qi.type != type)
            continue;
        if (!IsSelKept(sel, qi.flags, HOST_POLF_SELECTED, type == 0))
            continue;
        const int n = qi.points && qi.numPnts > 0 ? qi.numPnts : 0;
        const int e = keptPols++;
        readPols[e] = id;
        readTypes.Add(qi.type, scannedPols);
        // Asked while the host still holds this polygon near: asked later,
        // one element at a time, the tag cost a trip to memory each.
        readSketch.Add(int8_t(op->polyTag ? LwSketchColIndex(op->polyTag(op->state, id, HOST_ID_COLR)) : -1),
                       scannedPols);
        // The host's list is copied before any other call may reuse it.
        ids.ReAlloc(n);
        for (int c = 0; c < n; ++c)
            ids[c] = qi.points[c];
        list.ReAlloc(0);
        list.ReAllocMem(n);
        int last = 0;
        for (int c = 0; c < n; ++c) {
            int& hint = c < kHints ? hints[c] : last;
            int at = 0;
            int k = index.Find(ids[c], hint + 1, at);
            hint = at;
            last = at;
            if (k < 0 && op->pointInfo(op->state, ids[c], &pi)) {
                k = points.Count();
                readPnts.Add(ids[c], 64);
                points.Add(V3(pi.pos[0], pi.pos[1], pi.pos[2]), 64);
                index.Insert(ids[c], k);
            }
            // A corner the host does not know is left out; the element's ids
            // are kept as listed.
            if (k >= 0)
                list.Add(k, n);
        }
        elements.AddList(list);
        if (list.Count() < n) {
            readOddElems.Add(e, 16);
            readOddCorners.AddList(ids.Data(), n);
        }
    }
    readPols.ReAlloc(keptPols);
    OwePntUsers();
}

bool LwElements::CheckDirty() const {
    if (points.Count() == 0)
        return true;
    if (!edit || !edit->state || !edit->pointInfo || !edit->polyInfo)
        return true;
    HostPointInfo pi{};
    for (int i = 0; i < readPnts.Count(); ++i)
        if (!edit->pointInfo(edit->state, readPnts[i], &pi))
            return true;
    HostPolyInfo qi{};
    for (int i = 0; i < readPols.Count(); ++i)
        if (!edit->polyInfo(edit->state, readPols[i], &qi))
            return true;
    return false;
}

int LwElements::CornerIds(int e, DynamicArray<st_GCoreVertex*>& out) const {
    out.ReAlloc(0);
    if (e < 0 || e >= ElemCount())
        return 0;
    const int* odd = std::lower_bound(readOddElems.begin(), readOddElems.end(), e);
    if (odd != readOddElems.end() && *odd == e) {
        const RunSpan<st_GCoreVertex* const> c = readOddCorners[int(odd - readOddElems.begin())];
        out.ReAlloc(c.Count());
        std::copy(c.begin(), c.end(), out.begin());
        return out.Count();
    }
    // Every corner was found: its point's id is the one the host listed.
    const RunSpan<const int> c = elements[e];
    out.ReAlloc(c.Count());
    for (int k = 0; k < c.Count(); ++k)
        out[k] = c[k] >= 0 && c[k] < readPnts.Count() ? readPnts[c[k]] : nullptr;
    return out.Count();
}

int LwElements::SketchColor(int e) const {
    return e >= 0 && e < readSketch.Count() ? readSketch[e] : -1;
}

bool LwElements::IsElemSel(int e) const {
    if (e < 0 || e >= readPols.Count() || !edit || !edit->state || !edit->polySelected)
        return false;
    return edit->polySelected(edit->state, readPols[e]) != 0;
}
