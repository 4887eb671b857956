#pragma once
// The point table of a model: an array of point records, each beginning with
// its position. Only what the foundation's conversions and boxes read and
// resize is here so far.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

// One stored point; the position comes first.
template <class T>
struct Pnt {
  Vec3<T> pos;
  int32_t state = 0;  // 0 untouched, 1 moved in the current edit, 2 newly added
  Interval topo;      // element points that use it, in the incidence table
  Interval uv;        // its entries in the UV table
  int32_t remap = -1; // new index after a remap; -1 none
};

template <class T>
class Points {
 public:
  int Count() const { return pnts.Count(); }
  Pnt<T>& operator[](int i) { return pnts[i]; }
  const Pnt<T>& operator[](int i) const { return pnts[i]; }

  // Count becomes n; the records kept keep their values, new ones are
  // undefined until written.
  void ReAlloc(int n) { pnts.ReAlloc(n); }

  const Vec3<T>& Pos(int i) const { return pnts[i].pos; }
  Vec3<T>& PosM(int i) { return pnts[i].pos; }

  DynamicArray<Pnt<T>> pnts;
};
