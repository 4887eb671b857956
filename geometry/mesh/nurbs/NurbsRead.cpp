// The elements of a large model read by the worker pool. A scan steps over
// every element by its kind's skip and notes where each run of elements
// starts; then the runs are read at once, each element into its place in
// the model's list. The read stands only when every run was read whole and
// ended where the scan put the next run: element by element it is then the
// plain loop's read, since an element's read depends on nothing but its
// bytes and the table. Else everything made is dropped and the calling
// thread reads the elements itself.

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/ObjBlock.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace nurbsread_detail {

// Element runs per worker: the workers take them as they come free, so a
// run of costly elements holds no one up for long.
constexpr int kReadRunsPerWorker = 4;

// Start of run k of n over [0, count).
inline int ReadRunStart(int count, int n, int k) {
    return int(int64_t(count) * k / n);
}

template <class T>
struct PoolRead {
    PoolRead(Nurbs<T>& m, double v) : model(m), version(v) {}

    Nurbs<T>& model;
    const double version;
    int runs = 0;
    // Run k holds elements first[k] .. first[k + 1] - 1 and starts at
    // at[k]; at[runs] is where the elements end.
    std::vector<int> first;
    std::vector<MemBlockR> at;
    std::vector<unsigned char> ok;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
};

}  // namespace nurbsread_detail

template <class T>
bool Nurbs<T>::ImportElemsPool(MemBlockR& r, double version, int32_t n, int workers) {
    using namespace nurbsread_detail;
    if (workers > WorkerPool::kMaxWorkers)
        workers = WorkerPool::kMaxWorkers;
    Element<T>** items = elems.items;
    try {
        PoolRead<T> s(*this, version);
        s.runs = int(std::min<int64_t>(int64_t(kReadRunsPerWorker) * workers, n));
        s.first.reserve(size_t(s.runs) + 1);
        s.at.reserve(size_t(s.runs) + 1);
        // The scan: a kind without a skip, or one that fails, leaves the
        // elements to the plain loop.
        MemBlockR scan = r;
        for (int32_t i = 0, k = 0; i < n; ++i) {
            if (k < s.runs && i == ReadRunStart(n, s.runs, k)) {
                s.first.push_back(i);
                s.at.push_back(scan);
                ++k;
            }
            int32_t type = 0;
            if (!scan.ReadNext(type))
                return false;
            const ElemSkip skip = ElemSkipOf(type);
            if (!skip || !skip(scan, version))
                return false;
        }
        s.first.push_back(n);
        s.at.push_back(scan);
        s.ok.assign(size_t(s.runs), 0);
        std::fill(items, items + n, nullptr);
        // Each run in the calling worker's blocks; a run stops at its first
        // failure, and once one failed the runs not taken yet are left.
        const auto job = [](void* arg, int) {
            auto& p = *static_cast<PoolRead<T>*>(arg);
            Element<T>** out = p.model.elems.items;
            for (int k; !p.failed.load(std::memory_order_relaxed) && (k = p.next.fetch_add(1)) < p.runs;) {
                bool done = false;
                try {
                    ObjBlockScope<typename BaseSeg<T>::ReadBlocks> segBlocks(BaseSeg<T>::ThreadReadBlocks());
                    ObjBlockScope<typename Element<T>::ReadBlocks> elemBlocks(Element<T>::ThreadReadBlocks());
                    MemBlockR rr = p.at[size_t(k)];
                    const int end = p.first[size_t(k) + 1];
                    int i = p.first[size_t(k)];
                    for (; i < end; ++i) {
                        Element<T>* e = p.model.ImportElem(rr, p.version, i, end - i);
                        if (!e)
                            break;
                        out[i] = e;
                    }
                    done = i == end && rr.GetPos() == p.at[size_t(k) + 1].GetPos();
                } catch (...) {
                    done = false;
                }
                p.ok[size_t(k)] = done ? 1 : 0;
                if (!done)
                    p.failed.store(true, std::memory_order_relaxed);
            }
        };
        try {
            WorkerPool::Run(std::min(workers, s.runs), job, &s);
        } catch (...) {
            s.failed = true;
        }
        bool whole = !s.failed.load();
        for (int k = 0; k < s.runs && whole; ++k)
            whole = s.ok[size_t(k)] != 0;
        if (whole && r.SetPos(s.at.back().GetPos()))
            return true;
        for (int32_t i = 0; i < n; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
        return false;
    } catch (...) {
        return false;
    }
}

template bool Nurbs<double>::ImportElemsPool(MemBlockR&, double, int32_t, int);
