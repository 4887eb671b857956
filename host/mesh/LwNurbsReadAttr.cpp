// What tools read of a layer beside its geometry: UV maps, materials from
// surface names, sketch colours from "COLR" tags, and whether the host's
// current object is still the one read.

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/ArrayHelpers.h"
#include "host/mesh/LwNurbs.h"
#include "host/adapters/LwSketchColor.h"

// Appends the maps' names to the model and their values to one shared array, pnts.uvs. Corners and
// points hold only an interval into that array, so the values of one owner must be added without a
// break.
void LwNurbs::AllocUV(st_MeshEditOp* edit, HostGlobalFunc* global) {
    if (!edit || !edit->state || !global || !edit->pointVSelect)
        return;
    const auto* objs =
        static_cast<const HostSceneObjects*>(global(HOST_SVC_SCENE_OBJECTS, HOST_GLOBAL_TRANSIENT));
    if (!objs || !objs->numVMaps || !objs->vmapName)
        return;

    // The object's named "TXUV" maps; model map first + k is map k.
    const int first = uvNames.Count();
    // An entry is added here and to uvNames together, which keeps k and first + k in step. If the
    // model already had two names, map 1 here is model map 3.
    DynamicArray<HostVMapID> maps;
    const int listed = objs->numVMaps(HOST_ID_TXUV);
    for (int k = 0; k < listed; ++k) {
        const char* name = objs->vmapName(HOST_ID_TXUV, k);
        if (!name || !*name)
            continue;
        // The type is checked only when the host can report it; otherwise the listing is taken at
        // its word.
        if (objs->vmapType && objs->vmapType(HOST_ID_TXUV, k) != HOST_ID_TXUV)
            continue;
        maps.Add(edit->pointVSelect(edit->state, nullptr, HOST_ID_TXUV, name), 4);
        uvNames.Add(new DynamicString<char>(name), 4);
    }
    const int nMaps = maps.Count();
    if (nMaps == 0)
        return;

    // The value reads use the currently selected map, so this runs before each of them. A map with
    // an id is selected by that id alone, one without by type and name.
    auto select = [&](int k) {
        const char* name = uvNames[first + k]->GetString();
        edit->pointVSelect(edit->state, maps[k], maps[k] ? 0u : HOST_ID_TXUV, maps[k] ? nullptr : name);
    };
    DynamicArray<PntUv<double>>& uvs = pnts.uvs;

    // Per-polygon values, one run per corner, shared with its twin.
    if (edit->pointVPGet)
        for (int e = 0; e < elems.Count(); ++e) {
            Elem* el = elems[e];
            if (!el || !el->hostPol || !el->IsPt())
                continue;
            // This is the most the element can add, one value per corner and map, and serves only
            // to reserve room.
            const int want = el->CalcPRefCount() * nMaps;
            if (want > 0)
                EnlargeItemArrayMem(uvs, e, want, want, elems.Count());
            PntTopo pt = el->FirstTopo();
            do {
                ShaPRef<double, PRef<double>> s = el->ShaPM(pt);
                if (!s.ref || !pnts.IsPnt(s.ref->pnt))
                    continue;
                st_GCoreVertex* hp = pnts[s.ref->pnt].hostPnt;
                // Maps without a value here add nothing, so a run can be shorter than nMaps; three
                // maps with one lacking give a run of two. Each entry therefore carries its own
                // map index.
                const int start = uvs.Count();
                for (int k = 0; k < nMaps; ++k) {
                    float v[HOST_VMAP_MAX_DIM] = {0, 0, 0, 0};
                    select(k);
                    if (hp && edit->pointVPGet(edit->state, hp, el->hostPol, v))
                        uvs.Add(PntUv<double>{first + k, double(v[0]), double(v[1])}, want > 0 ? want : 16);
                }
                // A corner without values gets an empty interval, replacing whatever it held.
                const Interval run = uvs.Count() > start ? Interval(start, uvs.Count() - start) : Interval();
                s.ref->uv = run;
                if (s.twin)
                    s.twin->uv = run;
            } while (el->IterElemShaP(pt));
        }

    // Per-point values.
    if (edit->pointVGet)
        for (int i = 0; i < pnts.Count(); ++i) {
            Pnt<double>& p = pnts[i];
            if (!p.hostPnt)
                continue;
            for (int k = 0; k < nMaps; ++k) {
                float v[HOST_VMAP_MAX_DIM] = {0, 0, 0, 0};
                select(k);
                if (!edit->pointVGet(edit->state, p.hostPnt, v))
                    continue;
                // The run is opened at the first value found, at the current end of the array. A
                // point without values keeps its empty interval.
                if (p.uv.count <= 0)
                    p.uv = Interval(uvs.Count(), 0);
                uvs.Add(PntUv<double>{first + k, double(v[0]), double(v[1])}, pnts.Count());
                ++p.uv.count;
            }
        }
}

