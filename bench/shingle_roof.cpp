// Shingling a hip roof of 24 x 12 m with 0.3 x 0.4 m shingles (thousands of
// grid pieces, each clipped to its face's slab unless it lies well inside),
// caps, hip feet and connectors: the whole build, and the clipping alone of
// the pieces that reach the outline; beside OpenCASCADE's BRepAlgoAPI_Common
// of every such piece with its slab, both sewn into solids (the sewing not
// timed).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "architecture/roofs/ShingleRoof.h"
#include "bench/BenchRatio.h"
#include "bench/BoxFaces.h"

#if STAVORA_HAVE_OCCT_BOOL
#include <BRepAlgoAPI_Common.hxx>

#include "bench/OcctShape.h"
#endif

namespace {

using benchratio::kHaveOcctBool;
using V = Vec3<double>;

// A shape of one box in its unit cube, of a variant and size.
std::unique_ptr<Shape3D> Piece(Elements& e, int variant, const V& dim, std::vector<V> anchors = {}) {
    // The box spans 0 to 1 on each axis while dim carries the real size, so the anchors are given
    // in unit-cube coordinates too.
    auto s = std::make_unique<Shape3D>(&e, 7);
    benchbox::AddBox(s->polys, V(0, 0, 0), V(1, 1, 1));
    s->dim = dim;
    s->variant = variant;
    for (const V& a : anchors)
        s->refPoints.Add(a, 4);
    // Runs after the faces, size and reference points are set, and valid is raised only
    // afterwards.
    s->RefreshGeometry();
    s->valid = true;
    return s;
}

// Member order matters: elems comes first and so is destroyed after vol and the pieces, and owned
// outlives shapes, which is given plain pointers to its contents.
struct Scene {
    ShapeElements elems;
    Polys vol{elems};
    std::vector<std::unique_ptr<Shape3D>> owned;
    RoofShapes shapes;
    ShinglesPreset preset;
    const CSys<double> frame{V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V()};

