#pragma once
// Picked edges with runs of parameters, as tools and edit operations hand
// them to each other: the edges, one entry per parameterised edge naming its
// run in the values, and the values themselves.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "foundation/Topo.h"
#include "geometry/base/Remap.h"

// One parameterised edge: its index in the edges, a word kept at -1, and its
// run in the values.
struct EtpParamEntry {
    int32_t etp = -1;
    int32_t unused = -1;
    Interval run;

    bool operator==(const EtpParamEntry& o) const {
        return etp == o.etp && unused == o.unused && run.start == o.run.start && run.count == o.run.count;
    }
};
static_assert(sizeof(EtpParamEntry) == 16);

template <class T>
class EtpParamSel : public Cell {
    CELL_DECLARE_KEYS(Cell, "ETPSELD")
    static Cell* Create() { return new EtpParamSel; }
    double DataVer() const override { return 2025.0; }

    DynamicArray<EdgTopo> edges;          // picked edges
    DynamicArray<EtpParamEntry> entries;  // per parameterised edge
    DynamicArray<T> values;               // the parameters, run after run

    // Room for that many edges, entries and values (a count below 1 leaves
    // its array as it is, null on a fresh cell); counts and earlier items
    // stay, so a second call neither leaks nor loses anything.
    void AllocEtpMem(int edgeCount, int entryCount, int valueCount);
    // The edges, entry j (j, -1, run j) for every run, and the values.
    void AllocEtp(const DynamicArray<EdgTopo>& etps, const ArrIntrArr<T>& params);
    // Appends other's edge i with the values of its entry i (entries are taken
    // to be aligned with edges) under a new entry; returns the new edge's
    // index, -1 when other has no edge i.
    int AddEtp(const EtpParamSel& other, int i);

    // Data of this version and older stores an edge in 16 bytes, the last
    // four of which are dropped.
    static constexpr double kWideEdgeVersion = 2023.0;

    // The three arrays, each an int32 count then the raw records (12, 16 and 8
    // bytes). False at the first failed write.
    bool Export(MemBlockW& w) const override;
    // False on a short block, a count the bytes left cannot hold, or an entry
    // naming no edge or a run outside the values; the selection is then left
    // as it was.
    bool Import(MemBlockR& r, double version) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
};

extern template class EtpParamSel<double>;

// The class key is stored in files: it must never move.
static_assert(EtpParamSel<double>::kCellKey == 0x553b34c12ce36f2aull);
