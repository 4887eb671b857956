#pragma once
// What a refinement inserts and removes: per refine record a run of edge
// records (one curve segment, or one row of surface edges that share their
// knots), a run of knot parameters to insert into every edge of the run and
// a run of knot indices to remove. Filled by the Refine Edge tool's zones, or
// from the whole model (AllocAllEtp) with the knots of the angle rule
// (AllocAdaptiveKnotT). Stored as the four arrays, each an int32 count and
// its records; a read refuses runs outside their arrays.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/Topo.h"
#include "view/DrawTypes.h"

template <class T>
class Nurbs;
template <class T>
class Element;
template <class T>
class Vpt;
template <class T>
class Container;
template <class T>
class CSys;

// One refine record: its edge records, knot parameters and removal indices.
struct RefineEdg {
    Interval etps;
    Interval knots;
    Interval rems;
};
static_assert(sizeof(RefineEdg) == 24);

template <class T>
class RefineDataCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "REFDATAD")
    static Cell* Create() { return new RefineDataCell; }
    double DataVer() const override { return 2020.0; }

    // Rounds of the grid rule before it gives up on a row that keeps
    // bending (a crease of full multiplicity never stops).
    static constexpr int kMaxGridRounds = 16;

    DynamicArray<RefineEdg> recs;
    DynamicArray<SurfEtp> etps;  // orientation along the row, -1 none
    DynamicArray<T> knots;
    DynamicArray<int32_t> rems;

    // Room for that many of each on a fresh cell.
    void AllocMem(int records, int edges, int knotCount, int remCount);
    // One record per curve segment of a curve that is not a polyline, one
    // per row of flat, Bezier and NURBS surface edges; no knots.
    void AllocAllEtp(const Nurbs<T>& m);
    // The knots of the angle rule for every record (manual knots and
    // removals dropped): curve and flat edges whose spans turn by more than
    // angle get cut there; rows of grid surfaces get the knots that keep
    // every control-point row of every surface of the row within angle.
    // Returns how many rows stopped at kMaxGridRounds.
    int AllocAdaptiveKnotT(const Nurbs<T>& m, T angle);
    // The planned knots on the source edges.
    void Draw(const Container<Element<T>>& elems, Vpt<T>& vpt, e_KnotDraw mode, const CSys<T>* cs) const;

    bool Export(MemBlockW& w) const override;
    // False, and nothing changed, on short data, a count the bytes left
    // cannot hold or a record whose run leaves its array.
    bool Import(MemBlockR& r, double version) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
};

extern template class RefineDataCell<double>;

// The class key is stored in files: it must never move.
static_assert(RefineDataCell<double>::kCellKey == 0xbd0db45a1a8d6ab7ull);
