#pragma once
// The mesh as a Wavefront OBJ file: "FACE" polygons as faces (two corners
// as a line, one as a point, counted with the faces), polygons of a loaded
// type as the faces its mesh generation gives, or else as the lines of its
// wire drawing, one line of two points per piece. Polygons of other types
// are left out. Only vertices that a face, line or point uses are written,
// each once, mesh points in first use and generated points in their own
// order.

#include <string>

#include "headless_host/Mesh.h"
#include "headless_host/PolygonTypes.h"

namespace headless {

struct ObjCounts {
    size_t vertices = 0;
    size_t faces = 0;
    size_t lines = 0;
    // Vertex references of faces and lines: what a reader that gives every
    // corner its own vertex counts.
    size_t corners = 0;
    size_t skipped = 0;  // polygons of no known type
};

// The OBJ text of the mesh (all layers).
std::string ObjText(const HostMesh& mesh, PolygonTypes& types, ObjCounts& counts);
// Writes text to path through a temporary file renamed over it; false with
// the reason in error.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace headless
