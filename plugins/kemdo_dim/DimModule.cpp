// The dimension polygon module: one polygon handler, "q_DimensionType".

#include "plugins/kemdo_dim/DimDraw.h"
#include "plugins/kemdo_dim/OldPolyType.h"

constexpr OldPolyTypeDesc kDimType = {HOST_ID_QDIM, "Dimension entity definition Plugin", DimDisplay, 8};

OLD_POLY_TYPE_MODULE(kDimType, "q_DimensionType", "DimensionType");
