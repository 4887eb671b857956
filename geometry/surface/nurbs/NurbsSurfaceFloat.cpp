// The float twin of the NURBS surface, for the host's display of surface
// polygons, which rebuilds them in single precision.
#include "geometry/surface/nurbs/NetSurfaceBodies.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/NurbsSurfaceBodies.h"
#include "geometry/surface/nurbs/NurbsSurfaceDrag.h"
#include "geometry/surface/nurbs/NurbsSurfaceEdges.h"
#include "geometry/surface/nurbs/NurbsSurfaceEdit.h"
#include "geometry/surface/nurbs/NurbsSurfaceFrame.h"
#include "geometry/surface/nurbs/NurbsSurfaceIso.h"

template class NetSurface<float, PntPw4<float>, NurbsSurface<float>>;
template class NurbsSurface<float>;
