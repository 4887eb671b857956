#include "plugins/kemdo_dim/DimLabels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Decimals by the size of the shown value; the tests are strict, so 1000
// itself gets two.
void Precise(char* out, size_t cap, double shown, double e, const char* unit) {
    const char* format = e > 4   ? "   %.0f[%s]"
                         : e > 3 ? "   %.1f[%s]"
                         : e > 2 ? "   %.2f[%s]"
                         : e > 1 ? "   %.3f[%s]"
                                 : "   %.4f[%s]";
    std::snprintf(out, cap, format, shown, unit);
}

void PreciseOf(char* out, size_t cap, double shown, const char* unit) {
    Precise(out, cap, shown, std::log10(shown), unit);
}

// The unit of a metric text: the first of the steps whose exponent the
// value's passes, else the last.
struct MetricStep {
    double above;
    double per;
    const char* unit;
};

// A distance's decimals follow the size of the shown value either side of
// zero; an area's and a volume's only above it.
template <size_t N>
void Metric(char* out, size_t cap, double v, double e, const MetricStep (&steps)[N], bool eitherSign) {
    size_t i = 0;
    while (i + 1 < N && !(e > steps[i].above))
        ++i;
    const double shown = v / steps[i].per;
    Precise(out, cap, shown, std::log10(eitherSign ? std::fabs(shown) : shown), steps[i].unit);
}

// Imperial area and volume: the largest unit whose value has a positive
// exponent, else the smallest.
void Imperial(char* out, size_t cap, double v, double large, const char* largeUnit, double mid,
              const char* midUnit, double small, const char* smallUnit) {
    if (std::log10(v * large) > 0)
        PreciseOf(out, cap, v * large, largeUnit);
    else if (std::log10(v * mid) > 0)
        PreciseOf(out, cap, v * mid, midUnit);
    else
        PreciseOf(out, cap, v * small, smallUnit);
}

}  // namespace

void DimDistanceText(char* out, size_t cap, double distance, double /*pxScale*/, int units) {
    if (!out || cap == 0)
        return;
    const double d = std::fabs(distance);
    if (units == 0) {
        static const MetricStep kSteps[] = {
            {6, 1e6, "Mm"}, {3, 1000, "km"}, {0, 1, "m"}, {-3, 0.001, "mm"}, {0, 1e-6, "um"}};
        Metric(out, cap, distance, std::log10(d), kSteps, true);
        return;
    }
    if (d < 16093.44) {
        double feet = std::floor(d / 0.3048);
        double inches = (d - feet * 0.3048) / 0.0254;
        if (inches > 11.9999) {
            feet += 1;
            inches = 0;
        } else if (inches < 0.0001) {
            inches = 0;
        }
        size_t at = static_cast<size_t>(std::snprintf(out, cap, "   "));
        if (feet != 0 && at < cap)
            at += static_cast<size_t>(std::snprintf(out + at, cap - at, "%.0f'", feet));
        const bool fewFeet = feet == 0 || static_cast<long long>(std::log10(feet)) < 3;
        if (inches != 0 && fewFeet && at < cap)
            std::snprintf(out + at, cap - at, " %.4f''", inches);
        return;
    }
    const double miles = d / 1609.344;
    const double e = std::trunc(std::log10(miles));
    const char* format = e > 3 ? "   %.0f mi" : e > 2 ? "   %.1f mi" : e > 1 ? "   %.2f mi" : "   %.3f mi";
    std::snprintf(out, cap, format, miles);
}

void DimAreaText(char* out, size_t cap, double area, int units) {
    if (!out || cap == 0)
        return;
    if (units != 0) {
        Imperial(out, cap, area, 3.86102159e-7, "sq.mi", 10.7639104, "sq.foot", 1550.0031, "sq.inch");
        return;
    }
    static const MetricStep kSteps[] = {
        {12, 1e12, "Mm2"}, {6, 1e6, "km2"}, {0, 1, "m2"}, {-6, 1e-6, "mm2"}, {0, 1e-12, "um2"}};
    Metric(out, cap, area, std::log10(area), kSteps, false);
}

void DimVolumeText(char* out, size_t cap, double volume, int units) {
    if (!out || cap == 0)
        return;
    if (units != 0) {
        Imperial(out, cap, volume, 2.39912759e-10, "cu.mi", 35.3146667, "cu.foot", 61023.7441, "cu.inch");
        return;
    }
    static const MetricStep kSteps[] = {
        {18, 1e18, "Mm3"}, {9, 1e9, "km3"}, {0, 1, "m3"}, {-9, 1e-9, "mm3"}, {0, 1e-18, "um3"}};
    Metric(out, cap, volume, std::log10(volume), kSteps, false);
}
