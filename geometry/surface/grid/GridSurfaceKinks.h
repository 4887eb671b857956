#pragma once
// Kinks of a knot vector: runs of p + 1 equal knots, where the net has a line
// on the surface and the vector splits into two valid vectors.

#include "foundation/DynamicArray.h"
#include "geometry/curve/BKnot.h"

// The run of knots exactly equal to t: its first index and length; false
// when no knot equals t.
template <class T>
bool FindKnotRun(const BKnot<T>& k, T t, int& start, int& count);
// Start indices of the runs of p + 1 equal knots, in order; a longer run
// counts again from its (p + 2)-th member.
template <class T>
void CalcKinkStarts(DynamicArray<int>& out, const BKnot<T>& k);
// The first index of the first run that reaches p + 1 members; -1 when none.
template <class T>
int FindFirstKink(const BKnot<T>& k);

extern template bool FindKnotRun(const BKnot<double>&, double, int&, int&);
extern template void CalcKinkStarts(DynamicArray<int>&, const BKnot<double>&);
extern template int FindFirstKink(const BKnot<double>&);
