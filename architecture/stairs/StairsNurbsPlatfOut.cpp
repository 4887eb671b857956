// What a NURBS stairs outline writes: its steps in order, a landing's slab
// and tread plate, and the open stringers with their landing.

#include <cmath>
#include <memory>

#include "architecture/stairs/StairsNurbsPlatf.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/loops/OffsetLoop.h"
#include "options/building/StairOpt.h"

namespace stairsout_detail {

// The outline widened by d on every edge but those that meet a flight
// (which keep their place), or a plain copy for no width; on no points,
// numbered by the counter. Null when the offset does not close.
template <class T>
NurbsCurve<T>* PlateOutline(Points<T>& table, NewPntCnt& cnt, const NurbsCurve<T>& outline, T d,
                            const CSys<T>& cs) {
    if (!(std::abs(d) > T(0))) {
        auto* copy = static_cast<NurbsCurve<T>*>(outline.Clone(table));
        copy->ClearPnt();
        copy->AllocNewPntNoPnt(cnt);
        return copy;
    }
    // A positive offset runs to the left of an outline's direction: inwards
    // of an anticlockwise one.
    const T out = outline.CalcLoopCp2dOrient(&cs) == 1 ? -d : d;
    DynamicArray<T> ds;
    for (const BaseSeg<T>* s : outline.Seg())
        ds.Add(s && (s->flags & kStairsSegConnect) ? T(0) : out, outline.SegCount());
    NurbsCurve<T>* c = OffsetLoop<T>::CalcOffsetCur(table, cnt, outline.Seg(), true, ds, T(0), T(1e-10), cs);
    if (c && !c->closed) {
        delete c;
        return nullptr;
    }
    return c;
}

// The flat region of the outline moved by v, extruded by h along dir into
// out under the material name (none for null).
template <class T>
void AddSlab(Nurbs<T>& out, Points<T>& table, NewPntCnt& cnt, NurbsCurve<T>* outline, const Vec3<T>& v, T h,
             const Vec3<T>& dir, const char* name) {
    if (!outline)
        return;
    outline->MoveCp(v);
    out.MoveElems(Surface<T>::CreateExtrude(table, cnt, h, dir, outline), name, 16);
}

}  // namespace stairsout_detail

template <class T>
T StairsPlatf<T>::LandingSlabTop(T& e) const {
    e = opt.IntAt(StairsNurbsOpt::kTreads) != 0 ? T(opt.DblAt(StairsNurbsOpt::kTreadThick)) : T(0);
    return T(opt.CalcLandingHeight(levelFrom)) - e;
}

template <class T>
const char* StairsPlatf<T>::MatName(const char* name) const {
    return opt.IntAt(StairsNurbsOpt::kMaterials) != 0 ? name : nullptr;
}

template <class T>
void StairsPlatf<T>::WriteOut(Nurbs<T>& out, NewPntCnt& counter) const {
    for (int k = 0; k < steps.Count(); ++k)
        if (steps[k])
            steps[k]->WriteOut(out, counter, k == steps.Count() - 1);
    WritePlatf(out, counter);
    WriteStringers(out, counter);
}

template <class T>
void StairsPlatf<T>::WritePlatf(Nurbs<T>& out, NewPntCnt& counter) const {
    using namespace stairsout_detail;
    if (!IsLanding())
        return;
    T e;
    const T top = LandingSlabTop(e);
    const int type = opt.IntAt(StairsNurbsOpt::kType);
    T u = T(0);
    if (type == 0)
        u = std::abs(top);
    else if (type == 1)
        u = T(opt.DblAt(StairsNurbsOpt::kStepHeight)) - e;
    if (u > T(0))
        AddSlab(out, table, counter, PlateOutline(table, counter, *landing, T(0), frame), Up(top), u,
                -frame.K, MatName("Stairs"));
    if (opt.IntAt(StairsNurbsOpt::kTreads) != 0) {
        const T side = T(opt.DblAt(StairsNurbsOpt::kTreadExtendSide));
        AddSlab(out, table, counter, PlateOutline(table, counter, *landing, side > T(0) ? side : T(0), frame),
                Up(top), e, frame.K, MatName("Treads"));
    }
}

template <class T>
void StairsPlatf<T>::WriteStringers(Nurbs<T>& out, NewPntCnt& counter) const {
    using namespace stairsout_detail;
    if (!opt.IsStringers())
        return;
    Range<T> r(T(0), T(0));
    for (const StairsStep<T>* s : steps)
        if (s)
            s->CalcStepRangeSum(r);
    const int n = opt.IntAt(StairsNurbsOpt::kOpenStrCnt);
    if (opt.CalcStringersLength() < double(r.high) && n <= kMaxStringers) {
        for (int i = 0; i < n; ++i) {
            StairsStrCarry<T> carry;
            for (int k = 0; k < steps.Count(); ++k) {
                if (!steps[k])
                    continue;
                auto* surfs = new Container<Surface<T>>();
                steps[k]->CalcStringerSurf(*surfs, table, counter, carry, k == steps.Count() - 1, i);
                out.MoveElems(surfs, "Stringers", 16);
            }
        }
    }
    if (!IsLanding())
        return;
    // The stringer landing: a slab one rise less the tread deep under the
    // landing's level, inset from the free sides.
    T e;
    const T top = LandingSlabTop(e);
    const T inset = T(opt.DblAt(StairsNurbsOpt::kOpenStrSideOffset));
    const T depth = e - T(opt.DblAt(StairsNurbsOpt::kStepHeight));
    if (!(std::abs(depth) > T(0)))
        return;
    AddSlab(out, table, counter, PlateOutline(table, counter, *landing, inset > T(0) ? -inset : T(0), frame),
            Up(top), std::abs(depth), depth > 0 ? frame.K : -frame.K, MatName("Treads"));
}

template double StairsPlatf<double>::LandingSlabTop(double&) const;
template const char* StairsPlatf<double>::MatName(const char*) const;
template void StairsPlatf<double>::WriteOut(Nurbs<double>&, NewPntCnt&) const;
template void StairsPlatf<double>::WritePlatf(Nurbs<double>&, NewPntCnt&) const;
template void StairsPlatf<double>::WriteStringers(Nurbs<double>&, NewPntCnt&) const;
