// The old NURBS curve module: one polygon handler, "q_NurbCurveType".

#include "plugins/kemdo_cur/CurDraw.h"
#include "plugins/kemdo_dim/OldPolyType.h"

constexpr OldPolyTypeDesc kCurType = {HOST_ID_QCUR, "Nurbs curve definition Plugin", CurDisplay, 1};

OLD_POLY_TYPE_MODULE(kCurType, "q_NurbCurveType", "NurbCurveType");
