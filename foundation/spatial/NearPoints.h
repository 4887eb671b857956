#pragma once
// Points near a point within one distance, fixed when the index is built:
// the points are put in cells many times that distance wide (NearCells), so
// a query reads the one to eight cells its reach touches and n queries among
// n points cost about n instead of the box tree's n log n (NearBoxes, which
// takes boxes and any distance). Cells are stored in the order their first
// points were added, so queries made in that order read memory in order too,
// and a query from a point of the index whose reach stays in its own cell
// reads that cell alone. A query answers exactly what IsNearEach(p, q,
// dist) applied to every point would (each coordinate strictly within
// dist), in no defined order: callers that need an order sort. A point with
// a coordinate that is not finite is near nothing and is not indexed.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearCells.h"
#include "foundation/Vec.h"
#include "foundation/VecNear.h"

// Marks (marks[i] = 1) every point of pts[0 .. n) that has another within
// dist (IsNearEach), and few that have none: those within dist of a side of
// their cell (cells kMayPairCellDists distances wide) or sharing a hash
// bucket of their cell with another point. Where most points have no near
// point (a weld's distance), an index of the marked ones alone finds every
// near pair, and this pass reads the points once in order, through tables
// that stay in the caches. Points not finite are never marked; a dist not
// above 0 marks nothing, one too small or too large for cells marks every
// finite point.
constexpr double kMayPairCellDists = 1024;
void MarkMayBeNear(const Vec3<double>* pts, int n, double dist, DynamicArray<uint8_t>& marks);

class NearPoints {
public:
    // Room for n points.
    void Reserve(int n) { added.ReAllocMem(n); }
    // No points, the storage kept: an index refilled call after call takes
    // no memory from the heap once it has grown.
    void Clear() {
        added.Reset();
        built_ = false;
    }
    // Point k is the k-th added (those not finite count too). Adding after
    // Build drops the index: queries scan every point until the next Build.
    void Add(const Vec3<double>& p, int tag);
    // Indexes the points for queries of distance dist. Nothing is near
    // anything for a dist that is not above 0.
    void Build(double dist);
    // Whether Build reads the cell table ahead of the points it files: for
    // points that mostly fall in cells of their own (a weld's), whose table
    // outgrows the caches and is met in no order. The same index either way.
    void SetReadAhead(bool on) { readAhead_ = on; }

    // Calls f(tag) for every point near p.
    template <class F>
    void ForEach(const Vec3<double>& p, F&& f) const {
        if (!(dist_ > 0))
            return;
        if (!built_) {
            for (const Pnt& q : added)
                if (IsNearEach(q.pos, p, dist_))
                    f(q.tag);
            return;
        }
        int32_t reach[8];
        const int n = cells.Reach(p, reach);
        for (int c = 0; c < n; ++c)
            ScanCell(reach[c], p, f);
    }
    // The same from the position of point k (0 <= k < Count()).
    template <class F>
    void ForEachNearPoint(int k, F&& f) const {
        if (!built_ || !(dist_ > 0)) {
            ForEach(added[k].pos, f);
            return;
        }
        const int32_t c = cellOf[k];
        if (c == kNoCell)
            return;
        if (c >= 0)
            ScanCell(c, added[k].pos, f);
        else
            ForEach(added[k].pos, f);
    }
    // Appends the tags ForEach gives.
    void Find(DynamicArray<int>& out, const Vec3<double>& p) const;

    int Count() const { return added.Count(); }

    struct Pnt {
        Vec3<double> pos;
        int32_t tag;
    };

private:
    static constexpr int32_t kNoCell = INT32_MIN;

    template <class F>
    void ScanCell(int32_t c, const Vec3<double>& p, F& f) const {
        for (int i = starts[c]; i < starts[c + 1]; ++i)
            if (IsNearEach(sorted[i].pos, p, dist_))
                f(sorted[i].tag);
    }

    DynamicArray<Pnt> added;       // in the order added
    DynamicArray<Pnt> sorted;      // by cell once built
    DynamicArray<int32_t> starts;  // points of cell c: sorted[starts[c] .. starts[c + 1])
    NearCells cells;
    // Cell of each point added: ~c when its reach leaves it, kNoCell when
    // not finite.
    DynamicArray<int32_t> cellOf;
    double dist_ = 0;
    bool built_ = false;
    bool readAhead_ = false;
};
