// Reading a host layer: the scans, the point table, the polygon records with
// their tag texts, and the element rebuild over the records.

#include <algorithm>
#include <climits>
#include <functional>

#include "foundation/system/ThreadWrapper.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwPolRead.h"
#include "host/adapters/LwScanList.h"

namespace {

// Growth hint of a scan array: the host's count, but no more than a sane
// guess up front, so that a wild count cannot ask for all memory at once.
constexpr int kScanReserveMax = 1 << 22;

int ScanReserve(int count) {
    return count <= 0 ? 0 : std::min(count, kScanReserveMax);
}

}  // namespace

LwNurbs::LwNurbs(st_MeshEditOp* edit, HostGlobalFunc* global, int layers, bool selectedOnly, int workers) {
    if (global)
        if (const auto* q =
                static_cast<const HostStateQuery*>(global(HOST_SVC_STATE_QUERY, HOST_GLOBAL_TRANSIENT)))
            if (q->object)
                if (const char* name = q->object())
                    objName = name;
    if (!edit || !edit->state)
        return;
    ReadHost(edit, layers, selectedOnly);
    if (polRecs.Count() > 0)
        RebuildElems(workers);
}

LwNurbs::~LwNurbs() = default;

int LwNurbs::PntIndexOfHost(st_GCoreVertex* pnt) const {
    const auto less = std::less<st_GCoreVertex*>();
    st_GCoreVertex* const* first = hostPnts.begin();
    st_GCoreVertex* const* last = hostPnts.end();
    st_GCoreVertex* const* at = std::lower_bound(first, last, pnt, less);
    return at != last && *at == pnt ? int(at - first) : -1;
}

void LwNurbs::ReadHost(st_MeshEditOp* edit, int layers, bool selectedOnly) {
    void* const state = edit->state;
    const int nPnt = edit->pointCount ? edit->pointCount(state, layers, HOST_COUNT_ALL) : 0;
    const int nPol = edit->polyCount ? edit->polyCount(state, layers, HOST_COUNT_ALL) : 0;
    int nSel = nPol;
    if (selectedOnly && edit->polyCount)
        nSel = edit->polyCount(state, layers, HOST_COUNT_SELECTED);
    const bool onlySel = nSel != nPol;

    hostPnts.ReAllocMem(ScanReserve(nPnt));
    LwScanList<st_GCoreVertex> pntScan(hostPnts);
    LwScanList<st_GCorePolygon> polScan(hostPols);
    if (edit->pointScan) {
        edit->pointScan(state, &pntScan.Add, &pntScan, layers, 0);
        pntScan.ThrowIfFailed();
    }
    if (edit->polyScan) {
        hostPols.ReAllocMem(ScanReserve(onlySel ? nSel : nPol));
        edit->polyScan(state, &polScan.Add, &polScan, layers, onlySel ? 1 : 0);
        polScan.ThrowIfFailed();
        // Nothing selected after all: the whole layer.
        if (onlySel && hostPols.Count() == 0) {
            hostPols.ReAllocMem(ScanReserve(nPol));
            edit->polyScan(state, &polScan.Add, &polScan, layers, 0);
            polScan.ThrowIfFailed();
        }
    }

    // Sorted once, so that every polygon point is found by bisection; a
    // handle the scan gave twice is one point.
    std::sort(hostPnts.begin(), hostPnts.end(), std::less<st_GCoreVertex*>());
    hostPnts.ReAlloc(int(std::unique(hostPnts.begin(), hostPnts.end()) - hostPnts.begin()));

    pnts.ReAlloc(hostPnts.Count());
    for (int i = 0; i < hostPnts.Count(); ++i) {
        Pnt<double>& p = pnts[i];
        p = Pnt<double>();
        HostPointInfo info{};
        if (edit->pointInfo && edit->pointInfo(state, hostPnts[i], &info))
            p.pos = Vec3<double>(info.pos[0], info.pos[1], info.pos[2]);
        p.state = e_PntState_HostNurbs;
        p.hostPnt = hostPnts[i];
        p.topo = Interval();
        p.uv = Interval();
        p.srcIndex = -1;
    }

    const int n = hostPols.Count();
    polRecs.ReAlloc(n);
    polEnds.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        LwPol& r = polRecs[i];
        r = LwPol();
        HostPolyInfo info{};
        const bool known = edit->polyInfo && edit->polyInfo(state, hostPols[i], &info);
        r.type = known ? info.type : 0;
        r.first = polPnts.Count();
        // A count the host cannot back with a list, or one the handle array
        // cannot hold, leaves the polygon without points.
        int cnt = known && info.points ? info.numPnts : 0;
        if (cnt < 0 || cnt > INT_MAX - polPnts.Count())
            cnt = 0;
        r.count = cnt;
        if (cnt > 0) {
            EnlargeItemArrayMem(polPnts, i, cnt, cnt, n);
            for (int k = 0; k < cnt; ++k)
                polPnts.Add(info.points[k], cnt);
        }
    }

    MeshEditOpLwPol read(edit);
    for (int i = 0; i < n; ++i) {
        LwPol& r = polRecs[i];
        LwPolEnds& e = polEnds[i];
        e = LwPolEnds();
        if (r.type == HOST_ID_FACE)
            continue;
        struct Tag {
            LWChunkString& text;
            int32_t& start;
            int32_t& end;
            uint32_t id;
            uint32_t chain;
        } tags[4] = {
            {nurbTxt, r.nurb, e.nurb, HOST_ID_NURB, HOST_ID_QN},
            {nkntTxt, r.nknt, e.nknt, HOST_ID_NKNT, HOST_ID_QK},
            {nwgtTxt, r.nwgt, e.nwgt, HOST_ID_NWGT, HOST_ID_QW},
            {chckTxt, r.chck, e.chck, HOST_ID_CHCK, 0},
        };
        for (Tag& t : tags) {
            t.start = t.text.Length();
            LwPol::ReadPolTag(t.text, read, hostPols[i], i, n, t.id, t.chain);
            t.end = t.text.Length();
        }
    }
}

void LwNurbs::RebuildElems(int workers) {
    const int n = polRecs.Count();
    elems.Reset();
    elems.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        elems.Add(nullptr, n);
    TrEvalClass<CalcElemLwNurbs> split(*this, workers);
    // Polygons that gave no element leave no slot.
    elems.Delete(DynamicArray<int>());
    for (int i = 0; i < elems.Count(); ++i)
        elems[i]->elemIndex = i;
}

void LwNurbs::EvalTR(const Interval& run) {
    for (int i = run.start; i < run.start + run.count; ++i)
        elems.Replace(CalcElem(i), i);
}

LwNurbs::Elem* LwNurbs::CalcElem(int i) const {
    if (i < 0 || i >= polRecs.Count())
        return nullptr;
    switch (polRecs[i].type) {
        case HOST_ID_CUR2:
            return CalcNCur2(i);
        case HOST_ID_FACE:
            return CalcFace(i);
        case HOST_ID_QSUR:
            return CalcSurf(i);
        default:
            return nullptr;
    }
}

int LwNurbs::CountUnreadPols(bool faces) const {
    int n = 0;
    for (const LwPol& r : polRecs)
        if (r.type == HOST_ID_CUR2 || r.type == HOST_ID_QSUR || (faces && r.type == HOST_ID_FACE))
            ++n;
    // Curves come of "CUR2" records, surfaces of "QSUR", the rest of "FACE".
    for (const Elem* e : elems)
        if (e && (faces || e->Type() == e_ElemType_Curve || e->Type() >= e_ElemType_FlatSurface))
            --n;
    return n;
}
