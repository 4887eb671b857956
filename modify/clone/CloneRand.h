#pragma once
// The one random sequence every clone object draws from, process-wide and
// never seeded by the objects themselves; tests seed it to replay a build.
// Host thread only.

#include <cstdint>

// The next draw, uniform in [0, 1].
double CloneRandU();
// Restarts the sequence.
void SeedCloneRand(uint32_t seed);

// An offset uniform in [-v, v] and a factor uniform in [1 - v, 1 + v], one
// draw each.
inline double CloneRandOffset(double v) {
    const double u = CloneRandU();
    return 2 * v * u - v;
}
inline double CloneRandFactor(double v) {
    const double u = CloneRandU();
    return 2 * v * u + 1 - v;
}
