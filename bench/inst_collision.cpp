// The collision test of shape instances with box bodies, every pair of 10^3
// instances (turned boxes scattered in a cube, about a tenth of the pairs
// touching), with ShpInst::CalcCollision beside OpenCASCADE's oriented
// boxes (Bnd_OBB::IsOut) of the same bodies.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchRatio.h"
#include "geometry/polys/ShpInst.h"

#if STAVORA_HAVE_OCCT
#include <Bnd_OBB.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

using benchratio::kHaveOcct;
using V = Vec3<double>;

constexpr int kCount = 1000;

// Boxes of 0.2 to 1 a side, turned at random, in a cube of 12 a side.
std::vector<ShpInst> Instances() {
    // The fixed seed lets RunOurs and RunOcct each build the same boxes on their own.
    std::mt19937 rng(82);
    std::uniform_real_distribution<double> pos(0, 12), side(0.2, 1), ang(0, 6.283);
    std::vector<ShpInst> out;
    out.reserve(kCount);
    for (int k = 0; k < kCount; ++k) {
        const double a = ang(rng), b = ang(rng);
        // i has unit length for any a and b, and t is a horizontal unit vector at right angles to
        // it, so the cross products below cannot vanish. The axes come out right-handed: a = b = 0
        // gives i = (1, 0, 0), j = (0, 1, 0), k3 = (0, 0, 1).
        const V i(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
        const V t(-std::sin(a), std::cos(a), 0);
        const V k3 = i.Cross(t).Normalized();
        const V j = k3.Cross(i).Normalized();
        // Separate declarations fix the order of the draws. Drawn inside a call's argument list,
        // they could be taken in any order, and the scene would depend on the compiler.
        const double x = pos(rng), y = pos(rng), z = pos(rng);
        const double sx = side(rng), sy = side(rng), sz = side(rng);
        ShpInst s(CSys<double>(i, j, k3, V(x, y, z)), V(sx, sy, sz), nullptr, nullptr, 9, "f", "p");
        s.coll = ShpInst::kCollBox;
        out.push_back(s);
    }
    return out;
}

void RunOurs(benchmark::State& st) {
    const std::vector<ShpInst> insts = Instances();
    int hits = 0;
    for (auto _ : st) {
        // Cleared each round, so the counter reports the hits of one pass and not a sum over
        // rounds.
        hits = 0;
        // b starts after a, so each pair is tested once and no instance against itself: 1000 * 999
        // / 2 = 499500 tests a round.
        for (int a = 0; a < kCount; ++a)
            for (int b = a + 1; b < kCount; ++b)
                hits += insts[a].CalcCollision(insts[b]) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    st.counters["hits"] = hits;
}

#if STAVORA_HAVE_OCCT
void RunOcct(benchmark::State& st) {
    const std::vector<ShpInst> insts = Instances();
    std::vector<Bnd_OBB> boxes;
    for (const ShpInst& s : insts) {
        V c;
        s.CalcBubCent(c);
        // Bnd_OBB takes a centre, three axes and half sizes, hence the division by 2: a side of
        // 0.6 goes in as 0.3. The boxes are made before the timing starts.
        boxes.emplace_back(gp_Pnt(c.x, c.y, c.z), gp_Dir(s.cs.I.x, s.cs.I.y, s.cs.I.z),
                           gp_Dir(s.cs.J.x, s.cs.J.y, s.cs.J.z), gp_Dir(s.cs.K.x, s.cs.K.y, s.cs.K.z),
                           s.size.x / 2, s.size.y / 2, s.size.z / 2);
    }
    int hits = 0;
    for (auto _ : st) {
        hits = 0;
        // IsOut is true for separated boxes, so the 0 and 1 are swapped against RunOurs and both
        // counters count touching pairs.
        for (int a = 0; a < kCount; ++a)
            for (int b = a + 1; b < kCount; ++b)
                hits += boxes[a].IsOut(boxes[b]) ? 0 : 1;
        benchmark::DoNotOptimize(hits);
    }
    st.counters["hits"] = hits;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_InstCollision1000_Ours", RunOurs)->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_OCCT
    benchmark::RegisterBenchmark("BM_InstCollision1000_Occt", RunOcct)->Unit(benchmark::kMillisecond);
#endif
    return benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_InstCollision1000", "Occt", "OpenCASCADE", kHaveOcct}},
        {{kHaveOcct, "OpenCASCADE not found: no ratio"}});
}
