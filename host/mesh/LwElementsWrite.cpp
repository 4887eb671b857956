// The host element set: points, faces, UVs, materials, sketch colours and
// removal written through the mesh-edit operation of the last read.

#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"

#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElementsSurface.h"
#include "host/adapters/LwSketchColor.h"

// Sends edited geometry back to the host through the edit state. BuildBegin clears the refusal
// count and starts outPnts and outPols as copies of the read lists, so read indices stay valid
// there while new items are appended. WritePolys passes each face to WriteFace, which gets its
// host points from WritePnt, then sets surface and sketch colour. Points and faces are repointed
// at the output lists as they are written, and WriteUv relies on those new indices, so it runs
// last. Selection and removal address the polygons of the last read directly.
void LwElements::BuildBegin(BWrap* /*wrap*/) {
    refusedWrites = 0;
    outPnts = readPnts;
    outPols = readPols;
}

// With the lists empty, points that still refer to read indices find no host point; newly written
// ones are numbered from 0.
void LwElements::ResetOut() {
    outPnts.ReAlloc(0);
    outPols.ReAlloc(0);
}

// Returns null and counts a refusal when there is no edit state or the host adds no point.
st_GCoreVertex* LwElements::WritePnt(const V3& pos) {
    st_GCoreVertex* v = nullptr;
    if (HasEditState() && edit->addPoint) {
        const double xyz[3] = {pos.x, pos.y, pos.z};
        v = edit->addPoint(edit->state, xyz);
    }
    if (!v)
        ++refusedWrites;
    return v;
}

// Finds or makes the host point for table entry k, according to its state. A new point is added
// once and then marked written, so two faces sharing it get the same host vertex.
st_GCoreVertex* LwElements::WritePnt(Points<double>& table, int k) {
    if (!table.IsPnt(k))
        return nullptr;
    Pnt<double>& p = table[k];
    const int src = p.srcIndex;
    switch (p.state) {
        case e_PntState_Host:
        case e_PntState_Written:
            // A source index outside the output names no host point.
            return src >= 0 && src < outPnts.Count() ? outPnts[src] : nullptr;
        case e_PntState_New: {
            st_GCoreVertex* h = WritePnt(p.pos);
            if (!h)
                return nullptr;
            outPnts.Add(h, 256);
            p.state = e_PntState_Written;
            // From here on the index refers to outPnts: after a read of 8 points, the first new
            // one gets 8.
            p.srcIndex = outPnts.Count() - 1;
            return h;
        }
        default:
            // Other states are read points with a changed position. They are moved in place, and
            // their index stays good for later lookups because outPnts began as a copy of
            // readPnts.
            if (src < 0 || src >= readPnts.Count())
                return nullptr;
            MovePnt(src, p.pos);
            p.state = e_PntState_Written;
            return readPnts[src];
    }
}

// An index outside the read points is ignored; a missing callback or a nonzero result from the
// host counts as a refusal.
void LwElements::MovePnt(int k, const V3& pos) {
    if (k < 0 || k >= readPnts.Count())
        return;
    const double xyz[3] = {pos.x, pos.y, pos.z};
    if (!HasEditState() || !edit->pntMove || edit->pntMove(edit->state, readPnts[k], xyz) != 0)
        ++refusedWrites;
}

// Adds a polygon with the type of read polygon e, passing e to the host as the template. The
// result is not entered in outPols.
st_GCorePolygon* LwElements::WriteElem(int e, const HostPnts& pnts) {
    // A one-point face (a point of the sketch) is copied too.
    if (pnts.Count() < 1 || e < 0 || e >= readPols.Count())
        return nullptr;
    st_GCorePolygon* p =
        HasEditState() && edit->addPoly
            ? edit->addPoly(edit->state, readTypes[e], readPols[e], nullptr, pnts.Count(), pnts.Data())
            : nullptr;
    if (!p)
        ++refusedWrites;
    return p;
}

// A source polygon e takes precedence over material m; the chosen surface is used only when both
// are -1.
void LwElements::SetPolSurface(st_GCorePolygon* pol, int e, int m) {
    if (!pol || !HasEditState() || !edit->polySurf)
        return;
    if (e != -1) {
        drawPolElemMaterial(pol, e);
    } else if (m == -1) {
        // A new face takes the surface a tool panel chose, else the host's
        // current one.
        if (const char* s = chosen_surface_name())
            edit->polySurf(edit->state, pol, s);
    } else {
        drawPolMaterial(pol, m);
    }
}

// Stops at the first point without a host vertex. Points written before it stay in the host, and
// ids is then incomplete, so a false result means it must not be used.
bool LwElements::WriteTablePnts(HostPnts& ids, Points<double>& table, const int* idx, int n) {
    ids.ReAlloc(0);
    ids.ReAllocMem(n);
    for (int c = 0; c < n; ++c) {
        st_GCoreVertex* h = WritePnt(table, idx[c]);
        if (!h)
            return false;
        ids.Add(h, n);
    }
    return true;
}

st_GCorePolygon* LwElements::WriteFace(Pol& pol, int growth) {
    if (pol.Count() < 2 || !pol.points || !HasEditState() || !edit->addPoly)
        return nullptr;
    HostPnts ids;
    // A corner without a host point would leave a face short of a corner.
    if (!WriteTablePnts(ids, *pol.points, pol.corners.Data(), pol.Count()))
        return nullptr;
    st_GCorePolygon* h = edit->addPoly(edit->state, HOST_ID_FACE, nullptr, nullptr, ids.Count(), ids.Data());
    if (!h)
        return nullptr;
    // Must run before elem is overwritten below: here it still names the read polygon whose
    // surface is copied.
    SetPolSurface(h, pol.elem, pol.mat);
    if (pol.sketch != -1)
        drawSketchColor(h, pol.sketch);
    // Taken before the Add, so it is the index the new face is about to get.
    pol.elem = outPols.Count();
    outPols.Add(h, growth < 1 ? 1 : growth);
    return h;
}

