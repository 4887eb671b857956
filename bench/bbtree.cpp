// Bounding-volume tree over a grid of 1000 x 1000 surface quads: picks by a
// ray (perspective and axis view) through the tree against a scan over every
// quad, and the time to build the tree.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "foundation/spatial/BBtree.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"

namespace {

using V3 = Vec3<double>;

struct Quad {
    Box3<double> box;
};

constexpr int kSide = 1000;  // 1,000,000 quads

V3 SurfPnt(int r, int c) {
    const double x = r * 0.01, y = c * 0.01;
    return V3(x, y, 0.5 * std::sin(3 * x) * std::cos(2 * y));
}

// The quad of surface cell (r, c), moved by lift, made in the grid's slot.
Quad* NewQuad(Quad* slot, int r, int c, const V3& lift) {
    Quad* q = ::new (static_cast<void*>(slot)) Quad();
    q->box.Set2Pnt(SurfPnt(r, c) + lift, SurfPnt(r + 1, c + 1) + lift);
    q->box += SurfPnt(r + 1, c) + lift;
    q->box += SurfPnt(r, c + 1) + lift;
    return q;
}

// The quad grid, and the spheres the scan tests: built once.
struct Scene {
    DynamicGrid<Quad> quads;
    std::vector<Bubble3<double>> spheres;  // by leaf index r + c * rows
    std::unique_ptr<BBtree3d> tree;

    Scene() {
        quads.Alloc(kSide, kSide);
        spheres.resize(size_t(kSide) * kSide);
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c) {
                const Quad* q = NewQuad(&quads[r][c], r, c, V3(0, 0, 0));
                spheres[size_t(r) + size_t(c) * kSide].SetBoxPersp(q->box);
            }
        tree = std::make_unique<BBtree3d>();
        tree->AllocQuadsBBtree(quads, FullRange());
    }

    static Box2<int> FullRange() { return Box2<int>(Vec2<int>(0, 0), Vec2<int>(kSide - 1, kSide - 1)); }
};

Scene& GetScene() {
    static Scene s;
    return s;
}

// Rays from an eye above the surface through points of it.
struct Pick {
    BRay3<double> ray;
    V3 eye;
};

std::vector<Pick> MakePicks(int n) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.5, 9.5);
    std::vector<Pick> v;
    for (int i = 0; i < n; ++i) {
        const V3 eye(u(rng), u(rng), 15);
        const V3 at(u(rng), u(rng), 0);
        // Origin on a near plane one unit from the eye, as a mouse pick makes it.
        BRay3<double> ray;
        ray.AllocLineNorm(eye, at);
        ray.o = eye + ray.d;
        v.push_back(Pick{ray, eye});
    }
    return v;
}

constexpr double kPickTol = 0.0005;  // pick radius on the near plane

void BM_BuildQuadTree(benchmark::State& st) {
    Scene& s = GetScene();
    for (auto _ : st) {
        BBtree3d t;
        benchmark::DoNotOptimize(t.AllocQuadsBBtree(s.quads, Scene::FullRange()));
        st.PauseTiming();  // the teardown is not building
        t.children.ResetMem();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * int64_t(kSide) * kSide);
}
BENCHMARK(BM_BuildQuadTree)->Unit(benchmark::kMillisecond)->Iterations(3);

// One pick a round from 256 rays: the hits of the last pick are out's, and
// their mean count is a counter when asked for.
template <bool kCountHits, class PickFn>
void PickLoop(benchmark::State& st, PickFn pick) {
    const std::vector<Pick> picks = MakePicks(256);
    DynamicArray<int> out;
    size_t k = 0;
    int64_t hits = 0;
    for (auto _ : st) {
        const Pick& p = picks[k++ & 255];
        out.Reset();
        pick(out, p);
        if constexpr (kCountHits)
            hits += out.Count();
        benchmark::DoNotOptimize(out.Data());
    }
    if constexpr (kCountHits)
        st.counters["hits/pick"] = double(hits) / double(st.iterations());
}

