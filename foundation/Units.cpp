/*
 * Turns a length, area or volume held in metres, square metres or cubic metres into text such as
 * 1.2345[km]. Printf takes the magnitude, has ChooseUnit replace an automatic mode by a concrete
 * unit, divides by that unit's size raised to the power N, and then settles the decimals. Names
 * and sizes come from two parallel tables indexed by the unit value.
 */
#include "foundation/Units.h"

#include <cmath>

namespace {

// Entries follow the enum order from e_DistMm = 2, hence the index unit - 2; a new unit needs a
// matching entry in both tables.
const char* const k_unit_name[11] = {"Mm", "km", "m", "dm", "cm", "mm", "um", "nm", "mi", "ft", "in"};
const double k_unit_size[11] = {1000000.0, 1000.0,      1.0,      0.1,    0.01,  0.001,
                                0.000001,  0.000000001, 1609.344, 0.3048, 0.0254};

// Metric thresholds per power, largest unit first: Mm, km, m, mm, um; below
// the last one nm. dm and cm are never chosen automatically.
const double k_metric_at[3][5] = {
    {1000000.0, 1000.0, 1.0, 0.001, 0.000001},
    {1e12, 1e6, 1.0, 1e-6, 1e-12},
    {1e18, 1e9, 1.0, 1e-9, 9.999999999999999e-19},
};
const int k_metric_unit[5] = {e_DistMm, e_DistKm, e_DistM, e_DistMM, e_DistUm};

// Imperial thresholds per power: one mile, one foot; below that inches.
const double k_imperial_at[3][2] = {
    {1609.344, 0.3048},
    {2589988.110336, 0.09290304},
    {4168181825.44058, 0.028316846592000004},
};

}  // namespace

double Units::UnitSize(int unit) {
    if (unit < e_DistMm || unit > e_DistIn)
        return 0.0;
    return k_unit_size[unit - 2];
}

const char* Units::UnitName(int unit) {
    if (unit < e_DistMm || unit > e_DistIn)
        return "";
    return k_unit_name[unit - 2];
}

template <int N>
int Units::ChooseUnit(double a, int unit) {
    static_assert(N >= 1 && N <= 3);
    if (unit == e_DistAutoMetric) {
        for (int i = 0; i < 5; ++i)
            if (a >= k_metric_at[N - 1][i])
                return k_metric_unit[i];
        // Zero also ends here, as it reaches no threshold.
        return e_DistNm;
    }
    if (unit == e_DistAutoImperial) {
        if (a >= k_imperial_at[N - 1][0])
            return e_DistMi;
        if (a >= k_imperial_at[N - 1][1])
            return e_DistFt;
        return e_DistIn;
    }
    return unit;
}

template <int N>
void Units::Printf(DynamicString<char>& out, double v, int unit, int decimals) {
    double a = std::fabs(v);
    // Must precede UnitSize, which gives 0 for the automatic modes. An area of 0.5 in automatic
    // metric misses 1.0 but reaches 1e-6, so it becomes 500000[mm2].
    unit = ChooseUnit<N>(a, unit);
    const double size = UnitSize(unit);
    if (N == 1)
        a /= size;
    else if (N == 2)
        a /= size * size;
    else
        a /= std::pow(size, 3.0);

    int k = decimals;
    // Judged on the scaled number before rounding, so 9999.96 gets one decimal and prints as
    // 10000.0.
    if (k < 0) {
        if (a >= 10000.0)
            k = 0;
        else if (a >= 1000.0)
            k = 1;
        else if (a >= 100.0)
            k = 2;
        else if (a >= 10.0)
            k = 3;
        else
            k = 4;
    } else if (k > 9) {
        k = 9;  // the format holds one digit
    }

    char fmt[16] = "%s%.#f[%s]";
    if (N > 1) {
        char f2[16] = "%s%.#f[%s%i]";
        for (int i = 0; i < 16; ++i)
            fmt[i] = f2[i];
    }
    // Index 4 is the # placeholder in both formats; keep it there when editing them.
    fmt[4] = char('0' + k);
    const char* sign = v < 0 ? "-" : "";
    if (N == 1)
        out.Printf(128, fmt, sign, a, UnitName(unit));
    else
        out.Printf(128, fmt, sign, a, UnitName(unit), N);
}

template void Units::Printf<1>(DynamicString<char>&, double, int, int);
template void Units::Printf<2>(DynamicString<char>&, double, int, int);
template void Units::Printf<3>(DynamicString<char>&, double, int, int);
template int Units::ChooseUnit<1>(double, int);
template int Units::ChooseUnit<2>(double, int);
template int Units::ChooseUnit<3>(double, int);
