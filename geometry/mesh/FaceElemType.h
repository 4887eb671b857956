#pragma once
// The triangle, quad and polygon-island kinds of the NURBS model's reader.

// Register the makers of triangles (kind 2) and quads (kind 3) with the
// model; called once at start-up, before any model is read. True when the
// kind was taken.
bool RegisterTriangleElemType();
bool RegisterQuadElemType();
// Polygon islands (kind 4).
bool RegisterPolygonIslandElemType();
