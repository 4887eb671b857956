#pragma once
// The edge a ruler measures along: the picked curve segment or surface edge
// (its own parameters and lengths), or the picked polygon edge as a straight
// line with parameters 0 to 1.

#include "geometry/curve/segments/BaseSeg.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/SnapRes.h"

struct SnapRuler {
    const BaseSeg<double>* seg = nullptr;  // not owned; null for a polygon edge
    Vec3<double> a, b;                     // the polygon edge's corners

    // The edge of point k's pick; false for a pick on no segment or edge.
    bool Alloc(const CSnap& snap, const SnapRes& res, int k);

    double T0() const { return seg ? seg->StartT() : 0; }
    double T1() const { return seg ? seg->EndT() : 1; }
    double Length() const { return seg ? seg->CalcLength() : (b - a).Length(); }
    // Length from the start to t.
    double Length(double t) const { return seg ? seg->CalcLength(t) : (b - a).Length() * t; }
    // The parameter at the length len from the start.
    double ParamAt(double len) const {
        if (seg)
            return seg->CalcLengthT(len);
        const double l = (b - a).Length();
        return l > 0 ? len / l : 0;
    }
    Vec3<double> Pnt(double t) const {
        if (!seg)
            return a + (b - a) * t;
        Vec3<double> p;
        seg->CalcPnt(p, t);
        return p;
    }
};
