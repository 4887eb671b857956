/*
 * Keeps a mesh in memory and serves it through a table of C callbacks, which find their mesh in
 * the record's state pointer. Points, polygons and maps are heap records whose addresses serve as
 * handles; removing a point or polygon sets a flag and keeps the record, so old handles still
 * resolve and callers have to test the flag. The vertex-map calls share a selection: a map is
 * selected first, then values are read or set on it. The global services get no state pointer and
 * answer for the mesh last made current.
 */
#include "host/mesh/tests/FakeMeshEdit.h"

#include <algorithm>
#include <cstring>

namespace {

// The services' functions have no state argument, so this is their one way to a mesh. It is not
// owned, and is null until MakeCurrent is called.
FakeMeshEdit* g_current = nullptr;

// The family must have a zero lower half, or no id could match it; every chunk number of a chain
// then belongs to the family.
bool IsTagFamily(uint32_t id, uint32_t family) {
    return (id & 0xffff0000u) == family;
}

// Tags a template polygon does not lend to a new one.
bool IsModelTag(uint32_t id) {
    return id == HOST_ID_NURB || id == HOST_ID_NKNT || id == HOST_ID_NWGT || id == HOST_ID_CHCK ||
           IsTagFamily(id, HOST_ID_QN) || IsTagFamily(id, HOST_ID_QK) || IsTagFamily(id, HOST_ID_QW);
}

}  // namespace

// The C entry points of the operation record and the global services.
struct FakeMeshEditFns {
    // The constructor stores the mesh itself as the record's state, which makes this cast valid.
    static FakeMeshEdit& M(void* state) { return *static_cast<FakeMeshEdit*>(state); }

    static void Done(void* state, int error, int /*selm*/) { M(state).doneError = error; }

    // The selector is logged before counting, so calls that find nothing are logged too. Points
    // are counted whatever the mode.
    static int Count(FakeMeshEdit& m, int layers, int mode, bool points) {
        m.countLayers.push_back(layers);
        int n = 0;
        if (points) {
            for (const auto& p : m.m_pnts)
                if (!p->removed && m.InLayers(p->layer, layers))
                    ++n;
            return n;
        }
        // Any mode other than "all" and "selected" counts the unselected polygons: the comparison
        // is then false, and false equals p->selected just for those.
        for (const auto& p : m.m_pols)
            if (!p->removed && m.InLayers(p->layer, layers) &&
                (mode == HOST_COUNT_ALL || (mode == HOST_COUNT_SELECTED) == p->selected))
                ++n;
        return n;
    }
    static int PointCount(void* s, int layers, int mode) { return Count(M(s), layers, mode, true); }
    static int PolyCount(void* s, int layers, int mode) { return Count(M(s), layers, mode, false); }

