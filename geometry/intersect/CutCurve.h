#pragma once
// Cuts of a whole curve: one cut record per segment, made when first
// needed. Curves are cut against each other (or themselves), get cuts at
// equal arc lengths, and are divided at their cuts into new curves; a closed
// curve also answers whether a point lies inside it seen along a view axis.
//
// Generic over the scalar, the record kind R, its cut kind C and the
// crossings' shared-point counter N; CutCurveRec<R> says how a kind is made,
// crossed, given cuts and divided. The older records (CutSegLeg, SegCutLeg,
// a list of Index) are the default.
//
// Bodies: CutCurveCut.h (records, cuts, crossings), CutCurveDivide.h
// (division), CutCurveInside.h (inside test); built once in CutCurve.cpp.

#include <cstdint>

#include "data_structures/cell/ValueCells.h"
#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/SegCutLeg.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/intersect/SegCutEdg.h"

// What DivideNew does besides dividing: bit 0 starts a new curve at every
// cut, bit 1 tags every piece (id: its source segment, flags: kCutCurPiece).
enum f_CutCurFlag : uint32_t {
    f_CutCurFlag_None = 0,
    f_CutCurFlag_NewCur = 1,
    f_CutCurFlag_Tag = 2,
};

// Flag word of a piece tagged by DivideNew.
inline constexpr f_SegFlag kCutCurPiece = 2048;

// How CutCurve uses a record kind R of scalar T with cut kind C and counter N:
//   static R* Make(const BaseSeg<T>& seg, R* prev, R* next);
//   static int Intersect(N& cnt, R& a, R& b, bool same, e_PAxis axis, T thresh);
//   static void AddCut(R& rec, const C& cut, T thresh);
//   static C MakeCut(T t, const Vec3<T>& p);
//   static Interval Divide(Container<BaseSeg<T>>& out, const R& rec, T thresh);
// and R has the fields seg (the segment) and cuts (a Container of C,
// ascending in t).
template <class R>
struct CutCurveRec;

template <class T>
struct CutCurveRec<CutSegLeg<T>> {
    using R = CutSegLeg<T>;
    using C = SegCutLeg<T>;
    static R* Make(const BaseSeg<T>& seg, R* prev, R* next);
    static int Intersect(Container<Index>& list, R& a, R& b, bool same, e_PAxis axis, T thresh);
    static void AddCut(R& rec, const C& cut, T thresh);
    static C MakeCut(T t, const Vec3<T>& p);
    // The older division (kinks at the cuts); the threshold is not used.
    static Interval Divide(Container<BaseSeg<T>>& out, const R& rec, T thresh);
};

// The edge cut records: shared points numbered by the operation's counter.
template <class T>
struct CutCurveRec<SegCutEdg<T>> {
    using R = SegCutEdg<T>;
    using C = Cut<T, Vec3<T>>;
    static R* Make(const BaseSeg<T>& seg, R* prev, R* next);
    static int Intersect(NewPntCnt& cnt, R& a, R& b, bool same, e_PAxis axis, T thresh);
    static void AddCut(R& rec, const C& cut, T thresh);
    static C MakeCut(T t, const Vec3<T>& p);
    // Every piece of positive length between the cuts.
    static Interval Divide(Container<BaseSeg<T>>& out, const R& rec, T thresh);
};

template <class T, class R = CutSegLeg<T>, class C = SegCutLeg<T>, class N = Container<Index>>
class CutCurve {
public:
    using V3 = Vec3<T>;
    using Ops = CutCurveRec<R>;
    using Curve = BaseCurve<T>;

    const Curve& curve;    // not owned
    Container<R> records;  // one slot per segment, null until needed

    explicit CutCurve(const Curve& cur);
    CutCurve(const CutCurve&) = delete;
    CutCurve& operator=(const CutCurve&) = delete;

    // Record of segment i, or null when it is not made or i is outside.
    R* Record(int i) const { return i >= 0 && i < records.Count() ? records[i] : nullptr; }
    // Record of segment i, made (and linked to its neighbours' records)
    // when needed; null for an index outside the curve.
    R* CutSegDefer(int i);

    // Adds the cut to segment i's record unless its parameter lies outside
    // the segment's valid knot range, then drops a duplicate end cut.
    void AddFootCutThresh(const C& cut, int i, T thresh);
    // Removes a cut at an open curve's end, or the one of two cuts at a
    // joint that lies on segment i; at most one. True when one went.
    bool ReduceDupliciteStartEndCuts(int i);
    // Every pair of segments whose boxes overlap within thresh in the view
    // is crossed; cnt numbers (or holds) the crossings' shared points.
    void CutCurveBB_leg(N& cnt, CutCurve& other, e_PAxis axis, T thresh);
    // n - 1 cuts dividing the curve into n parts of equal arc length.
    void AddSubdivideCuts(int n, T thresh);
    // Appends to out the curve divided at its cuts (see f_CutCurFlag); the
    // new curves are over points and own their pieces.
    void DivideNew(Points<T>& points, Container<NurbsCurve<T>>& out, uint32_t flags, T thresh);

    // True when p lies inside the closed curve seen in the axis view (0 to
    // 5). An open curve, another view, a point outside the curve's box grown
    // by thresh (in the view's two coordinates) and a point on the curve
    // (within thresh of a crossing) all answer false.
    bool IsPntInsideBB_leg(const V3& p, e_PAxis axis, T thresh) const;
    // A curve lies inside when the start of its first segment does; a curve
    // without segments does not.
    bool IsCurveInsideBB_leg(const Curve& cur, e_PAxis axis, T thresh) const;
};

// A curve's cuts over the edge cut records.
template <class T>
using CutCurveEdg = CutCurve<T, SegCutEdg<T>, Cut<T, Vec3<T>>, NewPntCnt>;

// Built once in CutCurve.cpp, CutCurveFloat.cpp and CutCurveEdg.cpp.
extern template struct CutCurveRec<CutSegLeg<double>>;
extern template class CutCurve<double>;
extern template struct CutCurveRec<CutSegLeg<float>>;
extern template class CutCurve<float>;
extern template struct CutCurveRec<SegCutEdg<double>>;
extern template class CutCurve<double, SegCutEdg<double>, Cut<double, Vec3<double>>, NewPntCnt>;
