#pragma once
// The raw legacy option record of the older tools: 3000 bytes, written and
// read whole. Fields are reached by their byte offsets.

#include <cstdint>
#include <cstring>

#include "foundation/SRef.h"

struct OptLeg {
    static constexpr int kSize = 3000;
    // Offsets of the fields the host side reads.
    static constexpr int kSnapOn = 328;
    static constexpr int kSnapBackground = 332;
    static constexpr int kGridMode = 432;
    static constexpr int kPerspective = 456;
    static constexpr int kNurbsDivisions = 468;

    uint8_t bytes[kSize];

    OptLeg();

    int32_t GetInt(int at) const
    {
        int32_t v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    void SetInt(int at, int32_t v) { std::memcpy(bytes + at, &v, sizeof v); }
    double GetDouble(int at) const
    {
        double v;
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    }
    void SetDouble(int at, double v) { std::memcpy(bytes + at, &v, sizeof v); }
};
static_assert(sizeof(OptLeg) == OptLeg::kSize);

// Made by start-up with its defaults, destroyed by shutdown.
extern SObject<OptLeg> g_opt_leg;
