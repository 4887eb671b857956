#pragma once
// Surfaces back into quads: every Bezier and NURBS surface of the source with
// at least two grid points each way becomes one quad per cell of its control
// grid, on the surface's host polygon (its surface and tags lent to the
// quads), and the surface is removed. A closed direction also gets the cells
// across its seam, so a tube stays a closed ring of quads. Other elements
// are left as they are.

#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
class GridSurface;

template <class T>
class PatchToQuadNurbs : public EditNurbs<T> {
public:
    // Converts at once.
    explicit PatchToQuadNurbs(const Nurbs<T>& src) : EditNurbs<T>(src) { Alloc(); }
    ~PatchToQuadNurbs() override = default;

    // The quads of every convertible source element in order (delSrcElems
    // lists the surfaces converted, each once); then the source's name lists and the points and
    // UV maps of the result. Nothing without a live source.
    void Alloc() override;
    // The quads of one grid surface appended and the surface recorded as
    // removed (once); false, nothing added, for a grid of fewer than two
    // points in a direction.
    bool AllocSurfQuads(const GridSurface<T>& sur, int srcElem);
};

extern template class PatchToQuadNurbs<double>;
