// Surface interpolation: the line solves of the curve kernel run over the
// columns and rows of a data grid.

#include "geometry/surface/create/SurfInterp.h"

#include "geometry/curve/KnotEdit.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/surface/SurfParam.h"

namespace {

// Weight 1 makes the homogeneous position equal the plain one, so a plain grid can pass through
// the Vec4 solve: (2, 3, 5) travels as (2, 3, 5, 1).
template <class T>
void Lift(DynamicGrid<Vec4<T>>& out, const DynamicGrid<Vec3<T>>& in) {
    out.ReAlloc(in.CountU(), in.CountV());
    for (int r = 0; r < in.CountU(); ++r)
        for (int c = 0; c < in.CountV(); ++c)
            out[r][c] = Vec4<T>(in[r][c], T(1));
}

// Counterpart of Lift, meant for results solved from weight-1 values. The weight is not looked at,
// so a grid with other weights would lose them here.
template <class T>
void Drop(DynamicGrid<Vec3<T>>& out, const DynamicGrid<Vec4<T>>& in) {
    out.ReAlloc(in.CountU(), in.CountV());
    for (int r = 0; r < in.CountU(); ++r)
        for (int c = 0; c < in.CountV(); ++c)
            out[r][c] = in[r][c].Xyz();
}

// out is resized before in is read, so the two must be different grids. A 2 x 3 grid becomes 3 x
// 2, with in[1][2] landing in out[2][1].
template <class V>
void Transpose(DynamicGrid<V>& out, const DynamicGrid<V>& in) {
    out.ReAlloc(in.CountV(), in.CountU());
    for (int r = 0; r < in.CountU(); ++r)
        for (int c = 0; c < in.CountV(); ++c)
            out[c][r] = in[r][c];
}

// The row solve of SegFit.h on homogeneous values; plain positions travel
// as weight-1 values.
template <class T>
bool SolveRows(DynamicGrid<Vec4<T>>& P, const DynamicArray<T>& v, const BKnot<T>& U, const BKnot<T>& V,
               const DynamicGrid<Vec4<T>>& R, std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    return InterpolatePwFromRu(P, v, U, V, R, sTan, eTan);
}

// Picked by the value type of the grids, which lets InterpolatePwFromRv keep one body for both
// types. The solve fills the local P4, so P is touched only after success.
template <class T>
bool SolveRows(DynamicGrid<Vec3<T>>& P, const DynamicArray<T>& v, const BKnot<T>& U, const BKnot<T>& V,
               const DynamicGrid<Vec3<T>>& R, std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    DynamicGrid<Vec4<T>> R4, P4;
    Lift(R4, R);
    if (!InterpolatePwFromRu(P4, v, U, V, R4, sTan, eTan))
        return false;
    Drop(P, P4);
    return true;
}

}  // namespace

// The inner call is not a recursion: R holds Vec3 values, so overload resolution takes the plain
// form. Solving into R first keeps out as it was on failure.
template <class T>
bool InterpolateRu(DynamicGrid<Vec4<T>>& out, const DynamicArray<T>& u, const BKnot<T>& U, bool closed,
                   const DynamicGrid<Vec3<T>>& data) {
    DynamicGrid<Vec3<T>> R;
    if (!InterpolateRu(R, u, U, closed, data))
        return false;
    Lift(out, R);
    return true;
}

template <class T>
bool InterpolatePwFromRu(DynamicGrid<Vec3<T>>& P, const DynamicArray<T>& v, const BKnot<T>& U,
                         const BKnot<T>& V, const DynamicGrid<Vec3<T>>& R,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    return SolveRows(P, v, U, V, R, sTan, eTan);
}

// The columns of R are the rows of its transpose: the row solve with the
// directions exchanged, turned back.
template <class T, class V4>
bool InterpolatePwFromRv(DynamicGrid<V4>& P, const DynamicArray<T>& u, const BKnot<T>& U, const BKnot<T>& V,
                         const DynamicGrid<V4>& R, std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan) {
    DynamicGrid<V4> Rt, Pt;
    Transpose(Rt, R);
    // U and V trade places because SolveRows sizes its output rows from the first knot vector and
    // solves along the second. If R is 4 x 3, Rt is 3 x 4: u then needs 4 parameters, and each
    // tangent array one vector for each of the 3 columns.
    if (!SolveRows(Pt, u, V, U, Rt, sTan, eTan))
        return false;
    Transpose(P, Pt);
    return true;
}

