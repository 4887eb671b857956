#pragma once
// The Bezier points of one knot span of a spline, by blossoming: the curve
// foot and the surface patch searches both start from them.

// The Bezier points of span k (u[k] < u[k + 1]) of degree P (0 to 3) from its
// P + 1 de Boor points cp(0) .. cp(P): point i takes P - i arguments u[k]
// and i arguments u[k + 1]. The de Boor weights of both arguments are
// shared. H is the point type (plain or homogeneous), cp(j) returns one.
template <class H, class T, class Cp>
void SpanBezierPoints(H* out, const T* u, int k, int P, Cp&& cp) {
    const T ta = u[k], tb = u[k + 1];
    T al[2][4][4] = {};
    for (int r = 1; r <= P; ++r)
        for (int j = r; j <= P; ++j) {
            const int i = k - P + j;
            const T den = u[i + P + 1 - r] - u[i];
            al[0][r][j] = (ta - u[i]) / den;
            al[1][r][j] = (tb - u[i]) / den;
        }
    for (int q = 0; q <= P; ++q) {
        H d[4];
        for (int j = 0; j <= P; ++j)
            d[j] = cp(j);
        for (int r = 1; r <= P; ++r) {
            const int side = r <= P - q ? 0 : 1;
            for (int j = P; j >= r; --j) {
                const T a = al[side][r][j];
                d[j] = d[j - 1] * (T(1) - a) + d[j] * a;
            }
        }
        out[q] = d[P];
    }
}
