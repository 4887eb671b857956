// Taking elements out of the host mesh, and writing an edit operation's
// result in place of the source elements it replaces.
//
// A host point goes only when no polygon left in the mesh uses it: points
// are shared by neighbouring polygons, and with a selection read, by
// polygons the model never saw. The writer therefore asks the host which
// polygons remain before it removes a point.

#include <cstdint>

#include "foundation/Sort.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"

namespace {

// Host handles as numbers, sorted and without repeats for bisection.
using HandleSet = DynamicArray<uintptr_t>;

void SortUnique(HandleSet& set) {
    if (set.Count() < 2)
        return;
    SortArray(set.data, 0, set.Count() - 1);
    int n = 1;
    for (int i = 1; i < set.Count(); ++i)
        if (set[i] != set[n - 1])
            set[n++] = set[i];
    set.ReAlloc(n);
}

bool Contains(const HandleSet& set, const void* h) {
    return set.FindBinTree(reinterpret_cast<uintptr_t>(h)) >= 0;
}

// Every host point of an element's points.
void AddElemHostPnts(HandleSet& out, const Nurbs<double>& model, const Element<double>& e) {
    if (!e.IsPt())
        return;
    PntTopo pt = e.FirstTopo();
    do {
        const int p = e.Pnt(pt);
        if (model.pnts.IsPnt(p) && model.pnts[p].hostPnt)
            out.Add(reinterpret_cast<uintptr_t>(model.pnts[p].hostPnt), e.CalcPRefCount());
    } while (e.IterElemP(pt));
}

struct UsedScan {
    st_MeshEditOp* edit;
    const HandleSet* goingPols;  // polygons being removed: their points are free
    const HandleSet* candidates;
    DynamicArray<bool>* used;  // per candidate
};

int MarkUsedFnc(void* data, st_GCorePolygon* pol) {
    UsedScan& scan = *static_cast<UsedScan*>(data);
    if (Contains(*scan.goingPols, pol))
        return 0;
    HostPolyInfo info{};
    if (!scan.edit->polyInfo(scan.edit->state, pol, &info) || !info.points)
        return 0;
    for (int k = 0; k < info.numPnts; ++k) {
        const int i = scan.candidates->FindBinTree(reinterpret_cast<uintptr_t>(info.points[k]));
        if (i >= 0)
            (*scan.used)[i] = true;
    }
    return 0;
}

// Removes the polygons, then every candidate point that neither a polygon
// left in the host nor keep uses. Without the host's scans no point is known
// to be free, so none goes.
void RemovePolsPnts(st_MeshEditOp* edit, HandleSet& pols, HandleSet& pnts, const HandleSet* keep) {
    if (!edit || !edit->state)
        return;
    SortUnique(pols);
    SortUnique(pnts);
    if (edit->remPoly)
        for (int i = 0; i < pols.Count(); ++i)
            edit->remPoly(edit->state, reinterpret_cast<st_GCorePolygon*>(pols[i]));
    if (pnts.Count() == 0 || !edit->remPoint || !edit->polyScan || !edit->polyInfo)
        return;
    DynamicArray<bool> used;
    used.ReAlloc(pnts.Count());
    for (int i = 0; i < pnts.Count(); ++i)
        used[i] = keep && Contains(*keep, reinterpret_cast<const void*>(pnts[i]));
    UsedScan scan{edit, &pols, &pnts, &used};
    edit->polyScan(edit->state, &MarkUsedFnc, &scan, HOST_LAYER_ALL, 0);
    for (int i = 0; i < pnts.Count(); ++i)
        if (!used[i])
            edit->remPoint(edit->state, reinterpret_cast<st_GCoreVertex*>(pnts[i]));
}

// The listed elements' polygons and points (indices outside the model and
// -1 are passed over).
void RemoveElems(st_MeshEditOp* edit, const Nurbs<double>& model, const DynamicArray<int>& elems,
                 const HandleSet* keep) {
    HandleSet pols, pnts;
    for (int i = 0; i < elems.Count(); ++i) {
        const Element<double>* e = model.ElemAt(elems[i]);
        if (!e)
            continue;
        if (e->hostPol)
            pols.Add(reinterpret_cast<uintptr_t>(e->hostPol), elems.Count());
        AddElemHostPnts(pnts, model, *e);
    }
    RemovePolsPnts(edit, pols, pnts, keep);
}

}  // namespace

void LwNurbs::Remove(st_MeshEditOp* edit, const Nurbs<double>& model) {
    HandleSet pols, pnts;
    for (int i = 0; i < model.pnts.Count(); ++i)
        if (model.pnts[i].hostPnt)
            pnts.Add(reinterpret_cast<uintptr_t>(model.pnts[i].hostPnt), model.pnts.Count());
    for (int i = 0; i < model.elems.Count(); ++i)
        if (model.elems[i] && model.elems[i]->hostPol)
            pols.Add(reinterpret_cast<uintptr_t>(model.elems[i]->hostPol), model.elems.Count());
    RemovePolsPnts(edit, pols, pnts, nullptr);
}

void LwNurbs::Remove(st_MeshEditOp* edit, const Nurbs<double>& model, int elem) {
    DynamicArray<int> one;
    one.Add(elem, 1);
    RemoveElems(edit, model, one, nullptr);
}

void LwNurbs::Remove(st_MeshEditOp* edit, const Nurbs<double>& model, const DynamicArray<int>& elems) {
    RemoveElems(edit, model, elems, nullptr);
}

bool LwNurbs::WriteRemove(st_MeshEditOp* edit, const EditNurbs<double>& op) {
    // The result first: a source goes only once all of its replacement is in
    // the host, and none of the points the result stands on goes with it.
    HostPnts pnts;
    const Nurbs<double>* out = op.OutNurbs();
    if (out && lwnurbs_write::WriteModel(edit, *out, pnts) != 0)
        return false;
    const Nurbs<double>* src = op.IsRemoveEditElemI() ? op.SrcNurbs() : nullptr;
    if (!src)
        return true;
    HandleSet keep;
    for (int i = 0; i < pnts.Count(); ++i)
        if (pnts[i])
            keep.Add(reinterpret_cast<uintptr_t>(pnts[i]), pnts.Count());
    SortUnique(keep);
    RemoveElems(edit, *src, op.delSrcElems, &keep);
    return true;
}
