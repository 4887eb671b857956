#pragma once
// The geometry an object reads from an element set: curves on their own
// point table with their groups, faces, surfaces and shape instances on the
// polygon set's, the faces again as volumes (one object per group joined
// through shared points, each with its own tree), the object's box (unset
// until an owner sets it) and the element-set points no element of two or
// more corners uses.

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"

struct GObjGeom {
    explicit GObjGeom(Elements& elems) : polys(elems) {}
    GObjGeom(const GObjGeom&) = delete;
    GObjGeom& operator=(const GObjGeom&) = delete;

    Curs curs;
    Polys polys;
    CGroups groups{curs, e_PAxis_None, 0.0};  // over curs, built on request
    CVolumes vols;
    Box3<double> box;
    DynamicArray<int> freePnts;
};
