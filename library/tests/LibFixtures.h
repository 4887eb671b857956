#pragma once
// Small shape-library files for tests and script tests: ".s3d" texts of
// axis-aligned unit-box pieces written as the shape writer lays them out,
// ".psr" texts of shingle presets, and a library tree on disk under a root
// (root + kind folder + folder + file).

#include <string>
#include <utility>
#include <vector>

#include "foundation/Vec.h"

namespace libfix {

using V3 = Vec3<double>;

// An axis-aligned box from lo to hi in unit coordinates; its six faces run
// anticlockwise seen from outside and use surface `surface` (-1 none).
struct S3dBox {
    V3 lo, hi;
    int surface = -1;
};

// A nested instance of another library shape, in the unit box of the
// shape holding it: unit axes i, j, k at o and the lengths along them.
struct S3dInst {
    int kind = 2;
    std::string folder, part;
    V3 o, i{1, 0, 0}, j{0, 1, 0}, k{0, 0, 1}, scale{1, 1, 1};
    std::vector<V3> extra;
};

struct S3dDesc {
    int version = 4;
    int subType = 0;
    int variant = -1;
    V3 dim{1, 1, 1};  // metres
    double pattern[2] = {0, 1};
    std::vector<V3> outline;
    std::vector<S3dBox> boxes;
    std::vector<std::string> surfaces;  // names; colours 0.5 0.5 0.5
    std::vector<std::pair<double, double>> pivots[3];
    std::vector<V3> refPoints;
    std::vector<S3dInst> instances;  // versions 3 and 4
    // Faces wound as shapes made from host geometry store them (clockwise
    // seen from outside in the unit box): placed, they face out in the host.
    bool hostWound = false;
};

// The unit box [0, 1]^3 as one piece with outline the unit square.
S3dDesc UnitBox(const V3& dim, int variant = -1);
// The file text of desc (version 4 layout, or 3 and 2 when desc says so).
std::string S3dText(const S3dDesc& desc);

// A shingle preset: entries (folder, file), the flags and the fourteen
// values (metres, DriftX a fraction), as the preset writer lays them out.
struct PsrSpec {
    std::vector<std::pair<std::string, std::string>> entries;
    int selection = -1;
    int flags = 0;
    double values[14] = {};
};
std::string PsrText(const PsrSpec& desc);

// Writes text to path (parents made); false when it cannot.
bool WriteText(const std::string& path, const std::string& text);
// Writes text as root + the kind's folder + "/" + folder + "/" + file; the
// path written, empty on failure.
std::string PutLibFile(const std::string& root, int kind, const std::string& folder, const std::string& file,
                       const std::string& text);
// The whole file, empty when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace libfix
