#pragma once
// What the shape-file readers share: the file opened with its size known,
// the header line, and counts checked against the bytes left (a count of
// items of at least per bytes each is at most left / per).

#include <cstdio>

#include "foundation/system/SysIO.h"

struct ShapeReader {
    // Most items one count may announce, beyond the check against the rest.
    static constexpr int kMaxCount = 1 << 24;
    // Fewest bytes an item of the text layout takes.
    static constexpr long kIntBytes = 2;   // "0\n"
    static constexpr long kVecBytes = 6;   // "0 0 0\n"
    static constexpr long kPairBytes = 4;  // "0 0\n"
    static constexpr long kTextBytes = 3;  // "0 \n"
    static constexpr long kVec4Bytes = 8;  // "0 0 0 0\n"

    BFile& f;
    long size;

    long Left() const {
        const long at = std::ftell(f.file);
        return at < 0 || at > size ? 0 : size - at;
    }
    bool Count(int& n, long per) {
        int v = 0;
        if (!f.ReadINT(v) || v < 0 || v > kMaxCount || v > Left() / per)
            return false;
        n = v;
        return true;
    }
    bool Int(int& v) { return f.ReadINT(v); }
    bool Vec(Vec3<double>& v) { return f.ReadVEC3D(v); }
    bool Text(DynamicString<char>& s, int max) { return f.ReadSTR(s, max); }
};

// Opens path for reading and gives its size; false without a file.
bool OpenShapeFile(BFile& f, const char* path, long& size);
// The header line "shape library <dims> version %d" (dims "1D", "2D" or
// "3D"); false for any other line.
bool ReadShapeHeader(FILE* f, const char* dims, int& version);
