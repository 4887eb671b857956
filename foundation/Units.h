#pragma once
// Texts of lengths, areas and volumes given in metres: sign, number, and the
// unit name in square brackets (with the power for areas and volumes). The
// unit is fixed or chosen by the size of the value from the metric or the
// imperial series.

#include "foundation/DynamicString.h"

// Values of the distance-unit setting (the enumeration cell of the unit
// options stores them as 32-bit values).
enum e_DistUnits : int {
    e_DistAutoMetric = 0,
    e_DistAutoImperial = 1,
    e_DistMm = 2,  // megametre
    e_DistKm = 3,
    e_DistM = 4,
    e_DistDm = 5,
    e_DistCm = 6,
    e_DistMM = 7,  // millimetre
    e_DistUm = 8,
    e_DistNm = 9,
    e_DistMi = 10,
    e_DistFt = 11,
    e_DistIn = 12,
};

class Units {
public:
    // Decimals -1 (or any negative) choose them by the size of the number;
    // 0 to 9 are used as given, larger values print 9.
    static void PrintfDist(DynamicString<char>& out, double v, int unit, int decimals) {
        Printf<1>(out, v, unit, decimals);
    }
    static void PrintfArea(DynamicString<char>& out, double v, int unit, int decimals) {
        Printf<2>(out, v, unit, decimals);
    }
    static void PrintfVolume(DynamicString<char>& out, double v, int unit, int decimals) {
        Printf<3>(out, v, unit, decimals);
    }

    // N is the power: 1 distance, 2 area, 3 volume.
    template <int N>
    static void Printf(DynamicString<char>& out, double v, int unit, int decimals);

    // Size in metres; 0 for the automatic modes and values out of range.
    static double UnitSize(int unit);
    // Unit name; "" for the automatic modes and values out of range.
    static const char* UnitName(int unit);

    // The unit the automatic modes choose for a magnitude a (in the power's
    // units); a fixed unit is returned unchanged.
    template <int N>
    static int ChooseUnit(double a, int unit);
};

extern template void Units::Printf<1>(DynamicString<char>&, double, int, int);
extern template void Units::Printf<2>(DynamicString<char>&, double, int, int);
extern template void Units::Printf<3>(DynamicString<char>&, double, int, int);
extern template int Units::ChooseUnit<1>(double, int);
extern template int Units::ChooseUnit<2>(double, int);
extern template int Units::ChooseUnit<3>(double, int);
