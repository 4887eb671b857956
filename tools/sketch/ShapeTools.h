#pragma once
// The shape sketchers in one include: the rectangle with its corner and edge
// switches, the circle, the arc and the array.

#include "tools/sketch/ArcTool.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"
