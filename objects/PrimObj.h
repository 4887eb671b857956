#pragma once
// The generator object of the primitive tools: a build makes one on the
// element set it read, fills its curves or polygon model (moved into the
// tool's frame) and writes it. It is never stored and answers with the
// object model's class keys. m_is2d tells whether the generated shape is
// flat, which decides how it takes part in an automatic boolean.

#include "objects/GObj.h"

class Curs;

class _PrimObj : public GObj {
public:
    // Flat until a generator of a solid says otherwise: the curve builds
    // rely on it.
    bool m_is2d = true;

    explicit _PrimObj(Elements& elems) : GObj(elems) {}

    // A generator object takes no mouse input and has no frame of its own.
    int Mouse() override { return 0; }
    bool CalcObjRCSys(CSys<double>& /*out*/) override { return false; }

    // An independent copy of curve index of src in the object's own curves
    // and point table; its index there, or -1 for an index naming no curve.
    int AllocSliceCurve(const Curs& src, int index);
};
