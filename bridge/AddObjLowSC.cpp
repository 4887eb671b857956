/*
 * Turns one scene object into a gapless byte record and places it in a buffer shared through an
 * atomic offset. Write reserves exactly ByteSize bytes before copying, so both must count the same
 * arrays, which must not change in between.
 */
#include "bridge/AddObjLowSC.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t SceneColorByte(double v) {
    const double t = std::trunc(v * 255.0);
    if (!std::isfinite(t))
        return 0;
    // Two's complement to 8 bits, without a conversion that could overflow.
    double m = std::fmod(t, 256.0);
    if (m < 0)
        m += 256.0;
    return uint32_t(m);
}

// Returns the place after the copied bytes. An empty run skips memcpy, which must not get a null
// pointer even for zero bytes.
uint8_t* PutBytes(uint8_t* at, const void* src, uint64_t n) {
    if (n)
        std::memcpy(at, src, size_t(n));
    return at + n;
}

}  // namespace

uint32_t PackSceneColor(double r, double g, double b, double a) {
    return SceneColorByte(r) << 24 | SceneColorByte(g) << 16 | SceneColorByte(b) << 8 | SceneColorByte(a);
}

uint64_t AddObjLowSC::ByteSize() const {
    return kSceneObjectFixedSize + 16 * uint64_t(lines.Count()) + 32 * uint64_t(tris.Count()) +
           4 * uint64_t(colors.Count());
}

bool AddObjLowSC::Write(uint8_t* view, std::atomic<uint64_t>& offset, uint64_t capacity) const {
    const uint64_t s = ByteSize();
    const uint64_t o = offset.fetch_add(s);
    // Testing o first keeps capacity - o from wrapping. With capacity 300 and o 100, a 228-byte
    // record is refused.
    if (!view || o > capacity || s > capacity - o) {
        offset.fetch_sub(s);
        return false;
    }
    const uint32_t type = kSceneCmdObject;
    const uint64_t L = uint64_t(lines.Count()), T = uint64_t(tris.Count()), C = uint64_t(colors.Count());
    uint8_t* at = view + o;
    at = PutBytes(at, &type, 4);
    at = PutBytes(at, &id, 4);
    at = PutBytes(at, matrix, 64);
    at = PutBytes(at, &L, 8);
    at = PutBytes(at, lines.Data(), 16 * L);
    at = PutBytes(at, &T, 8);
    at = PutBytes(at, tris.Data(), 32 * T);
    at = PutBytes(at, &C, 8);
    PutBytes(at, colors.Data(), 4 * C);
    return true;
}
