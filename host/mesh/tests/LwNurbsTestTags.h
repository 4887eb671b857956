#pragma once
// Curve and surface polygons for host tests, written into a FakeMeshEdit as
// the model writer stores them: the polygon's points, then "NURB", "NKNT",
// "NWGT" (continued in chunks past 255 characters) and "CHCK" for surfaces.
// Values go through LWChunkString, so the texts are exactly the stored form.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/mesh/tests/FakeMeshEdit.h"

// One segment: stored degree, knots, one weight per point (empty: all 1).
struct TagSeg {
    int degree = 3;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<st_GCoreVertex*> pnts;
};

// A grid surface, points u outer and v inner; empty weights: all 1.
struct TagGrid {
    int nu = 0, nv = 0;
    int pu = 3, pv = 3;
    std::vector<double> ku, kv;
    std::vector<double> weights;
    std::vector<st_GCoreVertex*> pnts;
};

// The texts of one polygon's tags, as the writer makes them.
struct TagTexts {
    std::string nurb, nknt, nwgt, chck;
    std::vector<st_GCoreVertex*> pnts;
};

TagTexts CurveTexts(const std::vector<TagSeg>& segs);
TagTexts FlatTexts(const std::vector<std::vector<TagSeg>>& loops);
TagTexts GridTexts(const TagGrid& g);

// The polygon of the given type with the texts' points and tags ("CHCK"
// only when not empty).
st_GCorePolygon* AddTagPol(FakeMeshEdit& m, uint32_t type, const TagTexts& t, int layer = 1);
st_GCorePolygon* AddCur2(FakeMeshEdit& m, const std::vector<TagSeg>& segs, int layer = 1);
st_GCorePolygon* AddFlat(FakeMeshEdit& m, const std::vector<std::vector<TagSeg>>& loops, int layer = 1);
st_GCorePolygon* AddGrid(FakeMeshEdit& m, const TagGrid& g, int layer = 1);

// Texts of 6-bit values.
std::string IntsText(const std::vector<uint32_t>& v);
std::string DoublesText(const std::vector<double>& v);

// A clamped knot vector of n points and degree p over [0, 1] with random
// inner knots (sorted; repeats allowed up to p).
std::vector<double> RandomClampedKnots(std::mt19937& rng, int n, int p);