    // A nonzero result from the callback ends the scan and is handed back; 0 means the scan ran
    // through. The callback must not add points, since growing m_pnts would invalidate the loop's
    // iterators. Removing one during the scan merely sets its flag.
    static int PointScan(void* s, LWFastPointScanFunc* f, void* data, int layers, int /*selectedOnly*/) {
        FakeMeshEdit& m = M(s);
        m.scanLayers.push_back(layers);
        ++m.pointScans;
        for (const auto& p : m.m_pnts)
            if (!p->removed && m.InLayers(p->layer, layers))
                if (const int r = f(data, reinterpret_cast<st_GCoreVertex*>(p.get())))
                    return r;
        return 0;
    }
    // The same rules hold as for PointScan, here with m_pols: a callback may remove polygons but
    // must not add any.
    static int PolyScan(void* s, LWFastPolyScanFunc* f, void* data, int layers, int selectedOnly) {
        FakeMeshEdit& m = M(s);
        m.scanLayers.push_back(layers);
        ++m.polyScans;
        for (const auto& p : m.m_pols)
            if (!p->removed && m.InLayers(p->layer, layers) && (!selectedOnly || p->selected))
                if (const int r = f(data, reinterpret_cast<st_GCorePolygon*>(p.get())))
                    return r;
        return 0;
    }
    // The queries return 1 for success and 0 for failure, while the edit calls further down return
    // 0 for success and 1 for failure.
    static int PointInfo(void* s, st_GCoreVertex* h, HostPointInfo* info) {
        const FakeMeshEdit::Pnt* p = M(s).PntOf(h);
        if (!p || p->removed || !info)
            return 0;
        info->pnt = h;
        std::memcpy(info->pos, p->pos, sizeof(info->pos));
        info->layer = p->layer;
        info->flags = p->selected ? HOST_PNTF_SELECTED : 0;
        return 1;
    }
    static int PolyInfo(void* s, st_GCorePolygon* h, HostPolyInfo* info) {
        const FakeMeshEdit::Pol* p = M(s).PolOf(h);
        if (!p || p->removed || !info)
            return 0;
        info->pol = h;
        info->type = p->type;
        info->numPnts = int(p->pnts.size());
        // This points into the record's own list, not to a copy, so it holds as long as the mesh
        // lives and the list is left alone.
        info->points = p->pnts.data();
        info->surface = p->surface;
        info->layer = p->layer;
        info->flags = p->selected ? HOST_POLF_SELECTED : 0;
        return 1;
    }
    static int PolySelected(void* s, st_GCorePolygon* h) {
        const FakeMeshEdit::Pol* p = M(s).PolOf(h);
        return p && !p->removed && p->selected ? 1 : 0;
    }
    // New points go to the primary layer, not to AddPnt's default layer 1.
    static st_GCoreVertex* AddPoint(void* s, const double pos[3]) {
        FakeMeshEdit& m = M(s);
        if (m.refusePoints)
            return nullptr;
        return m.AddPnt(pos[0], pos[1], pos[2], m.primaryLayer);
    }
    static st_GCorePolygon* AddPoly(void* s, uint32_t type, st_GCorePolygon* templ, const char* surface,
                                    int n, st_GCoreVertex* const* pnts) {
        FakeMeshEdit& m = M(s);
        if (m.refusePolys || n < 1 || !pnts)
            return nullptr;
        // All handles are checked before anything is made, so one unknown or removed point refuses
        // the polygon and leaves the mesh unchanged.
        std::vector<st_GCoreVertex*> list(pnts, pnts + n);
        for (st_GCoreVertex* h : list) {
            const FakeMeshEdit::Pnt* p = m.PntOf(h);
            if (!p || p->removed)
                return nullptr;
        }
        const FakeMeshEdit::Pol* t = templ ? m.PolOf(templ) : nullptr;
        // The surface name is chosen in this order: the caller's, the template's, the current
        // surface.
        const char* surf = surface ? surface : t && t->surface ? t->surface : m.currentSurface.c_str();
        st_GCorePolygon* h = m.AddPol(type, list, surf, m.primaryLayer);
        // The template pointer is still good after AddPol, because growing m_pols moves the owning
        // pointers and not the records. Of the template's data just its tags and, where no name
        // was given, its surface carry over; selection and map values do not.
        if (t)
            for (const auto& [id, text] : t->tags)
                if (!IsModelTag(id))
                    m.PolOf(h)->tags[id] = text;
        return h;
    }
    static st_GCorePolygon* AddCurve(void* s, const char* surface, int n, st_GCoreVertex* const* pnts,
                                     int /*flags*/) {
        // Without a template, a curve starts with no tags.
        return AddPoly(s, HOST_ID_CURV, nullptr, surface, n, pnts);
    }
    static int PntMove(void* s, st_GCoreVertex* h, const double pos[3]) {
        FakeMeshEdit::Pnt* p = M(s).PntOf(h);
        if (!p || p->removed)
            return 1;
        std::memcpy(p->pos, pos, sizeof(p->pos));
        return 0;
    }
    static int RemPoint(void* s, st_GCoreVertex* h) {
        FakeMeshEdit::Pnt* p = M(s).PntOf(h);
        if (!p || p->removed)
            return 1;
        // Polygons that use the point keep its handle in their lists; nothing is detached from
        // them.
        p->removed = true;
        return 0;
    }
    static int RemPoly(void* s, st_GCorePolygon* h) {
        FakeMeshEdit::Pol* p = M(s).PolOf(h);
        if (!p || p->removed)
            return 1;
        p->removed = true;
        return 0;
    }
    static int PolySelect(void* s, st_GCorePolygon* h, int on) {
        FakeMeshEdit::Pol* p = M(s).PolOf(h);
        if (!p || p->removed)
            return 1;
        p->selected = on != 0;
        return 0;
    }
    static const char* PolyTag(void* s, st_GCorePolygon* h, uint32_t id) {
        FakeMeshEdit& m = M(s);
        // Queries for absent tags count as well, so the counter shows how often the host was
        // asked, not how much was found.
        ++m.tagQueries;
        const std::string* t = m.Tag(h, id);
        // The text belongs to the polygon's tag map and holds until that tag is changed or erased.
        return t ? t->c_str() : nullptr;
    }
    static int PolyTagSet(void* s, st_GCorePolygon* h, uint32_t id, const char* text) {
        FakeMeshEdit& m = M(s);
        const FakeMeshEdit::Pol* p = m.PolOf(h);
        if (!p || p->removed)
            return 1;
        // A null text erases the tag and still reports success, even when there was no such tag.
        m.SetTag(h, id, text);
        return 0;
    }
    static int PolySurf(void* s, st_GCorePolygon* h, const char* surface) {
        FakeMeshEdit& m = M(s);
        FakeMeshEdit::Pol* p = m.PolOf(h);
        if (!p || p->removed || !surface)
            return 1;
        p->surface = m.Intern(surface);
        return 0;
    }
    // Each call drops the earlier selection first. A known handle, or a known type and name,
    // becomes the selection. An unknown name returns null but is remembered, and the first value
    // set then makes the map. An unknown handle leaves nothing pending, so later value sets fail.
    static HostVMapID PointVSelect(void* s, HostVMapID map, uint32_t type, const char* name) {
        FakeMeshEdit& m = M(s);
        m.m_sel = nullptr;
        m.m_selType = 0;
        m.m_selName.clear();
        if (map) {
            if (m.VMapIndex(map) >= 0)
                m.m_sel = map;
            return m.m_sel;
        }
        if (!name)
            return nullptr;
        for (int i = 0; i < m.VMapCount(); ++i)
            if (m.VMapRec(i).type == type && m.VMapRec(i).name == name)
                return m.m_sel = m.VMapAt(i);
        m.m_selType = type;
        m.m_selName = name;
        return nullptr;
    }
    // A null out still returns 1, so a caller can ask whether a value exists without fetching it.
    // Elements of out past the stored length are left untouched.
    static int Copy(const std::vector<float>& v, float* out) {
        if (out)
            for (size_t k = 0; k < v.size() && k < HOST_VMAP_MAX_DIM; ++k)
                out[k] = v[k];
        return 1;
    }
    static int PointVGet(void* s, st_GCoreVertex* h, float* values) {
        FakeMeshEdit& m = M(s);
        const FakeMeshEdit::Pnt* p = m.PntOf(h);
        // A name that is merely remembered has no map yet, so reads return 0 until a value has
        // been set.
        if (!p || p->removed || !m.m_sel)
            return 0;
        const auto it = p->vals.find(m.m_sel);
        return it == p->vals.end() ? 0 : Copy(it->second, values);
    }
    static int PointVPGet(void* s, st_GCoreVertex* h, st_GCorePolygon* pol, float* values) {
        FakeMeshEdit& m = M(s);
        const FakeMeshEdit::Pol* p = m.PolOf(pol);
        if (!p || p->removed || !m.m_sel)
            return 0;
        // Looks at the polygon's own values alone. A point that has just a per-point value gives 0
        // here, and the caller has to ask PointVGet for it.
        const auto it = p->vals.find({m.m_sel, h});
        return it == p->vals.end() ? 0 : Copy(it->second, values);
    }
    static int PntVMap(void* s, st_GCoreVertex* h, int dim, const float* values) {
        FakeMeshEdit& m = M(s);
        FakeMeshEdit::Pnt* p = m.PntOf(h);
        if (!p || p->removed || dim < 1 || dim > HOST_VMAP_MAX_DIM)
            return 1;
        // This comes before the test of values, so even an erasing call makes a map whose name is
        // pending.
        const HostVMapID map = m.MakeSelected(dim);
        if (!map)
            return 1;
        if (values)
            p->vals[map] = std::vector<float>(values, values + dim);
        else
            p->vals.erase(map);
        return 0;
    }
    static int PntVPMap(void* s, st_GCoreVertex* h, st_GCorePolygon* pol, int dim, const float* values) {
        FakeMeshEdit& m = M(s);
        FakeMeshEdit::Pol* p = m.PolOf(pol);
        if (!p || p->removed || !m.PntOf(h) || dim < 1 || dim > HOST_VMAP_MAX_DIM)
            return 1;
        // Keyed by map and point together, so polygons sharing a point can each hold a different
        // value there.
        const HostVMapID map = m.MakeSelected(dim);
        if (!map)
            return 1;
        if (values)
            p->vals[{map, h}] = std::vector<float>(values, values + dim);
        else
            p->vals.erase({map, h});
        return 0;
    }

