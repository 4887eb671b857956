#pragma once
// Pick on a flat surface: the surface-element pick plus the foot point where
// the pick meets the surface.

#include <limits>

#include "foundation/Vec.h"
#include "view/ESurPick.h"

// A foot whose first coordinate is the largest finite T means none.
template <class T>
class FSurPick : public ESurPick<T> {
public:
    using Base = ESurPick<T>;
    static constexpr T kNoFoot = std::numeric_limits<T>::max();

    Vec3<T> foot{kNoFoot, T(0), T(0)};

    FSurPick() = default;
    FSurPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t) : Base(elem, ih, edg, edgPnt, t) {}
    FSurPick(int32_t elem, int32_t ih, int32_t edg, int32_t edgPnt, T t, const Vec3<T>& footPnt)
        : Base(elem, ih, edg, edgPnt, t), foot(footPnt) {}

    // The surface fields through the accessors; the foot only from another
    // flat-surface pick, none otherwise.
    void Copy(const GeomPick<T>& p) override {
        Base::Copy(p);
        const auto* f = p.IsFSurfPick() ? dynamic_cast<const FSurPick*>(&p) : nullptr;
        foot = f ? f->foot : Vec3<T>(kNoFoot, T(0), T(0));
    }
    GeomPick<T>* Clone() const override { return new FSurPick(*this); }

    bool IsFSurfPick() const override { return true; }
    bool IsSurfFoot() const override { return foot.x != kNoFoot; }
    bool IsEqualType(const GeomPick<T>& p) const override { return p.IsFSurfPick(); }
    void Log(const char* /*text*/) const override {}
};
