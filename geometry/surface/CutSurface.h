#pragma once
// Cuts on the four edges of one NURBS surface, kept as unified cuts per
// direction: a u cut serves edges 0 and 2, a v cut edges 1 and 3.

#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/base/UniCut.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

template <class T>
class CutSurface {
public:
    const NurbsSurface<T>& surf;  // not owned
    Container<UniCut<T>> uCuts;   // parameters of the u knots, as met along edge 0
    Container<UniCut<T>> vCuts;   // parameters of the v knots, as met along edge 1

    explicit CutSurface(const NurbsSurface<T>& s) : surf(s) {}
    CutSurface(const CutSurface&) = delete;
    CutSurface& operator=(const CutSurface&) = delete;
    virtual ~CutSurface() = default;

    // Takes the cut over whatever the answer: kept in its direction's list
    // (true) or deleted when it sits at a domain end, off the domain, or
    // within thresh of a cut already there on the same edge line.
    bool MoveEdgSegUCutUnique(UniCut<T>* cut, int edge, T thresh);

    // A new cut owned by the caller: cut i of the edge's direction, its
    // parameter measured along the edge, with clones of its sources. Null
    // when there is no cut i.
    UniCut<T>* ExportEdgUCut(int edge, int i) const;

    // The surface split at every cut into a grid of clones over table (S is
    // GridSurface or NurbsSurface); one whole clone when there are no cuts
    // or the surface cannot be split. grid is resized to the pieces.
    template <class S>
    void Divide(Points<T>& table, ObjectGrid<SObject<S>>& grid) const;
};

extern template class CutSurface<double>;
extern template void CutSurface<double>::Divide(Points<double>&,
                                                ObjectGrid<SObject<GridSurface<double>>>&) const;
extern template void CutSurface<double>::Divide(Points<double>&,
                                                ObjectGrid<SObject<NurbsSurface<double>>>&) const;
