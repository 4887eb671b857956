#pragma once
// A grid surface's knot vectors prepared for evaluating many parameter
// pairs (KnotSpans: each span's reciprocals formed once). CalcPnt answers
// what SurfN's Alloc and CalcPnt answer, CalcVel what SurfDerN<T, Vec3<T>,
// 2>'s Alloc and CalcDerivPw (CalcDerivP for a plain net) answer, false and
// zeros included, bit for bit. The net is passed per call and read as it is
// then; the knots are copies (build again after a knot edit). Read only
// after building: threads may share it.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/KnotSpans.h"

template <class T>
class SurfEval {
public:
    using V3 = Vec3<T>;

    SurfEval() = default;
    SurfEval(const BKnot<T>& ku, const BKnot<T>& kv) { Build(ku, kv); }
    void Build(const BKnot<T>& ku, const BKnot<T>& kv) {
        su.Build(ku);
        sv.Build(kv);
    }

    // Inlined whole (flatten), as the records' members are.
    [[gnu::flatten]] bool CalcPnt(V3& out, T u, T v, const ObjectGrid<PntPw4<T>>& net) const;
    [[gnu::flatten]] bool CalcPnt(V3& out, T u, T v, const ObjectGrid<PntPos<T>>& net) const;
    [[gnu::flatten]] bool CalcVel(StaticGrid<V3, 2, 2>& out, T u, T v,
                                  const ObjectGrid<PntPw4<T>>& net) const;
    [[gnu::flatten]] bool CalcVel(StaticGrid<V3, 2, 2>& out, T u, T v,
                                  const ObjectGrid<PntPos<T>>& net) const;

private:
    template <class CP>
    bool Pnt(V3& out, T u, T v, const ObjectGrid<CP>& net) const;
    template <class CP>
    bool Vel(StaticGrid<V3, 2, 2>& out, T u, T v, const ObjectGrid<CP>& net) const;

    KnotSpans<T> su, sv;
};

extern template class SurfEval<double>;
extern template class SurfEval<float>;
