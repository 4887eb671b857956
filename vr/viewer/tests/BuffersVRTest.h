#pragma once
// Payloads for the buffer tests: records built with the writer, packed one
// after another as a publish would.

#include <atomic>
#include <cstdint>
#include <vector>

#include "bridge/AddObjLowSC.h"

namespace buffertest {

// A record of pairs line vertices and tris triangles (one colour each).
inline void FillRecord(AddObjLowSC& rec, int pairs, int tris) {
    for (int i = 0; i < 2 * pairs; ++i)
        rec.lines.Add(SceneLineVtx{float(i), 0, 0, 0xF02020FFu}, 2 * pairs);
    for (int i = 0; i < 3 * tris; ++i)
        rec.tris.Add(SceneTriVtx{float(i), 1, 0, 0, 0, 1, {0, 0}}, 3 * tris);
    for (int i = 0; i < tris; ++i)
        rec.colors.Add(0xFFFFFFFFu, tris);
}

inline void Append(std::vector<uint8_t>& payload, const AddObjLowSC& rec) {
    const size_t at = payload.size();
    payload.resize(at + size_t(rec.ByteSize()));
    std::atomic<uint64_t> offset{0};
    rec.Write(payload.data() + at, offset, rec.ByteSize());
}

inline std::vector<uint8_t> Payload(int pairs, int tris) {
    AddObjLowSC rec;
    FillRecord(rec, pairs, tris);
    std::vector<uint8_t> p;
    Append(p, rec);
    return p;
}

}  // namespace buffertest
