#include "foundation/spatial/NearPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

void NearPoints::Add(const Vec3<double>& p, int tag) {
    built_ = false;
    added.Add(Pnt{p, tag}, std::max(16, added.Count()));
}

void NearPoints::Build(double dist) {
    dist_ = dist;
    built_ = false;
    const int n = added.Count();
    if (!(dist > 0))
        return;
    double scale = 0;
    for (const Pnt& q : added)
        if (std::isfinite(q.pos.x) && std::isfinite(q.pos.y) && std::isfinite(q.pos.z))
            scale = std::max({scale, std::abs(q.pos.x), std::abs(q.pos.y), std::abs(q.pos.z)});
    // Room for a cell per point: at small distances (a weld's) each point
    // has its own, and the table is never rebuilt as it fills.
    cells.Reset(dist, scale, n < (1 << 28) ? 2 * n : n);
    cellOf.ReAlloc(n);
    DynamicArray<int32_t> counts;
    const bool ahead = readAhead_ && cells.IsLarge();
    for (int i = 0; i < n; ++i) {
        if (ahead && i + 16 < n)
            cells.Prefetch(added[i + 16].pos);
        if (ahead && i + 8 < n)
            cells.PrefetchKeys(added[i + 8].pos);
        bool inside = false;
        const int32_t c = cells.Cell(added[i].pos, inside);
        if (c < 0) {
            cellOf[i] = kNoCell;
            continue;
        }
        if (c == counts.Count())
            counts.Add(0, std::max(16, c));
        ++counts[c];
        cellOf[i] = inside ? c : ~c;
    }
    const int nc = cells.Count();
    starts.ReAlloc(nc + 1);
    starts[0] = 0;
    for (int c = 0; c < nc; ++c)
        starts[c + 1] = starts[c] + counts[c];
    // Placed by cell, in the order added within one.
    sorted.ReAlloc(starts[nc]);
    for (int c = 0; c < nc; ++c)
        counts[c] = starts[c];
    for (int i = 0; i < n; ++i)
        if (const int32_t c = cellOf[i]; c != kNoCell)
            sorted[counts[c >= 0 ? c : ~c]++] = added[i];
    built_ = true;
}

void NearPoints::Find(DynamicArray<int>& out, const Vec3<double>& p) const {
    ForEach(p, [&out](int tag) { out.Add(tag, 8); });
}

namespace {

// floor(x) for |x| <= 2^62: by truncation, one down below 0.
int64_t MayPairFloor(double x) {
    const int64_t k = int64_t(x);
    return double(k) > x ? k - 1 : k;
}

uint32_t MayPairHash(const int64_t (&k)[3]) {
    uint64_t h = uint64_t(k[0]) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(k[1]) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(k[2]) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return uint32_t(h);
}

}  // namespace

void MarkMayBeNear(const Vec3<double>* pts, int n, double dist, DynamicArray<uint8_t>& marks) {
    marks.ReAlloc(n);
    std::fill(marks.begin(), marks.end(), uint8_t(0));
    if (!(dist > 0) || n < 2)
        return;
    // Keys are a monotone function of the coordinates (product, clamp,
    // floor): two points near on an axis with different keys there each lie
    // within dist of the side between (x - dist and x + dist, rounded, stay
    // on their side of the other point), so their reaches leave their cells.
    const double inv = 1 / (kMayPairCellDists * dist);
    const bool keyed = std::isfinite(inv) && inv > 0;
    const auto key = [inv](double v) { return MayPairFloor(std::clamp(v * inv, -0x1p62, 0x1p62)); };
    // Sixteen buckets a point: a point shares one with another cell's
    // point about once in sixteen.
    int bits = 10;
    while (bits < 28 && (int64_t(1) << bits) < 16 * int64_t(n))
        ++bits;
    const uint32_t mask = (uint32_t(1) << bits) - 1;
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint64_t> seen(size_t(mask >> 6) + 1), twice(size_t(mask >> 6) + 1);
    std::vector<uint32_t> bucket(size_t(n), kNone);
    for (int i = 0; i < n; ++i) {
        const Vec3<double>& p = pts[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        if (!keyed) {
            marks[i] = 1;
            continue;
        }
        int64_t k[3];
        bool side = false;
        for (int a = 0; a < 3; ++a) {
            k[a] = key(p[a]);
            side = side || key(p[a] - dist) != k[a] || key(p[a] + dist) != k[a];
        }
        const uint32_t h = MayPairHash(k) & mask;
        bucket[size_t(i)] = h;
        marks[i] = side;
        uint64_t& once = seen[h >> 6];
        const uint64_t bit = uint64_t(1) << (h & 63);
        if (once & bit)
            twice[h >> 6] |= bit;
        once |= bit;
    }
    for (int i = 0; i < n; ++i)
        if (const uint32_t h = bucket[size_t(i)]; h != kNone && (twice[h >> 6] >> (h & 63) & 1))
            marks[i] = 1;
}
