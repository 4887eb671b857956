// Surface degree elevation, line by line through the curve kernel.

#include "geometry/surface/SurfElevate.h"

#include <type_traits>

#include "foundation/DynamicArray.h"
#include "geometry/curve/segments/SegElevate.h"

namespace {

template <class G>
using ItemOf = std::remove_cvref_t<decltype(std::declval<G&>()[0][0])>;

// Scratch line of a grid's items: plain values or point references.
template <class G>
using LineOf = std::conditional_t<std::is_trivially_copyable_v<ItemOf<G>>, DynamicArray<ItemOf<G>>,
                                  ObjectArray<ItemOf<G>>>;

// Line k across the direction: column k (alongU) or row k.
template <bool alongU, class G>
auto& At(G& g, int k, int i) {
    return alongU ? g[i][k] : g[k][i];
}

template <bool alongU, class G, class T>
void Elevate(G& out, BKnot<T>& Kh, const G& g, const BKnot<T>& K, int ph) {
    const int lines = alongU ? g.CountV() : g.CountU(), n = alongU ? g.CountU() : g.CountV();
    if (lines < 1 || n < 1)
        return;
    // A periodic vector is clamped once; every line follows the same steps.
    const bool clamp = K.IsValidKnot() && K.IsClosedKnot() && K.Count() == n + K.p + 1 && ph > K.p && ph <= 3;
    G res;
    BKnot<T> kh, kc;
    LineOf<G> in, line;
    for (int c = 0; c < lines; ++c) {
        in.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            in[i] = At<alongU>(g, c, i);
        kc = K;
        if (clamp)
            ClampCurEndsFnc(in, kc);
        line.ReAlloc(0);
        kh.Reset();
        DegreeElevateSeg(line, kh, in, kc, ph);
        if (c == 0) {
            if (alongU)
                res.Alloc(line.Count(), lines);
            else
                res.Alloc(lines, line.Count());
        }
        for (int i = 0; i < line.Count(); ++i)
            At<alongU>(res, c, i) = line[i];
    }
    out = res;
    Kh = kh;
}

}  // namespace

template <class G, class T>
void DegreeElevateSurfaceU(G& out, BKnot<T>& Uh, const G& g, const BKnot<T>& U, int ph) {
    Elevate<true>(out, Uh, g, U, ph);
}

template <class G, class T>
void DegreeElevateSurfaceV(G& out, BKnot<T>& Vh, const G& g, const BKnot<T>& V, int ph) {
    Elevate<false>(out, Vh, g, V, ph);
}

// Every line reads the knots as they were: the grid and the vector change
// once, at the end.
template <class G, class T>
void DegreeElevateSurfaceU(G& g, BKnot<T>& U, int ph) {
    Elevate<true>(g, U, G(g), BKnot<T>(U), ph);
}

template <class G, class T>
void DegreeElevateSurfaceV(G& g, BKnot<T>& V, int ph) {
    Elevate<false>(g, V, G(g), BKnot<T>(V), ph);
}

STAVORA_SURFELEVATE_OUT(, ObjectGrid<PntPw4<double>>, double)
STAVORA_SURFELEVATE_OUT(, ObjectGrid<PntPos<double>>, double)
STAVORA_SURFELEVATE_OUT(, DynamicGrid<Vec4<double>>, double)
STAVORA_SURFELEVATE_OUT(, DynamicGrid<Vec3<double>>, double)
STAVORA_SURFELEVATE_IN(, ObjectGrid<Vec4<double>>, double)
STAVORA_SURFELEVATE_IN(, ObjectGrid<Vec3<double>>, double)
STAVORA_SURFELEVATE_OUT(, ObjectGrid<PntPw4<float>>, float)
STAVORA_SURFELEVATE_OUT(, DynamicGrid<Vec4<float>>, float)
STAVORA_SURFELEVATE_IN(, ObjectGrid<Vec4<float>>, float)
