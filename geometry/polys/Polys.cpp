// Polygon sets: contents, copies, attributes.

#include "geometry/polys/Polys.h"

#include <climits>
#include <cstdio>

#include "data_structures/cell/BMaterial.h"
#include "geometry/base/Remap.h"
#include "geometry/mesh/pol/PolsReadAhead.h"
#include "view/Vpt.h"

namespace {

// Container::SetNull for the indices that name a slot of cont.
template <class T>
void SetNullInRange(Container<T>& cont, const DynamicArray<int>& indices) {
    for (int j = 0; j < indices.Count(); ++j)
        if (const int i = indices[j]; i >= 0 && i < cont.Count())
            SetNullInCont(cont.items, cont.count, i);
}

// Drops null slots keeping the order; true when any was dropped.
template <class T>
bool ShrinkCont(Container<T>& cont) {
    const int n = cont.Count();
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (cont.items[i])
            cont.items[k++] = cont.items[i];
    for (int i = k; i < n; ++i)
        cont.items[i] = nullptr;
    cont.count = k;
    return k < n;
}

// Drops the list slots of the empty face slots of pols (whatever the lists
// hold there), keeping the order of the rest.
void DropListsOfNullFaces(Container<DynamicArray<int>>& l, const Container<Pol>& pols) {
    const int n = pols.Count();
    int k = 0;
    for (int i = 0; i < l.Count(); ++i) {
        if (i < n && !pols[i]) {
            delete l.items[i];
            l.items[i] = nullptr;
            continue;
        }
        l.items[k++] = l.items[i];
    }
    for (int i = k; i < l.Count(); ++i)
        l.items[i] = nullptr;
    l.count = k;
}

}  // namespace

Polys::Polys(Elements& elems, bool faces, bool surfaces, bool instances) : elements(&elems) {
    if (faces || surfaces || instances)
        AddFromElem(false, faces, surfaces, instances, false);
}

Polys::Polys(const Polys& source, bool newPnts, const CSys<double>* frame) : elements(source.elements) {
    Copy(source, newPnts);
    if (frame)
        TransfCStoWORLD(*frame);
}

Polys::~Polys() {
    Reset();
}

void Polys::Reset() {
    // Items and maps before the table they name.
    pols.Reset();
    surfs.Reset();
    shpInsts.Reset();
    ResetTopo();
    uvMaps.Reset();
    pnts.Reset();
}

void Polys::ResetTopo() {
    polTopo.Reset();
    surfTopo.Reset();
}

void Polys::Copy(const Polys& source, bool newPnts) {
    if (&source == this)
        return;
    // The tables named the old points and faces.
    ResetTopo();
    pnts.Reset();
    if (newPnts) {
        pnts.AddPntsAsNew(source.pnts);
    } else {
        pnts.ReAllocMem(source.pnts.Count());
        for (int i = 0; i < source.pnts.Count(); ++i) {
            Pnt<double> p = source.pnts[i];
            // Corner runs and UV runs name the source's own tables.
            p.topo = Interval();
            p.uv = Interval();
            pnts.AddPoint(p, source.pnts.Count());
        }
    }
    pols.Reset();
    pols.ReAllocMem(source.pols.Count());
    for (int i = 0; i < source.pols.Count(); ++i) {
        PolsReadAhead(source.pols, i, sizeof(Pol));  // the copy reads the whole record
        if (const Pol* f = source.pols[i])
            pols.Add(ObjBlockNew<Pol>(Pol::ThreadReadBlocks(), 0, pnts, *f), source.pols.Count());
    }
    if (newPnts)
        ClearElemPol();
    uvMaps.Reset();
    CloneContToCont(uvMaps, source.uvMaps);
    // The faces moved down over the source's empty slots; their lists follow.
    for (int m = 0; m < uvMaps.Count(); ++m)
        if (uvMaps[m])
            DropListsOfNullFaces(uvMaps[m]->pols, source.pols);
}

void Polys::ClearElemPol() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->elem = -1;
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->elemIndex = -1;
}

void Polys::AddFromElem(bool readUv, bool faces, bool surfaces, bool instances, bool onlySelected) {
    if (!elements)
        return;
    const Elements& es = *elements;
    // One map for the whole call: a host point used by several elements
    // enters the table once.
    DynamicArray<int> map;
    map.ReAlloc(es.PntCount());
    for (int i = 0; i < map.Count(); ++i)
        map[i] = -1;
    const int n = es.ElemCount();
    // A read of every face takes about every point: room for all at once
    // instead of a table copied at each doubling.
    if (faces && !onlySelected && es.PntCount() > 0 && pnts.Count() <= INT_MAX - es.PntCount())
        pnts.ReAllocMem(pnts.Count() + es.PntCount());
    // Faces come in blocks, not one heap call each.
    ObjBlockScope<Pol::ReadBlocks> faceBlocks(Pol::ThreadReadBlocks());
    for (int e = 0; e < n; ++e) {
        faceBlocks.Makers().bound = n - e;
        if (onlySelected && !es.IsElemSel(e))
            continue;
        if (faces && es.IsFace(e)) {
            if (Pol* f = es.AcquirePolygon(pnts, e, map))
                pols.Add(f, n);
        } else if (surfaces && es.IsNurbsSurf(e)) {
            if (Surf* s = es.AcquireSurf(pnts, e, map))
                surfs.Add(s, n);
        } else if (instances && es.IsShpInst(e)) {
            if (ShpInst* s = es.acquireShpInst(e))
                shpInsts.Add(s, n);
        }
    }
    if (readUv)
        es.ReadUv(*this);
}

