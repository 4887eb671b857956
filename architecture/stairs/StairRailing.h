#pragma once
// The preset stair rail: a railing built by the railing builder along a
// stair rail's line, its polygons, surfaces and curves appended to the
// stair's.

#include "architecture/stairs/RailingObj.h"
#include "foundation/Container.h"
#include "geometry/curve/segments/BaseSeg.h"

class Stair;
class RailingOpt;

// A railing with the given options along the chain (the rail line at tread
// level) into the stair's polygon and curve sets, on the stair's element
// set and in its frame. Nothing without options or a frame; past one of
// the railing's limits nothing is added and the result says which.
RailingBuild BuildStairRailing(Stair& stair, const Container<BaseSeg<double>>& chain,
                               const RailingOpt* railing, double tol);
