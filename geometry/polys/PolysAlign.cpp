/*
 * Asks every face and surface present to turn to one normal, ignoring faces that fail.
 */
#include "geometry/polys/Polys.h"

void Polys::Align(const Pos3& normal) {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            AlignPolygonUV(i, normal);
    for (int j = 0; j < surfs.Count(); ++j)
        if (surfs[j])
            surfs[j]->AlignSurf(normal);
}
