#pragma once
// Bounds on the densities callers pass: the pieces a segment or a knot
// vector is divided into, and the samples of one surface's display grid.
// Past them a division or a mesh only costs memory and time, so requests
// are held to them; the products are taken in 64 bits.

#include <algorithm>
#include <cstdint>

// Pieces of one segment (or one knot vector's iso parameters).
inline constexpr int kMaxSegPieces = 1 << 16;
// Samples of one surface's display grid (both directions together).
inline constexpr int64_t kMaxGridSamples = int64_t(1) << 22;

// A piece count held to 1 .. kMaxSegPieces.
inline int ClampSegPieces(int64_t n) {
    return int(std::clamp<int64_t>(n, 1, kMaxSegPieces));
}

// Sub-pieces per interval over intervals intervals: at least 1, and so
// that all of them together stay within kMaxSegPieces.
inline int ClampSubPieces(int sub, int intervals) {
    const int64_t most = std::max<int64_t>(1, kMaxSegPieces / std::max(1, intervals));
    return int(std::clamp<int64_t>(sub, 1, most));
}
