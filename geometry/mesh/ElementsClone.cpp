// The element set: moves, turns and arrays of copies of everything read.

#include <cmath>
#include <memory>

#include "geometry/mesh/Elements.h"
#include "geometry/mesh/Refs.h"

namespace {

// Whether copies of the whole set may be written: counts at most
// kMaxCopies copies and the points of all of them together at most
// kMaxCopyPnts.
bool IsCopyCountValid(int64_t copies, int pnts) {
    return copies >= 0 && copies <= Elements::kMaxCopies && copies * pnts <= Elements::kMaxCopyPnts;
}

}  // namespace

bool Elements::Move(const V3& v, int count, bool full) {
    if (count < 0 || !IsCopyCountValid(count, points.Count()))
        return false;
    if (v.x == 0 && v.y == 0 && v.z == 0)
        return true;
    if (count == 0) {
        for (int k = 0; k < points.Count(); ++k)
            MovePnt(k, points[k] + v);
        return true;
    }
    const V3 step = full ? v / double(count) : v;
    Refs refs(*this, points, elements);
    for (int n = 1; n <= count; ++n) {
        // Each pass moves the copies one step on from the last.
        for (int k = 0; k < refs.points.Count(); ++k)
            refs.points[k] += step;
        refs.Write();
    }
    return true;
}

bool Elements::Rotate(const CSys<double>& cs, double angle, double shift, int count, bool full) {
    if (count < 0 || !IsCopyCountValid(count, points.Count()))
        return false;
    if (count == 0) {
        for (int k = 0; k < points.Count(); ++k) {
            V3 p = points[k];
            cs.RotatePntACW(p, angle);
            MovePnt(k, p);
        }
        return true;
    }
    const double a = full ? angle / count : angle;
    const double s = full ? shift / count : shift;
    for (int j = 1; j <= count; ++j) {
        Refs refs(*this, points, elements);
        const V3 lift = cs.K * (s * j);
        for (int k = 0; k < refs.points.Count(); ++k) {
            cs.RotatePntACW(refs.points[k], a * j);
            if (s != 0)
                refs.points[k] += lift;
        }
        refs.Write();
    }
    return true;
}

bool Elements::ArrayClone(const CSys<double>& cs, const V3& step, const int counts[3], bool full) {
    if (!counts || counts[0] < 0 || counts[1] < 0 || counts[2] < 0)
        return false;
    // One axis past the limit is too many on its own; below it the product
    // of three counts fits.
    if (counts[0] > kMaxCopies || counts[1] > kMaxCopies || counts[2] > kMaxCopies)
        return false;
    const int64_t copies = (int64_t(counts[0]) + 1) * (int64_t(counts[1]) + 1) * (int64_t(counts[2]) + 1) - 1;
    if (!IsCopyCountValid(copies, points.Count()))
        return false;
    V3 d = step;
    if (full) {
        // An axis without copies keeps its step: nothing is placed along it.
        if (counts[0] > 0)
            d.x /= counts[0];
        if (counts[1] > 0)
            d.y /= counts[1];
        if (counts[2] > 0)
            d.z /= counts[2];
    }
    for (int i = 0; i <= counts[0]; ++i)
        for (int j = 0; j <= counts[1]; ++j)
            for (int k = 0; k <= counts[2]; ++k) {
                if (i == 0 && j == 0 && k == 0)
                    continue;
                Refs refs(*this, points, elements);
                const V3 off = cs.I * (d.x * i) + cs.J * (d.y * j) + cs.K * (d.z * k);
                for (int p = 0; p < refs.points.Count(); ++p)
                    refs.points[p] += off;
                refs.Write();
            }
    return true;
}

Box3<double> Elements::CalcPntsBoxCS(const CSys<double>& cs) const {
    Box3<double> box;
    for (int k = 0; k < points.Count(); ++k) {
        V3 l;
        cs.CalcPntWorldToIjk(l, points[k]);
        box += l;
    }
    return box;
}
