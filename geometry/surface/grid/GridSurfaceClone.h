#pragma once
// New grid surfaces made from one: copies raised to kinks, cropped to a
// parameter rectangle, or split at every kink. Results are new surfaces on
// the source's store, owned by the caller; the source is not changed.

#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/surface/grid/GridSurface.h"

// Each given parameter raised to full multiplicity (p + 1); a closed
// direction is then rotated to start at its first kink. Null lists leave
// their direction alone. Uses the calling thread's parameter lists
// (GridSurface::KnotTUBuffM), so tu and tv must not be those lists.
template <class T>
GridSurface<T>* CloneInsertKinks(const GridSurface<T>& s, const DynamicArray<T>* tu,
                                 const DynamicArray<T>* tv);
// Cut to the given ranges (a null or empty range keeps the direction whole).
template <class T>
GridSurface<T>* CloneCrop(const GridSurface<T>& s, const Range<T>* ru, const Range<T>* rv);
// Like CloneCrop on a surface whose range ends are kinks already; none when
// an end is not a kink of the knot vector or the net does not fit it.
template <class T>
GridSurface<T>* CloneCropKinks(const GridSurface<T>& s, const Range<T>* ru, const Range<T>* rv);
// The pieces between all kinks, PU x PV owners in out; the piece count, 0
// (out untouched) when neither direction has two kinks.
template <class T>
int CloneExplodeKinks(const GridSurface<T>& s, ObjectGrid<SObject<GridSurface<T>>>& out);

extern template GridSurface<double>* CloneInsertKinks(const GridSurface<double>&, const DynamicArray<double>*,
                                                      const DynamicArray<double>*);
extern template GridSurface<double>* CloneCrop(const GridSurface<double>&, const Range<double>*,
                                               const Range<double>*);
extern template GridSurface<double>* CloneCropKinks(const GridSurface<double>&, const Range<double>*,
                                                    const Range<double>*);
extern template int CloneExplodeKinks(const GridSurface<double>&, ObjectGrid<SObject<GridSurface<double>>>&);
