// Activating the module's polygon types and calling them for a polygon: the
// type access over the mesh, the wire drawing collected as polylines, and
// the mesh information checked before anything reads it.

#include "headless_host/PolygonTypes.h"

#include <cstring>

#include "headless_host/HostText.h"

namespace headless {

namespace {

int AccessPntCount(void* data, st_GCorePolygon* pol) {
    const MeshPolygon* p = static_cast<HostMesh*>(data)->FindPoly(IdOf(pol));
    return p ? static_cast<int>(p->points.size()) : 0;
}

st_GCoreVertex* AccessPntAt(void* data, st_GCorePolygon* pol, int index) {
    const MeshPolygon* p = static_cast<HostMesh*>(data)->FindPoly(IdOf(pol));
    if (!p || index < 0 || static_cast<size_t>(index) >= p->points.size())
        return nullptr;
    return p->points[static_cast<size_t>(index)];
}

void AccessPntPos(void* data, st_GCoreVertex* pnt, float pos[3]) {
    const MeshPoint* p = static_cast<HostMesh*>(data)->FindPoint(IdOf(pnt));
    for (int k = 0; pos && k < 3; ++k)
        pos[k] = p ? static_cast<float>(p->pos[k]) : 0.0f;
}

const char* AccessPolTag(void* data, st_GCorePolygon* pol, uint32_t tag) {
    const MeshPolygon* p = static_cast<HostMesh*>(data)->FindPoly(IdOf(pol));
    if (!p)
        return nullptr;
    const auto it = p->tags.find(tag);
    return it == p->tags.end() ? nullptr : it->second.c_str();
}

void* AccessVMapLookup(void* data, uint32_t type, const char* name) {
    VertexMap* m = name ? static_cast<HostMesh*>(data)->FindMap(type, name) : nullptr;
    return m ? PointHandle(m->id) : nullptr;
}

int AccessPntVMap(void* data, void* vmap, st_GCoreVertex* pnt, float values[4]) {
    VertexMap* m = vmap ? static_cast<HostMesh*>(data)->FindMap(IdOf(vmap)) : nullptr;
    if (!m)
        return 0;
    const auto it = m->pointValues.find(IdOf(pnt));
    if (it == m->pointValues.end())
        return 0;
    for (size_t k = 0; values && k < 4; ++k)
        values[k] = k < it->second.size() ? it->second[k] : 0.0f;
    return 1;
}

void WireMoveTo(void* data, const double pos[3], int lineStyle) {
    auto* w = static_cast<WirePolylines*>(data);
    if (!pos)
        return;
    w->lines.emplace_back();
    w->lines.back().push_back({pos[0], pos[1], pos[2]});
    w->dashed.push_back(lineStyle == 1);
}

void WireLineTo(void* data, const double pos[3], int /*coordType*/) {
    auto* w = static_cast<WirePolylines*>(data);
    if (!pos)
        return;
    if (w->lines.empty()) {
        w->lines.emplace_back();
        w->dashed.push_back(false);
    }
    w->lines.back().push_back({pos[0], pos[1], pos[2]});
}

void WireCircle(void*, const double*, double, int) {}

void WireTextAt(void* data, const double pos[3], const char* text, int justify) {
    auto* w = static_cast<WirePolylines*>(data);
    if (!pos)
        return;
    w->texts.push_back({{pos[0], pos[1], pos[2]}, text ? text : "", justify});
}

// Largest mesh a type may hand over for one polygon.
constexpr int kMaxMeshItems = 1 << 24;

bool UsableMesh(const HostPolyMeshInfo& m) {
    if (m.pntsPerPoly < 3 || m.pntsPerPoly > 4 || m.pntCount < 1 || m.pntCount > kMaxMeshItems ||
        m.polyCount < 1 || m.polyCount > kMaxMeshItems || !m.polyPnts || !m.positions)
        return false;
    const size_t n = static_cast<size_t>(m.polyCount) * static_cast<size_t>(m.pntsPerPoly);
    for (size_t i = 0; i < n; ++i)
        if (m.polyPnts[i] < 0 || m.polyPnts[i] >= m.pntCount)
            return false;
    return true;
}

}  // namespace

PolygonTypes::PolygonTypes(std::ostream& out, HostMesh& mesh) : m_out(out), m_mesh(mesh) {
    m_access.data = &m_mesh;
    m_access.pntCount = AccessPntCount;
    m_access.pntAt = AccessPntAt;
    m_access.pntPos = AccessPntPos;
    m_access.polTag = AccessPolTag;
    m_access.vmapLookup = AccessVMapLookup;
    m_access.pntVMap = AccessPntVMap;
}

PolygonTypes::~PolygonTypes() {
    FreeAll();
}

void PolygonTypes::ActivateAll(const HostServerRecord* table, HostGlobalFunc* global) {
    for (const HostServerRecord* r = table; r && (r->className || r->name || r->activate || r->tags); ++r) {
        if (!r->className || std::strcmp(r->className, HOST_CLASS_POLYGON_HANDLER) != 0 || !r->activate)
            continue;
        Type t;
        t.row = r->name ? r->name : "";
        HostPolyTypeLocal local{&t.funcs};
        const int result = r->activate(HOST_VERSION_POLYGON_HANDLER, global, &local, nullptr);
        // Loading is quiet; only a type that cannot be used is reported.
        if (result != HOST_AFUNC_OK || !t.funcs.create) {
            m_out << "polygon type " << Show(r->name) << ": activation result " << result
                  << (t.funcs.create ? "" : ", no create") << "\n";
            continue;
        }
        const char* error = nullptr;
        t.record = t.funcs.create(t.funcs.priv, nullptr, &error);
        if (!t.record) {
            m_out << "polygon type " << Show(r->name) << ": not created " << Show(error) << "\n";
            continue;
        }
        t.handler = static_cast<HostPolyTypeHandler*>(t.record);
        t.inst = t.handler->alloc ? t.handler->alloc(&m_access) : nullptr;
        m_types.push_back(std::move(t));
    }
}

void PolygonTypes::List() const {
    for (const Type& t : m_types)
        m_out << "polygon type " << IdText(t.handler->type) << " version " << t.handler->version << " "
              << Show(t.funcs.describe ? t.funcs.describe(t.record) : nullptr) << " " << Show(t.row.c_str())
              << "\n";
    m_out << "polygon types: " << m_types.size() << "\n";
}

void PolygonTypes::FreeAll() {
    for (Type& t : m_types) {
        if (t.handler && t.handler->free)
            t.handler->free(t.inst);
        if (t.funcs.destroy)
            t.funcs.destroy(t.record);
    }
    m_types.clear();
}

PolygonTypes::Type* PolygonTypes::Find(uint32_t type) {
    for (Type& t : m_types)
        if (t.handler->type == type)
            return &t;
    return nullptr;
}

const PolygonTypes::Type* PolygonTypes::Find(uint32_t type) const {
    return const_cast<PolygonTypes*>(this)->Find(type);
}

bool PolygonTypes::Draw(uint32_t type, st_GCorePolygon* pol, WirePolylines& out, int axis, double pxScale) {
    Type* t = Find(type);
    if (!t)
        return false;
    if (t->handler->testMesh)
        t->handler->testMesh(t->inst, pol, &m_access);
    HostWireDraw draw{};
    draw.data = &out;
    draw.moveTo = WireMoveTo;
    draw.lineTo = WireLineTo;
    draw.circle = WireCircle;
    draw.text = WireTextAt;
    draw.pxScale = pxScale;
    draw.axis = axis;
    if (t->handler->display)
        t->handler->display(t->inst, pol, &draw, &m_access);
    return true;
}

bool PolygonTypes::Mesh(uint32_t type, st_GCorePolygon* pol, HostPolyMeshInfo& info) {
    info = HostPolyMeshInfo{};
    Type* t = Find(type);
    if (!t || !t->handler->genMesh)
        return false;
    if (t->handler->testMesh)
        t->handler->testMesh(t->inst, pol, &m_access);
    t->handler->genMesh(t->inst, pol, &info, &m_access);
    if (!UsableMesh(info)) {
        info = HostPolyMeshInfo{};
        return false;
    }
    return true;
}

}  // namespace headless
