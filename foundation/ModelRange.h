#pragma once
// The model's range: no coordinate or length of a model lies beyond it, in
// scene units. A value read or typed beyond it is refused (or, for a setting,
// brought back to it): past it a point's last bits are coarser than any
// snap radius, and the host's single-precision mesh would lose it.

#include <cmath>

inline constexpr double kModelRange = 1e9;

// v is finite and its magnitude within the model's range.
inline bool IsInModelRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= kModelRange;
}
