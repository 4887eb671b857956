// The float twin of the NURBS surface, for the host's display of surface
// polygons, which rebuilds them in single precision.
#include "geometry/surface/NetSurfaceBodies.h"
#include "geometry/surface/NurbsSurface.h"
#include "geometry/surface/NurbsSurfaceBodies.h"
#include "geometry/surface/NurbsSurfaceDrag.h"
#include "geometry/surface/NurbsSurfaceEdges.h"
#include "geometry/surface/NurbsSurfaceEdit.h"
#include "geometry/surface/NurbsSurfaceFrame.h"
#include "geometry/surface/NurbsSurfaceIso.h"

template class NetSurface<float, PntPw4<float>, NurbsSurface<float>>;
template class NurbsSurface<float>;
