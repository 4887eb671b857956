// The script's mesh commands: layers, points, polygons of any type, tags,
// surfaces, UVs, selection, the dump and the OBJ file. Indices are positions
// in creation order, as the commands print them and the dump lists them.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "headless_host/HeadlessHost.h"
#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"
#include "headless_host/ObjWriter.h"
#include "headless_host/PolygonTypes.h"

using headless::HostMesh;
using headless::ItemId;
using headless::ParseNumber;
using headless::ParseReal;

namespace {

// An index is a zero-based position below count: with 4 points "3" passes and "4" fails, and with
// count 0 nothing passes. out is written only on success, so a caller's value survives a refused
// word.
bool ParseIndex(const std::string& s, size_t count, size_t& out) {
    uint32_t v = 0;
    if (!ParseNumber(s, v) || v >= count)
        return false;
    out = v;
    return true;
}

// Layers count from 1, so "0" fails here even though it is a good number. The upper bound is cast
// to unsigned so that both sides of the comparison have the same signedness.
bool ParseLayer(const std::string& s, int& out) {
    uint32_t v = 0;
    if (!ParseNumber(s, v) || v < 1 || v > static_cast<uint32_t>(HostMesh::kMaxLayer))
        return false;
    out = static_cast<int>(v);
    return true;
}

// Four printable ASCII characters.
bool ParseId(const std::string& s, uint32_t& out) {
    // Exactly four characters are needed, and a space (0x20) is one of the allowed ones, so a
    // shorter name can be given padded with spaces if the word keeps them.
    if (s.size() != 4)
        return false;
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    out = HOST_ID4(s[0], s[1], s[2], s[3]);
    return true;
}

// Tag text with \xNN (01 to FF) and \\ escapes.
bool Unescape(const std::string& s, std::string& out) {
    // On failure out may hold the part decoded so far, so callers may use it only when the result
    // is true. For example a\x41\\b decodes to the four characters a, A, backslash, b.
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // A hex escape takes four characters, i to i + 3, so i + 3 must still be inside the
        // string. With i = 0, "\x4" has size 3 and 3 >= 3 refuses it, while "\x41" has size 4 and
        // goes on.
        if (i + 3 >= s.size() || s[i + 1] != 'x')
            return false;
        const std::string hex = s.substr(i + 2, 2);
        // Both digits are checked first because strtol is more lenient: it would take "+4" as 4
        // and stop quietly after the 4 in "4g".
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1])))
            return false;
        const long v = std::strtol(hex.c_str(), nullptr, 16);
        // A zero byte would end the text early for code that reads it as a C string, so \x00 is
        // refused.
        if (v == 0)
            return false;
        out += static_cast<char>(v);
        // Three steps here and the loop's own ++i make up the four characters of the escape.
        i += 3;
    }
    return true;
}

}  // namespace

