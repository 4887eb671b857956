// The division of a grid surface at its divided edges, through the grid
// offset record; built once for double.

#include "geometry/surface/grid/GridSurfaceDiv.h"

#include <memory>

#include "geometry/offset/surfaces/GOSur.h"

template <class T>
Container<Element<T>>* CloneDivDirtyPnt(const GridSurface<T>& s, Points<T>& table, NewPntCnt& cnt,
                                        const DynamicArray<unsigned>& counts) {
    // The record reads the net through the knot vectors.
    if (counts.Count() != s.EdgCount(0) || !s.IsKnotCountValid() || s.CountU() < 1 || s.CountV() < 1)
        return nullptr;
    for (int i = 0; i < counts.Count(); ++i)
        if (counts[i] == 0)
            return nullptr;
    // The record cuts the iso curves of the control lines: a source whose
    // iso lists are missing or denser works through a copy that has them.
    const GridSurface<T>* src = &s;
    std::unique_ptr<Element<T>> work;
    if (s.isoU.density != 1 || s.isoV.density != 1 || s.isoU.Count() == 0 || s.isoV.Count() == 0) {
        work.reset(s.Clone(table));
        auto* g = dynamic_cast<GridSurface<T>*>(work.get());
        if (g == nullptr)
            return nullptr;
        g->AllocIso(1);
        src = g;
    }
    Container<ShaEdg<T>> edgs;
    GOSur<T> rec(&edgs, *src);
    rec.AllocISoCutsFromDivEdg(cnt, counts);
    rec.DivideIsoCuts();
    rec.AllocCutSeg();
    rec.AllocDivCutSeg(cnt, 1e-10);
    auto out = std::make_unique<Container<Element<T>>>();
    rec.AllocSurOut(cnt, table, *out, 16);
    rec.WeldSurOutInnerEdg(cnt, *out);
    return out.release();
}

template Container<Element<double>>* CloneDivDirtyPnt(const GridSurface<double>&, Points<double>&, NewPntCnt&,
                                                      const DynamicArray<unsigned>&);

void RegisterGridSurfaceDivision() {
    GridSurfaceDivision() = &CloneDivDirtyPnt<double>;
}
