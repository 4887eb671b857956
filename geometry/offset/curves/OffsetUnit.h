#pragma once
// The offsets' unit tangents: Vec3::Normalized to the bit, cheaper.

#include <type_traits>

#include "foundation/Lanes.h"
#include "foundation/Vec.h"

namespace offset_detail {

// v.Normalized() to the bit: x and y divided in one pair of lanes (the
// tangents' divisions wait for each other), a zero z given back undivided
// (the lines mostly lie in the frame's plane, and 0 / len is that zero).
// Always inlined: as a call it kept the curve offset's passes of roots and
// divisions from overlapping line after line.
template <class T>
[[gnu::always_inline]] inline Vec3<T> UnitOf(const Vec3<T>& v) {
    const T len = v.Length();
    if (!(len > 0))
        return Vec3<T>(T(0), T(0), T(0));
    const T z = v.z == T(0) ? v.z : v.z / len;
    if constexpr (std::is_same_v<T, double>) {
        const lanes::D2 q = lanes::D2{v.x, v.y} / lanes::Splat2(len);
        return Vec3<T>(q[0], q[1], z);
    } else {
        return Vec3<T>(v.x / len, v.y / len, z);
    }
}

}  // namespace offset_detail
