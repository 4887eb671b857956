// Writing and reading the stored block of a 100,000-element NURBS model
// (curves, flat surfaces with a hole, Bezier and NURBS surfaces in turn,
// each on points of its own), against a plain memory copy of the same
// bytes. The read row frees the model it read with the timer paused: the
// row measures the read, as the copy's side frees nothing. Both rows are
// the model's own read and write (the worker pool's, in wall time: the
// read over the processors the process may run on, the write over the
// processor threads); their "one" rows run on the caller's thread alone.

#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "foundation/MemBlock.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/CurveElemType.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/BezierSurfaceElemType.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/FlatSurfaceElemType.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"

namespace {

using V = Vec3<double>;
using Chain = Container<BaseSeg<double>>;

constexpr int kElems = 100000;

Chain* Ring(Points<double>& pts, int first, int n) {
    auto* c = new Chain;
    for (int i = 0; i < n; ++i) {
        auto* l = new LineSegment<double>(pts, first + i, first + (i + 1) % n);
        l->RefreshBox();
        c->Add(l, n);
    }
    return c;
}

void AddElem(Nurbs<double>& m, Element<double>* e) {
    e->elemIndex = m.elems.Count();
    e->mat = m.elems.Count() % 3 - 1;
    m.elems.Add(e, kElems);
}

// Element i sits at x = 10 i.
void AddOne(Nurbs<double>& m, int i) {
    const double x = 10.0 * i;
    Points<double>& p = m.pnts;
    const int first = p.Count();
    switch (i % 4) {
        case 0: {
            DynamicArray<int> idx;
            for (int k = 0; k < 5; ++k)
                idx.Add(p.AddPoint(V(x + k, 0.5 * k * k, 0), kElems), 5);
            AddElem(m, new NurbsCurve<double>(p, idx, false));
            break;
        }
        case 1: {
            for (V q : {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(1, 1, 0), V(3, 1, 0), V(3, 3, 0),
                        V(1, 3, 0)})
                p.AddPoint(V(x + q.x, q.y, q.z), kElems);
            Container<Chain> loops;
            loops.Add(Ring(p, first, 4), 2);
            loops.Add(Ring(p, first + 4, 4), 2);
            AddElem(m, new FlatSurface<double>(p, nullptr, loops, e_CwAcw_Acw, V(0, 0, 1)));
            break;
        }
        case 2: {
            auto* s = new BezierSurface<double>(&p);
            s->KnotUM() = BKnot<double>(2, false, 3);
            s->KnotVM() = BKnot<double>(2, false, 3);
            s->NetM().Alloc(3, 3);
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v) {
                    const V q(x + u, v, 0.1 * u * v);
                    s->NetM()[u][v].AllocCpPnt(q, p.AddPoint(q, kElems));
                }
            s->RefreshBox();
            AddElem(m, s);
            break;
        }
        default: {
            auto* s = new NurbsSurface<double>(&p);
            DynamicGrid<int> idx;
            idx.Alloc(4, 4);
            for (int u = 0; u < 4; ++u)
                for (int v = 0; v < 4; ++v)
                    idx[u][v] = p.AddPoint(V(x + u, v, 0.2 * (u + v)), kElems);
            s->AllocGrid(idx, nullptr);
            AddElem(m, s);
            break;
        }
    }
}

struct Model {
    Nurbs<double> m;
    MemBlock block;
    std::vector<unsigned char> bytes;

    Model() {
        RegisterCurveElemType();
        RegisterFlatSurfaceElemType();
        RegisterBezierSurfaceElemType();
        RegisterNurbsSurfaceElemType();
        for (int i = 0; i < kElems; ++i)
            AddOne(m, i);
        m.uvNames.Add(new DynamicString<char>("uv"), 1);
        m.matNames.Add(new DynamicString<char>("a"), 2);
        m.matNames.Add(new DynamicString<char>("b"), 2);
        MemBlockW w(block);
        m.Export(w);
        bytes.resize(size_t(block.GetSize()));
        MemBlockR r(block);
        r.ReadNextRaw(bytes.data(), bytes.size());
    }
};

Model& TheModel() {
    static Model s_model;
    return s_model;
}

