// The mesh-edit operation's functions over the open edit, and the state
// query and scene object services. Every call checks its state first: a
// stale or foreign state, an unknown handle or a bad count is refused, never
// followed.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "headless_host/Mesh.h"

namespace headless {

namespace {

using Edit = HostMesh::EditState;

bool Selected(bool flag, int mode) {
    return mode == HOST_COUNT_SELECTED ? flag : mode == HOST_COUNT_UNSELECTED ? !flag : true;
}

int PointCount(void* state, int layers, int mode) {
    Edit* e = HostMesh::Check(state);
    if (!e)
        return 0;
    int n = 0;
    for (const auto& p : e->mesh->View().points)
        n += e->mesh->InSelector(p.second.layer, layers) && Selected(p.second.selected, mode);
    return n;
}

int PolyCount(void* state, int layers, int mode) {
    Edit* e = HostMesh::Check(state);
    if (!e)
        return 0;
    int n = 0;
    for (const auto& p : e->mesh->View().polys)
        n += !p.second.removed && e->mesh->InSelector(p.second.layer, layers) &&
             Selected(p.second.selected, mode);
    return n;
}

int PointScan(void* state, LWFastPointScanFunc* func, void* data, int layers, int selectedOnly) {
    Edit* e = HostMesh::Check(state);
    if (!e || !func)
        return 0;
    // The ids first: the callback may add items.
    std::vector<ItemId> ids;
    for (const auto& p : e->mesh->View().points)
        if (e->mesh->InSelector(p.second.layer, layers) && (!selectedOnly || p.second.selected))
            ids.push_back(p.first);
    for (ItemId id : ids)
        if (const int r = func(data, PointHandle(id)))
            return r;
    return 0;
}

int PolyScan(void* state, LWFastPolyScanFunc* func, void* data, int layers, int selectedOnly) {
    Edit* e = HostMesh::Check(state);
    if (!e || !func)
        return 0;
    std::vector<ItemId> ids;
    for (const auto& p : e->mesh->View().polys)
        if (!p.second.removed && e->mesh->InSelector(p.second.layer, layers) &&
            (!selectedOnly || p.second.selected))
            ids.push_back(p.first);
    for (ItemId id : ids)
        if (const int r = func(data, PolyHandle(id)))
            return r;
    return 0;
}

int PointInfo(void* state, st_GCoreVertex* pnt, HostPointInfo* info) {
    Edit* e = HostMesh::Check(state);
    const MeshPoint* p = e ? e->mesh->FindPoint(IdOf(pnt)) : nullptr;
    if (!p || !info)
        return 0;
    info->pnt = pnt;
    for (int k = 0; k < 3; ++k)
        info->pos[k] = p->pos[k];
    info->layer = p->layer;
    info->flags = p->selected ? HOST_PNTF_SELECTED : 0;
    return 1;
}

int PolyInfo(void* state, st_GCorePolygon* pol, HostPolyInfo* info) {
    Edit* e = HostMesh::Check(state);
    const MeshPolygon* p = e ? e->mesh->FindPoly(IdOf(pol)) : nullptr;
    if (!p || !info)
        return 0;
    info->pol = pol;
    info->type = p->type;
    info->numPnts = static_cast<int>(p->points.size());
    info->points = p->points.data();
    info->surface = p->surface;
    info->layer = p->layer;
    info->flags = p->selected ? HOST_POLF_SELECTED : 0;
    return 1;
}

int PolySelected(void* state, st_GCorePolygon* pol) {
    Edit* e = HostMesh::Check(state);
    const MeshPolygon* p = e ? e->mesh->FindPoly(IdOf(pol)) : nullptr;
    return p && p->selected ? 1 : 0;
}

st_GCoreVertex* AddPoint(void* state, const double pos[3]) {
    Edit* e = HostMesh::Check(state);
    if (!e)
        return nullptr;
    const ItemId id = e->mesh->AddPoint(pos, e->mesh->CurrentLayer());
    return id ? PointHandle(id) : nullptr;
}

st_GCorePolygon* AddPolyOf(Edit* e, uint32_t type, st_GCorePolygon* templ, const char* surface, int numPnts,
                           st_GCoreVertex* const* points) {
    if (!e || numPnts < 1 || numPnts > HostMesh::kMaxPolyPoints || !points)
        return nullptr;
    // A removed polygon still lends itself as a template.
    const MeshPolygon* t = nullptr;
    if (templ) {
        const auto it = e->mesh->View().polys.find(IdOf(templ));
        t = it == e->mesh->View().polys.end() ? nullptr : &it->second;
    }
    const std::vector<st_GCoreVertex*> list(points, points + numPnts);
    const ItemId id = e->mesh->AddPoly(type, t, surface, list, e->mesh->CurrentLayer());
    return id ? PolyHandle(id) : nullptr;
}

st_GCorePolygon* AddPoly(void* state, uint32_t type, st_GCorePolygon* templ, const char* surface, int numPnts,
                         st_GCoreVertex* const* points) {
    return AddPolyOf(HostMesh::Check(state), type, templ, surface, numPnts, points);
}

st_GCorePolygon* AddCurve(void* state, const char* surface, int numPnts, st_GCoreVertex* const* points,
                          int /*flags*/) {
    return AddPolyOf(HostMesh::Check(state), HOST_ID_CURV, nullptr, surface, numPnts, points);
}

int PntMove(void* state, st_GCoreVertex* pnt, const double pos[3]) {
    Edit* e = HostMesh::Check(state);
    MeshPoint* p = e ? e->mesh->EditPoint(IdOf(pnt)) : nullptr;
    if (!p || !pos || !std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(pos[2]))
        return 1;
    for (int k = 0; k < 3; ++k)
        p->pos[k] = pos[k];
    return 0;
}

int RemPoint(void* state, st_GCoreVertex* pnt) {
    Edit* e = HostMesh::Check(state);
    MeshPoint* p = e ? e->mesh->EditPoint(IdOf(pnt)) : nullptr;
    if (!p)
        return 1;
    p->removeAtDone = true;
    return 0;
}

int RemPoly(void* state, st_GCorePolygon* pol) {
    Edit* e = HostMesh::Check(state);
    MeshPolygon* p = e ? e->mesh->EditPoly(IdOf(pol)) : nullptr;
    if (!p)
        return 1;
    p->removed = true;
    return 0;
}

int PolySelect(void* state, st_GCorePolygon* pol, int selected) {
    Edit* e = HostMesh::Check(state);
    MeshPolygon* p = e ? e->mesh->EditPoly(IdOf(pol)) : nullptr;
    if (!p)
        return 1;
    p->selected = selected != 0;
    return 0;
}

int PntSelect(void* state, st_GCoreVertex* pnt, int selected) {
    Edit* e = HostMesh::Check(state);
    MeshPoint* p = e ? e->mesh->EditPoint(IdOf(pnt)) : nullptr;
    if (!p)
        return 1;
    p->selected = selected != 0;
    return 0;
}

const char* PolyTag(void* state, st_GCorePolygon* pol, uint32_t tag) {
    Edit* e = HostMesh::Check(state);
    const MeshPolygon* p = e ? e->mesh->FindPoly(IdOf(pol)) : nullptr;
    if (!p)
        return nullptr;
    const auto it = p->tags.find(tag);
    return it == p->tags.end() ? nullptr : it->second.c_str();
}

int PolyTagSet(void* state, st_GCorePolygon* pol, uint32_t tag, const char* text) {
    Edit* e = HostMesh::Check(state);
    MeshPolygon* p = e ? e->mesh->EditPoly(IdOf(pol)) : nullptr;
    if (!p || tag == 0)
        return 1;
    if (text)
        p->tags[tag] = text;
    else
        p->tags.erase(tag);
    return 0;
}

int PolySurf(void* state, st_GCorePolygon* pol, const char* surface) {
    Edit* e = HostMesh::Check(state);
    MeshPolygon* p = e ? e->mesh->EditPoly(IdOf(pol)) : nullptr;
    if (!p || !surface)
        return 1;
    p->surface = e->mesh->UseSurface(surface);
    return 0;
}

HostVMapID PointVSelect(void* state, HostVMapID map, uint32_t type, const char* name) {
    Edit* e = HostMesh::Check(state);
    if (!e)
        return nullptr;
    e->vmap = 0;
    e->vmapType = 0;
    e->vmapName = nullptr;
    const VertexMap* m = map ? e->mesh->FindMap(IdOf(map)) : name ? e->mesh->FindMap(type, name) : nullptr;
    if (m) {
        e->vmap = m->id;
        return reinterpret_cast<HostVMapID>(static_cast<uintptr_t>(m->id));
    }
    if (!map && name && type) {
        e->vmapType = type;
        e->vmapName = e->mesh->Intern(name);
    }
    return nullptr;
}

// The selected map, made with the dimension given when only its type and
// name were selected.
VertexMap* SelectedMap(Edit* e, int dimToMake) {
    if (e->vmap)
        return e->mesh->FindMap(e->vmap);
    if (!e->vmapName || dimToMake < 1)
        return nullptr;
    VertexMap& m = e->mesh->MakeMap(e->vmapType, e->vmapName, dimToMake);
    e->vmap = m.id;
    return &m;
}

int PointVGet(void* state, st_GCoreVertex* pnt, float* values) {
    Edit* e = HostMesh::Check(state);
    VertexMap* m = e ? SelectedMap(e, 0) : nullptr;
    if (!m || !values)
        return 0;
    const auto it = m->pointValues.find(IdOf(pnt));
    if (it == m->pointValues.end())
        return 0;
    std::copy(it->second.begin(), it->second.end(), values);
    return 1;
}

int PointVPGet(void* state, st_GCoreVertex* pnt, st_GCorePolygon* pol, float* values) {
    Edit* e = HostMesh::Check(state);
    VertexMap* m = e ? SelectedMap(e, 0) : nullptr;
    if (!m || !values)
        return 0;
    const auto it = m->polyValues.find({IdOf(pnt), IdOf(pol)});
    if (it == m->polyValues.end())
        return 0;
    std::copy(it->second.begin(), it->second.end(), values);
    return 1;
}

bool ValuesFit(int dim, const float* values) {
    if (dim < 1 || dim > HOST_VMAP_MAX_DIM)
        return false;
    for (int k = 0; values && k < dim; ++k)
        if (!std::isfinite(values[k]))
            return false;
    return true;
}

int PntVMap(void* state, st_GCoreVertex* pnt, int dim, const float* values) {
    Edit* e = HostMesh::Check(state);
    if (!e || !e->mesh->FindPoint(IdOf(pnt)) || !ValuesFit(dim, values))
        return 1;
    VertexMap* m = SelectedMap(e, dim);
    if (!m || m->dim != dim)
        return 1;
    if (values)
        m->pointValues[IdOf(pnt)].assign(values, values + dim);
    else
        m->pointValues.erase(IdOf(pnt));
    return 0;
}

int PntVPMap(void* state, st_GCoreVertex* pnt, st_GCorePolygon* pol, int dim, const float* values) {
    Edit* e = HostMesh::Check(state);
    const MeshPolygon* p = e ? e->mesh->FindPoly(IdOf(pol)) : nullptr;
    // Only a corner of the polygon takes a per-polygon value.
    if (!p || std::find(p->points.begin(), p->points.end(), pnt) == p->points.end() ||
        !ValuesFit(dim, values))
        return 1;
    VertexMap* m = SelectedMap(e, dim);
    if (!m || m->dim != dim)
        return 1;
    if (values)
        m->polyValues[{IdOf(pnt), IdOf(pol)}].assign(values, values + dim);
    else
        m->polyValues.erase({IdOf(pnt), IdOf(pol)});
    return 0;
}

// --- services -----------------------------------------------------------------

HostMesh* s_mesh = nullptr;

const char* QueryObject() {
    return s_mesh ? s_mesh->ObjectName() : nullptr;
}

const char* QueryLayerList(int layers) {
    if (!s_mesh)
        return nullptr;
    return s_mesh->Intern(s_mesh->LayerList(layers));
}

const char* QuerySurface() {
    return s_mesh ? s_mesh->View().currentSurface : nullptr;
}

int QueryLayerCount() {
    return s_mesh ? s_mesh->LayerCount() : 0;
}

const char* QueryVMap(int kind) {
    return s_mesh && kind == HOST_VMAP_KIND_TEXTURE ? s_mesh->CurrentUvMap() : nullptr;
}

// The index-th map of a type (0: any type), in creation order.
const VertexMap* MapAt(uint32_t type, int index) {
    if (!s_mesh || index < 0)
        return nullptr;
    for (const VertexMap& m : s_mesh->View().vmaps)
        if ((type == 0 || m.type == type) && index-- == 0)
            return &m;
    return nullptr;
}

int NumVMaps(uint32_t type) {
    int n = 0;
    while (MapAt(type, n))
        ++n;
    return n;
}

const char* VMapName(uint32_t type, int index) {
    const VertexMap* m = MapAt(type, index);
    return m ? m->name : nullptr;
}

int VMapDim(uint32_t type, int index) {
    const VertexMap* m = MapAt(type, index);
    return m ? m->dim : 0;
}

uint32_t VMapType(uint32_t type, int index) {
    const VertexMap* m = MapAt(type, index);
    return m ? m->type : 0;
}

}  // namespace

void FillMeshEditOp(st_MeshEditOp& op, HostMesh::EditState* state, int layer) {
    op.state = state;
    op.layerNum = layer;
    op.pointCount = PointCount;
    op.polyCount = PolyCount;
    op.pointScan = PointScan;
    op.polyScan = PolyScan;
    op.pointInfo = PointInfo;
    op.polyInfo = PolyInfo;
    op.polySelected = PolySelected;
    op.addPoint = AddPoint;
    op.addPoly = AddPoly;
    op.addCurve = AddCurve;
    op.pntMove = PntMove;
    op.remPoint = RemPoint;
    op.remPoly = RemPoly;
    op.polySelect = PolySelect;
    op.polyTag = PolyTag;
    op.polyTagSet = PolyTagSet;
    op.polySurf = PolySurf;
    op.pointVSelect = PointVSelect;
    op.pointVGet = PointVGet;
    op.pointVPGet = PointVPGet;
    op.pntVMap = PntVMap;
    op.pntVPMap = PntVPMap;
    op.pntSelect = PntSelect;
}

const HostStateQuery* StateQueryFuncs(HostMesh* mesh) {
    static const HostStateQuery funcs = {QueryObject, QueryLayerList, QuerySurface, QueryVMap,
                                         QueryLayerCount};
    s_mesh = mesh;
    return &funcs;
}

const HostSceneObjects* SceneObjectsFuncs(HostMesh* mesh) {
    static const HostSceneObjects funcs = {NumVMaps, VMapName, VMapDim, VMapType};
    s_mesh = mesh;
    return &funcs;
}

}  // namespace headless