    // ---- "LWM: State Query 3"
    static const char* Object() {
        return g_current && g_current->hasObject ? g_current->objectName.c_str() : nullptr;
    }
    static const char* LayerList(int layers) {
        if (!g_current)
            return nullptr;
        // The text is kept in the mesh so that the returned pointer outlives this call; the next
        // call overwrites it.
        std::string& t = g_current->m_layerText;
        t.clear();
        // Lists layer numbers whether or not anything lies on them. With fgLayers {1, 3}, the
        // foreground selector gives "1 3".
        for (int l = 1; l <= 16; ++l)
            if (g_current->InLayers(l, layers)) {
                if (!t.empty())
                    t.push_back(' ');
                t.append(std::to_string(l));
            }
        return t.c_str();
    }
    static const char* Surface() { return g_current ? g_current->currentSurface.c_str() : nullptr; }
    static const char* VMapCur(int /*kind*/) { return nullptr; }

    // ---- "Scene Objects 6"
    static std::vector<int> MapsOf(uint32_t type) {
        // A service index counts within the asked type, and type 0 takes every map. With maps of
        // types A, B, A, the list for A is {0, 2}, so index 1 means record 2.
        std::vector<int> r;
        if (g_current)
            for (int i = 0; i < g_current->VMapCount(); ++i)
                if (type == 0 || g_current->VMapRec(i).type == type)
                    r.push_back(i);
        return r;
    }
    static int NumVMaps(uint32_t type) { return int(MapsOf(type).size()); }
    static const char* VMapName(uint32_t type, int index) {
        // With no current mesh the list is empty, so the range test below fails before g_current
        // is dereferenced.
        const std::vector<int> r = MapsOf(type);
        return index >= 0 && index < int(r.size()) ? g_current->VMapRec(r[size_t(index)]).name.c_str()
                                                   : nullptr;
    }
    static int VMapDim(uint32_t type, int index) {
        const std::vector<int> r = MapsOf(type);
        return index >= 0 && index < int(r.size()) ? g_current->VMapRec(r[size_t(index)]).dim : 0;
    }
    static uint32_t VMapType(uint32_t type, int index) {
        const std::vector<int> r = MapsOf(type);
        return index >= 0 && index < int(r.size()) ? g_current->VMapRec(r[size_t(index)]).type : 0;
    }

