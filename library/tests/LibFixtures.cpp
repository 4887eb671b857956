/*
 * Builds the text of shape and preset files in memory, and writes or reads such text on disk. A
 * test fills an S3dDesc, often through UnitBox, or a PsrSpec, turns it into text with S3dText or
 * PsrText, and hands that to PutLibFile, which forms the path and leaves the writing to WriteText.
 * The files have no field names, so the order of the appends is the format: moving one shifts the
 * meaning of what follows it.
 */
#include "library/tests/LibFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/OldLibFile.h"

namespace libfix {

namespace {

// Three doubles are passed whatever fmt holds; a format with fewer conversions ignores the rest,
// so callers fill up with 0. Text beyond 159 characters is cut.
std::string Line(const char* fmt, double a, double b, double c) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}
std::string Vec(const V3& v) {
    return Line("%lf %lf %lf\n", v.x, v.y, v.z);
}
std::string Int(int v) {
    return std::to_string(v) + "\n";
}
// The byte count in front lets a name hold spaces: "flat tile.s3d" becomes "13 flat tile.s3d", and
// an empty name leaves "0 ".
std::string Text(const std::string& s) {
    return std::to_string(s.size()) + " " + s + "\n";
}

}  // namespace

S3dDesc UnitBox(const V3& dim, int variant) {
    S3dDesc s;
    s.dim = dim;
    s.variant = variant;
    // The outline is closed by repeating its first point, so four corners take five entries.
    s.outline = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)};
    s.boxes.push_back(S3dBox{V3(0, 0, 0), V3(1, 1, 1), -1});
    return s;
}

std::string S3dText(const S3dDesc& s) {
    std::string t = "shape library 3D version " + Int(s.version);
    t += Int(s.subType);
    if (s.version >= 3)
        t += Int(s.variant);
    t += Vec(s.dim);
    if (s.version >= 3) {
        t += Line("%lf %lf\n", s.pattern[0], s.pattern[1], 0);
        t += Int(int(s.outline.size()));
        for (const V3& p : s.outline)
            t += Vec(p);
    } else {
        t += Int(0);  // no segment outline
    }
    const int n = int(s.boxes.size());
    // Boxes share no corners: two boxes announce 12 faces and 16 points.
    t += Int(6 * n) + Int(8 * n);
    // x varies fastest, then y, then z, so a corner's number is i + 2j + 4k; corner 5 is (hi.x,
    // lo.y, hi.z). The face table below depends on this order.
    for (const S3dBox& b : s.boxes)
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    t += Vec(V3(i ? b.hi.x : b.lo.x, j ? b.hi.y : b.lo.y, k ? b.hi.z : b.lo.z));
    const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int b = 0; b < n; ++b)
        for (const auto& f : q) {
            t += Int(-1) + Int(4);
            // 8 * b moves the row to the box's own corners, so corner 3 of the second box is 11.
            // With hostWound the row is read backwards, 0 2 3 1 becoming 1 3 2 0, which turns the
            // face over.
            for (int k = 0; k < 4; ++k)
                t += Int(8 * b + f[s.hostWound ? 3 - k : k]);
        }
    if (s.version >= 3) {
        t += Int(int(s.instances.size()));
        for (const S3dInst& in : s.instances) {
            t += Int(in.kind) + Text(in.folder) + Text(in.part) + Vec(in.o) + Vec(in.i) + Vec(in.j) +
                 Vec(in.k) + Vec(in.scale) + Int(int(in.extra.size()));
            for (const V3& p : in.extra)
                t += Vec(p);
        }
    }
    t += Int(int(s.surfaces.size()));
    for (const std::string& name : s.surfaces)
        t += Text(name) + Vec(V3(0.5, 0.5, 0.5));
    // One record per face, in the order the faces were written above; the six faces of a box share
    // its surface.
    for (const S3dBox& b : s.boxes)
        for (int f = 0; f < 6; ++f) {
            t += Int(b.surface);
            if (s.version >= 4)
                t += Int(-1);
        }
    t += Int(0);  // no UV maps
    // An axis without pivots still writes its count of 0, so three counts are always present.
    for (const auto& axis : s.pivots) {
        t += Int(int(axis.size()));
        for (const auto& p : axis)
            t += Line("%lf %lf\n", p.first, p.second, 0);
    }
    if (s.version >= 3) {
        t += Int(int(s.refPoints.size()));
        for (const V3& p : s.refPoints)
            t += Vec(p);
    }
    return t;
}

std::string PsrText(const PsrSpec& s) {
    std::string t = "version 2\n" + Int(int(s.entries.size()));
    for (const auto& e : s.entries)
        t += Text(e.first) + Text(e.second) + Int(7) + Line("%lf\n", 0, 0, 0);
    t += Int(s.selection) + Int(s.flags);
    for (double v : s.values)
        t += Line("%lf\n", v, 0, 0);
    return t;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::error_code ec;
    // The error code is taken only to keep this from throwing; if the folder is missing
    // afterwards, the open below fails and the result is false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

std::string PutLibFile(const std::string& root, int kind, const std::string& folder, const std::string& file,
                       const std::string& text) {
    // No separator is put after root: the kind's folder name brings its own leading slash. The
    // kind is brought into range before it indexes the table.
    const std::string path = root + kLibDesc[LibKindInRange(kind)].folder + "/" + folder + "/" + file;
    return WriteText(path, text) ? path : std::string();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace libfix
