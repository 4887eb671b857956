#pragma once
// Custom polygon types of the loaded module: every "PolygonHandler" row is
// activated at load (version 5), its handler record made through the
// instance functions and its instance data allocated; both are kept until
// unload. Calls for a polygon go to the type whose ID matches its type.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "headless_host/Mesh.h"
#include "sdk/HostSdk.h"

namespace headless {

// Polylines a wire drawing made: a move starts one, lines extend it.
struct WireText {
    std::array<double, 3> pos;
    std::string text;
    int justify = 0;
};

struct WirePolylines {
    std::vector<std::vector<std::array<double, 3>>> lines;
    // Per line: begun with the dashed style.
    std::vector<bool> dashed;
    std::vector<WireText> texts;
};

class PolygonTypes {
public:
    PolygonTypes(std::ostream& out, HostMesh& mesh);
    ~PolygonTypes();
    PolygonTypes(const PolygonTypes&) = delete;
    PolygonTypes& operator=(const PolygonTypes&) = delete;

    // Activates every polygon-type row of the table; each result is shown.
    void ActivateAll(const HostServerRecord* table, HostGlobalFunc* global);
    // One line per type: ID, version, description, row.
    void List() const;
    // Frees every instance and handler record; before the module shuts down.
    void FreeAll();

    bool Has(uint32_t type) const { return Find(type) != nullptr; }
    // The type's wire drawing of a polygon; false without such a type.
    // axis: -1 a perspective view, else the axis the view looks along;
    // pxScale: host units per pixel.
    bool Draw(uint32_t type, st_GCorePolygon* pol, WirePolylines& out, int axis = -1, double pxScale = 1.0);
    // The type's faces of a polygon, checked: false without such a type or
    // when its mesh information is not usable (the record is then zeroed).
    bool Mesh(uint32_t type, st_GCorePolygon* pol, HostPolyMeshInfo& info);
    // The access record the callbacks receive.
    const HostPolyTypeAccess* Access() const { return &m_access; }

private:
    struct Type {
        std::string row;
        HostInstanceFuncs funcs{};
        void* record = nullptr;
        HostPolyTypeHandler* handler = nullptr;
        HostPolyTypeInstance inst = nullptr;
    };
    Type* Find(uint32_t type);
    const Type* Find(uint32_t type) const;

    std::ostream& m_out;
    HostMesh& m_mesh;
    HostPolyTypeAccess m_access{};
    std::vector<Type> m_types;
};

}  // namespace headless
