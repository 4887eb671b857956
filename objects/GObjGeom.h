#pragma once
// The geometry an object reads from an element set: curves on their own
// point table, faces, surfaces and shape instances on the polygon set's, and
// the element-set points no element of two or more corners uses.

#include "foundation/DynamicArray.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"

struct GObjGeom {
    explicit GObjGeom(Elements& elems) : polys(elems) {}
    GObjGeom(const GObjGeom&) = delete;
    GObjGeom& operator=(const GObjGeom&) = delete;

    Curs curs;
    Polys polys;
    DynamicArray<int> freePnts;
};
