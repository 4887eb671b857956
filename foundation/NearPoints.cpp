#include "foundation/NearPoints.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells this many distances wide: a reach crosses a cell side on an axis
// about once in four queries, and a cell holds only what lies that close.
constexpr double kCellDists = 8;
// Cells at least this part of the largest coordinate, so that keys stay
// small whatever the distance; and keys held to a range (a monotone
// clamp keeps every near pair in touching cells).
constexpr double kCellOfScale = 0x1p-32;
constexpr double kKeyLimit = 0x1p40;
// No narrower cells than this, so that the inverse width stays finite.
constexpr double kMinCell = 0x1p-960;

bool IsFinitePnt(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void NearPoints::Add(const Vec3<double>& p, int tag) {
    built_ = false;
    if (IsFinitePnt(p))
        pnts.Add(Pnt{p, tag, 0}, std::max(16, pnts.Count()));
}

int64_t NearPoints::CellKey(double v) const {
    if (inv_ == 0)
        return 0;
    // The product, floor and clamp are monotone: values in order keep their
    // keys in order, so a point within reach lies in a cell between the
    // reach's ends.
    const double k = std::floor(v * inv_);
    return int64_t(std::clamp(k, -kKeyLimit, kKeyLimit));
}

uint32_t NearPoints::SlotOf(int64_t x, int64_t y, int64_t z) const {
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(z) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return uint32_t(h) & mask_;
}

void NearPoints::Build(double dist) {
    dist_ = dist;
    built_ = false;
    const int n = pnts.Count();
    if (!(dist > 0))
        return;
    double scale = 0;
    for (const Pnt& q : pnts)
        scale = std::max({scale, std::abs(q.pos.x), std::abs(q.pos.y), std::abs(q.pos.z)});
    // One cell for everything when the cells would be wider than any double.
    const double cell = std::max({kCellDists * dist, scale * kCellOfScale, kMinCell});
    inv_ = std::isfinite(cell) ? 1 / cell : 0;
    // Twice as many slots as points, a power of two.
    uint32_t slots = 16;
    while (slots < 2u * uint32_t(n) && slots < (1u << 30))
        slots *= 2;
    mask_ = slots - 1;
    starts.ReAlloc(int(slots) + 1);
    std::fill(starts.begin(), starts.end(), 0);
    for (Pnt& q : pnts) {
        q.slot = SlotOf(CellKey(q.pos.x), CellKey(q.pos.y), CellKey(q.pos.z));
        ++starts[int(q.slot) + 1];
    }
    for (uint32_t s = 0; s < slots; ++s)
        starts[int(s) + 1] += starts[int(s)];
    // Placed by slot, in the order added within one.
    DynamicArray<Pnt> placed;
    placed.ReAlloc(n);
    DynamicArray<int32_t> at;
    at.ReAlloc(int(slots));
    std::copy(starts.begin(), starts.begin() + slots, at.begin());
    for (const Pnt& q : pnts)
        placed[at[int(q.slot)]++] = q;
    HeapMoveItems(pnts.data, placed.data, n);
    built_ = true;
}

int NearPoints::QuerySlots(const Vec3<double>& p, uint32_t* out) const {
    if (!IsFinitePnt(p))
        return 0;
    int64_t lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
        lo[c] = CellKey(p[c] - dist_);
        hi[c] = CellKey(p[c] + dist_);
        // Cells are wider than the reach: at most two on an axis.
        hi[c] = std::min(hi[c], lo[c] + 1);
    }
    if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]) {
        out[0] = SlotOf(lo[0], lo[1], lo[2]);
        return 1;
    }
    int n = 0;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                const uint32_t s = SlotOf(x, y, z);
                if (std::find(out, out + n, s) == out + n)
                    out[n++] = s;
            }
    return n;
}

void NearPoints::Find(DynamicArray<int>& out, const Vec3<double>& p) const {
    ForEach(p, [&out](int tag) { out.Add(tag, 8); });
}
