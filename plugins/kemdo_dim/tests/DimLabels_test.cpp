/*
 * Compares label texts exactly: one helper sends each table row to the function for its kind, and
 * a second test passes buffers shorter than the text.
 */
#include "plugins/kemdo_dim/DimLabels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum Kind { kDistance, kArea, kVolume };

std::string Label(Kind kind, double v, int units) {
    char out[64];
    if (kind == kDistance)
        DimDistanceText(out, sizeof out, v, 0.01, units);
    else if (kind == kArea)
        DimAreaText(out, sizeof out, v, units);
    else
        DimVolumeText(out, sizeof out, v, units);
    return out;
}

// Every text starts with three blanks; the unit and decimals follow the
// value's exponent, strictly above each step.
TEST(DimLabels, TextsByUnitAndSize) {
    // Rows placed on a step pin the strict comparison: 1 m still reads in millimetres and 1000 m
    // in metres, while 1234.5 m turns to km. Units 7 checks that a value other than 1 also means
    // imperial; its length is about 1500.33 feet and the remainder is dropped.
    const struct {
        Kind kind;
        double v;
        int units;
        const char* text;
    } cases[] = {
        {kDistance, 2.5, 0, "   2.5000[m]"},
        {kDistance, 1234.5, 0, "   1.2345[km]"},
        {kDistance, 0.0123, 0, "   12.300[mm]"},
        {kDistance, 1, 0, "   1000.00[mm]"},
        {kDistance, 1000, 0, "   1000.00[m]"},
        {kDistance, -2.5, 0, "   -2.5000[m]"},
        {kDistance, 2e7, 0, "   20.000[Mm]"},
        {kDistance, 2e-7, 0, "   0.2000[um]"},
        {kDistance, 1, 1, "   3' 3.3701''"},
        {kDistance, 0.3047, 1, "    11.9961''"},
        {kDistance, 3.048, 1, "   10'"},
        {kDistance, 20000, 1, "   12.427 mi"},
        {kDistance, 0.3048 * 1500 + 0.1, 7, "   1500'"},
        {kArea, 2, 0, "   2.0000[m2]"},
        {kArea, 2, 1, "   21.528[sq.foot]"},
        {kArea, 3e7, 0, "   30.000[km2]"},
        {kArea, 1e-3, 1, "   1.5500[sq.inch]"},
        {kVolume, 1, 1, "   35.315[cu.foot]"},
        {kVolume, 1, 0, "   1000000000[mm3]"},
        {kVolume, 2e10, 0, "   20.000[km3]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Label(c.kind, c.v, c.units), c.text) << c.v << " units " << c.units;
}

// A buffer too small is cut, never overrun.
TEST(DimLabels, ShortBuffersAreCut) {
    // No element is null, so reading the buffer as a string relies on the call to terminate it:
    // cap 5 leaves four characters and the null.
    char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    DimDistanceText(out, 5, 1, 0, 1);
    EXPECT_EQ(std::string(out), "   3");
    DimAreaText(out, 4, 2, 0);
    EXPECT_EQ(std::string(out), "   ");
    // Passes by returning at all: a null buffer must not be written, whatever the cap.
    DimVolumeText(nullptr, 10, 1, 0);
}

}  // namespace
