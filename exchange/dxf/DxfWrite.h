#pragma once
// The DXF file of an object's polygons and curves (version AC1015, written
// by dxflib): triangles as 3DFACE entities, two-point segments as LINE and
// every other segment as a rational SPLINE with its own knots and weights,
// all on the layer "mainlayer" and coloured by their sketch colour, inside
// a fixed set of tables and empty blocks.

#include <string>

class GObj;

// Writes obj (whose polygons of more than three corners are triangulated
// first) to path, declaring hostLayers layers in the LAYER table. The file
// is written beside path and replaces it only when complete; false, with
// path as it was, otherwise.
bool WriteDxfFile(const std::string& path, GObj& obj, int hostLayers);
