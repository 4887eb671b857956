#pragma once
// The planar stage of the walls network: the centre curves of a model,
// welded at their ends, are walked into region loops in the ground plane
// and offset by the out and in widths into closed wall outlines, one curve
// per outline. Every outline segment carries the id of the centre edge it
// was offset from, so the two faces of one wall piece share it; the pairing
// table lists, per id, the (at most two) segments that carry it.

#include <cstdint>
#include <memory>

#include "data_structures/cell/Cell.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class MergeNurbs;
template <class T>
class OLoops;

// One use of a segment id: segment seg of output curve elem.
struct WallSegUse {
    int32_t elem = -1;
    int32_t loop = 0;
    int32_t seg = -1;
};

// The uses of one segment id: none, one (an open end) or two (the two faces
// of a wall piece); further uses are not kept.
struct WallSegPair {
    int32_t count = 0;
    WallSegUse uses[2];
};

template <class T>
class Walls2dNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "WALL2DNURBD")
    static Cell* Create() { return new Walls2dNurbs; }

    Walls2dNurbs();
    // An empty stage, then Copy.
    Walls2dNurbs(const Walls2dNurbs& o);
    Walls2dNurbs& operator=(const Walls2dNurbs&) = delete;
    ~Walls2dNurbs() override;

    // Most centre edges one build takes: past it nothing is built and
    // overEdges tells how many there were.
    static constexpr int kMaxEdges = 20000;

    // A walls option set becomes the option link; any other cell goes to the
    // base (the source model).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edit, then from another planar stage: the option link, tolerance,
    // ground frame, the chains' curves, the pairing table and the refused
    // edge count. The merged source, edge records and loops are the build's
    // own and are not copied.
    void Copy(const Cell& other) override;
    // The outlines (nothing without options or source, or without a
    // positive width).
    void Alloc() override;
    BaseNurbs<T>* CloneCacheType(const e_CacheGeomType& type) const override;

    const Cell* OptC() const { return m_opt.Get(); }

    // The widths the option set gives: out for "Out" and "Out+In", in for
    // "In" and "Out+In"; a width that is not a finite positive number is 0.
    static void CalcWidths(T& out, T& in, const Cell* opt);
    // The ground frame of the option set's "Axis" ((value + 8) modulo 8).
    static CSys<T> CalcGroundCSys(const Cell* opt);

    // The record of segment id; null outside the table.
    const WallSegPair* PairOf(int id) const { return id >= 0 && id < pairs.Count() ? &pairs[id] : nullptr; }

    T tol = T(0);
    CSys<T> ground;
    Container<DynamicArray<int>> groupCurs;  // per centre chain: its output curves
    DynamicArray<WallSegPair> pairs;         // per segment id
    int overEdges = 0;                       // centre edges of a refused build, else 0

private:
    void AllocOutlines(T out, T in);
    void AllocGroupCurs();
    void AllocPairs();

    SSlave<Cell> m_opt;
    std::unique_ptr<MergeNurbs<T>> m_merged;
    std::unique_ptr<EtpNurbs<T>> m_etp;
    std::unique_ptr<OLoops<T>> m_oloops;
};

extern template class Walls2dNurbs<double>;
