// The host element set: reading the layers, the dirty check and the
// per-element queries.

#include <algorithm>
#include <cstdlib>

#include "host/HostGlobals.h"
#include "host/LwElements.h"
#include "host/LwScanList.h"
#include "host/LwSketchColor.h"

// Sketch colours are kept a byte each.
static_assert(kLwSketchColCount <= 127);

namespace {

// A read point's host id beside its element-set index, ordered by id.
struct PntId {
    st_GCoreVertex* id;
    int index;
    bool operator<(const PntId& o) const { return std::less<const void*>()(id, o.id); }
};

// Where key would go in the sorted ids (std::lower_bound's answer), searched
// out from hint by doubling steps: the corners of neighbouring polygons lie
// near each other in the host's order, so most searches take a step or two.
int FindFrom(const DynamicArray<PntId>& ids, const PntId& key, int hint) {
    const PntId* a = ids.Data();
    const int n = ids.Count();
    int lo = 0, hi = n;  // the answer lies in [lo, hi]
    if (hint < 0)
        hint = 0;
    if (hint > n)
        hint = n;
    if (hint < n && a[hint] < key) {
        lo = hint + 1;
        hi = lo;
        for (int step = 1; hi < n && a[hi] < key; step *= 2) {
            lo = hi + 1;
            hi = n - lo > step ? lo + step : n;
        }
    } else {
        hi = hint;
        lo = hi;
        for (int step = 1; lo > 0 && !(a[lo - 1] < key); step *= 2) {
            hi = lo - 1;
            lo = hi > step ? hi - step : 0;
        }
    }
    return int(std::lower_bound(a + lo, a + hi, key) - a);
}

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
    readCorners.ReAlloc(0);
    readCornerStart.ReAlloc(0);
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

    // Polygons.
    LwScanList<st_GCorePolygon> polScan(readPols);
    op->polyScan(op->state, &polScan.Add, &polScan, layers, 0);
    if (polScan.failed)
        readPols.ReAlloc(0);
    polScan.ThrowIfFailed();
    const int scannedPols = readPols.Count();
    readTypes.ReAllocMem(scannedPols);
    readSketch.ReAllocMem(scannedPols);
    readCornerStart.ReAllocMem(scannedPols + 1);
    readCornerStart.Add(0, 1);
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
        readPols[keptPols++] = id;
        readTypes.Add(qi.type, scannedPols);
        // Asked while the host still holds this polygon near: asked later,
        // one element at a time, the tag cost a trip to memory each.
        readSketch.Add(int8_t(op->polyTag ? LwSketchColIndex(op->polyTag(op->state, id, HOST_ID_COLR)) : -1),
                       scannedPols);
        for (int k = 0; k < n; ++k)
            readCorners.Add(qi.points[k], 4 * scannedPols);
        readCornerStart.Add(readCorners.Count(), scannedPols + 1);
    }
    readPols.ReAlloc(keptPols);

    // Corner ids to point indices through the ids sorted; a corner on a point
    // that was not kept is fetched and inserted in its place.
    DynamicArray<PntId> index;
    index.ReAlloc(readPnts.Count());
    for (int i = 0; i < readPnts.Count(); ++i)
        index[i] = PntId{readPnts[i], i};
    std::sort(index.begin(), index.end());
    elements.ReAllocMem(readPols.Count(), readCorners.Count());
    // Each search starts beside where the same corner of the last polygon
    // was found (the host lists neighbours together).
    constexpr int kHints = 8;
    int hints[kHints] = {};
    DynamicArray<int> list;
    for (int e = 0; e < readPols.Count(); ++e) {
        const int a = readCornerStart[e], b = readCornerStart[e + 1];
        list.ReAlloc(0);
        list.ReAllocMem(b - a);
        int last = 0;
        for (int c = a; c < b; ++c) {
            const PntId key{readCorners[c], -1};
            int& hint = c - a < kHints ? hints[c - a] : last;
            const int at = FindFrom(index, key, hint + 1);
            hint = at;
            last = at;
            int k = -1;
            if (at < index.Count() && index[at].id == key.id) {
                k = index[at].index;
            } else if (op->pointInfo(op->state, key.id, &pi)) {
                k = points.Count();
                readPnts.Add(key.id, 64);
                points.Add(V3(pi.pos[0], pi.pos[1], pi.pos[2]), 64);
                index.Insert(at, PntId{key.id, k}, 64);
            }
            // A corner the host does not know is left out.
            if (k >= 0)
                list.Add(k, b - a);
        }
        elements.AddList(list);
    }
    AllocPntUsers();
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

st_GCoreVertex* const* LwElements::CornerIds(int e, int& n) const {
    n = 0;
    if (e < 0 || e + 1 >= readCornerStart.Count())
        return nullptr;
    n = readCornerStart[e + 1] - readCornerStart[e];
    return readCorners.Data() + readCornerStart[e];
}

int LwElements::SketchColor(int e) const {
    return e >= 0 && e < readSketch.Count() ? readSketch[e] : -1;
}

bool LwElements::IsElemSel(int e) const {
    if (e < 0 || e >= readPols.Count() || !edit || !edit->state || !edit->polySelected)
        return false;
    return edit->polySelected(edit->state, readPols[e]) != 0;
}
