#pragma once
// Comparison of a replayed result with a stored model: the structure must be
// equal (counts, element point references, UV map and material names);
// positions, texture coordinates and weights may differ, and their largest
// differences are reported.

#include <cstdint>
#include <string>

#include "geometry/mesh/nurbs/Nurbs.h"

struct VaultTestResult;

// The first difference found, in this order of the checks.
enum e_NurbsCompare : int32_t {
    e_NurbsCompare_Equal = 0,
    e_NurbsCompare_PntCount = 1,
    e_NurbsCompare_ElemCount = 2,
    e_NurbsCompare_ElemPntCount = 3,
    e_NurbsCompare_ElemPnt = 4,
    e_NurbsCompare_UvCount = 5,
    e_NurbsCompare_Mat = 6,
    e_NurbsCompare_UvMap = 7,
};

struct NurbsCompare {
    // The code of the first difference between a and b; the largest point,
    // texture and weight differences seen on the way go into r.
    static int Compare(const Nurbs<double>& a, const Nurbs<double>& b, VaultTestResult& r);
    static int CompareElems(const Nurbs<double>& a, const Nurbs<double>& b, VaultTestResult& r);
    // The detail text of a code (" pnt_cnt_diff" ...); for 0 the differences
    // above 0 (" pnts:pos-err %.16f" ...); empty for codes outside the table.
    static std::string DetailText(const VaultTestResult& r);
};
