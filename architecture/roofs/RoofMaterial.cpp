#include "architecture/roofs/RoofMaterial.h"

#include "data_structures/cell/BMaterial.h"
#include "geometry/polys/Polys.h"

namespace {

const Vec3<double> kRoofGrey(0.5, 0.51171875, 0.63671875);
constexpr int kMatGrowth = 3;

}  // namespace

int ApplyRoofMaterial(Polys& polys, Elements& elems, const IntCell* custMat, BMaterial* mat) {
    elems.materials.Reset();
    int index = -1;
    if (!custMat || custMat->m_val == 0) {
        if (mat)
            mat->Reset();
    } else if (mat && !mat->m_val.IsEmpty()) {
        index = elems.AddMatUniq(*mat, kMatGrowth);
    } else {
        index = elems.AddMatNameUniq("roof", kRoofGrey, kMatGrowth);
    }
    polys.SetMaterial(index);
    return index;
}
