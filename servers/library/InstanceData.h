#pragma once
// The placements "Instance Data" writes: per instance its origin, heading,
// pitch and bank in degrees and its scale (its size over its shape's own
// size), and the text of the data file.

#include <string>

#include "foundation/Container.h"
#include "foundation/Vec.h"
#include "geometry/polys/ShpInst.h"

struct MoveHPBScale {
    Vec3<double> move;
    double heading = 0, pitch = 0, bank = 0;  // degrees
    Vec3<double> scale;
};

// The instance's origin and size, and its angles: the heading turns its J
// about the host's up axis, the pitch then tilts it, the bank turns its I
// about it. An angle without a direction (the axis along the turning axis)
// counts as 0.
void CalcMoveHPBScale(MoveHPBScale& out, const ShpInst& inst);
// The scale divided by the shape's size; a size component of 0 counts as 1.
void DivideScale(MoveHPBScale& m, const Vec3<double>& shapeSize);
// The export folder of a chosen data file: the path up to and with its last
// "/", the whole path without one.
std::string ExportFolder(const std::string& path);
// The data file: per shape a line with its object file name in quotes, its
// placement count, and a line per placement (move; heading, pitch, bank;
// scale x, z, y).
std::string InstanceDataText(const Container<ShpInst>& shapes,
                             const Container<Container<MoveHPBScale>>& placements, const std::string& folder);
