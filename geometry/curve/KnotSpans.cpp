#include "geometry/curve/KnotSpans.h"

#include <cstring>

template <class T>
void KnotSpans<T>::Build(const BKnot<T>& U) {
    knot = U;
    spans.ReAlloc(0);
    const int p = U.p;
    if (p < 0 || p > 3 || U.count < 2 * p + 2)
        return;
    const int n = U.count - p - 1;
    spans.ReAlloc(n - p);
    for (int k = p; k < n; ++k) {
        Span& s = spans[k - p];
        std::memset(&s, 0, sizeof(Span));
        const T* kn = knot.data + (k - p + 1);
        for (int i = 0; i < 2 * p; ++i)
            s.kn[i] = kn[i];
        // SpanReciprocals' expression, so the same values (an empty span's
        // infinities are read only for a NaN parameter, as the plain
        // scheme's would be).
        for (int j = 1; j <= p; ++j)
            for (int r = 0; r < j; ++r)
                s.inv[j][r] = T(1) / (kn[p + r] - kn[p + r - j]);
    }
}

template class KnotSpans<double>;
template class KnotSpans<float>;
