// The entry through which grid surfaces divide; the offset layer sets it.

#include "geometry/surface/grid/GridSurfaceDiv.h"

GridSurfaceDivFn& GridSurfaceDivision() {
    static GridSurfaceDivFn f = nullptr;
    return f;
}
