// Wavefront OBJ output of the mesh, written completely or not at all.

#include "headless_host/ObjWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace headless {

namespace {

void Vertex(std::string& out, double x, double y, double z) {
    out += "v " + NumText(x) + " " + NumText(y) + " " + NumText(z) + "\n";
}

// The face's UVs in the first texture map that holds one for every corner
// (the polygon's own value, else the point's); false when none does.
bool FaceUvs(const MeshData& d, ItemId face, const MeshPolygon& p,
             std::vector<const std::vector<float>*>& out) {
    for (const VertexMap& m : d.vmaps) {
        if (m.type != HOST_ID_TXUV || m.dim < 2)
            continue;
        out.clear();
        for (st_GCoreVertex* v : p.points) {
            const auto own = m.polyValues.find({IdOf(v), face});
            const auto pnt = m.pointValues.find(IdOf(v));
            const std::vector<float>* uv = own != m.polyValues.end()    ? &own->second
                                           : pnt != m.pointValues.end() ? &pnt->second
                                                                        : nullptr;
            if (!uv || uv->size() < 2)
                break;
            out.push_back(uv);
        }
        if (out.size() == p.points.size())
            return true;
    }
    return false;
}

// A surface name as one OBJ word.
std::string MaterialName(const char* surface) {
    std::string name = surface;
    for (char& c : name)
        if (c == ' ' || c == '\t')
            c = '_';
    return name;
}

}  // namespace

std::string ObjText(const HostMesh& mesh, PolygonTypes& types, ObjCounts& counts) {
    counts = ObjCounts{};
    std::string out = "# Stavora headless host\n";
    const MeshData& d = mesh.View();
    // OBJ numbers vertices from 1 in the order written.
    std::unordered_map<ItemId, size_t> written;
    auto meshVertex = [&](st_GCoreVertex* v) {
        const auto it = written.find(IdOf(v));
        if (it != written.end())
            return it->second;
        const MeshPoint& p = d.points.at(IdOf(v));
        Vertex(out, p.pos[0], p.pos[1], p.pos[2]);
        written[IdOf(v)] = ++counts.vertices;
        return counts.vertices;
    };
    // Faces name their surface as a material (a line where it changes) and
    // carry their texture UVs.
    const char* material = nullptr;
    size_t uvs = 0;
    std::vector<const std::vector<float>*> faceUv;
    for (ItemId id : mesh.PolyIds()) {
        const MeshPolygon& p = d.polys.at(id);
        // No module here serves the dimension type: its polygons are plain.
        if (p.type == HOST_ID_FACE || p.type == HOST_ID_QDIM) {
            if (p.points.empty())
                continue;
            // A one-point polygon is a point ("p"), which readers count as a
            // face of one corner; two points are a line.
            const size_t n = p.points.size();
            std::string rec = n == 1 ? "p" : n == 2 ? "l" : "f";
            const bool withUv = n >= 3 && FaceUvs(d, id, p, faceUv);
            if (n >= 3 && p.surface && (!material || std::strcmp(material, p.surface) != 0)) {
                material = p.surface;
                out += "usemtl " + MaterialName(material) + "\n";
            }
            for (size_t k = 0; k < n; ++k) {
                rec += ' ';
                rec += std::to_string(meshVertex(p.points[k]));
                if (withUv) {
                    out += "vt " + NumText((*faceUv[k])[0]) + " " + NumText((*faceUv[k])[1]) + "\n";
                    rec += "/" + std::to_string(++uvs);
                }
            }
            out += rec + "\n";
            ++(n == 2 ? counts.lines : counts.faces);
            counts.corners += n;
            continue;
        }
        HostPolyMeshInfo info{};
        if (types.Mesh(p.type, PolyHandle(id), info)) {
            const size_t base = counts.vertices;
            for (int i = 0; i < info.pntCount; ++i) {
                const float* q = info.positions + 3 * static_cast<size_t>(i);
                Vertex(out, q[0], q[1], q[2]);
            }
            counts.vertices += static_cast<size_t>(info.pntCount);
            for (int f = 0; f < info.polyCount; ++f) {
                std::string rec = "f";
                for (int k = 0; k < info.pntsPerPoly; ++k) {
                    rec += ' ';
                    rec += std::to_string(base + 1 +
                                          static_cast<size_t>(info.polyPnts[f * info.pntsPerPoly + k]));
                }
                out += rec + "\n";
            }
            counts.faces += static_cast<size_t>(info.polyCount);
            counts.corners += static_cast<size_t>(info.polyCount) * static_cast<size_t>(info.pntsPerPoly);
            continue;
        }
        WirePolylines wire;
        if (!types.Draw(p.type, PolyHandle(id), wire)) {
            ++counts.skipped;
            continue;
        }
        for (const auto& line : wire.lines) {
            if (line.size() < 2)
                continue;
            const size_t first = counts.vertices + 1;
            for (const auto& q : line)
                Vertex(out, q[0], q[1], q[2]);
            counts.vertices += line.size();
            // One line of two points per piece: readers split longer lines
            // into such pieces, so the counts printed are the counts they read.
            for (size_t k = 0; k + 1 < line.size(); ++k)
                out += "l " + std::to_string(first + k) + " " + std::to_string(first + k + 1) + "\n";
            counts.lines += line.size() - 1;
            counts.corners += 2 * (line.size() - 1);
        }
    }
    return out;
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    const std::string tmp = path + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace headless
