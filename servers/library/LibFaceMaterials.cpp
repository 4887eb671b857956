// Materials of the read host polygons onto the scene object's faces.

#include "servers/library/LibFaceMaterials.h"

#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// Copies two material indexes per host polygon onto the faces read from it, in the object's
// polygon set and then in its volumes. A face's elem is its position in both arrays; a negative
// elem, or one past the end of either, leaves the face as it was.
void GiveFaces(Polys& set, const DynamicArray<int>& mat, const DynamicArray<int>& second) {
    for (int i = 0; i < set.pols.Count(); ++i) {
        Pol* f = set.pols[i];
        if (f && f->elem >= 0 && f->elem < mat.Count() && f->elem < second.Count()) {
            f->mat = mat[f->elem];
            f->fourth = second[f->elem];
        }
    }
}

}  // namespace

void GiveFacesReadMaterials(LwElements& elems, GObj& obj) {
    DynamicArray<int> mat, second;
    elems.ReadMat(mat, second);
    GObjGeom* g = obj.Geom();
    if (!g)
        return;
    GiveFaces(g->polys, mat, second);
    for (int j = 0; j < g->vols.Count(); ++j)
        if (Polys* v = g->vols.objects[j])
            GiveFaces(*v, mat, second);
}
