#pragma once
// The tree the snap passes walk over a model's bounding volumes: each
// element's box joined with the box round its sphere, so that a node's box
// holds every volume the bounding test reads of the items below it (volumes
// that are not finite stay beside the tree and are met by every query). A
// model keeps one (Nurbs::SnapTreeC), made on the first pass after an edit;
// its revision and element count tell in constant time whether it fits.

#include <cstdint>

#include "foundation/spatial/NearBoxes.h"

struct SnapIndex {
    NearBoxes tree;
    uint32_t rev = 0;
    int count = -1;  // elements it was made over; -1 none yet
};
