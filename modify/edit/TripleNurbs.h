#pragma once
// Triangulation of a model's faces: triangles and quads are kept, a polygon
// island of one loop of three or four corners becomes a triangle or a quad,
// every other island (holes, more corners) is joined into one outline and cut
// into triangles, or into one quad when that gives exactly two. The new faces
// keep the island's host polygon, material and sketch colour; curves,
// surfaces and islands without an orientation are left as they are (not in
// the result). The VR send runs it on a frozen model.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/Topo.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class PolygonIsland;

template <class T>
class TripleNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "TRINURBD")
    static Cell* Create() { return new TripleNurbs; }
    double DataVer() const override { return 2020.0; }

    TripleNurbs() = default;
    TripleNurbs(const Nurbs<T>& src, double tolerance) : EditNurbs<T>(src), tol(T(tolerance)) {}
    ~TripleNurbs() override = default;

    // The source's point table copied, then per source element in order:
    // triangles and quads copied, islands made faces; the source's name
    // lists copied. Nothing without a live source.
    void Alloc() override;
    // The faces of one island that is not itself a face, appended: its
    // outline with the holes bridged in, cut into triangles (one quad for
    // exactly two); a run is noted for three triangles or more. growth is the
    // element list's growth hint.
    void AllocNGon(const PolygonIsland<T>& island, int growth);
    // The edit, then from another triangulation its tolerance and runs.
    void Copy(const Cell& other) override;
    // A new vault record: tolerance, class key, no options or selections,
    // copies of the source and of this result; the caller owns it.
    const Cell* Vault() const override;

    T tol = T(0);
    // Per island cut into three or more triangles: (first result element,
    // triangle count), in the order the islands were met.
    DynamicArray<Interval> ngonRuns;
};

extern template class TripleNurbs<double>;

// Class keys are stored in files: they must never move.
static_assert(TripleNurbs<double>::kCellKey == CellKeyOf("TRINURBD"));