bool Polys::AddPol(const Pol& pol, int reserve) {
    if (pol.Count() < 2)
        return false;
    pols.Add(new Pol(pnts, pol), reserve < 1 ? 1 : reserve);
    return true;
}

bool Polys::AddPol(const Points<double>& table, const DynamicArray<int>& idx, int reserve) {
    const int n = idx.Count();
    if (n < 2)
        return false;
    for (int i = 0; i < n; ++i)
        if (!table.IsPnt(idx[i]))
            return false;
    DynamicArray<int> fresh;
    fresh.ReAlloc(n);
    pnts.ReAllocMem(pnts.Count() + n);
    for (int i = 0; i < n; ++i) {
        // The runs named the other table's corners and UVs: no corners here,
        // and copies of the UV entries.
        Pnt<double> p = table[idx[i]];
        p.topo = Interval();
        p.uv = &table == &pnts ? p.uv : pnts.CopyUvRun(table, p.uv);
        fresh[i] = pnts.AddPoint(p, n);
    }
    return AddPol(fresh, reserve);
}

bool Polys::AddPol(const DynamicArray<int>& idx, int reserve) {
    return AddPol(idx.Data(), idx.Count(), reserve);
}

bool Polys::AddPol(const int* idx, int count, int reserve) {
    if (!idx || count < 2)
        return false;
    pols.Add(new Pol(pnts, idx, count), reserve < 1 ? 1 : reserve);
    return true;
}

void Polys::SetPolNull(const DynamicArray<int>& indices) {
    for (int m = 0; m < uvMaps.Count(); ++m)
        if (Map* map = uvMaps[m])
            SetNullInRange(map->pols, indices);
    SetNullInRange(pols, indices);
}

bool Polys::ShrinkPolNull() {
    // Each map drops the slots of the faces that went, so lists stay by
    // their faces.
    const int n = pols.Count();
    bool any = false;
    for (int i = 0; i < n && !any; ++i)
        any = !pols[i];
    if (!any)
        return false;
    for (int m = 0; m < uvMaps.Count(); ++m)
        if (uvMaps[m])
            DropListsOfNullFaces(uvMaps[m]->pols, pols);
    ShrinkCont(pols);
    // Faces moved down: the records name old slots.
    polTopo.Reset();
    return true;
}

int Polys::ShrinkNull() {
    ShrinkPolNull();
    const int before = surfs.Count();
    ShrinkSurfNull();
    return before;
}

bool Polys::ShrinkSurfNull() {
    if (!ShrinkCont(surfs))
        return false;
    surfTopo.Reset();
    return true;
}

void Polys::SetMaterial(int m) {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->mat = m;
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->mat = m;
}

void Polys::SetSketchColor(int c) {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->sketch = c;
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->sketch = c;
}

void Polys::RemapPnt(const Points<double>& source) {
    if (&source == &pnts)
        return;
    Remap<double> remap(pnts, source, e_RemapMode_Leg);
    for (int i = 0; i < pols.Count(); ++i) {
        Pol* f = pols[i];
        if (!f)
            continue;
        remap.RemapPntLegacy(f->corners);
        f->points = &pnts;
        f->Reset2D();
    }
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->RemapPntLegacy(remap);
}

void Polys::RemapMat(const Interval& range, const Container<BMaterial>& materials) {
    if (materials.Count() == 0 || !elements)
        return;
    DynamicArray<int> host;
    host.ReAlloc(materials.Count());
    for (int j = 0; j < materials.Count(); ++j) {
        const BMaterial* m = materials[j];
        const char* name = m ? m->Str().GetString() : nullptr;
        host[j] = elements->AddMatRGB(name ? name : "", m ? m->m_color : Vec3<double>(0.7, 0.7, 0.7));
    }
    for (int i = range.start; i < range.start + range.count; ++i) {
        Pol* f = i >= 0 && i < pols.Count() ? pols[i] : nullptr;
        // A material outside the list keeps its number: it names no entry here.
        if (f && f->mat >= 0 && f->mat < host.Count())
            f->mat = host[f->mat];
    }
}

void Polys::AllocMissing2D() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i] && !pols[i]->Is2D())
            pols[i]->Alloc2d();
}

void Polys::ExportElemPolys(DynamicArray<int>& out, const DynamicArray<int>& list) const {
    for (int j = 0; j < list.Count(); ++j) {
        const int i = list[j];
        const Pol* f = i >= 0 && i < pols.Count() ? pols[i] : nullptr;
        out.Add(f ? f->elem : -1, list.Count());
    }
}

void Polys::Log(const char* text) const {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->Log(text, i);
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->Log(text, i);
}

void Polys::Draw(Vpt<double>& vpt, e_Col col, const CSys<double>* frame) const {
    char num[16];
    for (int i = 0; i < pnts.Count(); ++i) {
        Pos3 p = pnts.Pos(i);
        if (frame)
            frame->CalcPntIjkToWorld(p, pnts.Pos(i));
        std::snprintf(num, sizeof(num), "%d", i);
        vpt.DRAW_TEXT(p, num, col);
    }
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->Draw(vpt, col, frame);
}
