#pragma once
// The object record "VR Send" publishes, made from a frozen model (lines) and
// its triangulation (triangles): every segment or edge of every frozen
// element a pair of line vertices in the element's sketch colour; every
// triangle and quad of the triangulation its vertices in reverse order (the
// record's matrix mirrors z), each with the face's normal, and a colour per
// triangle from the face's surface.

#include <cstdint>

#include "bridge/AddObjLowSC.h"
#include "geometry/mesh/nurbs/Nurbs.h"

// The sketch colours of the "COLR" tag names, 0 to 12, as packed colours.
extern const uint32_t kVrSketchColors[13];
// Faces without a material or whose surface cannot be found.
inline constexpr uint32_t kVrNoSurfaceColor = 0xF0F0F0FFu;
// Elements without a sketch colour.
inline constexpr uint32_t kVrNoSketchColor = 0xFFFFFFFFu;

// The packed colour of the material name a face names; kVrNoSurfaceColor
// when there is none (the host's surfaces answer it in the command).
class VrSurfaceColors {
public:
    virtual ~VrSurfaceColors() = default;
    virtual uint32_t ColorOf(const char* materialName) = 0;
};

// Fills rec: id 0, the matrix 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1,
// the lines of frozen and the triangles of triangulated (whose material
// names the colours come from).
void BuildVrSendRecord(AddObjLowSC& rec, const Nurbs<double>& frozen, const Nurbs<double>& triangulated,
                       VrSurfaceColors& colors);
