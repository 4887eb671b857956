/*
 * Clears the pick state together with the geometry, so neither outlives the other.
 */
#include "modify/clone/Clone.h"

Clone::Clone(Elements& elems) : GObj(elems) {}

Clone::~Clone() = default;

void Clone::ResetGeom() {
    GObj::ResetGeom();
    srcObj = nullptr;
    pick.ResetObj();
    pickIndex = -1;
    triples.ReAlloc(0);
    values.ReAlloc(0);
}
