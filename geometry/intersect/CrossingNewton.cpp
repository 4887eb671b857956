/*
 * Solves for the two curve parameters whose points agree in the plane normal to the axis. It
 * starts from the caller's ta and tb, evaluates point and derivative on both segments, takes a
 * joint linear step, and repeats until the gap is down to rounding or stops shrinking. The best
 * pair seen is kept apart from the running pair, so a late bad step costs nothing.
 */
#include "geometry/intersect/CrossingNewton.h"

#include <cmath>
#include <limits>

namespace {

// Steps of one refinement; quadratic convergence needs a handful.
constexpr int kNewtonSteps = 40;

}  // namespace

template <class T>
bool NewtonCrossing(T& ta, T& tb, Vec3<T>& pa, const BaseSeg<T>& sa, const BaseSeg<T>& sb, int axis) {
    if (axis < 0 || axis > 2)
        return false;
    // The two coordinates left in the plane: axis 0 gives 1 and 2, axis 1 gives 0 and 2, axis 2
    // gives 0 and 1.
    const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
    const T eps = std::numeric_limits<T>::epsilon();
    T s = ta, t = tb;
    BRay3<T> a, b;
    sa.CalcVel(a, s);
    sb.CalcVel(b, t);
    T ri = a.o[i] - b.o[i], rj = a.o[j] - b.o[j];
    T res = std::hypot(ri, rj);
    const T start = res;
    T bestS = s, bestT = t, best = res;
    Vec3<T> bestP = a.o;
    int worse = 0;
    for (int k = 0; k < kNewtonSteps && std::isfinite(res); ++k) {
        // J (ds, dt) = -r with J = [A'(s), -B'(t)] in the plane.
        const T a1 = a.d[i], a2 = a.d[j], b1 = -b.d[i], b2 = -b.d[j];
        const T det = a1 * b2 - a2 * b1;
        const T scale = std::hypot(a1, a2) * std::hypot(b1, b2);
        // Relative to the tangent lengths, so scaling a parameter does not change the verdict;
        // negated so that NaN also stops here, before the division.
        if (!(std::abs(det) > 64 * eps * scale))
            break;
        // Cramer's rule. With tangents (1,0) and (0,1) and r = (3,-2), det is -1, ds is -3 and dt
        // is -2.
        const T ds = (-ri * b2 + rj * b1) / det, dt = (-rj * a1 + ri * a2) / det;
        const T ns = s + ds, nt = t + dt;
        if (!(ns >= sa.StartT() && ns <= sa.EndT() && nt >= sb.StartT() && nt <= sb.EndT()))
            return false;
        s = ns;
        t = nt;
        sa.CalcVel(a, s);
        sb.CalcVel(b, t);
        ri = a.o[i] - b.o[i];
        rj = a.o[j] - b.o[j];
        res = std::hypot(ri, rj);
        if (res < best) {
            best = res;
            bestS = s;
            bestT = t;
            bestP = a.o;
            worse = 0;
        } else if (++worse >= 3) {
            break;
        }
        // What rounding leaves of the two points' coordinates.
        const T mag = std::abs(a.o[i]) + std::abs(a.o[j]) + std::abs(b.o[i]) + std::abs(b.o[j]);
        if (res <= 8 * eps * mag)
            break;
    }
    if (!(best <= start) || !std::isfinite(best))
        return false;
    // The arguments are written only here, so every false return leaves them alone.
    ta = bestS;
    tb = bestT;
    pa = bestP;
    return true;
}

template bool NewtonCrossing(double&, double&, Vec3<double>&, const BaseSeg<double>&, const BaseSeg<double>&,
                             int);
