// The CGAL side of the shape benchmarks: a surface mesh of quads copied
// outside the timing and moved by an affine map with
// Polygon_mesh_processing::transform inside it. Include only where
// STAVORA_HAVE_CGAL is set.
#pragma once

#include <benchmark/benchmark.h>

#include <CGAL/Aff_transformation_3.h>
#include <CGAL/Polygon_mesh_processing/transform.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include "bench/BenchRatio.h"

namespace cgalbench {

using K = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

inline void RunTransform(benchmark::State& st, const Mesh& mesh0, const K::Aff_transformation_3& map) {
    benchratio::RunOnFresh(
        st, [&] { return new Mesh(mesh0); },
        [&](Mesh& mesh) {
            CGAL::Polygon_mesh_processing::transform(map, mesh);
            return mesh.number_of_faces();
        });
}

}  // namespace cgalbench
