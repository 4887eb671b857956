#pragma once
// Which grid lines of one direction share a surface drag: the line nearest
// the picked point and the neighbour it is paired with, so that a drag
// moves a 2 x 2 block of control points and keeps the boundary lines of a
// direction of three or more lines in place.

// g and i are the nearest line's grid index and its basis index in the
// knot span (span - degree + i = g); count is the direction's line count.
// On return (g, g2) is the pair in grid order with basis indices (i, i2);
// g2 = g when one line takes the whole move:
// - single set, or fewer than two lines: g2 = g;
// - count 2: the pair (0, 1);
// - g = 0 becomes 1 and g = count - 1 becomes count - 2, each alone; g = 1
//   and g = count - 2 stay alone;
// - otherwise i = 1 pairs g with g + 1, any other i pairs g - 1 with g.
// A basis index can leave 0 .. degree (a line outside the span's support):
// callers take its basis value as 0.
void FindRepositionP12bestIndexes_legacy(int& g, int& i, int& g2, int& i2, int count, bool single);