    static void* GlobalFn(const char* service, int /*useMode*/) {
        // The tables hold functions and no mesh, so one fetched earlier answers for whichever mesh
        // is current when it is used.
        static HostStateQuery s_query{&Object, &LayerList, &Surface, &VMapCur, nullptr};
        static HostSceneObjects s_objects{&NumVMaps, &VMapName, &VMapDim, &VMapType};
        if (!g_current || !service)
            return nullptr;
        if (std::strcmp(service, HOST_SVC_STATE_QUERY) == 0)
            return &s_query;
        if (std::strcmp(service, HOST_SVC_SCENE_OBJECTS) == 0)
            return &s_objects;
        return nullptr;
    }
};

FakeMeshEdit::FakeMeshEdit() {
    using F = FakeMeshEditFns;
    // The record points back at this object, so a copied mesh would have callbacks working on the
    // original; the header deletes copying.
    m_op.state = this;
    m_op.layerNum = 1;
    m_op.done = &F::Done;
    m_op.pointCount = &F::PointCount;
    m_op.polyCount = &F::PolyCount;
    m_op.pointScan = &F::PointScan;
    m_op.polyScan = &F::PolyScan;
    m_op.pointInfo = &F::PointInfo;
    m_op.polyInfo = &F::PolyInfo;
    m_op.polySelected = &F::PolySelected;
    m_op.addPoint = &F::AddPoint;
    m_op.addPoly = &F::AddPoly;
    m_op.addCurve = &F::AddCurve;
    m_op.pntMove = &F::PntMove;
    m_op.remPoint = &F::RemPoint;
    m_op.remPoly = &F::RemPoly;
    m_op.polySelect = &F::PolySelect;
    m_op.polyTag = &F::PolyTag;
    m_op.polyTagSet = &F::PolyTagSet;
    m_op.polySurf = &F::PolySurf;
    m_op.pointVSelect = &F::PointVSelect;
    m_op.pointVGet = &F::PointVGet;
    m_op.pointVPGet = &F::PointVPGet;
    m_op.pntVMap = &F::PntVMap;
    m_op.pntVPMap = &F::PntVPMap;
}

