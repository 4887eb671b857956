#pragma once
// The preset stair rail: a railing built by the railing builder along a
// stair rail's line, its polygons, surfaces and curves appended to the
// stair's.

#include "foundation/Container.h"
#include "geometry/curve/BaseSeg.h"

class Stair;
class RailingOpt;

// A railing with the given options along the chain (the rail line at tread
// level) into the stair's polygon and curve sets; nothing without options.
void BuildStairRailing(Stair& stair, const Container<BaseSeg<double>>& chain, RailingOpt* railing,
                       double tol);
