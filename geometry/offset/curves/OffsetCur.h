#pragma once
// Body of the curve offset (OffsetLoop.h): one chain built into an offset
// loop, connected, intersected and exported as one curve. Included only by
// OffsetLoopExport.cpp.

#include <cmath>
#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace offsetcur_detail {

inline bool IsFiniteOffset(double d) {
    return std::isfinite(d);
}

inline bool IsFiniteOffset(const DynamicArray<double>& d) {
    for (int i = 0; i < d.Count(); ++i)
        if (!std::isfinite(d[i]))
            return false;
    return true;
}

// The first curve of an export, its free ends numbered from cnt; the
// others are dropped. Null for none.
template <class T>
NurbsCurve<T>* FirstCurve(Container<Element<T>>& curves, NewPntCnt& cnt) {
    if (curves.Count() == 0)
        return nullptr;
    Element<T>* first = curves[0];
    curves.items[0] = nullptr;
    auto* cur = dynamic_cast<NurbsCurve<T>*>(first);
    if (cur == nullptr) {
        delete first;
        return nullptr;
    }
    cur->AllocNewPntNoPnt(cnt);
    return cur;
}

}  // namespace offsetcur_detail

template <class T>
template <class D>
NurbsCurve<T>* OffsetLoop<T>::CalcOffsetCur(Points<T>& points, NewPntCnt& cnt, const Container<Seg>& segs,
                                            bool isClosed, const D& d, T refine, T tol, const CSys<T>& cs) {
    // A distance that is not finite would give a curve of points that are not.
    if (!offsetcur_detail::IsFiniteOffset(d))
        return nullptr;
    Container<Element<T>> curves;
    const int lines = OffsetLinesToCurs(points, cnt, curves, segs, isClosed, d, refine, tol, cs);
    if (lines < 0)
        return CalcOffsetCurLoop(points, cnt, segs, isClosed, d, refine, tol, cs);
    if (lines == 2) {
        // One closed curve whose every end is numbered and shared: the
        // numbering would change nothing.
        auto* cur = static_cast<NurbsCurve<T>*>(curves[0]);
        curves.items[0] = nullptr;
        return cur;
    }
    return offsetcur_detail::FirstCurve(curves, cnt);
}

template <class T>
template <class D>
NurbsCurve<T>* OffsetLoop<T>::CalcOffsetCurLoop(Points<T>& points, NewPntCnt& cnt, const Container<Seg>& segs,
                                                bool isClosed, const D& d, T refine, T tol,
                                                const CSys<T>& cs) {
    if (!offsetcur_detail::IsFiniteOffset(d))
        return nullptr;
    std::unique_ptr<OffsetLoop> loop(CreateFromCur(segs, isClosed, d, false, refine, tol, cs));
    if (loop == nullptr)
        return nullptr;
    loop->ConnectOSeg(cnt, e_OSegExtend_Line, tol);
    loop->IntersectOSeg(cnt, tol);
    Container<Element<T>> curves;
    loop->ExportOloopCurs(points, curves, false, false, isClosed, nullptr, 4);
    return offsetcur_detail::FirstCurve(curves, cnt);
}
