#include "geometry/surface/NurbsSurface.h"

#include "geometry/surface/NurbsSurfaceBodies.h"
#include "geometry/surface/NurbsSurfaceEdit.h"
#include "geometry/surface/NurbsSurfaceFrame.h"
#include "geometry/surface/NurbsSurfaceIso.h"
#include "geometry/surface/NurbsSurfaceIO.h"

template class NurbsSurface<double>;