FakeMeshEdit::~FakeMeshEdit() {
    // Another mesh may have been made current meanwhile, and that one must stay.
    if (g_current == this)
        g_current = nullptr;
}

void FakeMeshEdit::MakeCurrent() {
    g_current = this;
}

HostGlobalFunc* FakeMeshEdit::Global() {
    return &FakeMeshEditFns::GlobalFn;
}

st_GCoreVertex* FakeMeshEdit::AddPnt(double x, double y, double z, int layer) {
    auto p = std::make_unique<Pnt>();
    p->pos[0] = x;
    p->pos[1] = y;
    p->pos[2] = z;
    p->layer = layer;
    Pnt* raw = p.get();
    m_pnts.push_back(std::move(p));
    // The record is allocated on its own, so its address, and with it the handle, stays the same
    // while m_pnts grows.
    m_pntOf[raw] = raw;
    return reinterpret_cast<st_GCoreVertex*>(raw);
}

st_GCorePolygon* FakeMeshEdit::AddPol(uint32_t type, const std::vector<st_GCoreVertex*>& pnts,
                                      const char* surface, int layer) {
    auto p = std::make_unique<Pol>();
    p->type = type;
    p->pnts = pnts;
    // Interning gives polygons of one surface name the same text pointer. The point handles, in
    // contrast, are taken unchecked: they must come from this mesh.
    p->surface = Intern(surface ? surface : currentSurface.c_str());
    p->layer = layer;
    Pol* raw = p.get();
    m_pols.push_back(std::move(p));
    m_polOf[raw] = raw;
    return reinterpret_cast<st_GCorePolygon*>(raw);
}

void FakeMeshEdit::SetTag(st_GCorePolygon* pol, uint32_t id, const char* text) {
    Pol* p = PolOf(pol);
    if (!p)
        return;
    if (text)
        p->tags[id] = text;
    else
        p->tags.erase(id);
}

void FakeMeshEdit::Select(st_GCorePolygon* pol, bool on) {
    if (Pol* p = PolOf(pol))
        p->selected = on;
}

void FakeMeshEdit::SelectPnt(st_GCoreVertex* pnt, bool on) {
    if (Pnt* p = PntOf(pnt))
        p->selected = on;
}

// Makes a new map even when the type and name are already taken; selecting by name then finds the
// earlier one.
HostVMapID FakeMeshEdit::AddVMap(uint32_t type, const char* name, int dim) {
    auto v = std::make_unique<VMap>();
    v->type = type;
    v->name = name ? name : "";
    v->dim = dim;
    m_maps.push_back(std::move(v));
    return VMapAt(VMapCount() - 1);
}

void FakeMeshEdit::SetPntVal(HostVMapID map, st_GCoreVertex* pnt, std::vector<float> v) {
    if (Pnt* p = PntOf(pnt))
        p->vals[map] = std::move(v);
}

void FakeMeshEdit::SetPolVal(HostVMapID map, st_GCoreVertex* pnt, st_GCorePolygon* pol,
                             std::vector<float> v) {
    if (Pol* p = PolOf(pol))
        p->vals[{map, pnt}] = std::move(v);
}

