#pragma once
// Codes the drawing operations hand through to the viewport's back end.

#include <cstdint>

// Colour code; the back end maps it to a real colour.
enum e_Col : int32_t {};
// Point marker size code.
enum e_BrushSize : int32_t {};
// Dash style of dotted forms (accepted and not used by the curve kernel).
enum e_DashDot : int32_t {};
// Anchor of a text label in a 3 by 3 cage around its position: the box
// pivot codes of the foundation (foundation/Box.h), handed to the back end
// unchanged. (ec_Cage9 is the enumeration cell of the same choice.)
enum e_Cage9 : int32_t;

// Knot labels: -1 none, 0 the value, 1 with the prefix "+", 2 with "-".
enum e_KnotDraw : int32_t {
    e_KnotDraw_None = -1,
    e_KnotDraw_Val = 0,
    e_KnotDraw_Plus = 1,
    e_KnotDraw_Minus = 2,
};
