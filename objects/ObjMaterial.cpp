/*
 * Picks one material index for all faces and surfaces; the set's material list is emptied first,
 * so indices taken before the call no longer hold.
 */
#include "objects/ObjMaterial.h"

#include "data_structures/cell/BMaterial.h"
#include "geometry/polys/Polys.h"

int ApplyObjMaterial(Polys& polys, Elements& elems, const IntCell* custMat, BMaterial* mat,
                     const char* fallback, const Vec3<double>& rgb) {
    // The host's material calls take 3 as their growth.
    constexpr int kMatGrowth = 3;
    elems.materials.Reset();
    int index = -1;
    if (!custMat || custMat->m_val == 0) {
        // Only the switched-off case clears mat; the fallback branch leaves it as it is.
        if (mat)
            mat->Reset();
    } else if (mat && !mat->m_val.IsEmpty()) {
        index = elems.AddMatUniq(*mat, kMatGrowth);
    } else {
        index = elems.AddMatNameUniq(fallback, rgb, kMatGrowth);
    }
    polys.SetMaterial(index);
    return index;
}