void BM_PerspPickTree(benchmark::State& st) {
    Scene& s = GetScene();
    PickLoop<true>(st, [&s](DynamicArray<int>& out, const Pick& p) {
        s.tree->CalcPerspectiveEvent(out, p.ray, p.eye, kPickTol);
    });
}
BENCHMARK(BM_PerspPickTree)->Unit(benchmark::kMicrosecond);

// The same pick as a scan: the leaf test on every quad's sphere.
void BM_PerspPickScan(benchmark::State& st) {
    Scene& s = GetScene();
    PickLoop<true>(st, [&s](DynamicArray<int>& out, const Pick& p) {
        const int n = int(s.spheres.size());
        for (int i = 0; i < n; ++i)
            if (BBtree3d::IsPerspHit(s.spheres[i].cent, s.spheres[i].rad, p.ray, p.eye, kPickTol))
                out.Add(i, 16);
    });
}
BENCHMARK(BM_PerspPickScan)->Unit(benchmark::kMillisecond);

void BM_OrthoPickTree(benchmark::State& st) {
    Scene& s = GetScene();
    PickLoop<false>(st, [&s](DynamicArray<int>& out, const Pick& p) {
        s.tree->CalcOrthoEvent(out, p.ray, e_PAxis_Back, kPickTol);
    });
}
BENCHMARK(BM_OrthoPickTree)->Unit(benchmark::kMicrosecond);

void BM_OrthoPickScan(benchmark::State& st) {
    Scene& s = GetScene();
    PickLoop<false>(st, [&s](DynamicArray<int>& out, const Pick& p) {
        const V3 o = p.ray.o;
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r) {
                const Box3<double>& b = s.quads[r][c].box;
                if (b.min.x - kPickTol > o.x || o.x - kPickTol > b.max.x)
                    continue;
                if (b.min.y - kPickTol > o.y || o.y - kPickTol > b.max.y)
                    continue;
                out.Add(r + c * kSide, 16);
            }
    });
}
BENCHMARK(BM_OrthoPickScan)->Unit(benchmark::kMillisecond);

// Tree against tree: a 100 x 100 patch of the surface, lifted a little,
// against the whole surface.
void BM_TreeOverlap(benchmark::State& st) {
    Scene& s = GetScene();
    DynamicGrid<Quad> patch;
    patch.Alloc(100, 100);
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            NewQuad(&patch[r][c], r + 400, c + 300, V3(0.003, 0.002, 0.004));
        }
    BBtree3d other;
    other.AllocQuadsBBtree(patch, Box2<int>(Vec2<int>(0, 0), Vec2<int>(99, 99)));
    DynamicArray<Vec2<int>> out;
    for (auto _ : st) {
        out.Reset();
        s.tree->CalcBubTreeOverlap(out, other, 1024, 0.0);
        benchmark::DoNotOptimize(out.Data());
    }
    st.counters["pairs"] = double(out.Count());
}
BENCHMARK(BM_TreeOverlap)->Unit(benchmark::kMillisecond);

// The polygon-list builder over 100,000 scattered boxes.
void BM_BuildVolumeTree(benchmark::State& st) {
    const int n = 100000;
    Container<Quad> items;
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 100), w(0, 1);
    Box3<double> all;
    for (int i = 0; i < n; ++i) {
        auto* q = new Quad();
        const V3 a(u(rng), u(rng), u(rng) * 0.1);
        q->box.Set2Pnt(a, a + V3(w(rng), w(rng), w(rng) * 0.1));
        all += q->box;
        items.Add(q, n);
    }
    for (auto _ : st) {
        BBtree3d t;
        auto* idx = new DynamicArray<int>();
        idx->ReAlloc(n);
        for (int i = 0; i < n; ++i)
            (*idx)[i] = i;
        t.AllocVolumesBBtreeBranch(items, all, idx);
        benchmark::DoNotOptimize(t.children.Count());
        st.PauseTiming();
        t.children.ResetMem();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * n);
}
BENCHMARK(BM_BuildVolumeTree)->Unit(benchmark::kMillisecond);

}  // namespace
