#pragma once
// The one rounding to a grid step that every grid path takes (the event's
// grid, the UCS grid, value and handle drags, ruler and step snapping): the
// nearest multiple of the step, halves away from zero. The count comes from
// the quotient and is then set right by the sides of the two halves around
// it, each told by one fused multiply-add (which rounds once, so its sign is
// that of the exact difference): no rounding of value / step moves a value
// across a half, for every count below 2^52.

#include <cmath>
#include <cstdint>

// Counts at and beyond this leave the value as it is: the halves between
// them are no longer numbers.
inline constexpr double kGridCountMax = 4503599627370495.0;  // 2^52 - 1

// value becomes the multiple count x step nearest to it; false, nothing
// changed, for a step that is not positive and finite, a value that is not
// finite, or a count beyond kGridCountMax.
inline bool RoundToGridStep(double& value, double step, int64_t* count = nullptr) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value))
        return false;
    const double q = value / step;
    if (!(std::fabs(q) <= kGridCountMax))
        return false;
    double n = std::round(q);
    const double h = step / 2;
    // The quotient's rounding puts n at most one off.
    for (int k = 0; k < 2; ++k) {
        const double up = std::fma(-(2 * n + 1), h, value);  // value - (n + 1/2) step
        const double lo = std::fma(-(2 * n - 1), h, value);  // value - (n - 1/2) step
        if (value >= 0 ? up >= 0 : up > 0)
            n += 1;
        else if (value >= 0 ? lo < 0 : lo <= 0)
            n -= 1;
        else
            break;
    }
    if (!(std::fabs(n) <= kGridCountMax))
        return false;
    value = n * step;
    if (count)
        *count = int64_t(n);
    return true;
}

// The count of the multiple of step nearest to value as an int: past the
// int range (past the rounding's too) it saturates by the quotient's sign;
// 0 for a step that is not positive and finite or a value not finite.
inline int32_t GridCountInt(double value, double step) {
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value))
        return 0;
    int64_t n = 0;
    if (!RoundToGridStep(value, step, &n))
        return value / step < 0 ? INT32_MIN : INT32_MAX;
    return n >= INT32_MAX ? INT32_MAX : n <= INT32_MIN ? INT32_MIN : int32_t(n);
}
