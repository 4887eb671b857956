#pragma once
// A picked mesh element with the value of its handle (a fillet radius, a
// chamfer width, a blend or offset distance). Least: the pick and the value;
// the tools that make these records come with their subsystems.

#include "foundation/SPointer.h"
#include "view/GeomPick.h"

class HndParam {
public:
    SPointer<GeomPick<double>> pick;  // shared with the tool's copies
    double value = 0;

    HndParam() = default;
    // Takes the pick over (null allowed).
    HndParam(GeomPick<double>* p, double v) : value(v) {
        if (p != nullptr)
            pick.MoveObj(p);
    }
    HndParam(const HndParam&) = delete;
    HndParam& operator=(const HndParam&) = delete;
    virtual ~HndParam() = default;
};
