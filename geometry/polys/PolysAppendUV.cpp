// Polygon sets: appending another set's content and copying faces out,
// with their UV lists.

#include "geometry/polys/Polys.h"

#include <algorithm>
#include <climits>

#include "geometry/mesh/pol/PolsReadAhead.h"

namespace {

// The room a table of count items and capacity slots needs for add more:
// the capacity when they fit, else the sum and at least half again, so a
// set that takes many small sets in turn (a fence's repeats) copies its
// tables a logarithmic number of times rather than at every append.
int AppendRoom(int count, int capacity, int add) {
    const long long want = (long long)count + add;
    if (want <= capacity)
        return capacity;
    return int(std::min<long long>(INT_MAX, std::max(want, count + count / 2LL)));
}

// Copies of src's point records appended to dst: corner runs name src's
// corner table and are dropped, UV runs are copied along.
void AppendUvPntCopies(Points<double>& dst, const Points<double>& src) {
    const int n = src.Count();
    dst.ReAllocMem(AppendRoom(dst.Count(), dst.pnts.Capacity(), n));
    for (int i = 0; i < n; ++i) {
        Pnt<double> p = src[i];
        p.topo = Interval();
        p.uv = dst.CopyUvRun(src, p.uv);
        dst.AddPoint(p, n);
    }
}

// The face slots of set that hold a face, in order; true when that is every
// slot.
bool PolysFilledSlots(DynamicArray<int>& out, const Container<Pol>& pols) {
    out.ReAllocMem(pols.Count());
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            out.Add(i, pols.Count());
    return out.Count() == pols.Count();
}

}  // namespace

void Polys::AddPolysNurbsUV(const Polys& other, bool faces, bool surfaces, bool instances) {
    if (&other == this)
        return;
    if (other.pnts.Count() == 0 && other.pols.Count() == 0 && other.surfs.Count() == 0 &&
        other.shpInsts.Count() == 0)
        return;
    const int n = pnts.Count();
    const bool built = polTopo.IsBuilt();
    AppendUvPntCopies(pnts, other.pnts);
    // The new points get empty lists, so a built table stays built.
    if (built && pnts.Count() > n) {
        polTopo.pntPolI.ReAllocMem(pnts.pnts.Capacity(), 0);
        polTopo.pntPolI.ReAlloc(pnts.Count());
    }
    surfTopo.Reset();
    if (faces) {
        const int before = pols.Count();
        DynamicArray<int> list;
        const bool whole = PolysFilledSlots(list, other.pols);
        pols.ReAllocMem(AppendRoom(before, pols.Capacity(), list.Count()));
        for (int j = 0; j < list.Count(); ++j) {
            Pol* f = new Pol(pnts, *other.pols[list[j]]);
            for (int k = 0; k < f->Count(); ++k)
                f->corners[k] += n;
            pols.Add(f, list.Count());
        }
        if (uvMaps.Count() > 0 || other.uvMaps.Count() > 0) {
            uvMaps.Unify(other.uvMaps, before);
            if (whole)
                uvMaps.AddUvPolysExt(other);
            else
                uvMaps.AddUvPolysExt(other, list);
        }
        if (built)
            for (int i = before; i < pols.Count(); ++i)
                polTopo.AddPolPntPolI(i);
    }
    if (surfaces)
        for (int i = 0; i < other.surfs.Count(); ++i)
            if (const Surf* s = other.surfs[i]) {
                Surf* c = s->Clone(pnts);
                c->PntAddLegacy(n);
                surfs.Add(c, other.surfs.Count());
            }
    if (instances)
        for (int i = 0; i < other.shpInsts.Count(); ++i)
            if (const ShpInst* s = other.shpInsts[i])
                shpInsts.Add(s->Clone(), other.shpInsts.Count());
}

void Polys::AddPolysEqualPntsUV(const Polys& other) {
    DynamicArray<int> list;
    if (!PolysFilledSlots(list, other.pols)) {
        AddPolysEqualPntsUV(other, list);
        return;
    }
    if (&other == this)
        return;
    const int before = pols.Count();
    pols.ReAllocMem(before + list.Count());
    for (int j = 0; j < list.Count(); ++j)
        pols.Add(new Pol(pnts, *other.pols[j]), list.Count());
    uvMaps.AddUvPolysExt(other);
    // A table over no points lists nothing: its faces are not read.
    if (polTopo.IsBuilt() && polTopo.pntPolI.Count() > 0)
        for (int i = before; i < pols.Count(); ++i)
            polTopo.AddPolPntPolI(i);
}

