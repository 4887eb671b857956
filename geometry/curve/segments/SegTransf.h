// Definitions of BaseSeg's in-place moves between world and a frame's local
// coordinates (declared in BaseSeg.h).
#pragma once

#include "geometry/curve/segments/BaseSeg.h"

namespace segtransf_detail {

// Every control point through conv, written raw whatever its reference's
// state: the references keep their points and the rational kind its
// weights. The box is rebuilt; the cached sphere, chord tree and length
// table described the old place and are dropped.
template <class T, class F>
BaseSeg<T>& TransfCp(BaseSeg<T>& s, F&& conv) {
    const int n = s.Count();
    for (int i = 0; i < n; ++i) {
        Vec3<T> p, q;
        s.CalcCp(p, i);
        conv(q, p);
        s.PM(i).ChangeCpRaw(q);
    }
    s.DropQueryCache();
    s.bubble = Bubble3<T>();
    s.RefreshBox();
    return s;
}

}  // namespace segtransf_detail

template <class T>
BaseSeg<T>& BaseSeg<T>::TransfWorldToIjk(const CSys<T>& cs, bool flatten) {
    return segtransf_detail::TransfCp(*this, [&](V3& q, const V3& p) {
        cs.CalcPntWorldToIjk(q, p);
        if (flatten)
            q.z = T(0);
    });
}

template <class T>
BaseSeg<T>& BaseSeg<T>::TransfIjkToWorld(const CSys<T>& cs) {
    return segtransf_detail::TransfCp(*this, [&](V3& q, const V3& p) { cs.CalcPntIjkToWorld(q, p); });
}
