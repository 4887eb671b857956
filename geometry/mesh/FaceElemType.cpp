#include "geometry/mesh/FaceElemType.h"

#include "geometry/mesh/Nurbs.h"
#include "geometry/mesh/PolygonIsland.h"
#include "geometry/mesh/Quad.h"
#include "geometry/mesh/Triangle.h"

namespace {

Element<double>* MakeTriangle(Points<double>& table) {
    return new Triangle<double>(&table);
}

Element<double>* MakeQuad(Points<double>& table) {
    return new Quad<double>(&table);
}

Element<double>* MakePolygonIsland(Points<double>& table) {
    return new PolygonIsland<double>(&table);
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
