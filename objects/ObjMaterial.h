#pragma once
// The material rule of the objects that carry a material of their own
// beside a switch (floors, the extended and the automatic roof).

#include "foundation/Vec.h"

class BMaterial;
class Elements;
class IntCell;
class Polys;

// The set forgets its materials. Without the custom switch (custMat null or
// 0) the material's name is emptied and the faces get none; with it they
// get mat when its name is a non-empty text, else the material fallback of
// colour rgb. The index given to every face and surface, -1 for none.
int ApplyObjMaterial(Polys& polys, Elements& elems, const IntCell* custMat, BMaterial* mat,
                     const char* fallback, const Vec3<double>& rgb);
