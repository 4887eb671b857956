#pragma once
// The headless host's mesh: layers, points, typed polygons with surfaces and
// tags, vertex maps, and the one mesh edit a plug-in may hold open.
//
// Handles given to the plug-in are ids of one counter cast to pointers: an
// id is never reused nor moved, and an unknown one is refused.
//
// An edit works on a copy of the mesh and its reads see what it did so far
// (new points and polygons, moves, tags, surfaces, values). A removed
// polygon leaves counts, scans and information at once but still serves as
// a template; a removed point stays readable and goes at done, and only when
// no polygon left uses it. done with error 0 makes the copy the mesh; any
// other error drops it, so nothing of the edit remains.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/HostSdk.h"

namespace headless {

using ItemId = uint64_t;

inline st_GCoreVertex* PointHandle(ItemId id) {
    return reinterpret_cast<st_GCoreVertex*>(static_cast<uintptr_t>(id));
}
inline st_GCorePolygon* PolyHandle(ItemId id) {
    return reinterpret_cast<st_GCorePolygon*>(static_cast<uintptr_t>(id));
}
inline ItemId IdOf(const void* handle) {
    return static_cast<ItemId>(reinterpret_cast<uintptr_t>(handle));
}

struct MeshPoint {
    double pos[3] = {0, 0, 0};
    int layer = 1;
    bool selected = false;
    bool removeAtDone = false;
};

struct MeshPolygon {
    uint32_t type = 0;
    std::vector<st_GCoreVertex*> points;
    const char* surface = nullptr;  // an interned text
    std::map<uint32_t, std::string> tags;
    int layer = 1;
    bool selected = false;
    bool removed = false;  // by the open edit
};

struct VertexMap {
    ItemId id = 0;
    uint32_t type = 0;
    const char* name = nullptr;  // an interned text
    int dim = 0;
    std::map<ItemId, std::vector<float>> pointValues;
    // Keyed by (point, polygon).
    std::map<std::pair<ItemId, ItemId>, std::vector<float>> polyValues;
};

struct MeshSurface {
    double rgb[3] = {0.78, 0.78, 0.78};
};

struct MeshData {
    std::map<ItemId, MeshPoint> points;  // ids grow, so this is creation order
    std::map<ItemId, MeshPolygon> polys;
    std::vector<VertexMap> vmaps;
    std::map<std::string, MeshSurface> surfaces;
    const char* currentSurface = nullptr;
    // Layer names set by the host's layer command, by layer number.
    std::map<int, std::string> layerNames;
};

class HostMesh {
public:
    static constexpr int kMaxLayer = 1000;
    static constexpr int kMaxPolyPoints = 1 << 20;
    static constexpr const char* kDefaultSurface = "Default";

    HostMesh();
    // An edit still open is dropped.
    ~HostMesh();
    HostMesh(const HostMesh&) = delete;
    HostMesh& operator=(const HostMesh&) = delete;

    // --- layers
    int CurrentLayer() const { return m_current; }
    const std::set<int>& Foreground() const { return m_fg; }
    const std::set<int>& Background() const { return m_bg; }
    // One layer current and the only foreground layer.
    bool SetLayer(int layer);
    // Foreground and background sets; the first foreground layer is current.
    bool SetLayers(const std::set<int>& fg, const std::set<int>& bg);
    bool InSelector(int layer, int selector) const;
    // Blank-separated 1-based layer numbers of a selector.
    std::string LayerList(int selector) const;
    // The highest layer that holds a point or a polygon, is named, current
    // or in the foreground or background: the object's layer count.
    int LayerCount() const;

    // --- what reads see: the edit's copy while one is open
    const MeshData& View() const { return m_edit ? m_work : m_data; }
    MeshData& Target() { return m_edit ? m_work : m_data; }
    const MeshPoint* FindPoint(ItemId id) const;
    // Polygons removed by the open edit are not found.
    const MeshPolygon* FindPoly(ItemId id) const;
    MeshPoint* EditPoint(ItemId id);
    MeshPolygon* EditPoly(ItemId id);

    // One text per name, alive as long as the mesh.
    const char* Intern(const std::string& text);
    ItemId NewId() { return m_nextId++; }
    // A surface of that name in the target, made when missing.
    const char* UseSurface(const std::string& name);

