// Averaged chord-length parameters of data grids.

#include "geometry/surface/SurfParam.h"

#include "geometry/curve/segments/SegFit.h"

namespace {

// Adds the parameters of `lines` lines (line(k, t) fills t, false when the
// line has none) and divides by the number of lines that had them.
template <class T, class F>
void AverageParams(DynamicArray<T>& out, int lines, F&& line) {
    out.ReAlloc(0);
    DynamicArray<T> t;
    int used = 0;
    for (int k = 0; k < lines; ++k) {
        if (!line(k, t))
            continue;
        if (used == 0) {
            out.ReAlloc(t.Count());
            for (int i = 0; i < out.Count(); ++i)
                out[i] = T(0);
        }
        for (int i = 0; i < out.Count() && i < t.Count(); ++i)
            out[i] += t[i];
        ++used;
    }
    for (int i = 0; i < out.Count(); ++i)
        out[i] /= T(used);
}

}  // namespace

template <class T, class V>
void CalcParamAverageUkEq95(DynamicArray<T>& u, const DynamicGrid<V>& g, bool closed) {
    AverageParams(u, g.CountV(),
                  [&g, closed](int c, DynamicArray<T>& t) { return CalcParamUkEq95(t, g, c, closed); });
}

template <class T, class V>
void CalcParamAverageVkEq95(DynamicArray<T>& v, const DynamicGrid<V>& g, bool closed) {
    AverageParams(v, g.CountU(), [&g, closed](int r, DynamicArray<T>& t) {
        const GridMArrayV<const V, const DynamicGrid<V>> row(g, r);
        return CalcParamUkEq95(t, row, closed);
    });
}

STAVORA_SURFPARAM_INSTANCE(, double, Vec3<double>)
STAVORA_SURFPARAM_INSTANCE(, double, Vec4<double>)
STAVORA_SURFPARAM_INSTANCE(, float, Vec3<float>)
STAVORA_SURFPARAM_INSTANCE(, float, Vec4<float>)
