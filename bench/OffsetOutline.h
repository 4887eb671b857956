// The closed 1000-vertex outline of the offset benchmarks, and the
// comparison libraries' offsets of it (OpenCASCADE's planar wire offset,
// Clipper's polygon offset), each built only where its library was found
// (bench/CMakeLists.txt).
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "foundation/Vec.h"

#ifndef STAVORA_HAVE_OCCT_OFFSET
#define STAVORA_HAVE_OCCT_OFFSET 0
#endif
#ifndef STAVORA_HAVE_CLIPPER
#define STAVORA_HAVE_CLIPPER 0
#endif

#if STAVORA_HAVE_OCCT_OFFSET
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <TopoDS_Face.hxx>
#endif
#if STAVORA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace offsetoutline {

using V3 = Vec3<double>;
constexpr int kVertices = 1000;
constexpr double kRadius = 100, kDist = 1;

// Vertex i of an anticlockwise outline that wobbles gently about a circle.
inline V3 Vertex(int i) {
    const double a = 2 * std::numbers::pi * i / kVertices;
    const double r = kRadius * (1 + 0.02 * std::sin(7 * a));
    return V3(r * std::cos(a), r * std::sin(a), 0);
}

#if STAVORA_HAVE_OCCT_OFFSET
// The outline's face offset outwards by kDist, sides run on to their crossings.
inline void OcctOffset(benchmark::State& st) {
    BRepBuilderAPI_MakePolygon poly;
    for (int i = 0; i < kVertices; ++i) {
        const V3 v = Vertex(i);
        poly.Add(gp_Pnt(v.x, v.y, 0));
    }
    poly.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(poly.Wire(), true).Face();
    for (auto _ : st) {
        BRepOffsetAPI_MakeOffset off(face, GeomAbs_Intersection);
        off.Perform(kDist);
        if (!off.IsDone())
            st.SkipWithError("no offset");
        benchmark::DoNotOptimize(off.Shape());
    }
}
#endif

#if STAVORA_HAVE_CLIPPER
// Clipper works on integers: a thousandth of a unit.
constexpr double kScale = 1000;

inline void ClipperOffset(benchmark::State& st) {
    ClipperLib::Path path;
    for (int i = 0; i < kVertices; ++i) {
        const V3 v = Vertex(i);
        path.push_back(ClipperLib::IntPoint(std::llround(v.x * kScale), std::llround(v.y * kScale)));
    }
    for (auto _ : st) {
        ClipperLib::ClipperOffset off;
        off.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        off.Execute(out, kDist * kScale);
        benchmark::DoNotOptimize(out.size());
    }
}
#endif

}  // namespace offsetoutline