    // --- items by their index in creation order (script commands)
    const std::vector<ItemId>& PointIds() const;
    const std::vector<ItemId>& PolyIds() const;
    ItemId AddPoint(const double pos[3], int layer);
    // Null when a point is unknown or the count is out of range.
    ItemId AddPoly(uint32_t type, const MeshPolygon* templ, const char* surface,
                   const std::vector<st_GCoreVertex*>& points, int layer);
    VertexMap* FindMap(uint32_t type, const std::string& name);
    VertexMap* FindMap(ItemId id);
    VertexMap& MakeMap(uint32_t type, const std::string& name, int dim);
    // The name of the last "TXUV" map the script wrote; null when none.
    const char* CurrentUvMap() const { return m_currentUv; }
    void SetCurrentUvMap(const char* name) { m_currentUv = name; }
    const char* ObjectName() const { return m_object; }
    void SetObjectName(const std::string& name) { m_object = Intern(name); }

    // --- the edit: the state handed to the plug-in, checked on every call
    struct EditState {
        HostMesh* mesh = nullptr;
        uint64_t serial = 0;
        // The selected vertex map, or the type and name of one to make.
        ItemId vmap = 0;
        uint32_t vmapType = 0;
        const char* vmapName = nullptr;
    };
    // Null when an edit is already open.
    EditState* BeginEdit();
    bool EditOpen() const { return m_edit != nullptr; }
    // The open edit's state, or null for a stale or foreign one.
    static EditState* Check(void* state);
    // Applies the edit (error 0) or drops it.
    void EndEdit(bool apply);

    // A new empty object in the place of this one, which is set aside (no
    // script command reaches it): layer 1 current, no points, polygons,
    // maps or surfaces but the default. False while an edit is open.
    bool NewObject();
    int ObjectsSetAside() const { return int(m_setAside.size()); }

    // The mesh in a fixed sorted form.
    void Dump(std::ostream& out) const;

    // An active tool's session: the mesh before its first build, put back
    // before each later build (a build replaces the one before) and when the
    // tool is dropped. Ids stay valid across, as none is reused.
    void SaveSnapshot();
    bool HasSnapshot() const { return m_snapshot != nullptr; }
    // False without a snapshot or while an edit is open.
    bool RestoreSnapshot();
    void DropSnapshot() { m_snapshot.reset(); }

    // The host commands "SEL_POINT CLEAR" and "SEL_POLYGON CLEAR": nothing
    // selected; and "UNDO": the mesh before the last applied edit put back
    // (false without one or while an edit is open).
    void ClearPointSelection();
    void ClearPolySelection();
    bool Undo();

private:
    void Changed();

    MeshData m_data;
    MeshData m_work;
    std::vector<MeshData> m_setAside;
    std::unique_ptr<MeshData> m_snapshot;
    std::unique_ptr<MeshData> m_undo;
    std::unique_ptr<EditState> m_edit;
    uint64_t m_serial = 0;
    ItemId m_nextId = 1;
    std::set<std::string> m_texts;
    int m_current = 1;
    std::set<int> m_fg{1};
    std::set<int> m_bg;
    const char* m_currentUv = nullptr;
    const char* m_object = nullptr;
    mutable std::vector<ItemId> m_pointIds;
    mutable std::vector<ItemId> m_polyIds;
    mutable bool m_idsValid = false;
};

// A number as the dump and the OBJ file write it: 9 digits, no "-0".
std::string NumText(double v);
// Texts of four-character IDs: printable characters kept, others \xNN.
std::string IdText(uint32_t id);
// A tag text with bytes outside printable ASCII, '"' and '\' as \xNN.
std::string EscapedText(const std::string& text);
// Fills the mesh-edit operation's functions for an edit state.
void FillMeshEditOp(st_MeshEditOp& op, HostMesh::EditState* state, int layer);
// The "LWM: State Query 3" and "Scene Objects 6" records over a mesh (one
// host per process: the last mesh given answers).
const HostStateQuery* StateQueryFuncs(HostMesh* mesh);
const HostSceneObjects* SceneObjectsFuncs(HostMesh* mesh);

}  // namespace headless
