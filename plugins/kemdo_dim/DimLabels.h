#pragma once
// The texts of the old dimension polygons: a distance, an area or a volume
// in scene units (metres), metric (units 0) or imperial (any other value),
// each beginning with three blanks. Texts longer than cap - 1 are cut.

#include <cstddef>

// The pixel scale is taken but not used.
void DimDistanceText(char* out, size_t cap, double distance, double pxScale, int units);
void DimAreaText(char* out, size_t cap, double area, int units);
void DimVolumeText(char* out, size_t cap, double volume, int units);