FakeMeshEdit::Pnt* FakeMeshEdit::PntOf(st_GCoreVertex* h) const {
    // The handle is looked up by address before it is used as a record, so a foreign one gives
    // null instead of being dereferenced. Removed records are still found.
    const auto it = m_pntOf.find(h);
    return it == m_pntOf.end() ? nullptr : it->second;
}

FakeMeshEdit::Pol* FakeMeshEdit::PolOf(st_GCorePolygon* h) const {
    const auto it = m_polOf.find(h);
    return it == m_polOf.end() ? nullptr : it->second;
}

std::vector<st_GCoreVertex*> FakeMeshEdit::Pnts() const {
    std::vector<st_GCoreVertex*> r;
    for (const auto& p : m_pnts)
        if (!p->removed)
            r.push_back(reinterpret_cast<st_GCoreVertex*>(p.get()));
    return r;
}

std::vector<st_GCorePolygon*> FakeMeshEdit::Pols() const {
    std::vector<st_GCorePolygon*> r;
    for (const auto& p : m_pols)
        if (!p->removed)
            r.push_back(reinterpret_cast<st_GCorePolygon*>(p.get()));
    return r;
}

std::vector<std::vector<Vec3<double>>> FakeMeshEdit::FaceCorners() const {
    std::vector<std::vector<Vec3<double>>> out;
    for (st_GCorePolygon* h : Pols()) {
        const Pol& p = *PolOf(h);
        if (p.type != HOST_ID_FACE)
            continue;
        std::vector<Vec3<double>> f;
        for (st_GCoreVertex* v : p.pnts) {
            // Not tested for null: a removed point still has its record and last position, but a
            // handle from elsewhere would fail here.
            const double* q = PntOf(v)->pos;
            f.push_back(Vec3<double>(q[0], q[1], q[2]));
        }
        out.push_back(f);
    }
    return out;
}

const std::string* FakeMeshEdit::Tag(st_GCorePolygon* pol, uint32_t id) const {
    const Pol* p = PolOf(pol);
    if (!p || p->removed)
        return nullptr;
    const auto it = p->tags.find(id);
    return it == p->tags.end() ? nullptr : &it->second;
}

const char* FakeMeshEdit::Intern(const char* name) {
    if (!name)
        return nullptr;
    // Set nodes do not move on insertion and no text is erased, so the pointer holds for the life
    // of the mesh.
    return m_texts.insert(name).first->c_str();
}

// The primary layer is tested by itself and need not be a foreground layer: with primaryLayer 2
// and fgLayers {1}, layer 2 matches the primary selector but not the foreground one.
bool FakeMeshEdit::InLayers(int layer, int selector) const {
    switch (selector) {
        case HOST_LAYER_PRIMARY:
            return layer == primaryLayer;
        case HOST_LAYER_FG:
            return fgLayers.count(layer) > 0;
        case HOST_LAYER_BG:
            return bgLayers.count(layer) > 0;
        case HOST_LAYER_FG_BG:
            return fgLayers.count(layer) > 0 || bgLayers.count(layer) > 0;
        case HOST_LAYER_ALL:
            return true;
        default:
            return false;
    }
}

// Compares addresses without reading through the handle, so any value may be passed in.
int FakeMeshEdit::VMapIndex(HostVMapID map) const {
    for (int i = 0; i < VMapCount(); ++i)
        if (VMapAt(i) == map)
            return i;
    return -1;
}

// Turns a remembered type and name into a map on first use. The first value set for an unknown
// "uv" with dim 2 makes a map of dimension 2; the next one finds m_sel filled and returns the same
// map. The dimension matters just for that first call.
HostVMapID FakeMeshEdit::MakeSelected(int dim) {
    if (m_sel)
        return m_sel;
    // Type 0 with an empty name is the mark for nothing pending, which is why both are reset once
    // the map is made.
    if (m_selName.empty() && m_selType == 0)
        return nullptr;
    m_sel = AddVMap(m_selType, m_selName.c_str(), dim);
    m_selType = 0;
    m_selName.clear();
    return m_sel;
}
