#pragma once
// DXF texts for the tests, written from group code and value pairs, and a
// read of one through the collection.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "exchange/dxf/CdxfBObj.h"
#include "exchange/dxf/DxfRead.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace dxftest {

// Group codes and values, one pair a line each.
struct Groups {
    std::string text;
    Groups& operator()(int code, const std::string& value) {
        char c[16];
        std::snprintf(c, sizeof c, "%3d\n", code);
        text += c + value + "\n";
        return *this;
    }
    Groups& operator()(int code, double value) {
        char v[64];
        std::snprintf(v, sizeof v, "%.17g", value);
        return (*this)(code, std::string(v));
    }
    Groups& Point(int code, double x, double y, double z) {
        return (*this)(code, x)(code + 10, y)(code + 20, z);
    }
};

// A file of the given tables text (layers) and entities; blocks between.
inline std::string File(const std::string& layers, const std::string& blocks, const std::string& entities) {
    Groups g;
    g(0, "SECTION")(2, "HEADER")(9, "$ACADVER")(1, "AC1015")(0, "ENDSEC");
    if (!layers.empty()) {
        g(0, "SECTION")(2, "TABLES")(0, "TABLE")(2, "LAYER")(70, 1.0);
        g.text += layers;
        g(0, "ENDTAB")(0, "ENDSEC");
    }
    g(0, "SECTION")(2, "BLOCKS");
    g.text += blocks;
    g(0, "ENDSEC")(0, "SECTION")(2, "ENTITIES");
    g.text += entities;
    g(0, "ENDSEC")(0, "EOF");
    return g.text;
}

inline std::string Layer(const std::string& name, int colour) {
    Groups g;
    g(0, "LAYER")(2, name)(70, 0.0)(62, double(colour))(6, "CONTINUOUS");
    return g.text;
}

inline std::string TmpPath(const std::string& name) {
    const char* base = std::getenv("STAVORA_TEST_TMP");
    const std::filesystem::path dir = base && *base ? base : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(dir / "dxf");
    return (dir / "dxf" / (std::to_string(getpid()) + "_" + name)).string();
}

// The position of control point i of s.
inline Vec3<double> Cp(const BaseSeg<double>& s, int i) {
    Vec3<double> p;
    s.PC(i).CalcCp(p);
    return p;
}

// Reads text as a DXF file into dxf; whether the read succeeded.
inline bool Read(const std::string& text, CdxfBObj& dxf, const std::string& name = "t.dxf") {
    const std::string path = TmpPath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const bool ok = ReadDxfFile(path, dxf);
    std::remove(path.c_str());
    return ok;
}

}  // namespace dxftest
