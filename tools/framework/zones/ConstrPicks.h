#pragma once
// Event picks a UCS constraint reports when it moves the cursor onto
// something that is not geometry: a grid point, a ray from a pivot at a
// snapped angle, a point aligned with two handles; and the projection pick
// whose axis a ray pick may come from.

#include <cstdint>

#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"
#include "view/EventPick.h"
#include "view/Ucs.h"

// A projection point: its origin and axis (zero when it has none).
class ProjEventPick : public EventPick<double> {
public:
    Vec3<double> origin;
    Vec3<double> axisDir;

    ProjEventPick(const Vec3<double>& o, const Vec3<double>& a) : origin(o), axisDir(a) {}
    ProjEventPick* Clone() const override { return new ProjEventPick(*this); }
    // The dashed axis when there is one, always a cross at the origin.
    void DrawAxis(Vpt<double>& vpt, e_Col col) const;
};

class GridConstrEventPick : public EventPick<double> {
public:
    UcsGridI grid;
    double step = 0;
    // The geometric pick under the grid point, not owned; null for none.
    const GeomEventPick<double>* under = nullptr;

    GridConstrEventPick(const Vec3<double>& p, const Vec3<double>& k, double dist, double depth, UcsGridI g,
                        double s, const GeomEventPick<double>* u)
        : EventPick<double>(f_SnapMask(0x100), p, k, dist, depth), grid(g), step(s), under(u) {}
    GridConstrEventPick* Clone() const override { return new GridConstrEventPick(*this); }
    bool IsGPick() const override { return under && under->IsGPick(); }
    const GeomPick<double>* GPick() const override { return under ? under->GPick() : nullptr; }
    SSlave<Wrap<double>> WrapSL() const override { return under ? under->WrapSL() : SSlave<Wrap<double>>(); }
    SSlave<PickModel<double>> WrapSnapNurbs() const override {
        return under ? under->WrapSnapNurbs() : SSlave<PickModel<double>>();
    }
    void Draw(Vpt<double>& vpt, e_EventDraw mode) const override;
};

class RayConstrEventPick : public EventPick<double> {
public:
    BRay3<double> ray;
    Vec2<double> planeDir;
    Vec2<double> second2;
    int32_t crossed = 0;
    SSlave<ProjEventPick> proj;

    RayConstrEventPick(const Vec3<double>& p, const Vec3<double>& k, double dist, double depth,
                       const BRay3<double>& r, const Vec2<double>& s2, const Vec2<double>& d2,
                       int32_t crossedMask)
        : EventPick<double>(f_SnapMask(0x100000), p, k, dist, depth),
          ray(r),
          planeDir(d2),
          second2(s2),
          crossed(crossedMask) {}
    RayConstrEventPick* Clone() const override { return new RayConstrEventPick(*this); }
    void Draw(Vpt<double>& vpt, e_EventDraw mode) const override;
};

class PntConstrEventPick : public EventPick<double> {
public:
    SSlave<HndLeg> first;
    SSlave<HndLeg> second2;

    PntConstrEventPick(const Vec3<double>& p, const Vec3<double>& k, double dist, double depth,
                       const SSlave<HndLeg>& a, const SSlave<HndLeg>& b)
        : EventPick<double>(f_SnapMask(0x200000), p, k, dist, depth), first(a), second2(b) {}
    PntConstrEventPick* Clone() const override { return new PntConstrEventPick(*this); }
    // Nothing unless both handles live.
    void Draw(Vpt<double>& vpt, e_EventDraw mode) const override;
};
