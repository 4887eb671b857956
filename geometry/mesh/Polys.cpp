/*
 * Adds, nulls and drops the faces of a set. Nulling applies the same indices to each UV map and to
 * the face list, which keeps their slots aligned.
 */
#include "geometry/mesh/Polys.h"

namespace {

// Container::SetNull for the indices that name a slot of cont.
template <class T>
void SetNullInRange(Container<T>& cont, const DynamicArray<int>& indices) {
    // The bound is this container's own, so a map shorter than the face list skips the surplus.
    for (int j = 0; j < indices.Count(); ++j)
        if (const int i = indices[j]; i >= 0 && i < cont.Count())
            SetNullInCont(cont.items, cont.count, i);
}

}  // namespace

// Members die in reverse order of declaration, pnts before pols, so Reset drops the faces first.
Polys::~Polys() {
    Reset();
}

void Polys::Reset() {
    // Faces, surfaces and maps before the table they name.
    pols.Reset();
    surfs.Reset();
    uvMaps.Reset();
    polTopo.incid.Free();
    pnts.Reset();
}

bool Polys::AddPol(const DynamicArray<int>& idx, int reserve) {
    return AddPol(idx.Data(), idx.Count(), reserve);
}

bool Polys::AddPol(const int* idx, int count, int reserve) {
    if (!idx || count < 2)
        return false;
    pols.Add(new Pol(pnts, idx, count), reserve < 1 ? 1 : reserve);
    return true;
}

void Polys::SetPolNull(const DynamicArray<int>& indices) {
    for (int m = 0; m < uvMaps.Count(); ++m)
        if (Map* map = uvMaps[m])
            SetNullInRange(map->pols, indices);
    SetNullInRange(pols, indices);
}