void HeadlessHost::AddMeshCommands() {
    // The command lambdas keep this reference and run after this function has returned. The mesh
    // must therefore exist before the call, and the same object must stay alive for as long as the
    // commands can run.
    HostMesh& mesh = *m_mesh;
    // Script commands change the mesh only between plug-in edits.
    auto idle = [this, &mesh](const char* what) {
        // Handlers that use this call it after the checks on their words and before their first
        // change, so a refused command leaves the mesh as it was. Being a local, it is captured by
        // copy in them.
        return mesh.EditOpen() ? Fail(std::string(what) + ": a mesh edit is open") : true;
    };
    // A new empty object, the old one set aside: a session's part starts
    // from nothing.
    AddCommand("new", [this, &mesh](const std::vector<std::string>& a) {
        if (!a.empty())
            return Fail("new: no arguments expected");
        // NewObject does its own check for an open edit and reports it by its result, so idle is
        // not needed here.
        return mesh.NewObject() ? true : Fail("new: a mesh edit is open");
    });
    AddCommand("object", [this, &mesh](const std::vector<std::string>& a) {
        if (a.size() != 1)
            return Fail("object: one name expected");
        mesh.SetObjectName(a[0]);
        return true;
    });
    AddCommand("layer", [this, &mesh](const std::vector<std::string>& a) {
        int l = 0;
        if (a.size() != 1 || !ParseLayer(a[0], l))
            return Fail("layer: one layer number (1 to " + std::to_string(HostMesh::kMaxLayer) +
                        ") expected");
        mesh.SetLayer(l);
        return true;
    });
    // layers fg <n...> [bg <n...>]
    AddCommand("layers", [this, &mesh](const std::vector<std::string>& a) {
        std::set<int> fg, bg;
        // The words fill whichever set into points at: "fg 1 2 bg 3" gives fg {1, 2} and bg {3}.
        // It is null only until the first word, which ok requires to be "fg", so the insert below
        // has a set to write to.
        std::set<int>* into = nullptr;
        bool ok = !a.empty() && a[0] == "fg";
        // ok is part of the loop condition, so reading stops at the first bad word. A second "fg"
        // or "bg" matches neither keyword case, reaches ParseLayer and fails there. A layer
        // repeated within one set is merged by the set.
        for (size_t i = 0; ok && i < a.size(); ++i) {
            int l = 0;
            if (a[i] == "fg" && i == 0)
                into = &fg;
            else if (a[i] == "bg" && into == &fg)
                into = &bg;
            else if (ParseLayer(a[i], l))
                into->insert(l);
            else
                ok = false;
        }
        // SetLayers is reached only with words that parsed, and it has its own say on the two sets
        // together. Its refusal shares the usage message.
        if (!ok || !mesh.SetLayers(fg, bg))
            return Fail("layers: fg <layers> [bg <layers>] expected (1 to " +
                        std::to_string(HostMesh::kMaxLayer) + ", a layer in one set only)");
        return true;
    });
    AddCommand("point", [this, &mesh, idle](const std::vector<std::string>& a) {
        double pos[3];
        if (a.size() != 3 || !ParseReal(a[0], pos[0]) || !ParseReal(a[1], pos[1]) || !ParseReal(a[2], pos[2]))
            return Fail("point: x y z expected");
        if (!idle("point"))
            return false;
        mesh.AddPoint(pos, mesh.CurrentLayer());
        // The new point is the last in creation order, so its index is the size after the add less
        // one: the first point prints 0.
        m_out << "point " << mesh.PointIds().size() - 1 << "\n";
        return true;
    });
    // polygon <type> <surface> <point indices>
    AddCommand("polygon", [this, &mesh, idle](const std::vector<std::string>& a) {
        uint32_t type = 0;
        if (a.size() < 3 || !ParseId(a[0], type) || a[1].empty())
            return Fail("polygon: <type> <surface> <points> expected");
        // The type and surface words are not points, hence the 2. The size was found to be at
        // least 3 above, so the unsigned subtraction cannot wrap.
        if (a.size() - 2 > static_cast<size_t>(HostMesh::kMaxPolyPoints))
            return Fail("polygon: too many points");
        if (!idle("polygon"))
            return false;
        const std::vector<ItemId>& ids = mesh.PointIds();
        // Every index is turned into a handle before AddPoly is called, so one bad index means no
        // polygon at all. With 3 points, the list 0 1 3 fails at the 3. An index given twice is
        // passed on twice.
        std::vector<st_GCoreVertex*> pts;
        for (size_t i = 2; i < a.size(); ++i) {
            size_t k = 0;
            if (!ParseIndex(a[i], ids.size(), k))
                return Fail("polygon: no point " + a[i]);
            pts.push_back(headless::PointHandle(ids[k]));
        }
        mesh.AddPoly(type, nullptr, a[1].c_str(), pts, mesh.CurrentLayer());
        m_out << "polygon " << mesh.PolyIds().size() - 1 << "\n";
        return true;
    });
    // tag <polygon> <ID> [<text>]: no text removes the tag.
    // tag-bytes <polygon> <ID> <codes 1 to 255>
    auto tag = [this, &mesh, idle](const std::vector<std::string>& a, bool bytes) {
        // One body serves both commands, which differ only in how the text is spelled: tag takes
        // one escaped word, tag-bytes a code per byte. cmd keeps the messages under the name the
        // script used.
        const char* cmd = bytes ? "tag-bytes" : "tag";
        size_t p = 0;
        uint32_t id = 0;
        if (a.size() < 2 || !ParseId(a[1], id) || (!bytes && a.size() > 3))
            return Fail(std::string(cmd) +
                        (bytes ? ": <polygon> <ID> <codes> expected" : ": <polygon> <ID> [<text>] expected"));
        if (!ParseIndex(a[0], mesh.PolyIds().size(), p))
            return Fail(std::string(cmd) + ": no polygon " + a[0]);
        std::string text;
        if (bytes) {
            for (size_t i = 2; i < a.size(); ++i) {
                uint32_t c = 0;
                // The range matches the escapes of tag: a code fits one byte and zero is left out,
                // so both commands can write the same texts.
                if (!ParseNumber(a[i], c) || c < 1 || c > 255)
                    return Fail("tag-bytes: byte codes 1 to 255 expected");
                text += static_cast<char>(c);
            }
        } else if (a.size() == 3 && !Unescape(a[2], text)) {
            return Fail("tag: bad escape (\\xNN with NN 01 to FF, or \\\\)");
        }
        if (!idle(cmd))
            return false;
        // The result is used without a null check because the ID comes straight from PolyIds at a
        // position ParseIndex has accepted.
        headless::MeshPolygon* poly = mesh.EditPoly(mesh.PolyIds()[p]);
        // Only tag with two words removes, and removing a tag the polygon does not have changes
        // nothing. tag-bytes with no codes stores an empty text instead. Storing under an ID
        // already present replaces its text.
        if (!bytes && a.size() == 2)
            poly->tags.erase(id);
        else
            poly->tags[id] = text;
        return true;
    };
    // The helper is captured by copy because it is a local of this function, while the commands
    // are called later.
    AddCommand("tag", [tag](const std::vector<std::string>& a) { return tag(a, false); });
    AddCommand("tag-bytes", [tag](const std::vector<std::string>& a) { return tag(a, true); });
    // surface <name> [r g b]: made when new, then current.
    AddCommand("surface", [this, &mesh, idle](const std::vector<std::string>& a) {
        double rgb[3] = {0, 0, 0};
        if ((a.size() != 1 && a.size() != 4) || a[0].empty())
            return Fail("surface: <name> [r g b] expected");
        // With only a name the loop does not run. With four words all three values are checked
        // before the surface is touched, so a bad colour neither makes a surface nor changes the
        // current one.
        for (size_t k = 1; k < a.size(); ++k)
            if (!ParseReal(a[k], rgb[k - 1]) || rgb[k - 1] < 0 || rgb[k - 1] > 1)
                return Fail("surface: colour values 0 to 1 expected");
        if (!idle("surface"))
            return false;
        mesh.Target().currentSurface = mesh.UseSurface(a[0]);
        // A name alone leaves the surface's colour as it is, so a script can switch back to an
        // earlier surface without giving its colour again.
        if (a.size() == 4)
            for (int k = 0; k < 3; ++k)
                mesh.Target().surfaces[a[0]].rgb[k] = rgb[k];
        return true;
    });
    // Vertex-map values: w is "point <i> <values>" or "poly <p> <i> <values>";
    // dim 0 takes the value count (1 to 4) as the map's dimension.
    auto value = [this, &mesh, idle](const std::string& cmd, uint32_t type, const std::string& name,
                                     const std::vector<std::string>& w, size_t dim) {
        const std::string usage = cmd +
                                  (cmd == "uv" ? ": <map> point <i> <u> <v> or <map> poly <p> <i> <u> <v>"
                                               : ": <type> <name> point <i> <values> or <type> <name> "
                                                 "poly <p> <i> <values>") +
                                  " expected";
        // first is where the values begin: 2 in "point 4 0.5 0.5" and 3 in "poly 1 4 0.5 0.5". The
        // point index is the word just before them in both forms, which is why w[first - 1] reads
        // it below. Requiring w.size() > first ensures at least one value.
        const bool poly = !w.empty() && w[0] == "poly";
        const size_t first = poly ? 3 : 2;
        if (w.empty() || (w[0] != "point" && !poly) || w.size() <= first || name.empty())
            return Fail(usage);
        std::vector<float> v;
        for (size_t k = first; k < w.size(); ++k) {
            double d = 0;
            // Converting a double beyond float's range to float is undefined, so the size is
            // tested before the cast.
            if (!ParseReal(w[k], d) || std::fabs(d) > std::numeric_limits<float>::max())
                return Fail(usage);
            v.push_back(static_cast<float>(d));
        }
        // uv passes dim 2 and must give exactly two values. vmap passes 0, which turns the exact
        // test off and leaves only the upper limit.
        if ((dim && v.size() != dim) || v.size() > HOST_VMAP_MAX_DIM)
            return Fail(usage);
        size_t p = 0, i = 0;
        if (poly && !ParseIndex(w[1], mesh.PolyIds().size(), p))
            return Fail(cmd + ": no polygon " + w[1]);
        const std::string& pi = w[first - 1];
        if (!ParseIndex(pi, mesh.PointIds().size(), i))
            return Fail(cmd + ": no point " + pi);
        const ItemId pnt = mesh.PointIds()[i];
        // The 0 is a placeholder for the point form; pol is used only where poly is true.
        const ItemId pol = poly ? mesh.PolyIds()[p] : 0;
        if (poly) {
            // A polygon's own value is stored under the pair of point and polygon, and the OBJ
            // writer looks such pairs up corner by corner. A value for a point that is not a
            // corner would never be found by it, so it is refused.
            const auto& corners = mesh.FindPoly(pol)->points;
            if (std::find(corners.begin(), corners.end(), headless::PointHandle(pnt)) == corners.end())
                return Fail(cmd + ": point " + pi + " is not a corner of polygon " + w[1]);
        }
        headless::VertexMap* map = mesh.FindMap(type, name);
        // The first value given to a map fixes its dimension: once made with 3 values, it refuses
        // a later command with 2.
        if (map && static_cast<size_t>(map->dim) != v.size())
            return Fail(cmd + ": map \"" + name + "\" holds " + std::to_string(map->dim) +
                        " values per point");
        if (!idle(cmd.c_str()))
            return false;
        // The map is made only here, after every check, so a refused command leaves no empty map
        // behind.
        if (!map)
            map = &mesh.MakeMap(type, name, static_cast<int>(v.size()));
        // The two stores are separate: a polygon's own value does not overwrite the one its point
        // has for other polygons. A repeated command replaces the earlier value.
        if (poly)
            map->polyValues[{pnt, pol}] = v;
        else
            map->pointValues[pnt] = v;
        // This holds for vmap too when its type is the texture type, so the last texture map
        // written is the current one.
        if (type == HOST_ID_TXUV)
            mesh.SetCurrentUvMap(map->name);
        return true;
    };
    // uv <map> point <i> <u> <v> ; uv <map> poly <p> <i> <u> <v>
    AddCommand("uv", [value](const std::vector<std::string>& a) {
        // With no words, begin() + 0 keeps the range valid, and the empty word list makes value
        // answer with the usage message.
        return value("uv", HOST_ID_TXUV, a.empty() ? "" : a[0],
                     std::vector<std::string>(a.begin() + (a.empty() ? 0 : 1), a.end()), 2);
    });
    // vmap <type> <name> point <i> <values> ; vmap <type> <name> poly <p> <i> <values>
    AddCommand("vmap", [this, value](const std::vector<std::string>& a) {
        uint32_t type = 0;
        if (a.size() < 2 || !ParseId(a[0], type))
            return Fail(
                "vmap: <type> <name> point <i> <values> or <type> <name> poly <p> <i> <values> expected");
        // At least two words were required above, so begin() + 2 is at most end(). The 0 lets the
        // number of values decide the dimension.
        return value("vmap", type, a[1], std::vector<std::string>(a.begin() + 2, a.end()), 0);
    });
    // select [poly] <i...>|none|all ; select point <i...>|none|all
    AddCommand("select", [this, &mesh, idle](const std::vector<std::string>& a) {
        std::vector<std::string> w = a;
        // After a leading "poly" or "point" the list can have any length. Without it just one word
        // is taken, and it means polygons: "select 3" works, while two polygons are written
        // "select poly 3 4".
        const bool points = !w.empty() && w[0] == "point";
        if (!w.empty() && (w[0] == "poly" || points))
            w.erase(w.begin());
        else if (w.size() != 1)
            return Fail("select: poly|point <indices>, none or all expected");
        if (w.empty())
            return Fail("select: poly|point <indices>, none or all expected");
        const std::vector<ItemId> ids = points ? mesh.PointIds() : mesh.PolyIds();
        // The flags start all true for "all" and all false otherwise, so "none" needs no further
        // work.
        std::vector<bool> on(ids.size(), w[0] == "all");
        // "all" and "none" are keywords only when they stand alone. In "point all 3" the word
        // "all" is read as an index and refused, so the flags it set to true are not used.
        if (w.size() != 1 || (w[0] != "all" && w[0] != "none")) {
            for (const std::string& s : w) {
                size_t p = 0;
                if (!ParseIndex(s, ids.size(), p))
                    return Fail(std::string("select: no ") + (points ? "point " : "polygon ") + s);
                on[p] = true;
            }
        }
        if (!idle("select"))
            return false;
        // Each item of the chosen kind is written, on or off, so the command replaces that kind's
        // selection instead of adding to it. The other kind keeps its own.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (points)
                mesh.EditPoint(ids[i])->selected = on[i];
            else
                mesh.EditPoly(ids[i])->selected = on[i];
        }
        return true;
    });
    AddCommand("types", [this](const std::vector<std::string>& a) {
        if (!a.empty())
            return Fail("types: no arguments expected");
        m_polyTypes->List();
        return true;
    });
    // draw <polygon> [axis <a>] [pixel <s>]: the polylines and texts its type
    // draws in a view along axis a (-1, the default, a perspective view) at s
    // host units per pixel (1 by default); mesh <polygon>: the faces its type
    // gives.
    AddCommand("draw", [this, &mesh](const std::vector<std::string>& a) {
        size_t p = 0;
        const char* const usage = "draw: axis -1 to 2 and pixel <size> expected after the polygon";
        if (a.empty() || !ParseIndex(a[0], mesh.PolyIds().size(), p))
            return Fail("draw: one polygon index expected");
        // Options come in pairs after the polygon index, so the word count must be odd: "0 axis 2"
        // has three words.
        if (a.size() % 2 == 0)
            return Fail(usage);
        int axis = -1;
        double pixel = 1.0;
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            double v = 0;
            if (!headless::ParseReal(a[i + 1], v))
                return Fail(usage);
            // The value is compared as a double before the cast, so 1.5 is refused and not cut
            // down to 1. An option given twice keeps its last value.
            if (a[i] == "axis" && (v == -1 || v == 0 || v == 1 || v == 2))
                axis = static_cast<int>(v);
            else if (a[i] == "pixel" && v >= 0)
                pixel = v;
            else
                return Fail(usage);
        }
        const ItemId id = mesh.PolyIds()[p];
        headless::WirePolylines wire;
        if (!m_polyTypes->Draw(mesh.FindPoly(id)->type, headless::PolyHandle(id), wire, axis, pixel))
            return Fail("draw: polygon " + a[0] + " has no polygon type");
        auto point = [this](const std::array<double, 3>& q) {
            m_out << " (" << headless::NumText(q[0]) << " " << headless::NumText(q[1]) << " "
                  << headless::NumText(q[2]) << ")";
        };
        m_out << "draw " << p << ": " << wire.lines.size() << " polylines\n";
        for (size_t l = 0; l < wire.lines.size(); ++l) {
            // dashed may be shorter than lines, so its size is tested before it is indexed; a line
            // beyond its end is printed as solid.
            m_out << " " << wire.lines[l].size()
                  << (l < wire.dashed.size() && wire.dashed[l] ? " dashed" : "") << ":";
            for (const auto& q : wire.lines[l])
                point(q);
            m_out << "\n";
        }
        for (const auto& t : wire.texts) {
            m_out << " text";
            point(t.pos);
            m_out << " " << headless::Show(t.text.c_str()) << (t.justify == 1 ? " centred" : " left") << "\n";
        }
        return true;
    });
    AddCommand("mesh", [this, &mesh](const std::vector<std::string>& a) {
        size_t p = 0;
        if (a.size() != 1 || !ParseIndex(a[0], mesh.PolyIds().size(), p))
            return Fail("mesh: one polygon index expected");
        const ItemId id = mesh.PolyIds()[p];
        const uint32_t type = mesh.FindPoly(id)->type;
        HostPolyMeshInfo info{};
        // Has tells a polygon without a type from one whose type gives no faces. The result of
        // Mesh is not looked at, and info starts zeroed so that fields Mesh leaves alone print as
        // 0.
        if (!m_polyTypes->Has(type))
            return Fail("mesh: polygon " + a[0] + " has no polygon type");
        m_polyTypes->Mesh(type, headless::PolyHandle(id), info);
        m_out << "mesh " << p << ": " << info.polyCount << " faces of " << info.pntsPerPoly << ", "
              << info.pntCount << " points, " << info.weightsPerPnt << " weights per point"
              << (info.normals ? ", normals" : "") << "\n";
        return true;
    });
    AddCommand("dump", [this, &mesh](const std::vector<std::string>& a) {
        if (!a.empty())
            return Fail("dump: no arguments expected");
        mesh.Dump(m_out);
        return true;
    });
    AddCommand("obj", [this, &mesh](const std::vector<std::string>& a) {
        // The path is judged before the text is built, so a refused path costs no work and runs no
        // polygon type code.
        if (a.size() != 1 || !IsSafePath(a[0]))
            return Fail("obj: one safe path expected");
        headless::ObjCounts counts;
        const std::string text = headless::ObjText(mesh, *m_polyTypes, counts);
        std::string error;
        // The counts are printed only once the file is in place; a failed write gives the reason
        // and no counts.
        if (!headless::WriteWholeFile(a[0], text, error))
            return Fail("obj: " + error);
        m_out << "obj: " << counts.vertices << " vertices, " << counts.faces << " faces, " << counts.lines
              << " lines, " << counts.corners << " corners";
        if (counts.skipped)
            m_out << ", " << counts.skipped << " polygons of no known type left out";
        m_out << "\n";
        return true;
    });
}
