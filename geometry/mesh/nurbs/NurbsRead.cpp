// A large model read by the worker pool. One worker reads the point table
// while another steps over every element by its kind's skip, noting where
// each run of elements starts; then the runs are read at once, each element
// into its place in the model's list. The read stands only when the table
// ended where the element count lies, and every run was read whole and
// ended where the scan put the next: element by element it is then the
// plain read's, since an element's read depends on nothing but its bytes
// and the table. Else everything read is dropped and the calling thread
// reads the block itself.

#include <algorithm>
#include <atomic>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/ObjBlock.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/curve/ElemSkip.h"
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
    PoolRead(Nurbs<T>& m, double v, const MemBlockR& table, const MemBlockR& elements)
        : model(m), version(v), tableAt(table), elemsAt(elements) {}

    Nurbs<T>& model;
    const double version;
    const MemBlockR tableAt, elemsAt;  // the table's count; the first element
    uint64_t countPos = 0;             // where the table ends: the element count
    int32_t n = 0;
    int runs = 0;
    // Run k holds elements first[k] .. first[k + 1] - 1 and starts at
    // at[k]; at[runs] is where the elements end.
    std::vector<int> first;
    std::vector<MemBlockR> at;
    std::vector<unsigned char> ok;
    bool tableOk = false, scanOk = false;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};

    // Every element by its kind's skip; false at a kind without one or a
    // skip that fails.
    bool Scan() {
        MemBlockR scan = elemsAt;
        for (int32_t i = 0, k = 0; i < n; ++i) {
            if (k < runs && i == ReadRunStart(n, runs, k)) {
                first.push_back(i);
                at.push_back(scan);
                ++k;
            }
            int32_t type = 0;
            if (!scan.ReadNext(type))
                return false;
            const typename Nurbs<T>::ElemSkip skip = Nurbs<T>::ElemSkipOf(type);
            if (!skip || !skip(scan, version))
                return false;
        }
        first.push_back(n);
        at.push_back(scan);
        return true;
    }
};

}  // namespace nurbsread_detail

template <class T>
bool Nurbs<T>::ImportElemsPool(MemBlockR& r, double version, int32_t least, int workers) {
    using namespace nurbsread_detail;
    if (workers > WorkerPool::kMaxWorkers)
        workers = WorkerPool::kMaxWorkers;
    // The element count lies past the point records and the UV entries;
    // a block whose counts do not fit is left to the plain read, which
    // refuses it.
    MemBlockR at = r;
    int32_t np = 0, nuv = 0, n = 0;
    if (!at.ReadNext(np) || np < 0 || !SkipStoredBytes(at, uint64_t(np) * Pnt<T>::kExportSize) ||
        !at.ReadNext(nuv) || nuv < 0 || !SkipStoredBytes(at, uint64_t(nuv) * PntUv<T>::kExportSize))
        return false;
    const uint64_t countPos = at.GetPos();
    // Each element takes at least its kind word and material.
    if (!at.ReadNext(n) || n < least || !at.HasRecords<2 * sizeof(int32_t)>(uint64_t(n)))
        return false;
    Element<T>** items = nullptr;
    try {
        elems.ReAllocMem(n);
        items = elems.items;
        std::fill(items, items + n, nullptr);
        PoolRead<T> s(*this, version, r, at);
        s.countPos = countPos;
        s.n = n;
        s.runs = int(std::min<int64_t>(int64_t(kReadRunsPerWorker) * workers, n));
        s.first.reserve(size_t(s.runs) + 1);
        s.at.reserve(size_t(s.runs) + 1);
        s.ok.assign(size_t(s.runs), 0);
        // The table (into the storage the caller took, when it had some
        // kept) beside the scan.
        const auto tableAndScan = [](void* arg, int j) {
            auto& p = *static_cast<PoolRead<T>*>(arg);
            try {
                if (j == 0) {
                    MemBlockR t = p.tableAt;
                    p.tableOk = p.model.pnts.Import(t, p.version) && t.GetPos() == p.countPos;
                } else {
                    p.scanOk = p.Scan();
                }
            } catch (...) {
            }
        };
        // Each run in the calling worker's blocks; a run stops at its first
        // failure, and once one failed the runs not taken yet are left.
        const auto runs = [](void* arg, int) {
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
        bool whole = false;
        try {
            WorkerPool::Run(2, tableAndScan, &s);
            if (s.tableOk && s.scanOk) {
                WorkerPool::Run(std::min(workers, s.runs), runs, &s);
                whole = !s.failed.load();
                for (int k = 0; k < s.runs && whole; ++k)
                    whole = s.ok[size_t(k)] != 0;
            }
        } catch (...) {
            whole = false;
        }
        if (whole && r.SetPos(s.at.back().GetPos())) {
            elems.count = n;
            return true;
        }
    } catch (...) {
    }
    if (items)
        for (int32_t i = 0; i < n; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
    pnts.Reset();
    return false;
}

template bool Nurbs<double>::ImportElemsPool(MemBlockR&, double, int32_t, int);