template <class T>
bool GlobalSurfInterp(const DynamicGrid<Vec3<T>>& Q, int p, int q, bool closedU, bool closedV, BKnot<T>& U,
                      BKnot<T>& V, ObjectGrid<PntPw4<T>>& out) {
    const int rows = Q.CountU(), cols = Q.CountV();
    DynamicArray<T> uk, vk;
    CalcParamAverageUkEq95(uk, Q, closedU);
    CalcParamAverageVkEq95(vk, Q, closedV);
    BKnot<T> KU, KV;
    // The counts are tested first, so no knots are built from an empty parameter list. The last
    // two arguments say that neither end has a tangent condition and must agree with the null
    // tangents of the row solve below.
    if (uk.Count() == 0 || vk.Count() == 0 || !KU.AllocKnotEq98(uk, rows, p, closedU, false, false) ||
        !KV.AllocKnotEq98(vk, cols, q, closedV, false, false))
        return false;
    DynamicGrid<Vec4<T>> R, P;
    // R holds only the distinct rows of a closed U; the row solve appends the wrap rows. With
    // degree 3, 6 rows in R give 9 in P, the last 3 repeating the first 3.
    if (!InterpolateRu(R, uk, KU, closedU, Q) || !InterpolatePwFromRu(P, vk, KU, KV, R, nullptr, nullptr))
        return false;
    using Ops = knotedit_detail::CpOps<PntPw4<T>>;
    // Sized from P, not Q, since closed directions add wrap rows and columns. No failure return
    // follows, so out, U and V change together or not at all.
    out.Alloc(P.CountU(), P.CountV());
    for (int r = 0; r < P.CountU(); ++r)
        for (int c = 0; c < P.CountV(); ++c)
            Ops::SetNew(out[r][c], P[r][c]);
    U = KU;
    V = KV;
    return true;
}

// The template bodies are visible only in this file, so a type combination used elsewhere must be
// listed here or it will not link.
template bool InterpolateRu<double>(DynamicGrid<Vec4<double>>&, const DynamicArray<double>&,
                                    const BKnot<double>&, bool, const DynamicGrid<Vec3<double>>&);
template bool InterpolatePwFromRu<double>(DynamicGrid<Vec3<double>>&, const DynamicArray<double>&,
                                          const BKnot<double>&, const BKnot<double>&,
                                          const DynamicGrid<Vec3<double>>&, const DynamicArray<Vec3<double>>*,
                                          const DynamicArray<Vec3<double>>*);
template bool InterpolatePwFromRv<double, Vec3<double>>(
    DynamicGrid<Vec3<double>>&, const DynamicArray<double>&, const BKnot<double>&, const BKnot<double>&,
    const DynamicGrid<Vec3<double>>&, const DynamicArray<Vec3<double>>*, const DynamicArray<Vec3<double>>*);
template bool InterpolatePwFromRv<double, Vec4<double>>(
    DynamicGrid<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&, const BKnot<double>&,
    const DynamicGrid<Vec4<double>>&, const DynamicArray<Vec3<double>>*, const DynamicArray<Vec3<double>>*);
template bool GlobalSurfInterp<double>(const DynamicGrid<Vec3<double>>&, int, int, bool, bool, BKnot<double>&,
                                       BKnot<double>&, ObjectGrid<PntPw4<double>>&);
template bool InterpolateRu<float>(DynamicGrid<Vec4<float>>&, const DynamicArray<float>&, const BKnot<float>&,
                                   bool, const DynamicGrid<Vec3<float>>&);
template bool InterpolatePwFromRv<float, Vec4<float>>(DynamicGrid<Vec4<float>>&, const DynamicArray<float>&,
                                                      const BKnot<float>&, const BKnot<float>&,
                                                      const DynamicGrid<Vec4<float>>&,
                                                      const DynamicArray<Vec3<float>>*,
                                                      const DynamicArray<Vec3<float>>*);
template bool GlobalSurfInterp<float>(const DynamicGrid<Vec3<float>>&, int, int, bool, bool, BKnot<float>&,
                                      BKnot<float>&, ObjectGrid<PntPw4<float>>&);
