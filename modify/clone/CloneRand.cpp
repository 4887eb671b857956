/*
 * Draws uniform numbers from 0 to 1, both ends included, from one engine shared by all callers;
 * reseeding restarts its sequence, and seed 0 counts as 1.
 */
#include "modify/clone/CloneRand.h"

#include <random>

namespace {

std::minstd_rand& CloneRandEngine() {
    static std::minstd_rand engine;
    return engine;
}

}  // namespace

double CloneRandU() {
    std::minstd_rand& e = CloneRandEngine();
    const double r = double(e() - std::minstd_rand::min());
    return r / double(std::minstd_rand::max() - std::minstd_rand::min());
}

void SeedCloneRand(uint32_t seed) {
    CloneRandEngine().seed(seed == 0 ? 1u : seed);
}
