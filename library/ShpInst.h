#pragma once
// A placed shape instance of a polygon set: the placement frame of a shape
// from a library. Least form: the frame and how it follows the set's
// transforms; the shape, its library and its stored tags come with the
// shape libraries.

#include "foundation/CSys.h"

class ShpInst {
public:
    CSys<double> cs;  // placement frame in the set's coordinates

    ShpInst() = default;
    explicit ShpInst(const CSys<double>& frame) : cs(frame) {}
    ShpInst(const ShpInst&) = default;
    ShpInst& operator=(const ShpInst&) = delete;
    virtual ~ShpInst() = default;
    virtual ShpInst* Clone() const { return new ShpInst(*this); }

    // The placement, given in frame's local coordinates, taken to world.
    void TransfCStoWorld(const CSys<double>& frame) { frame.CalcCSysIjkToWorld(cs); }
};
