// The mesh as text: layers, points, polygons with their types, surfaces and
// tags, surfaces, vertex maps. Items by index in creation order, tags by ID,
// surfaces by name, maps by type and name, values by index: two meshes built
// alike dump alike.

#include <algorithm>
#include <unordered_map>

#include "headless_host/Mesh.h"

namespace headless {

namespace {

std::string Values(const std::vector<float>& v) {
    std::string r;
    for (float f : v) {
        r += ' ';
        r += NumText(f);
    }
    return r;
}

std::string Layers(const std::set<int>& s) {
    std::string r;
    for (int l : s) {
        r += ' ';
        r += std::to_string(l);
    }
    return r.empty() ? " none" : r;
}

}  // namespace

void HostMesh::Dump(std::ostream& out) const {
    const MeshData& d = View();
    const std::vector<ItemId>& pts = PointIds();
    const std::vector<ItemId>& pols = PolyIds();
    std::unordered_map<ItemId, size_t> pointIndex, polyIndex;
    for (size_t i = 0; i < pts.size(); ++i)
        pointIndex[pts[i]] = i;
    for (size_t i = 0; i < pols.size(); ++i)
        polyIndex[pols[i]] = i;

    out << "dump: layer " << m_current << " fg" << Layers(m_fg) << " bg" << Layers(m_bg) << "\n";
    for (const auto& n : d.layerNames)
        out << "layer " << n.first << ": name \"" << EscapedText(n.second) << "\"\n";
    out << "dump: " << pts.size() << " points, " << pols.size() << " polygons, " << d.surfaces.size()
        << " surfaces, " << d.vmaps.size() << " vertex maps\n";
    for (size_t i = 0; i < pts.size(); ++i) {
        const MeshPoint& p = d.points.at(pts[i]);
        out << "point " << i << ": layer " << p.layer << " (" << NumText(p.pos[0]) << " " << NumText(p.pos[1])
            << " " << NumText(p.pos[2]) << ")" << (p.selected ? " selected" : "") << "\n";
    }
    for (size_t i = 0; i < pols.size(); ++i) {
        const MeshPolygon& p = d.polys.at(pols[i]);
        out << "polygon " << i << ": " << IdText(p.type) << " layer " << p.layer << " surface \""
            << EscapedText(p.surface ? p.surface : "") << "\" points";
        for (st_GCoreVertex* v : p.points)
            out << " " << pointIndex.at(IdOf(v));
        out << (p.selected ? " selected" : "") << "\n";
        for (const auto& t : p.tags)
            out << "  tag " << IdText(t.first) << " \"" << EscapedText(t.second) << "\"\n";
    }
    for (const auto& s : d.surfaces)
        out << "surface \"" << EscapedText(s.first) << "\" (" << NumText(s.second.rgb[0]) << " "
            << NumText(s.second.rgb[1]) << " " << NumText(s.second.rgb[2]) << ")"
            << (d.currentSurface && s.first == d.currentSurface ? " current" : "") << "\n";
    std::vector<const VertexMap*> maps;
    for (const VertexMap& m : d.vmaps)
        maps.push_back(&m);
    std::sort(maps.begin(), maps.end(), [](const VertexMap* a, const VertexMap* b) {
        return a->type != b->type ? a->type < b->type : std::string(a->name) < b->name;
    });
    for (const VertexMap* m : maps) {
        out << "vmap " << IdText(m->type) << " \"" << EscapedText(m->name) << "\" dim " << m->dim << "\n";
        std::vector<std::pair<size_t, const std::vector<float>*>> pv;
        for (const auto& v : m->pointValues)
            if (pointIndex.count(v.first))
                pv.emplace_back(pointIndex[v.first], &v.second);
        std::sort(pv.begin(), pv.end());
        for (const auto& v : pv)
            out << "  point " << v.first << ":" << Values(*v.second) << "\n";
        std::vector<std::pair<std::pair<size_t, size_t>, const std::vector<float>*>> qv;
        for (const auto& v : m->polyValues)
            if (pointIndex.count(v.first.first) && polyIndex.count(v.first.second))
                qv.push_back({{polyIndex[v.first.second], pointIndex[v.first.first]}, &v.second});
        std::sort(qv.begin(), qv.end());
        for (const auto& v : qv)
            out << "  polygon " << v.first.first << " point " << v.first.second << ":" << Values(*v.second)
                << "\n";
    }
}

}  // namespace headless
