/*
 * Hands the whole material rule to ApplyObjMaterial, adding only the roof's fallback name and
 * colour.
 */
#include "architecture/roofs/RoofMaterial.h"

#include "objects/ObjMaterial.h"

int ApplyRoofMaterial(Polys& polys, Elements& elems, const IntCell* custMat, BMaterial* mat) {
    return ApplyObjMaterial(polys, elems, custMat, mat, "roof", Vec3<double>(0.5, 0.51171875, 0.63671875));
}
