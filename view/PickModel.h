#pragma once
// What a snap candidate asks of the model its geometry pick was made on: the
// curve segment of a picked edge and its tangent. The NURBS model answers
// (geometry/mesh); a model that knows no edges answers null and false.

#include "data_structures/cell/Cell.h"
#include "foundation/Vec.h"
#include "view/DrawTypes.h"
#include "view/GeomPick.h"

template <class T>
class BaseSeg;
template <class T>
class Vpt;

template <class T>
class PickModel : public Cell {
public:
    // The segment of edge edg of loop ih of element elem; null when the
    // model has no such edge.
    virtual const BaseSeg<T>* PickEdgSeg(int /*elem*/, int /*ih*/, int /*edg*/) const { return nullptr; }
    // The unit tangent of the picked edge: at the pick's parameter, else at
    // the end point it names; false for a pick that names no edge, an edge
    // the model lacks, or an end of a segment whose ends meet (locked or
    // periodic).
    virtual bool CalcPickEdgTan(Vec3<T>& /*tan*/, const GeomPick<T>& /*pick*/) const { return false; }
    // The tangent mark of the picked edge at the pick's parameter, size pixels
    // each way; false (nothing drawn) without an edge or a parameter.
    virtual bool DrawPickEdgTan(Vpt<T>& /*vpt*/, const GeomPick<T>& /*pick*/, int /*size*/,
                                e_Col /*col*/) const {
        return false;
    }
};
