#pragma once
// A small host mesh behind the host's mesh-edit operation, for tests of the
// model reader and writer: layers, points, typed polygons with surfaces,
// tags and selection, and "TXUV"-style vertex maps with per-point and
// per-polygon values. Handles are the addresses of its own records, so they
// come in no particular order. Changes take effect at once (the edit is
// never undone). The global-service function answers "LWM: State Query 3"
// and "Scene Objects 6" for the mesh made current.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/Vec.h"
#include "sdk/HostSdk.h"

class FakeMeshEdit {
public:
    struct Pnt {
        double pos[3] = {0, 0, 0};
        int layer = 1;
        bool selected = false;
        bool removed = false;
        // Per-point values by map.
        std::map<HostVMapID, std::vector<float>> vals;
    };
    struct Pol {
        uint32_t type = HOST_ID_FACE;
        std::vector<st_GCoreVertex*> pnts;
        const char* surface = nullptr;  // one interned text per name
        int layer = 1;
        bool selected = false;
        bool removed = false;
        std::map<uint32_t, std::string> tags;
        // Per-polygon values by (map, point).
        std::map<std::pair<HostVMapID, st_GCoreVertex*>, std::vector<float>> vals;
    };
    struct VMap {
        uint32_t type = HOST_ID_TXUV;
        std::string name;
        int dim = 2;
    };

    // Layers the primary, foreground and background selectors name.
    int primaryLayer = 1;
    std::set<int> fgLayers{1};
    std::set<int> bgLayers;
    // What "LWM: State Query 3" answers; no object name when hasObject is false.
    bool hasObject = true;
    std::string objectName = "Object";
    std::string currentSurface = "Default";
    // Refusals: the host makes no polygon or point.
    bool refusePolys = false;
    bool refusePoints = false;

    // Calls seen: layer selectors of the counts and scans, scans run.
    std::vector<int> countLayers;
    std::vector<int> scanLayers;
    int pointScans = 0;
    int polyScans = 0;
    int tagQueries = 0;
    int doneError = -1;  // the error done was called with, -1 before

    FakeMeshEdit();
    FakeMeshEdit(const FakeMeshEdit&) = delete;
    FakeMeshEdit& operator=(const FakeMeshEdit&) = delete;
    ~FakeMeshEdit();

    // The operation record over this mesh.
    st_MeshEditOp* Op() { return &m_op; }
    // Makes this the mesh Global() answers for (until another or destruction).
    void MakeCurrent();
    // The global-service function of the current mesh.
    static HostGlobalFunc* Global();

    // ---- building the mesh
    st_GCoreVertex* AddPnt(double x, double y, double z, int layer = 1);
    st_GCorePolygon* AddPol(uint32_t type, const std::vector<st_GCoreVertex*>& pnts,
                            const char* surface = nullptr, int layer = 1);
    // A null text removes the tag.
    void SetTag(st_GCorePolygon* pol, uint32_t id, const char* text);
    void Select(st_GCorePolygon* pol, bool on);
    void SelectPnt(st_GCoreVertex* pnt, bool on);
    HostVMapID AddVMap(uint32_t type, const char* name, int dim);
    void SetPntVal(HostVMapID map, st_GCoreVertex* pnt, std::vector<float> v);
    void SetPolVal(HostVMapID map, st_GCoreVertex* pnt, st_GCorePolygon* pol, std::vector<float> v);

    // ---- reading it back (null for unknown handles)
    Pnt* PntOf(st_GCoreVertex* h) const;
    Pol* PolOf(st_GCorePolygon* h) const;
    // The live (not removed) handles, in creation order.
    std::vector<st_GCoreVertex*> Pnts() const;
    std::vector<st_GCorePolygon*> Pols() const;
    // The corner positions of the live faces (type FACE), in creation order.
    std::vector<std::vector<Vec3<double>>> FaceCorners() const;
    // The tag's text, null when the polygon has none.
    const std::string* Tag(st_GCorePolygon* pol, uint32_t id) const;
    int VMapCount() const { return int(m_maps.size()); }
    const VMap& VMapRec(int i) const { return *m_maps[size_t(i)]; }
    HostVMapID VMapAt(int i) const { return reinterpret_cast<HostVMapID>(m_maps[size_t(i)].get()); }
    // An interned surface text.
    const char* Intern(const char* name);

private:
    bool InLayers(int layer, int selector) const;
    int VMapIndex(HostVMapID map) const;
    HostVMapID MakeSelected(int dim);

    st_MeshEditOp m_op{};
    std::vector<std::unique_ptr<Pnt>> m_pnts;
    std::vector<std::unique_ptr<Pol>> m_pols;
    std::unordered_map<const void*, Pnt*> m_pntOf;
    std::unordered_map<const void*, Pol*> m_polOf;
    std::vector<std::unique_ptr<VMap>> m_maps;  // a map's handle is its record's address
    std::set<std::string> m_texts;
    // Selected map, or the type and name to make on the first value set.
    HostVMapID m_sel = nullptr;
    uint32_t m_selType = 0;
    std::string m_selName;
    std::string m_layerText;

    friend struct FakeMeshEditFns;
};
