/*
 * Prints lengths, areas and volumes given in metres, square metres and cubic metres, and compares
 * the whole text: number, decimals and unit. A table drives most checks through one helper that
 * picks the printer by power. Separate tests cover the exact edge of one volume threshold, the
 * sizes and names of units, and values that are not finite.
 */
#include "foundation/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace UnitsTest {

namespace {

// A negative decimals asks for an automatic count. The unit is either a fixed one or one of the
// two automatic choices, which pick a unit by the size of the value.
struct UnitCase {
    int power;  // 1 distance, 2 area, 3 volume
    double value;
    int unit;
    int decimals;
    const char* text;
};

// The string starts out filled, so a printer that appended instead of replacing would fail every
// case. The text is returned as a std::string, as s ends with the function.
std::string Print(const UnitCase& c) {
    DynamicString<char> s;
    s.SetString("old text that must go");
    if (c.power == 1)
        Units::PrintfDist(s, c.value, c.unit, c.decimals);
    else if (c.power == 2)
        Units::PrintfArea(s, c.value, c.unit, c.decimals);
    else
        Units::PrintfVolume(s, c.value, c.unit, c.decimals);
    return s.GetString();
}

// Automatic decimals aim at five digits: 1.5000, 50.000, 12345. Below 1 they stay at four, so 5 m
// in km prints 0.0050. The sign plays no part in choosing the unit: -0.25 m becomes -250.00 mm.
// Areas and volumes divide by the unit's size squared or cubed: 0.002 m3 / 0.001^3 = 2000000 mm3.
// An unknown unit has size 0, so 5 / 0 prints inf and -5 / 0 prints -inf.
const UnitCase k_cases[] = {
    // Distances, automatic metric: every threshold takes the larger unit.
    {1, 1500, e_DistAutoMetric, -1, "1.5000[km]"},
    {1, -0.25, e_DistAutoMetric, -1, "-250.00[mm]"},
    {1, 0, e_DistAutoMetric, -1, "0.0000[nm]"},
    {1, 1e6, e_DistAutoMetric, -1, "1.0000[Mm]"},
    {1, 999.999, e_DistAutoMetric, -1, "1000.00[m]"},
    {1, 1, e_DistAutoMetric, -1, "1.0000[m]"},
    {1, 0.05, e_DistAutoMetric, -1, "50.000[mm]"},  // never cm or dm
    {1, 0.001, e_DistAutoMetric, -1, "1.0000[mm]"},
    {1, 1e-6, e_DistAutoMetric, -1, "1.0000[um]"},
    {1, 5e-10, e_DistAutoMetric, -1, "0.5000[nm]"},
    // Distances, automatic imperial.
    {1, 1, e_DistAutoImperial, -1, "3.2808[ft]"},
    {1, 1609.344, e_DistAutoImperial, -1, "1.0000[mi]"},
    {1, 16093.44, e_DistAutoImperial, -1, "10.000[mi]"},
    {1, 0.3048, e_DistAutoImperial, -1, "1.0000[ft]"},
    {1, 0.1, e_DistAutoImperial, -1, "3.9370[in]"},
    {1, -2, e_DistAutoImperial, -1, "-6.5617[ft]"},
    // Distances, fixed units and decimals.
    {1, 12345, e_DistM, -1, "12345[m]"},
    {1, 12.34, e_DistCm, 2, "1234.00[cm]"},
    {1, 1, e_DistIn, 3, "39.370[in]"},
    {1, 2.6, e_DistM, 0, "3[m]"},
    {1, 0.123, e_DistDm, -1, "1.2300[dm]"},
    {1, 5, e_DistKm, -1, "0.0050[km]"},
    {1, 1, e_DistM, 9, "1.000000000[m]"},
    {1, 1, e_DistM, 12, "1.000000000[m]"},  // more than 9 decimals print 9
    {1, 1, e_DistM, -7, "1.0000[m]"},       // any negative count is automatic
    // Unknown units have no size and no name.
    {1, 5, 13, -1, "inf[]"},
    {1, -5, -1, 2, "-inf[]"},
    // Areas.
    {2, 2.5, e_DistAutoMetric, -1, "2.5000[m2]"},
    {2, 1e6, e_DistAutoMetric, -1, "1.0000[km2]"},
    {2, 5e5, e_DistAutoMetric, -1, "500000[m2]"},
    {2, 1e12, e_DistAutoMetric, -1, "1.0000[Mm2]"},
    {2, 1e-6, e_DistAutoMetric, -1, "1.0000[mm2]"},
    {2, 5e-7, e_DistAutoMetric, -1, "500000[um2]"},
    {2, 1e-12, e_DistAutoMetric, -1, "1.0000[um2]"},
    {2, 1, e_DistAutoImperial, -1, "10.764[ft2]"},
    {2, 2589988.110336, e_DistAutoImperial, -1, "1.0000[mi2]"},
    {2, 0.01, e_DistAutoImperial, -1, "15.500[in2]"},
    {2, 1, e_DistCm, 1, "10000.0[cm2]"},
    // Volumes.
    {3, 0.002, e_DistAutoMetric, -1, "2000000[mm3]"},
    {3, 1, e_DistAutoMetric, -1, "1.0000[m3]"},
    {3, 1e9, e_DistAutoMetric, -1, "1.0000[km3]"},
    {3, 1e18, e_DistAutoMetric, -1, "1.0000[Mm3]"},
    {3, 1e-6, e_DistAutoMetric, -1, "1000.00[mm3]"},  // 1e-6 / 0.001^3 falls just short of 1000
    {3, 1, e_DistAutoImperial, -1, "35.315[ft3]"},
    {3, 4168181825.44058, e_DistAutoImperial, -1, "1.0000[mi3]"},
    {3, 0.001, e_DistAutoImperial, -1, "61.024[in3]"},
    {3, -1.5, e_DistM, 2, "-1.50[m3]"},
};

TEST(Units, PrintsTheTableOfCases) {
    for (const UnitCase& c : k_cases)
        EXPECT_EQ(Print(c), c.text) << "power " << c.power << " value " << c.value << " unit " << c.unit
                                    << " decimals " << c.decimals;
}

// The threshold is the product as computed in double, which need not equal the literal 1e-18. The
// value itself must already take the larger unit, and the next double below it must fall to nm3.
// Only the unit is checked there, not the digits.
TEST(Units, VolumeMicrometreThresholdIsTheDoubleProduct) {
    const double at = 0.000001 * 0.000001 * 0.000001;
    DynamicString<char> s;
    Units::PrintfVolume(s, at, e_DistAutoMetric, -1);
    EXPECT_EQ(std::string(s.GetString()), "1.0000[um3]");
    Units::PrintfVolume(s, std::nextafter(at, 0.0), e_DistAutoMetric, -1);
    EXPECT_NE(std::string(s.GetString()).find("[nm3]"), std::string::npos);
}

// Mind the case: e_DistMm is the megametre, 1e6, while e_DistMM is the millimetre, 0.001. The
// automatic choices are not units themselves, so they answer with size 0 and an empty name, just
// as the unknown numbers 13 and -1 do.
TEST(Units, SizesAndNames) {
    const struct {
        int unit;
        double size;
        const char* name;
    } t[] = {
        {e_DistAutoMetric, 0, ""},
        {e_DistAutoImperial, 0, ""},
        {e_DistMm, 1e6, "Mm"},
        {e_DistKm, 1e3, "km"},
        {e_DistM, 1, "m"},
        {e_DistDm, 0.1, "dm"},
        {e_DistCm, 0.01, "cm"},
        {e_DistMM, 0.001, "mm"},
        {e_DistUm, 1e-6, "um"},
        {e_DistNm, 1e-9, "nm"},
        {e_DistMi, 1609.344, "mi"},
        {e_DistFt, 0.3048, "ft"},
        {e_DistIn, 0.0254, "in"},
        {13, 0, ""},
        {-1, 0, ""},
    };
    for (const auto& c : t) {
        // Compared exactly, so a size worked out by another route and off in the last bit would
        // fail.
        EXPECT_EQ(Units::UnitSize(c.unit), c.size) << c.unit;
        EXPECT_STREQ(Units::UnitName(c.unit), c.name) << c.unit;
    }
}

// A NaN fails every comparison with a threshold, so the automatic choice ends at the smallest
// unit, nm.
TEST(Units, NonFiniteValuesStayInsideTheBuffer) {
    DynamicString<char> s;
    Units::PrintfDist(s, std::numeric_limits<double>::quiet_NaN(), e_DistAutoMetric, -1);
    EXPECT_EQ(std::string(s.GetString()), "nan[nm]");
    // A huge number in a tiny unit is cut at the text's capacity, not overrun.
    Units::PrintfDist(s, 1e300, e_DistNm, 9);
    EXPECT_LE(s.Length(), 128);
    EXPECT_EQ(s.Count(), s.Length() + 1);
}

}  // namespace

}  // namespace UnitsTest
