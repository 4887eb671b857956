#pragma once
// A pattern of model elements a tool can be built from: a weak link to the
// source model, the indices of its elements and a colour. The scene focus
// draws its patterns while no object is in focus. A recognised pattern also
// carries the least a sketch tool is placed from: its kind and the points
// of that kind; each tool asks the acceptance query of its own kind.

#include <cmath>
#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/ModelRange.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "view/DrawTypes.h"
#include "view/Vpt.h"

template <class T>
class BasePattern {
public:
    enum Kind : int32_t { kNone, kRect, kCirc, kArc, kChain };

    SSlave<Cell> source;  // the model whose elements are listed
    DynamicArray<int> elems;
    e_Col col = e_Col(0);

    Kind kind = kNone;
    // Rectangle: the corners in work-UCS coordinates, in order around.
    Vec2<T> corner[4];
    // Circle, in the world: the centre, a point along the first radius (on
    // the centre: the tool keeps its axis) and the radius.
    Vec3<T> origin, dirPnt;
    T radius = 0;
    // Arc, in the world: from start through mid to end.
    Vec3<T> start, mid, end;
    // Chain, in the world: its points in order, their weights (none, or one
    // a point), whether a segment closes it, its line type (0 polyline, 1
    // curve through control points, 2 interpolating spline).
    DynamicArray<Vec3<T>> chainPnts;
    DynamicArray<T> chainWeights;
    bool chainClosed = false;
    int32_t chainLineType = 0;

    BasePattern() : m_this(kThisLink, this) {}
    BasePattern(const BasePattern&) = delete;
    BasePattern& operator=(const BasePattern&) = delete;
    ~BasePattern() { m_this.ReleaseFromRef(); }

    // A rectangle: finite corners, both sides p0p1 and p0p3 above 1e-10,
    // and p0..p3 a parallelogram with a square corner (to a millionth of
    // its size).
    bool IsRect() const {
        if (kind != kRect)
            return false;
        for (const Vec2<T>& p : corner)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        const Vec2<T> a = corner[1] - corner[0], b = corner[3] - corner[0];
        const T la = a.Length(), lb = b.Length();
        if (!(la > T(1e-10) && lb > T(1e-10) && std::isfinite(la) && std::isfinite(lb)))
            return false;
        const T skew = (corner[2] - corner[1] - b).Length();
        return skew <= kShapeTol * (la + lb) && std::fabs(a.Dot(b)) <= kShapeTol * la * lb;
    }
    // A circle: finite points and a finite radius above 0.
    bool IsCirc() const {
        return kind == kCirc && origin.IsFinite() && dirPnt.IsFinite() && radius > 0 && std::isfinite(radius);
    }
    // An arc: finite points that define a circle (apart, not on one line).
    bool IsArc() const {
        if (kind != kArc || !start.IsFinite() || !mid.IsFinite() || !end.IsFinite())
            return false;
        const Vec3<T> a = mid - start, b = end - start;
        const T n = a.Cross(b).Length();
        return std::isfinite(n) && n > T(1e-10) * a.Length() * b.Length();
    }

    // A chain: two points or more, all within the model's range, a line type
    // of the three, and weights that are none or one a point, each finite
    // and above 0.
    bool IsChain() const {
        if (kind != kChain || chainPnts.Count() < 2 || chainLineType < 0 || chainLineType > 2)
            return false;
        for (int i = 0; i < chainPnts.Count(); ++i) {
            const Vec3<T>& p = chainPnts[i];
            if (!IsInModelRange(double(p.x)) || !IsInModelRange(double(p.y)) || !IsInModelRange(double(p.z)))
                return false;
        }
        if (chainWeights.Count() != 0 && chainWeights.Count() != chainPnts.Count())
            return false;
        for (int i = 0; i < chainWeights.Count(); ++i)
            if (!(chainWeights[i] > 0) || !std::isfinite(chainWeights[i]))
                return false;
        return true;
    }

    const SMaster<BasePattern>* ThisSLC() const { return &m_this; }
    SMaster<BasePattern>* ThisSL() { return &m_this; }

    // Each listed element of a live source, in list order, in the pattern's
    // colour; indices the source lacks are skipped.
    void Draw(Vpt<T>& vpt) const {
        const auto* model = dynamic_cast<const Nurbs<T>*>(source.Get());
        if (!model)
            return;
        for (int k = 0; k < elems.Count(); ++k) {
            const int i = elems[k];
            const Element<T>* e = i >= 0 && i < model->elems.Count() ? model->elems[i] : nullptr;
            if (e)
                e->Draw(vpt, col, nullptr);
        }
    }

private:
    static constexpr T kShapeTol = T(1e-6);
    SMaster<BasePattern> m_this;
};
