#pragma once
// The library tools' faces with the materials of the host polygons they
// were read from, so a stored shape keeps the layer's surfaces.

class GObj;
class LwElements;

// Reads the set's surfaces as materials (LwElements::ReadMat) and gives
// every face of the object's polygon model and of its volumes the two
// material indexes of its host polygon; faces of no host polygon keep theirs.
void GiveFacesReadMaterials(LwElements& elems, GObj& obj);
