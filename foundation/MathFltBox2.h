#pragma once
// The 2D float box as a cell: what the class registry needs to make one and
// to name it.

#include "data_structures/cell/BBox2DCell.h"

class FltBox2 : public BBox2DCell<float> {
 public:
  // A new box, zero and not set; the caller owns it.
  static FltBox2* Create() { return new FltBox2(); }
  static const char* CellNameStat() { return "FltBox2"; }
};
