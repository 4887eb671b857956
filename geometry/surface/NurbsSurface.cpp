/*
 * Instantiates the double-precision NURBS surface and its net base here, so the template bodies
 * these headers hold are compiled in one unit.
 */
#include "geometry/surface/NurbsSurface.h"

#include "geometry/surface/NetSurfaceBodies.h"
#include "geometry/surface/NurbsSurfaceBodies.h"
#include "geometry/surface/NurbsSurfaceDrag.h"
#include "geometry/surface/NurbsSurfaceEdges.h"
#include "geometry/surface/NurbsSurfaceEdit.h"
#include "geometry/surface/NurbsSurfaceFrame.h"
#include "geometry/surface/NurbsSurfaceIso.h"

template class NetSurface<double, PntPw4<double>, NurbsSurface<double>>;
template class NurbsSurface<double>;
