// A knot vector as OpenCASCADE's spline constructors take it: the distinct
// values with their multiplicities (arrays from 1). Only for benchmarks
// built with OpenCASCADE.
#pragma once

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

#include "geometry/curve/BKnot.h"

struct OcctKnots {
    TColStd_Array1OfReal knots;
    TColStd_Array1OfInteger mults;

    explicit OcctKnots(const BKnot<double>& k) : knots(1, Distinct(k)), mults(1, Distinct(k)) {
        int j = 0;
        for (int i = 0; i < k.Count(); ++i) {
            if (j > 0 && knots(j) == k[i]) {
                ++mults(j);
            } else {
                ++j;
                knots(j) = k[i];
                mults(j) = 1;
            }
        }
    }

    static int Distinct(const BKnot<double>& k) {
        int n = 0;
        for (int i = 0; i < k.Count(); ++i)
            n += (i == 0 || k[i] != k[i - 1]) ? 1 : 0;
        return n;
    }
};
