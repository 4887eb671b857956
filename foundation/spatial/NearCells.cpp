#include "foundation/spatial/NearCells.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Cells about this many distances wide: a reach leaves its point's cell on
// an axis about once in thirty. Not a round number, so that points on a
// round grid do not all sit on cell sides.
constexpr double kCellDists = 61.8034;
// Cells at least this part of the largest coordinate, so that keys stay
// small whatever the distance; and keys held to a range (a monotone clamp
// keeps every near pair in cells between the reach's ends).
constexpr double kCellOfScale = 0x1p-32;
constexpr double kKeyLimit = 0x1p40;
// No narrower cells than this, so that the inverse width stays finite.
constexpr double kMinCell = 0x1p-960;
// Cells remembered by the low bits of their hash: points of one cell tend
// to come close together, and this small table is read before the large one.
constexpr int kRecent = 4096;
// Slots from which on a table outgrows the nearer caches: below it (keys,
// slots and remembered cells within about 1.5 MB) reading ahead costs more
// than the waits it hides.
constexpr int kPrefetchSlots = 1 << 16;

bool IsFinitePnt(const Vec3<double>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void NearCells::Reset(double dist, double scale, int hint) {
    Reset(dist, scale, hint, true);
}

void NearCells::Reset(double dist, double scale, int hint, bool recall) {
    dist_ = dist;
    // One cell for everything when the cells would be wider than any double.
    const double cell = std::max({kCellDists * dist, scale * kCellOfScale, kMinCell});
    inv_ = std::isfinite(cell) ? 1 / cell : 0;
    reach_ = dist * inv_;
    keys.Reset();
    Rehash(std::max(16, hint));
    // No more remembered cells than slots: a small table stays small.
    recent.ReAlloc(recall ? std::min(kRecent, slots.Count()) : 0);
    std::fill(recent.begin(), recent.end(), -1);
}

double NearCells::Scaled(double v) const {
    // The product, the shift and the clamp are monotone: values in order
    // keep their keys in order, so a point within reach lies in a cell
    // between the reach's ends. Half a cell's shift puts 0, where planar
    // points often lie, in the middle of a cell.
    return std::clamp(v * inv_ + 0.5, -kKeyLimit, kKeyLimit);
}

int64_t NearCells::FloorKey(double x) {
    // The floor by truncation, one down below 0.
    const int64_t k = int64_t(x);
    return double(k) > x ? k - 1 : k;
}

int64_t NearCells::KeyOf(double v) const {
    return inv_ == 0 ? 0 : FloorKey(Scaled(v));
}

uint32_t NearCells::HashOf(const Key& key) {
    uint64_t h = uint64_t(key.k[0]) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(key.k[1]) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(key.k[2]) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return uint32_t(h);
}

int32_t NearCells::Find(const Key& key) const {
    for (uint32_t s = HashOf(key) & mask_;; s = (s + 1) & mask_) {
        const int32_t c = slots[int(s)];
        if (c < 0 || keys[c] == key)
            return c;
    }
}

void NearCells::Rehash(int size) {
    // Half full at most, so that open addressing always finds a free slot.
    if (size >= (1 << 30))
        throw std::bad_alloc();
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

int32_t NearCells::Cell(const Vec3<double>& p, bool& inside) {
    inside = false;
    if (!IsFinitePnt(p))
        return -1;
    double scaled[3];
    Key key;
    for (int a = 0; a < 3; ++a) {
        scaled[a] = Scaled(p[a]);
        key.k[a] = inv_ == 0 ? 0 : FloorKey(scaled[a]);
    }
    const uint32_t h = HashOf(key);
    int32_t none = -1;
    int32_t& last = recent.Count() > 0 ? recent[int(h & uint32_t(recent.Count() - 1))] : none;
    int32_t c = last >= 0 && keys[last] == key ? last : -1;
    if (c < 0) {
        uint32_t s = h & mask_;
        while (slots[int(s)] >= 0 && !(keys[slots[int(s)]] == key))
            s = (s + 1) & mask_;
        c = slots[int(s)];
        if (c < 0) {
            c = keys.Count();
            slots[int(s)] = c;
            keys.Add(key, std::max(16, c));
            if (2 * uint32_t(keys.Count()) > mask_)
                Rehash(2 * int(mask_ + 1));
        }
    }
    last = c;
    // The reach stays in the cell when both its ends have the cell's key
    // (floor(x) == k exactly when k <= x < k + 1), as Reach would find.
    // Most points lie well inside their cell: the reach's ends, rounded,
    // stay within a few units of the last place of the scaled value of
    // the point, so a reach that clears the cell's sides by far more needs
    // no ends computed.
    inside = true;
    for (int a = 0; a < 3 && inside && inv_ != 0; ++a) {
        const double k = double(key.k[a]), x = scaled[a];
        const double slack = (std::abs(x) + 2) * 0x1p-44;
        if (std::abs(x) < kKeyLimit / 2 && x - reach_ - slack > k && x + reach_ + slack < k + 1)
            continue;
        inside = Scaled(p[a] - dist_) >= k && Scaled(p[a] + dist_) < k + 1;
    }
    return c;
}

bool NearCells::IsLarge() const {
    return slots.Count() >= kPrefetchSlots;
}

void NearCells::Prefetch(const Vec3<double>& p) const {
    if (!IsLarge() || !IsFinitePnt(p))
        return;
    const uint32_t h = HashOf(Key{{KeyOf(p.x), KeyOf(p.y), KeyOf(p.z)}});
    if (recent.Count() > 0)
        __builtin_prefetch(&recent[int(h & uint32_t(recent.Count() - 1))]);
    __builtin_prefetch(&slots[int(h & mask_)]);
}

void NearCells::PrefetchKeys(const Vec3<double>& p) const {
    if (!IsLarge() || !IsFinitePnt(p))
        return;
    const uint32_t h = HashOf(Key{{KeyOf(p.x), KeyOf(p.y), KeyOf(p.z)}});
    // Cell reads the remembered cell's key, then the keys along the slots.
    if (recent.Count() > 0)
        if (const int32_t c = recent[int(h & uint32_t(recent.Count() - 1))]; c >= 0)
            __builtin_prefetch(&keys[c]);
    if (const int32_t c = slots[int(h & mask_)]; c >= 0)
        __builtin_prefetch(&keys[c]);
}

int NearCells::Reach(const Vec3<double>& p, int32_t* out) const {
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
                if (const int32_t c = Find(Key{{x, y, z}}); c >= 0)
                    out[n++] = c;
    return n;
}

int NearCells::ReachIn(const Vec3<double>& p, int32_t cell, int32_t* out) const {
    if (!IsFinitePnt(p) || cell < 0 || cell >= keys.Count() || inv_ == 0)
        return Reach(p, out);
    const Key& own = keys[cell];
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        // As in Cell: an end well inside the cell has the cell's key.
        const double x = Scaled(p[a]), k = double(own.k[a]);
        const double slack = (std::abs(x) + 2) * 0x1p-44;
        const bool fine = std::abs(x) < kKeyLimit / 2;
        lo[a] = fine && x - reach_ - slack > k ? own.k[a] : KeyOf(p[a] - dist_);
        hi[a] = fine && x + reach_ + slack < k + 1 ? own.k[a] : KeyOf(p[a] + dist_);
        hi[a] = std::min(hi[a], lo[a] + 1);
    }
    // The axes the reach crosses, x first: counting up through their
    // choices walks the cells in Reach's order.
    int cross[3], nc = 0;
    for (int a = 0; a < 3; ++a)
        if (hi[a] > lo[a])
            cross[nc++] = a;
    int n = 0;
    for (int m = 0; m < 1 << nc; ++m) {
        Key key{{lo[0], lo[1], lo[2]}};
        for (int b = 0; b < nc; ++b)
            key.k[cross[b]] += (m >> (nc - 1 - b)) & 1;
        if (const int32_t c = key == own ? cell : Find(key); c >= 0)
            out[n++] = c;
    }
    return n;
}
