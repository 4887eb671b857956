// The stored block of a large model written by the worker pool. The
// elements are cut into runs at record boundaries (the last followed by the
// names), and every run is written into a stream of its own, all at once.
// Then the caller's stream grows by the whole block and, again at once, the
// point table (whose size the counts give) is packed into its place and
// each run is copied to its own. The bytes are those of the one-thread
// write, in its order.

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace nurbswrite_detail {

// Element runs per worker: the workers take them as they come free, so a
// run of costly elements holds no one up for long.
constexpr int kRunsPerWorker = 4;
// A run's own stream: large blocks, fewer to copy.
constexpr uint64_t kRunBlockSize = uint64_t(64) << 10;

// Start of run k of n over [0, count).
int RunStart(int count, int n, int k) {
    return int(int64_t(count) * k / n);
}

template <class T>
struct PoolWrite {
    explicit PoolWrite(const Nurbs<T>& m) : model(m) {}

    const Nurbs<T>& model;
    int pntRuns = 0, elemRuns = 0;
    int32_t elemCount = 0;  // elements that are there (not null)
    struct Run {
        std::unique_ptr<MemBlock> bytes;
        uint64_t pos = 0;  // where it goes in the caller's stream
        bool ok = false;
    };
    std::vector<Run> runs;
    std::atomic<int> next{0};
    // The caller's stream and where the block starts in it.
    MemBlock* out = nullptr;
    uint64_t at = 0;

    // Element run k, into a stream of its own.
    void Write(int k) {
        Run& run = runs[size_t(k)];
        try {
            run.bytes = std::make_unique<MemBlock>(kRunBlockSize);
            MemBlockW w(*run.bytes);
            const int n = model.elems.Count();
            run.ok = model.ExportElems(w, RunStart(n, elemRuns, k), RunStart(n, elemRuns, k + 1)) &&
                     (k + 1 < elemRuns || (ContExport(model.uvNames, w) && ContExport(model.matNames, w)));
        } catch (...) {
            run.ok = false;
        }
    }

    // Into the grown stream: point run k (the first led by the count, the
    // last followed by the UV entries and the element count), then the
    // element runs, each freed on the thread that copied it, which keeps its
    // slabs for the next write. Nothing here can fail: every range lies
    // inside the stream.
    void Place(int k) {
        MemBlockW w(*out);
        const Points<T>& p = model.pnts;
        const int32_t n = p.Count();
        constexpr uint64_t kPnt = Pnt<T>::kExportSize;
        if (k < pntRuns) {
            const int first = RunStart(n, pntRuns, k), end = RunStart(n, pntRuns, k + 1);
            if (k == 0)
                w.OverwriteRaw(at, &n, sizeof(n));
            p.ExportPntsAt(w, at + sizeof(n) + kPnt * uint64_t(first), first, end);
            if (k + 1 == pntRuns) {
                p.ExportUvsAt(w, at + sizeof(n) + kPnt * uint64_t(n));
                w.OverwriteRaw(at + p.StoredBytes(), &elemCount, sizeof(elemCount));
            }
            return;
        }
        Run& run = runs[size_t(k - pntRuns)];
        uint64_t pos = run.pos;
        const MemBlock& b = *run.bytes;
        for (const MemBlock::Block* blk = b.GetFirstBlock(); blk; blk = blk->next) {
            const uint64_t len = blk->next ? b.GetBlockSize() : b.GetFill();
            w.OverwriteRaw(pos, blk->data, len);
            pos += len;
        }
        run.bytes.reset();
    }

    // The pool's jobs: each takes the next run until none is left.
    static void WriteJob(void* arg, int) {
        auto& s = *static_cast<PoolWrite*>(arg);
        for (int k; (k = s.next.fetch_add(1)) < s.elemRuns;)
            s.Write(k);
    }
    static void PlaceJob(void* arg, int) {
        auto& s = *static_cast<PoolWrite*>(arg);
        for (int k; (k = s.next.fetch_add(1)) < s.pntRuns + s.elemRuns;)
            s.Place(k);
    }
    // On the pool, or here when the pool cannot start its threads: the jobs
    // catch everything themselves, and the runs not taken yet are left.
    void RunJobs(int workers, WorkerPool::Job job) {
        next = 0;
        try {
            WorkerPool::Run(workers, job, this);
        } catch (...) {
            job(this, 0);
        }
    }
};

}  // namespace nurbswrite_detail

template <class T>
bool Nurbs<T>::ExportWorkers(MemBlockW& w, int workers, int minElems) const {
    using namespace nurbswrite_detail;
    if (workers > WorkerPool::kMaxWorkers)
        workers = WorkerPool::kMaxWorkers;
    try {
        if (workers < 2 || elems.Count() < minElems)
            return ExportAlone(w);
        PoolWrite<T> s(*this);
        s.pntRuns = workers;
        s.elemRuns = kRunsPerWorker * workers;
        for (int i = 0; i < elems.Count(); ++i)
            if (elems[i])
                ++s.elemCount;
        s.runs.resize(size_t(s.elemRuns));
        s.RunJobs(workers, &PoolWrite<T>::WriteJob);
        s.at = w.GetPos();
        uint64_t total = pnts.StoredBytes() + sizeof(s.elemCount);
        for (auto& run : s.runs) {
            if (!run.ok)
                return false;
            run.pos = s.at + total;
            total += run.bytes->GetSize();
        }
        // The only step that changes w before the copies, and it is all or
        // nothing.
        w.Extend(total);
        s.out = &w.GetStream();
        s.RunJobs(workers, &PoolWrite<T>::PlaceJob);
        return true;
    } catch (...) {
        return false;
    }
}

template bool Nurbs<double>::ExportWorkers(MemBlockW&, int, int) const;
