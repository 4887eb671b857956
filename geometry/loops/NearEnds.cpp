// Curve ends near curve ends, each shared position indexed once.

#include "geometry/loops/NearEnds.h"

#include <algorithm>
#include <cstring>

namespace {

// Positions are the same when their bits are: a position the hash tells
// apart from another one it equals (0 and -0) is only indexed twice.
uint64_t PosHash(const Vec3<double>& p) {
    // Copying the bits out with memcpy reads the doubles as integers without breaking aliasing
    // rules. Mixing after each coordinate makes their order count.
    uint64_t b[3];
    std::memcpy(&b[0], &p.x, 8);
    std::memcpy(&b[1], &p.y, 8);
    std::memcpy(&b[2], &p.z, 8);
    uint64_t h = b[0] * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29) ^ b[1]) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 31) ^ b[2]) * 0x94D049BB133111EBull;
    return h ^ (h >> 32);
}

// Comparing bits lets a NaN position match itself, which == would not.
bool SameBits(const Vec3<double>& a, const Vec3<double>& b) {
    return std::memcmp(&a, &b, sizeof(Vec3<double>)) == 0;
}

}  // namespace

// m_slots is left alone because Build resizes and refills it before any lookup.
void NearEnds::Clear() {
    m_ends.Reset();
    m_posOf.Reset();
    m_pos.Reset();
    m_first.Reset();
    m_tags.Reset();
    m_near.Clear();
}

void NearEnds::Reserve(int n) {
    m_ends.ReAllocMem(n);
}

// Linear probing: the answer is either the slot that holds p or the empty slot where p belongs.
// The mask needs a power-of-two table.
int NearEnds::Slot(const Vec3<double>& p) const {
    const uint32_t mask = uint32_t(m_slots.Count() - 1);
    uint32_t s = uint32_t(PosHash(p)) & mask;
    while (m_slots[int(s)] >= 0 && !SameBits(m_pos[m_slots[int(s)]], p))
        s = (s + 1) & mask;
    return int(s);
}

void NearEnds::Build(double dist) {
    const int n = m_ends.Count();
    // The table stays at most half full, so a probe always meets an empty slot: 9 ends give 32
    // slots.
    int room = 16;
    while (room < 2 * n)
        room *= 2;
    m_slots.ReAlloc(room);
    std::fill(m_slots.begin(), m_slots.end(), -1);
    m_posOf.ReAlloc(n);
    m_pos.Reset();
    m_pos.ReAllocMem(n);
    for (int k = 0; k < n; ++k) {
        const int s = Slot(m_ends[k].at);
        if (m_slots[s] < 0) {
            m_slots[s] = m_pos.Count();
            m_pos.Add(m_ends[k].at, n);
        }
        m_posOf[k] = m_slots[s];
    }
    // The tags of each position, by counting.
    const int g = m_pos.Count();
    m_first.ReAlloc(g + 1);
    std::fill(m_first.begin(), m_first.end(), 0);
    for (int k = 0; k < n; ++k)
        ++m_first[m_posOf[k] + 1];
    for (int i = 0; i < g; ++i)
        m_first[i + 1] += m_first[i];
    m_tags.ReAlloc(n);
    for (int k = 0; k < n; ++k)
        m_tags[m_first[m_posOf[k]]++] = m_ends[k].tag;
    // Filling moved each start to its run's end, which is the next run's start. Positions 0, 1, 0
    // give starts {0, 2, 3}, then {2, 3, 3}, and the shift restores {0, 2, 3}.
    for (int i = g; i > 0; --i)
        m_first[i] = m_first[i - 1];
    m_first[0] = 0;
    m_near.Clear();
    m_near.Reserve(g);
    for (int i = 0; i < g; ++i)
        m_near.Add(m_pos[i], i);
    m_near.Build(dist);
}
