#pragma once
// Neighbour-pair search on a ring of values, used to turn a quad so that a
// shared side takes a given place.

// The position i of a value a whose next value (cyclically) is b; else,
// when the value before it is b, that previous position; the first such a
// in order. -1 when none or for fewer than two values.
int ArrayFindTwoNeighbourItemsLoop(const int* values, int count, int a, int b);
