#include "foundation/NearPoints.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Cells about this many distances wide: a reach leaves its point's cell on
// an axis about once in thirty queries. Not a round number, so that points
// on a round grid do not all sit on cell sides.
constexpr double kCellDists = 61.8034;
// Cells at least this part of the largest coordinate, so that keys stay
// small whatever the distance; and keys held to a range (a monotone clamp
// keeps every near pair in cells between the reach's ends).
constexpr double kCellOfScale = 0x1p-32;
constexpr double kKeyLimit = 0x1p40;
// No narrower cells than this, so that the inverse width stays finite.
constexpr double kMinCell = 0x1p-960;
// Cells remembered while building: a power of two.
constexpr int kRecent = 4096;

bool IsFinitePnt(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void NearPoints::Add(const Vec3<double>& p, int tag) {
    built_ = false;
    added.Add(Pnt{p, tag}, std::max(16, added.Count()));
}

int64_t NearPoints::KeyOf(double v) const {
    if (inv_ == 0)
        return 0;
    // The product, floor and clamp are monotone: values in order keep their
    // keys in order, so a point within reach lies in a cell between the
    // reach's ends.
    const double k = std::floor(v * inv_);
    return int64_t(std::clamp(k, -kKeyLimit, kKeyLimit));
}

uint32_t NearPoints::HashOf(const CellKey& key) {
    uint64_t h = uint64_t(key.k[0]) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(key.k[1]) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(key.k[2]) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return uint32_t(h);
}

int32_t NearPoints::FindCell(const CellKey& key) const {
    for (uint32_t s = HashOf(key) & mask_;; s = (s + 1) & mask_) {
        const int32_t c = slots[int(s)];
        if (c < 0 || keys[c] == key)
            return c;
    }
}

void NearPoints::Build(double dist) {
    dist_ = dist;
    built_ = false;
    const int n = added.Count();
    if (!(dist > 0))
        return;
    double scale = 0;
    for (const Pnt& q : added)
        if (IsFinitePnt(q.pos))
            scale = std::max({scale, std::abs(q.pos.x), std::abs(q.pos.y), std::abs(q.pos.z)});
    // One cell for everything when the cells would be wider than any double.
    const double cell = std::max({kCellDists * dist, scale * kCellOfScale, kMinCell});
    inv_ = std::isfinite(cell) ? 1 / cell : 0;
    // The slot table is read at random: sized for a cell per two points
    // at first (points mostly come several to a cell), and doubled
    // whenever it is half full, so that open addressing never fills up.
    if (n >= (1 << 29))
        throw std::bad_alloc();
    keys.Reset();
    Rehash(std::max(16, n / 2));
    int32_t recentCells[kRecent];
    std::fill(recentCells, recentCells + kRecent, -1);
    cellOf.ReAlloc(n);
    DynamicArray<int32_t> counts;
    // Cells numbered as their first points come.
    for (int i = 0; i < n; ++i) {
        const Vec3<double>& p = added[i].pos;
        if (!IsFinitePnt(p)) {
            cellOf[i] = kNoCell;
            continue;
        }
        const CellKey key{{KeyOf(p.x), KeyOf(p.y), KeyOf(p.z)}};
        const uint32_t h = HashOf(key);
        // Points of one cell tend to come close together: the cells met
        // last are looked up in a small table before the large one.
        int32_t& recent = recentCells[h & (kRecent - 1)];
        int32_t c = recent >= 0 && keys[recent] == key ? recent : -1;
        uint32_t s = h & mask_;
        if (c < 0) {
            while (slots[int(s)] >= 0 && !(keys[slots[int(s)]] == key))
                s = (s + 1) & mask_;
            c = slots[int(s)];
        }
        if (c < 0) {
            c = keys.Count();
            slots[int(s)] = c;
            keys.Add(key, std::max(16, c));
            counts.Add(0, std::max(16, c));
            if (2 * uint32_t(keys.Count()) > mask_)
                Rehash(2 * int(mask_ + 1));
        }
        recent = c;
        ++counts[c];
        // The reach stays in the cell when both its ends have the cell's key
        // (floor(x) == k exactly when k <= x < k + 1), as a query would find.
        bool inside = true;
        for (int a = 0; a < 3 && inside && inv_ != 0; ++a) {
            const double k = double(key.k[a]);
            inside = std::abs(k) < kKeyLimit && (p[a] - dist) * inv_ >= k && (p[a] + dist) * inv_ < k + 1;
        }
        cellOf[i] = inside ? c : ~c;
    }
    const int nc = keys.Count();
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

void NearPoints::Rehash(int size) {
    uint32_t pow = 16;
    while (pow < uint32_t(size))
        pow *= 2;
    mask_ = pow - 1;
    slots.ReAlloc(int(pow));
    std::fill(slots.begin(), slots.end(), -1);
    for (int c = 0; c < keys.Count(); ++c) {
        uint32_t s = HashOf(keys[c]) & mask_;
        while (slots[int(s)] >= 0)
            s = (s + 1) & mask_;
        slots[int(s)] = c;
    }
}

int NearPoints::QueryCells(const Vec3<double>& p, int32_t* out) const {
    if (!IsFinitePnt(p))
        return 0;
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = KeyOf(p[a] - dist_);
        hi[a] = KeyOf(p[a] + dist_);
        // Cells are wider than the reach: at most two on an axis.
        hi[a] = std::min(hi[a], lo[a] + 1);
    }
    int n = 0;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
        for (int64_t y = lo[1]; y <= hi[1]; ++y)
            for (int64_t z = lo[2]; z <= hi[2]; ++z)
                if (const int32_t c = FindCell(CellKey{{x, y, z}}); c >= 0)
                    out[n++] = c;
    return n;
}

void NearPoints::Find(DynamicArray<int>& out, const Vec3<double>& p) const {
    ForEach(p, [&out](int tag) { out.Add(tag, 8); });
}
