#pragma once
// Item values of the enumeration cells the primitive generators take by
// value: the output type (ec_PolysType), the box kind (ec_BoxPrim) and the
// circle mode (ec_TCirMode). Any other value is the generator's to refuse.

#include <cstdint>

enum e_PolysType : int32_t {
    e_PolysType_Polygons = 0,
    e_PolysType_Nurbs = 1,
};

enum e_BoxPrim : int32_t {
    e_BoxPrim_Box = 0,
    e_BoxPrim_Pyr = 1,
    // Shapes of the library: the box tool routes them there.
    e_BoxPrim_Lib2d = 2,
    e_BoxPrim_Lib3d = 3,
};

enum e_TCirMode : int32_t {
    e_TCirMode_Radius = 0,
    e_TCirMode_Diameter = 1,
    e_TCirMode_3Point = 2,
    // A second radius along the section's y.
    e_TCirMode_Elliptic = 3,
};
