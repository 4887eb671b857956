#pragma once
// How many clones a pattern makes and how far apart: the counts and steps of
// one array axis and of a rail, from the spacing rules of the clone option
// sets. Every count is held to kMaxClones; a rule that would make more (or
// whose step is not finite, or 0 where the count follows from the step)
// answers false and nothing is placed.

#include "geometry/mesh/Elements.h"

// Most clones one build of a clone object places.
constexpr int kMaxClones = Elements::kMaxCopies;

struct CloneAxisStep {
    int n = 1;            // clones along the axis
    double d = 0;         // step between their pivots
    double scale = 1;     // the clones' scale along the axis
    double size = 0;      // the axis size the box is to take
    bool resize = false;  // the tool's size is to become size
};

// One array axis of size w, count n, gap g, clone size c: "Spacing" 0
// ("Pivot") spreads n pivots over w, 1 ("Bound") with "Priority" 0
// ("Count") n clones from edge to edge, with "Priority" 1 ("Spacing") as
// many as fit clone size plus gap (c + g of 0 gives one), stretched to fill
// w with "Scaling" on, else w grown to fit them. A size of 0 gives one
// clone; any other spacing or priority one clone and step 0.
bool CloneArrayAxis(CloneAxisStep& out, int spacing, int priority, int scaling, double w, int n, double g,
                    double c);

struct CloneRailStep {
    int n = 0;     // clones along the rail
    double d = 0;  // step in arc length
};

// A rail of length len, closed or open, "Count" n, "Gap" g and mean clone
// length t. A single clone on an open rail has step 0.
bool CloneRailSpacing(CloneRailStep& out, int spacing, int priority, int scaling, bool closed, double len,
                      int n, double g, double t);

// The scale of clone j of n on a rail whose last clone has scale scaleEnd:
// 1 for the first, scaleEnd for the last; 1 for a single clone of an open
// rail.
double CloneRailScale(int j, int n, bool closed, double scaleEnd);
