#pragma once
// Refinement by angle, in the least form the adaptive freeze needs: a copy
// of the model in which every curve, flat-surface edge and grid surface has
// knots inserted until no iso interval turns by more than the angle. The
// copy keeps the source's point numbering (every source point copied in
// order) and its element order, so element j of the copy stands for source
// element j.

#include "geometry/mesh/EditNurbs.h"

class RefineOpt;

template <class T>
class RefineNurbs : public EditNurbs<T> {
public:
    // Runs the refinement at once; nothing without elements.
    RefineNurbs(const Nurbs<T>& src, const RefineOpt& opt, double tol);
    ~RefineNurbs() override = default;

    // Most pieces one iso interval is cut into.
    static constexpr int kMaxPieces = 64;

    // The knots to insert into k so that no interval of the curves eval(t, s)
    // (s = 0 .. lines - 1) turns by more than angle; appended to out in order.
    template <class F>
    static void CalcAngleKnots(DynamicArray<T>& out, const BKnot<T>& k, T angle, int lines, F eval);

    T angle = T(0.17453292519943295);
    T tol = T(0);

private:
    void AllocRefine(const Nurbs<T>& src);
};

extern template class RefineNurbs<double>;
