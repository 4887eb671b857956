#pragma once
// The process-wide 64-bit random generator: one linear congruential state
// that a caller seeds before a run, so the same seed gives the same draws.
// Host tools run on the host thread; the state is not guarded.

#include <cstdint>

class Rand {
public:
    static inline uint64_t m_lcr_value = 0;

    static void Seed(uint64_t seed) { m_lcr_value = seed; }
    // One step of the state, then its high half in [0, 1].
    static double Draw() {
        m_lcr_value = m_lcr_value * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_lcr_value >> 32) / 4294967295.0;
    }
    // min + (max - min) r; without a span above 1e-10 no number is drawn and
    // the value is max.
    static double Range(double min, double max) {
        const double span = max - min;
        return span > 1e-10 ? min + span * Draw() : max;
    }
};