// Gathers each element's surface name pointer, sorts and reduces these to distinct ones, and uses
// the position in that list as the material index.
void LwNurbs::AllocMat(st_MeshEditOp* edit, HostGlobalFunc* /*global*/) {
    if (!edit || !edit->state || !edit->polyInfo)
        return;
    // The host hands out one text per surface name: the text's identity is
    // the name.
    DynamicArray<const char*> surf;
    surf.ReAlloc(elems.Count());
    DynamicArray<const char*> names;
    for (int e = 0; e < elems.Count(); ++e) {
        // The slot is cleared first, since an element without a host polygon or polygon info
        // leaves it untouched.
        surf[e] = nullptr;
        HostPolyInfo info{};
        if (elems[e] && elems[e]->hostPol && edit->polyInfo(edit->state, elems[e]->hostPol, &info))
            surf[e] = info.surface;
        if (surf[e])
            names.Add(surf[e], 16);
    }
    // std::less gives a total order even for pointers into unrelated texts, which a plain
    // comparison does not promise. The order is by address, not alphabetical, so material numbers
    // need not agree between two reads.
    const auto less = std::less<const char*>();
    std::sort(names.begin(), names.end(), less);
    names.ReAlloc(int(std::unique(names.begin(), names.end()) - names.begin()));
    // For surfaces b, a, b with a at the lower address, the elements get 1, 0, 1. An element
    // without a surface name gets -1.
    for (int e = 0; e < elems.Count(); ++e)
        if (elems[e])
            elems[e]->mat =
                surf[e] ? int(std::lower_bound(names.begin(), names.end(), surf[e], less) - names.begin())
                        : -1;
    // The names are stored in the same sorted order, so that mat indexes matNames directly.
    matNames.Reset();
    matNames.ReAllocMem(names.Count());
    for (const char* n : names)
        matNames.Add(new DynamicString<char>(n), names.Count());
}

void LwNurbs::AllocSketchCol(st_MeshEditOp* edit, HostGlobalFunc* /*global*/) {
    if (!edit || !edit->state || !edit->polyTag)
        return;
    for (int e = 0; e < elems.Count(); ++e) {
        Elem* el = elems[e];
        if (!el || !el->hostPol)
            continue;
        const int k = LwSketchColIndex(edit->polyTag(edit->state, el->hostPol, HOST_ID_COLR));
        // A negative index means no match, and the element keeps the sketch value it had.
        if (k >= 0)
            el->sketch = k;
    }
}

// Compares the texts, not the pointers. A missing service or query counts as no name, the same way
// the constructor leaves objName empty, so the two cases agree.
bool LwNurbs::IsValidObjName(HostGlobalFunc* global) const {
    const char* now = nullptr;
    if (global)
        if (const auto* q =
                static_cast<const HostStateQuery*>(global(HOST_SVC_STATE_QUERY, HOST_GLOBAL_TRANSIENT)))
            if (q->object)
                now = q->object();
    // No name then and none now, or the same name.
    return std::strcmp(objName.GetString(), now ? now : "") == 0;
}
