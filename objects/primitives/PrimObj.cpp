/*
 * Copies one curve of another set into the object's own curves, its points carried between the two
 * point tables by a remap.
 */
#include "objects/primitives/PrimObj.h"

#include "geometry/base/Remap.h"
#include "objects/gobj/GObjGeom.h"

int _PrimObj::AllocSliceCurve(const Curs& src, int index) {
    const Cur* c = src.CurAt(index);
    GObjGeom* g = c && src.PntStore ? GeomM() : nullptr;
    if (!g)
        return -1;
    Curs& own = g->curs;
    Remap<double> remap(*own.PntStore, *src.PntStore, e_RemapMode_Leg);
    return own.AddCurEx(remap, *c, 4);
}
