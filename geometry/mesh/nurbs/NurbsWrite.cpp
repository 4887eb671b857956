// The stored block of a large model written by the worker pool. The block is
// cut into pieces at record boundaries: runs of points (the first led by the
// point count, the last followed by the UV entries and the element count)
// and runs of elements (the last followed by the names). Every piece is
// written into a stream of its own, all at once; then the caller's stream
// grows by their total and each piece is copied to its place, again at
// once. The pieces hold the bytes of the one-thread write, in its order.

#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "foundation/MemBlock.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace nurbswrite_detail {

// Pieces per worker and kind: the workers take them as they come free, so
// a run of costly elements holds no one up for long.
constexpr int kPiecesPerWorker = 4;
// A piece's own stream: large blocks, fewer to copy.
constexpr uint64_t kPieceBlockSize = uint64_t(64) << 10;

// Bounds of run k of n over [0, count).
int RunStart(int count, int n, int k) {
    return int(int64_t(count) * k / n);
}

template <class T>
struct PoolWrite {
    const Nurbs<T>& model;
    int pntRuns = 0, elemRuns = 0;
    int32_t elemCount = 0;  // elements that are there (not null)
    struct Piece {
        std::unique_ptr<MemBlock> bytes;
        uint64_t pos = 0;  // where it goes in the caller's stream
        bool ok = false;
    };
    std::vector<Piece> pieces;
    std::atomic<int> next{0};
    MemBlock* out = nullptr;

    int Count() const { return pntRuns + elemRuns; }

    // Piece k's bytes, into a stream of its own.
    bool WritePiece(int k, MemBlockW& w) const {
        const Points<T>& p = model.pnts;
        if (k < pntRuns) {
            const int32_t n = p.Count();
            if (k == 0 && !w.WriteNextRaw(&n, sizeof(n)))
                return false;
            if (!p.ExportPnts(w, RunStart(n, pntRuns, k), RunStart(n, pntRuns, k + 1)))
                return false;
            return k + 1 < pntRuns || (p.ExportUvs(w) && w.WriteNextRaw(&elemCount, sizeof(elemCount)));
        }
        k -= pntRuns;
        const int n = model.elems.Count();
        if (!model.ExportElems(w, RunStart(n, elemRuns, k), RunStart(n, elemRuns, k + 1)))
            return false;
        return k + 1 < elemRuns || (ContExport(model.uvNames, w) && ContExport(model.matNames, w));
    }

    static void Write(void* arg, int) {
        auto& s = *static_cast<PoolWrite*>(arg);
        for (int k; (k = s.next.fetch_add(1)) < s.Count();) {
            Piece& piece = s.pieces[size_t(k)];
            try {
                piece.bytes = std::make_unique<MemBlock>(kPieceBlockSize);
                MemBlockW w(*piece.bytes);
                piece.ok = s.WritePiece(k, w);
            } catch (...) {
                piece.ok = false;
            }
        }
    }

    // Copies piece k to its place and frees it on this thread, which keeps
    // its slabs for the next write.
    void Place(int k) {
        Piece& piece = pieces[size_t(k)];
        MemBlockW w(*out);
        uint64_t pos = piece.pos;
        const MemBlock& b = *piece.bytes;
        const uint64_t blockSize = b.GetBlockSize();
        for (const MemBlock::Block* blk = b.GetFirstBlock(); blk; blk = blk->next) {
            const uint64_t n = blk->next ? blockSize : b.GetFill();
            w.OverwriteRaw(pos, blk->data, n);
            pos += n;
        }
        piece.bytes.reset();
    }

    static void PlaceAll(void* arg, int) {
        auto& s = *static_cast<PoolWrite*>(arg);
        for (int k; (k = s.next.fetch_add(1)) < s.Count();)
            s.Place(k);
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
        PoolWrite<T> s{*this};
        s.pntRuns = workers;
        s.elemRuns = kPiecesPerWorker * workers;
        for (int i = 0; i < elems.Count(); ++i)
            if (elems[i])
                ++s.elemCount;
        s.pieces.resize(size_t(s.Count()));
        WorkerPool::Run(workers, &PoolWrite<T>::Write, &s);
        uint64_t total = 0;
        const uint64_t at = w.GetPos();
        for (auto& piece : s.pieces) {
            if (!piece.ok)
                return false;
            piece.pos = at + total;
            total += piece.bytes->GetSize();
        }
        // The only step that changes w before the copies, and it is all or
        // nothing; a copy cannot fail.
        w.Extend(total);
        s.out = &w.GetStream();
        s.next = 0;
        try {
            WorkerPool::Run(workers, &PoolWrite<T>::PlaceAll, &s);
        } catch (...) {
            // The pool could not take the copies: the pieces left are
            // copied here.
            for (int k = 0; k < s.Count(); ++k)
                if (s.pieces[size_t(k)].bytes)
                    s.Place(k);
        }
        return true;
    } catch (...) {
        return false;
    }
}

template bool Nurbs<double>::ExportWorkers(MemBlockW&, int, int) const;