void BM_NurbsBlockWrite_Ours(benchmark::State& state) {
    const Model& model = TheModel();
    for (auto _ : state) {
        MemBlock blk;
        MemBlockW w(blk);
        if (!model.m.Export(w))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(blk.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.bytes.size()));
}

void BM_NurbsBlockWrite_One(benchmark::State& state) {
    const Model& model = TheModel();
    for (auto _ : state) {
        MemBlock blk;
        MemBlockW w(blk);
        if (!model.m.ExportWorkers(w, 1))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(blk.GetSize());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.bytes.size()));
}

// The C library hands freed memory back to the system when a free leaves
// enough of it at the heap's top (the pool's workers each their own heap's,
// the same setting). In this loop the read model is all the
// heap holds above the fixed one, so whether a freed model goes back turns
// on where the last small block happened to land, and a read after it
// faults every page in again (about four times the read itself). A host's
// heap holds its other objects above a model: while the read rows run the
// freed model stays in the heap, as the copy's buffer is already there. The
// setting is the process's (mallopt), one a module could make in a host
// as well.
class KeepFreedHeap {
public:
    KeepFreedHeap() {
#ifdef __GLIBC__
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
    }
    ~KeepFreedHeap() {
#ifdef __GLIBC__
        mallopt(M_TRIM_THRESHOLD, kDefaultTrim);
#endif
    }
    KeepFreedHeap(const KeepFreedHeap&) = delete;
    KeepFreedHeap& operator=(const KeepFreedHeap&) = delete;

private:
    static constexpr int kDefaultTrim = 128 * 1024;
};

// The model's own read (workers 0: the pool's automatic count), or one
// worker's.
void ReadRow(benchmark::State& state, int workers) {
    Model& model = TheModel();
    const KeepFreedHeap keep;
    for (auto _ : state) {
        auto back = std::make_unique<Nurbs<double>>();
        MemBlockR r(model.block);
        if (!(workers ? back->ImportWorkers(r, kNurbsDataVer, workers) : back->Import(r, kNurbsDataVer)))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(back->elems.Count());
        state.PauseTiming();
        back.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.bytes.size()));
}
void BM_NurbsBlockRead_Ours(benchmark::State& state) {
    ReadRow(state, 0);
}
void BM_NurbsBlockRead_One(benchmark::State& state) {
    ReadRow(state, 1);
}

// The same bytes copied into a buffer that is already there.
void Copy(benchmark::State& state) {
    const Model& model = TheModel();
    std::vector<unsigned char> out(model.bytes.size(), 0);
    for (auto _ : state) {
        std::memcpy(out.data(), model.bytes.data(), out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model.bytes.size()));
}
void BM_NurbsBlockWrite_Memcpy(benchmark::State& state) {
    Copy(state);
}
void BM_NurbsBlockRead_Memcpy(benchmark::State& state) {
    Copy(state);
}

// A warm-up on both sides: without it a first read that outlasts the minimum
// time is the only one measured (memory faulted in fresh), and the row swung
// between cold and warm reads from run to run.
constexpr double kWarmUp = 0.5;
constexpr const char* kWarmUpFlag = "--benchmark_min_warmup_time=0.5";
BENCHMARK(BM_NurbsBlockWrite_Ours)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_NurbsBlockWrite_Memcpy)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_NurbsBlockWrite_One)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_NurbsBlockRead_Ours)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_NurbsBlockRead_Memcpy)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_NurbsBlockRead_One)->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    // The benchmark library (1.7) warms a benchmark up only when the flag
    // asks for a warm-up or the benchmark sets its own minimum time too: the
    // flag goes first, so that a warm-up given on the command line still wins.
    std::vector<char*> args(argv, argv + argc);
    std::string flag = kWarmUpFlag;
    args.insert(args.begin() + (argc > 0 ? 1 : 0), flag.data());
    args.push_back(nullptr);
    return benchratio::RunWithComparisons(
        int(args.size()) - 1, args.data(),
        {{"BM_NurbsBlockWrite", "Memcpy", "memcpy", true, nullptr, true},
         {"BM_NurbsBlockWrite", "Memcpy", "memcpy", true, "one", true, "One"},
         {"BM_NurbsBlockRead", "Memcpy", "memcpy", true, nullptr, true},
         {"BM_NurbsBlockRead", "Memcpy", "memcpy", true, "one", true, "One"}});
}