    Scene() {
        // Four eaves corners at z = 0 and a ridge from x = 6 to x = 18 at z = 4. All four slopes
        // rise 4 over a run of 6, so they are equally steep.
        for (const V& v : {V(0, 0, 0), V(24, 0, 0), V(24, 12, 0), V(0, 12, 0), V(6, 6, 4), V(18, 6, 4)})
            vol.pnts.AddPoint(v, 6);
        // Two long slopes, two hip ends and the floor, wound to face outwards. A last index of -1
        // marks a triangle: the count passed is then 3, which leaves the -1 out.
        const int faces[5][4] = {{0, 1, 5, 4}, {2, 3, 4, 5}, {1, 2, 5, -1}, {3, 0, 4, -1}, {0, 3, 2, 1}};
        for (const auto& f : faces)
            vol.AddPol(f, f[3] < 0 ? 3 : 4, 8);
        owned.push_back(Piece(elems, Shape3D::kShingle, V(0.3, 0.4, 0.02)));
        owned.push_back(Piece(elems, Shape3D::kTop, V(0.3, 0.5, 0.15)));
        owned.push_back(Piece(elems, Shape3D::kSlope, V(0.3, 0.5, 0.15)));
        owned.push_back(Piece(elems, Shape3D::kSlopeEnd, V(0.3, 0.4, 0.15)));
        owned.push_back(Piece(elems, Shape3D::kConnect, V(0.6, 0.6, 0.3),
                              {V(0.5, 0.5, 0.5), V(1, 0.5, 0.5), V(0, 0, 0.3), V(0, 1, 0.3)}));
        for (const auto& s : owned)
            shapes.Add(s.get());
        preset.numbers[ShinglesPreset::kOverlayX] = 0.05;
        preset.numbers[ShinglesPreset::kOverlayY] = 0.15;
        preset.numbers[ShinglesPreset::kOverhangX] = 0.1;
        preset.numbers[ShinglesPreset::kOverhangY] = 0.2;
        preset.numbers[ShinglesPreset::kDriftX] = 0.5;
        shapes.Finish(0.5);
    }
    // stat may be null: the timed build passes none, while Clips passes one to receive the clipped
    // pieces.
    int Build(Polys& out, RoofStatistic* stat) {
        int pieces = 0;
        ShingleRoof::BuildVolume(out, vol, frame, preset, shapes, 1e-5, stat, pieces);
        return pieces;
    }
};

// The pieces that go to clipping with their slabs, logged by one build.
struct Clips {
    // Declared first so that it outlives the polygon sets constructed on it.
    ShapeElements elems;
    std::vector<std::unique_ptr<Polys>> pieces, slabs;
    std::vector<int> slabOf;
    explicit Clips(Scene& sc) {
        RoofStatistic stat;
        // The hook captures this but sits in a local, so it is gone once the constructor returns.
        // It copies both sets, so they need to live only for the call.
        stat.onClip = [this](const Polys& piece, const Polys& slab) {
            // A slab is compared only with the last one stored, by point count and first point.
            // Slabs arriving as A, A, B, A are stored as A, B, A, with slabOf 0, 0, 1, 2.
            if (slabs.empty() || slabs.back()->pnts.Count() != slab.pnts.Count() ||
                !(slabs.back()->pnts.Pos(0) == slab.pnts.Pos(0))) {
                slabs.push_back(std::make_unique<Polys>(elems));
                slabs.back()->AddPolysNurbsUV(slab, true, false, false);
            }
            pieces.push_back(std::make_unique<Polys>(elems));
            pieces.back()->AddPolysNurbsUV(piece, true, false, false);
            // Runs parallel to pieces: entry i is the index of the slab that clips piece i.
            slabOf.push_back(int(slabs.size()) - 1);
        };
        Polys out(elems);
        sc.Build(out, &stat);
    }
};

void BuildOurs(benchmark::State& st) {
    Scene sc;
    int pieces = 0, faces = 0;
    for (auto _ : st) {
        // A fresh set for each iteration; making and freeing it is part of the measured time.
        Polys out(sc.elems);
        pieces = sc.Build(out, nullptr);
        faces = out.pols.Count();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["pieces"] = pieces;
    st.counters["faces"] = faces;
}

void ClipOurs(benchmark::State& st) {
    Scene sc;
    // Runs one whole build to collect the pieces, before timing starts.
    Clips c(sc);
    // One volume per stored slab, in the same order, so slabOf indexes both lists. Preparing them
    // here keeps that cost out of the loop.
    std::vector<std::unique_ptr<CVolumes>> vols;
    for (const auto& s : c.slabs) {
        vols.push_back(std::make_unique<CVolumes>());
        vols.back()->AddObject(*s, false, 8);
    }
    int faces = 0;
    for (auto _ : st) {
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            Polys r(c.elems);
            vols[size_t(c.slabOf[i])]->BooleanRT_UV(r, nullptr, *c.pieces[i], nullptr, e_RTBOOL_Int, 1e-5);
            faces = r.pols.Count();
            benchmark::DoNotOptimize(faces);
        }
    }
    // Pieces clipped in one iteration; the time divided by this gives the cost per piece.
    st.counters["clipped"] = double(c.pieces.size());
}

#if STAVORA_HAVE_OCCT_BOOL
void ClipOcct(benchmark::State& st) {
    Scene sc;
    Clips c(sc);
    // Sewn in the order of c.slabs and c.pieces, so slabOf still pairs them.
    std::vector<TopoDS_Shape> slabs, pieces;
    for (const auto& s : c.slabs)
        slabs.push_back(OcctSewnPolys(*s));
    for (const auto& p : c.pieces)
        pieces.push_back(OcctSewnPolys(*p));
    bool ok = true;
    for (auto _ : st) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The two-shape constructor performs the boolean itself. IsDone() stands first in the
            // test, so it is asked for every piece, and one failure keeps ok false to the end.
            BRepAlgoAPI_Common op(slabs[size_t(c.slabOf[i])], pieces[i]);
            ok = op.IsDone() && ok;
        }
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ok"] = ok;
    st.counters["clipped"] = double(c.pieces.size());
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_ShingleHipRoof_Ours", BuildOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShingleClip_Ours", ClipOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT_BOOL
    // The same clipping run is registered under both names, so the whole-build ratio sets our
    // complete roof against OpenCASCADE's clipping alone.
    benchmark::RegisterBenchmark("BM_ShingleHipRoof_Occt", ClipOcct)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShingleClip_Occt", ClipOcct)->Unit(benchmark::kMillisecond);
#endif
    // The names here must match the registered ones up to the underscore suffix.
    const std::vector<benchratio::Comparison> list = {
        {"BM_ShingleHipRoof", "Occt", "OCCT", kHaveOcctBool, "whole build"},
        {"BM_ShingleClip", "Occt", "OCCT", kHaveOcctBool, "clipping"},
    };
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{kHaveOcctBool, "OpenCASCADE booleans not found: no OCCT ratio"}});
}