// Writes all faces, or just those in list, and returns how many could not be written. With 5
// faces, a list of 0 and 9 gives at least 1, for the 9.
int LwElements::WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) {
    const int n = list ? list->Count() : pols.Count();
    int unwritten = 0;
    for (int j = 0; j < n; ++j) {
        const int f = list ? (*list)[j] : j;
        // An empty slot has nothing to write; an index outside the list does.
        if (f < 0 || f >= pols.Count() || (pols[f] && !WriteFace(*pols[f], n)))
            ++unwritten;
    }
    // Waits for all faces, because UVs are attached through the elem and srcIndex values set while
    // writing them.
    WriteUv(pols, maps, list);
    return unwritten;
}

// Writes a value for each corner, even where corners share one point value. Faces without an
// output polygon, or whose UV list differs in length from their corners, are skipped.
void LwElements::WriteUv(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) {
    if (!HasEditState() || !edit->pointVSelect || !edit->pntVPMap)
        return;
    const int n = list ? list->Count() : pols.Count();
    for (int m = 0; m < maps.Count(); ++m) {
        const Polys::Map* map = maps[m];
        if (!map || map->uvs.Count() == 0)
            continue;
        bool selected = false;
        for (int j = 0; j < n; ++j) {
            const int f = list ? (*list)[j] : j;
            const Pol* pol = f >= 0 && f < pols.Count() ? pols[f] : nullptr;
            const DynamicArray<int>* uv = map->List(f);
            if (!pol || !pol->points || pol->elem < 0 || pol->elem >= outPols.Count() || !uv ||
                uv->Count() != pol->Count())
                continue;
            for (int c = 0; c < pol->Count(); ++c) {
                const int i = (*uv)[c];
                const int p = pol->corners[c];
                if (i < 0 || i >= map->uvs.Count() || !pol->points->IsPnt(p))
                    continue;
                const int src = (*pol->points)[p].srcIndex;
                if (src < 0 || src >= outPnts.Count())
                    continue;
                // The map is selected at its first usable corner and then once only, so a map with
                // nothing to write does not reach the host.
                if (!selected) {
                    edit->pointVSelect(edit->state, nullptr, HOST_ID_TXUV, map->Name());
                    selected = true;
                }
                const float v[2] = {float(map->uvs[i].x), float(map->uvs[i].y)};
                edit->pntVPMap(edit->state, outPnts[src], outPols[pol->elem], 2, v);
            }
        }
    }
}

void LwElements::WriteMat() {
    for (int m = 0; m < materials.Count(); ++m)
        if (const BMaterial* b = materials[m])
            lwsurface::SetBaseColor(b->Str().GetString(), b->m_color);
}

// The colour of an existing surface with this name wins; rgb is used only when the host has none
// to give.
int LwElements::AddMatRGBunique(const char* name, const V3& rgb, int growth) {
    V3 c = rgb;
    lwsurface::BaseColor(name, c);
    return AddMatRGB(name, c, growth);
}

void LwElements::drawSketchColor(st_GCorePolygon* pol, int colour) {
    const char* text = LwSketchColTag(colour);
    if (pol && text && HasEditState() && edit->polyTagSet)
        edit->polyTagSet(edit->state, pol, HOST_ID_COLR, text);
}

// Copies the surface by name from read polygon e; if the host reports none, pol is left as it is.
void LwElements::drawPolElemMaterial(st_GCorePolygon* pol, int e) {
    if (!pol || e < 0 || e >= readPols.Count() || !HasEditState() || !edit->polyInfo || !edit->polySurf)
        return;
    HostPolyInfo qi{};
    if (edit->polyInfo(edit->state, readPols[e], &qi) && qi.surface)
        edit->polySurf(edit->state, pol, qi.surface);
}

void LwElements::drawPolMaterial(st_GCorePolygon* pol, int m) {
    if (!pol || m < 0 || m >= materials.Count() || !HasEditState() || !edit->polySurf)
        return;
    const BMaterial* b = materials[m];
    const char* name = b ? b->Str().GetString() : nullptr;
    // An empty slot or a null name is passed to the host as an empty string.
    edit->polySurf(edit->state, pol, name ? name : "");
}

void LwElements::SetElemSelection(int e, bool on) {
    if (e >= 0 && e < readPols.Count() && HasEditState() && edit->polySelect)
        edit->polySelect(edit->state, readPols[e], on ? 1 : 0);
}

void LwElements::Remove(int e) {
    if (e < 0 || e >= readPols.Count() || !HasEditState() || !edit->remPoint || !edit->remPoly)
        return;
    DynamicArray<st_GCoreVertex*> c;
    // CornerIds fills c once, before the first removal. The read lists are not shortened, so the
    // indices of other polygons do not shift.
    for (int k = 0, n = CornerIds(e, c); k < n; ++k)
        edit->remPoint(edit->state, c[k]);
    edit->remPoly(edit->state, readPols[e]);
}

void LwElements::RemoveAll() {
    if (!HasEditState() || !edit->remPoint || !edit->remPoly)
        return;
    // Polygons go before points, so no polygon is left standing on a point already removed.
    for (int e = 0; e < readPols.Count(); ++e)
        edit->remPoly(edit->state, readPols[e]);
    for (int k = 0; k < readPnts.Count(); ++k)
        edit->remPoint(edit->state, readPnts[k]);
}
