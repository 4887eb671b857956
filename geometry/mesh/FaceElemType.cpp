#include "geometry/mesh/FaceElemType.h"

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"

namespace {

Element<double>* MakeTriangle(Points<double>& table) {
    return Element<double>::MakeRead<Triangle<double>>(e_ElemType_Triangle, &table);
}

Element<double>* MakeQuad(Points<double>& table) {
    return Element<double>::MakeRead<Quad<double>>(e_ElemType_Quad, &table);
}

Element<double>* MakePolygonIsland(Points<double>& table) {
    return Element<double>::MakeRead<PolygonIsland<double>>(e_ElemType_PolygonIsland, &table);
}

}  // namespace

bool RegisterTriangleElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_Triangle, &MakeTriangle);
}

bool RegisterQuadElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_Quad, &MakeQuad);
}

bool RegisterPolygonIslandElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_PolygonIsland, &MakePolygonIsland);
}
