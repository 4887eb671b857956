/*
 * Splits the surface by inserting the collected cut parameters as kinks, exploding the result at
 * its kinks, and cloning each piece over the caller's table as the requested type. The pieces are
 * gathered in a local grid first, so the caller's grid changes only once all of them have
 * succeeded. Without cuts, or when a step fails, Divide falls back to a single clone of the whole
 * surface.
 */
#include <memory>

#include "geometry/base/Points.h"
#include "geometry/surface/CutSurface.h"
#include "geometry/surface/grid/GridSurfaceClone.h"

namespace {

// The clone is released only after the cast succeeds; on a type mismatch the result is null and
// the unique_ptr deletes the clone.
template <class S, class T>
S* CloneAs(const GridSurface<T>& s, Points<T>& table) {
    std::unique_ptr<Element<T>> c(s.Clone(table));
    S* out = dynamic_cast<S*>(c.get());
    if (out != nullptr)
        c.release();
    return out;
}

// Parameters keep the list's order; nothing is sorted here, and null entries are skipped.
template <class T>
void CollectTs(DynamicArray<T>& ts, const Container<UniCut<T>>& list) {
    for (int i = 0; i < list.Count(); ++i)
        if (list[i] != nullptr)
            ts.Add(list[i]->t, 4);
}

// The pieces of s split at the given parameters, cloned over table into
// grid; false (grid untouched) when any step fails.
template <class S, class T>
bool DividePieces(const GridSurface<T>& s, const DynamicArray<T>& tu, const DynamicArray<T>& tv,
                  Points<T>& table, ObjectGrid<SObject<S>>& grid) {
    // A direction without cuts is passed as null, not as an empty list.
    std::unique_ptr<GridSurface<T>> k(
        CloneInsertKinks(s, tu.Count() > 0 ? &tu : nullptr, tv.Count() > 0 ? &tv : nullptr));
    if (!k)
        return false;
    ObjectGrid<SObject<GridSurface<T>>> pieces;
    if (CloneExplodeKinks(*k, pieces) <= 0)
        return false;
    ObjectGrid<SObject<S>> out;
    out.Alloc(pieces.CountU(), pieces.CountV());
    for (int i = 0; i < pieces.CountU(); ++i)
        for (int j = 0; j < pieces.CountV(); ++j) {
            const GridSurface<T>* p = pieces[i][j].Get();
            S* c = p != nullptr ? CloneAs<S>(*p, table) : nullptr;
            // One missing or wrongly typed piece abandons the whole split; clones already made are
            // freed with out.
            if (c == nullptr)
                return false;
            out[i][j].MoveObj(c);
        }
    grid.Alloc(out.CountU(), out.CountV());
    for (int i = 0; i < out.CountU(); ++i)
        for (int j = 0; j < out.CountV(); ++j)
            grid[i][j].MoveObj(out[i][j].ExcludeObj());
    return true;
}

}  // namespace

template <class T>
template <class S>
void CutSurface<T>::Divide(Points<T>& table, ObjectGrid<SObject<S>>& grid) const {
    DynamicArray<T> tu, tv;
    CollectTs(tu, uCuts);
    CollectTs(tv, vCuts);
    // DividePieces leaves grid alone on failure, so the fallback below can still size it to 1 by
    // 1.
    if ((tu.Count() > 0 || tv.Count() > 0) && DividePieces(surf, tu, tv, table, grid))
        return;
    grid.Alloc(1, 1);
    grid[0][0].MoveObj(CloneAs<S>(surf, table));
}

template void CutSurface<double>::Divide(Points<double>&, ObjectGrid<SObject<GridSurface<double>>>&) const;
template void CutSurface<double>::Divide(Points<double>&, ObjectGrid<SObject<NurbsSurface<double>>>&) const;