void Polys::AddPolysEqualPntsUV(const Polys& other, const DynamicArray<int>& list, bool projections) {
    // Faces of this set would move while being read.
    if (&other == this)
        return;
    const int before = pols.Count();
    DynamicArray<int> taken;
    taken.ReAllocMem(list.Count());
    for (int j = 0; j < list.Count(); ++j) {
        // The listed faces lie anywhere: each whole record is asked for ahead.
        PolsReadAheadListed(other.pols, list, j, sizeof(Pol));
        const int i = list[j];
        if (i < 0 || i >= other.pols.Count() || !other.pols[i])
            continue;
        // In blocks when the caller set them (an ObjBlockScope).
        pols.Add(ObjBlockNew<Pol>(Pol::ThreadReadBlocks(), 0, pnts, *other.pols[i], projections),
                 list.Count());
        taken.Add(i, list.Count());
    }
    uvMaps.AddUvPolysExt(other, taken);
    // A table over no points lists nothing: its faces are not read.
    if (polTopo.IsBuilt() && polTopo.pntPolI.Count() > 0)
        for (int i = before; i < pols.Count(); ++i)
            polTopo.AddPolPntPolI(i);
}

void Polys::MovePolysEqualPntsUV(Polys& other) {
    if (&other == this)
        return;
    DynamicArray<int> list;
    const bool whole = PolysFilledSlots(list, other.pols);
    // The lists are read off the faces before they leave.
    if (whole)
        uvMaps.AddUvPolysExt(other);
    else
        uvMaps.AddUvPolysExt(other, list);
    const int before = pols.Count();
    pols.ReAllocMem(before + list.Count());
    for (int j = 0; j < list.Count(); ++j) {
        Pol* f = other.pols.items[list[j]];
        other.pols.items[list[j]] = nullptr;
        f->points = &pnts;
        pols.Add(f, list.Count());
    }
    other.polTopo.Reset();
    // A table over no points lists nothing: its faces are not read.
    if (polTopo.IsBuilt() && polTopo.pntPolI.Count() > 0)
        for (int i = before; i < pols.Count(); ++i)
            polTopo.AddPolPntPolI(i);
}

void Polys::ExportPolysUVslow(Polys& dest, const DynamicArray<int>& list) const {
    // Indices keep their meaning only over a copy of the whole table.
    if (&dest == this || dest.pnts.Count() != 0)
        return;
    AppendUvPntCopies(dest.pnts, pnts);
    dest.ResetTopo();
    dest.uvMaps.Unify(uvMaps, dest.pols.Count());
    for (int j = 0; j < list.Count(); ++j) {
        const int i = list[j];
        const Pol* f = i >= 0 && i < pols.Count() ? pols[i] : nullptr;
        if (!f)
            continue;
        dest.pols.Add(new Pol(dest.pnts, *f), list.Count());
        dest.uvMaps.AddUVPol_pntext(i, list.Count(), uvMaps);
    }
}

void Polys::AddPolysUsedPntsUV(const Polys& other, const DynamicArray<int>* list) {
    if (&other == this)
        return;
    const int before = pols.Count();
    DynamicArray<int> map, faces, idx;
    map.ReAlloc(other.pnts.Count());
    for (int i = 0; i < map.Count(); ++i)
        map[i] = -1;
    const int n = list ? list->Count() : other.pols.Count();
    for (int k = 0; k < n; ++k) {
        const int f = list ? (*list)[k] : k;
        const Pol* p = f >= 0 && f < other.pols.Count() ? other.pols[f] : nullptr;
        if (!p)
            continue;
        idx.ReAlloc(0);
        bool ok = true;
        for (int c = 0; c < p->Count() && ok; ++c) {
            const int q = p->corners[c];
            ok = q >= 0 && q < map.Count();
            if (!ok)
                break;
            if (map[q] < 0) {
                Pnt<double> pt = other.pnts[q];
                pt.topo = Interval();
                pt.uv = pnts.CopyUvRun(other.pnts, pt.uv);
                map[q] = pnts.AddPoint(pt, other.pnts.Count());
            }
            idx.Add(map[q], p->Count());
        }
        if (!ok || !AddPol(idx, n))
            continue;
        pols.Last()->SetElemSketchMat(*p);
        faces.Add(f, n);
    }
    if (uvMaps.Count() > 0 || other.uvMaps.Count() > 0) {
        uvMaps.Unify(other.uvMaps, before);
        for (int m = 0; m < other.uvMaps.Count() && m < uvMaps.Count(); ++m)
            if (other.uvMaps[m] && uvMaps[m])
                uvMaps[m]->AddUvPolysExt(*other.uvMaps[m], faces);
    }
}
