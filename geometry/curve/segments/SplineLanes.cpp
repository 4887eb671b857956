#include "geometry/curve/segments/SplineLanes.h"

#include "geometry/curve/segments/BaseSeg.h"

// The caller (SplineEval::Build) has checked the degree and the counts.

void SplineLanes::Build(const BaseSeg<double>& seg, bool homog) {
    Clear();
    const BKnot<double>& U = seg.Knot();
    knot = U;
    const int p = U.p, n = U.Count() - p - 1;
    const int stride = kStrideOf[p];
    // A count past the arrays' range stays with the plain form.
    if (n - p > (0x7fffffff - 2) / (2 * stride))
        return;
    // Room for the blocks and the step to 16 bytes.
    raw.ReAlloc((n - p) * stride * 2 + 2);
    D2* b = Blocks();
    for (int k = p; k < n; ++k, b += stride) {
        const double* kn = knot.data + (k - p + 1);
        for (int i = 0; i < 2 * p; ++i)
            b[i] = lanes::Splat2(kn[i]);
        // KnotSpans' expression, so the same values (an empty span's
        // infinities are read only for a parameter FindSpan sends there).
        D2* inv = b + 2 * p;
        for (int j = 1; j <= p; ++j)
            for (int r = 0; r < j; ++r)
                inv[j * (j - 1) / 2 + r] = lanes::Splat2(1.0 / (kn[p + r] - kn[p + r - j]));
        D2* c = inv + p * (p + 1) / 2;
        for (int j = 0; j <= p; ++j) {
            Vec4<double> h;
            if (homog) {
                seg.CalcPw(h, k - p + j);
            } else {
                V3 q;
                seg.CalcCp(q, k - p + j);
                h = Vec4<double>(q, 0);
            }
            c[2 * j] = lanes::Load2(&h.x);
            c[2 * j + 1] = lanes::Load2(&h.z);
        }
    }
    rational = homog;
    degree = p;
}
