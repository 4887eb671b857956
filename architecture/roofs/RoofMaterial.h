#pragma once
// The material rule of the roof objects that carry a material of their own
// (the extended and the automatic roof).

class BMaterial;
class Elements;
class IntCell;
class Polys;

// The set forgets its materials. Without the custom switch (custMat null or
// 0) the material's name is emptied and the faces get none; with it they
// get mat when its name is a non-empty text, else a material "roof" of the
// roof grey. The index given to every face and surface, -1 for none.
int ApplyRoofMaterial(Polys& polys, Elements& elems, const IntCell* custMat, BMaterial* mat);
