/*
 * Instantiates the double surface here, once the headers holding its template bodies are included.
 */
#include "geometry/surface/nurbs/NurbsSurface.h"

#include "geometry/surface/nurbs/NetSurfaceBodies.h"
#include "geometry/surface/nurbs/NurbsSurfaceBodies.h"
#include "geometry/surface/nurbs/NurbsSurfaceDrag.h"
#include "geometry/surface/nurbs/NurbsSurfaceEdges.h"
#include "geometry/surface/nurbs/NurbsSurfaceEdit.h"
#include "geometry/surface/nurbs/NurbsSurfaceFrame.h"
#include "geometry/surface/nurbs/NurbsSurfaceIso.h"

// Instantiating the derived class would not instantiate its base's members.
template class NetSurface<double, PntPw4<double>, NurbsSurface<double>>;
template class NurbsSurface<double>;
