#pragma once
// Refinement by angle, in the least form the adaptive freeze needs: a copy
// of the model in which every curve, flat-surface edge and grid surface has
// knots inserted until no iso interval turns by more than the angle. The
// copy keeps the source's point numbering (every source point copied in
// order) and its element order, so element j of the copy stands for source
// element j.

#include <cmath>

#include "geometry/mesh/nurbs/EditNurbs.h"

class RefineOpt;

template <class T>
class RefineNurbs : public EditNurbs<T> {
public:
    // Runs the refinement at once; nothing without elements.
    RefineNurbs(const Nurbs<T>& src, const RefineOpt& opt, double tol);
    ~RefineNurbs() override = default;

    // Most pieces one iso interval is cut into.
    static constexpr int kMaxPieces = 64;
    // Samples taken inside one interval to measure its turn.
    static constexpr int kTurnSamples = 8;

    // The knots to insert into k so that no interval of the curves eval(t, s)
    // (s = 0 .. lines - 1) turns by more than angle; appended to out in order.
    template <class F>
    static void CalcAngleKnots(DynamicArray<T>& out, const BKnot<T>& k, T angle, int lines, F eval);

    T angle = T(0.17453292519943295);
    T tol = T(0);

private:
    void AllocRefine(const Nurbs<T>& src);
};

template <class T>
template <class F>
void RefineNurbs<T>::CalcAngleKnots(DynamicArray<T>& out, const BKnot<T>& k, T angle, int lines, F eval) {
    if (k.p < 1 || k.Count() < 2 * k.p + 2 || !(angle > T(0)))
        return;
    const int last = k.Count() - k.p - 1;
    for (int i = k.p; i < last; ++i) {
        const T a = k[i], b = k[i + 1];
        if (!(b > a))
            continue;
        T turn = T(0);
        for (int s = 0; s < lines; ++s) {
            Vec3<T> prev, cur, dir, pdir;
            bool havePrev = false, haveDir = false;
            T sum = T(0);
            for (int j = 0; j <= kTurnSamples; ++j) {
                if (!eval(cur, a + (b - a) * T(j) / T(kTurnSamples), s))
                    break;
                if (havePrev) {
                    dir = cur - prev;
                    if (dir.Length() > T(0)) {
                        if (haveDir)
                            sum += pdir.Angle(dir);
                        pdir = dir;
                        haveDir = true;
                    }
                }
                prev = cur;
                havePrev = true;
            }
            turn = sum > turn ? sum : turn;
        }
        // Held to the limit before the conversion: a tiny angle would
        // overflow an int.
        const double want = std::ceil(double(turn / angle) - 1e-9);
        const int pieces = !(want > 1) ? 1 : (want > kMaxPieces ? kMaxPieces : int(want));
        for (int j = 1; j < pieces; ++j)
            out.Add(a + (b - a) * T(j) / T(pieces), pieces);
    }
}

extern template class RefineNurbs<double>;
