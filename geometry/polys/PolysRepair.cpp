// Polygon sets: face repair keeping the UV lists in step (coincident
// corners, cracks, spikes, degenerate starts) and the whole-set fix.

#include "foundation/VecNear.h"
#include "geometry/mesh/pol/PolCrack.h"
#include "geometry/polys/Polys.h"

namespace {

Pol* RepairFace(Container<Pol>& pols, int face) {
    return face >= 0 && face < pols.Count() ? pols[face] : nullptr;
}

// True only where the normal at the face's first corner (Pol::CalcNorm)
// certainly exists: the sides from that corner lie far from parallel and
// their lengths far from underflow and overflow, so the rounding of the
// unit sides cannot bring their angle near the normal's limit. Anything
// closer is left to CalcNorm itself.
bool SureFirstNorm(const Pol& f) {
    const int m = f.Count();
    if (!f.points || m < 3)
        return false;
    const Points<double>& pts = *f.points;
    const int k[3] = {f.corners[0], f.corners[1], f.corners[m - 1]};
    for (int q : k)
        if (q < 0 || q >= pts.Count())
            return false;
    const Vec3<double>& a = PntRecPos(pts[k[0]]);
    const Vec3<double> u = PntRecPos(pts[k[1]]) - a, v = PntRecPos(pts[k[2]]) - a;
    const double uu = u.Dot(u), vv = v.Dot(v), uv = u.Dot(v);
    constexpr double kLo = 1e-100, kHi = 1e100;
    if (!(uu > kLo && uu < kHi && vv > kLo && vv < kHi))
        return false;
    // cos^2 under 0.98: an angle beyond 0.14 from 0 and from pi.
    return uv * uv < 0.98 * (uu * vv);
}

}  // namespace

int Polys::MergePolyPointsUV(int face, double tol) {
    Pol* f = RepairFace(pols, face);
    if (!f)
        return 0;
    DynamicArray<int>& c = f->corners;
    DynamicArray<int> removed;
    bool replaced = false;
    for (int j = 0; j < c.Count(); ++j) {
        if (!pnts.IsPnt(c[j]))
            continue;
        for (int k = j + 1; k < c.Count();) {
            if (!pnts.IsPnt(c[k]) || !IsNearEach(pnts.Pos(c[j]), pnts.Pos(c[k]), tol)) {
                ++k;
                continue;
            }
            if (k == j + 1) {
                // The same k is looked at again.
                c.Delete(k);
                removed.Add(k, 8);
                continue;
            }
            if (c[k] != c[j]) {
                c[k] = c[j];
                replaced = true;
            }
            ++k;
        }
    }
    if (c.Count() >= 2 && c[0] == c.Last()) {
        removed.Add(c.Count() - 1, 8);
        c.Delete(c.Count() - 1);
    }
    // A replaced corner names another point too: the incidence records of
    // the old one would be stale.
    if ((removed.Count() > 0 || replaced) && polTopo.IsBuilt())
        polTopo.Reset();
    if (removed.Count() > 0) {
        f->Reset2D();
        f->SetBox();
        uvMaps.DeletePolPntIUV(face, removed);
    }
    return removed.Count();
}

int Polys::FixPolygonCracksUV(int face) {
    Pol* f = RepairFace(pols, face);
    if (!f)
        return 0;
    DynamicArray<int> removed;
    const int fixes = FixPolygonCrack(&removed, f->corners);
    if (fixes > 0 || removed.Count() > 0) {
        if (polTopo.IsBuilt())
            polTopo.Reset();
        f->Reset2D();
        f->SetBox();
        uvMaps.DeletePolPntIUV(face, removed);
    }
    return fixes;
}

int Polys::FixPolygonCracksUV_angle(int face, double tol) {
    Pol* f = RepairFace(pols, face);
    if (!f)
        return 0;
    DynamicArray<int> removed;
    const int n = FixPolygonCrack_angle(&removed, pnts, f->corners, tol);
    if (n > 0) {
        if (polTopo.IsBuilt())
            polTopo.Reset();
        f->Reset2D();
        f->SetBox();
        uvMaps.DeletePolPntIUV(face, removed);
    }
    return n;
}

bool Polys::FixDegeneratePolyUV(int face, bool& outDegenerate) {
    outDegenerate = false;
    Pol* f = RepairFace(pols, face);
    if (!f || f->Count() < 3)
        return false;
    if (SureFirstNorm(*f))
        return false;
    const int n = f->Count();
    int turns = 0;
    Pos3 nrm;
    while (!f->CalcNorm(nrm)) {
        f->Reset2D();
        // The last corner comes first.
        ArrayShiftFnc(f->corners, n, 1);
        if (++turns == n) {
            // Once around: the list is as it was.
            outDegenerate = true;
            return false;
        }
    }
    if (turns == 0)
        return false;
    if (polTopo.IsBuilt())
        polTopo.Reset();
    f->Reset2D();
    uvMaps.ShiftPolygonUV(face, turns);
    return true;
}

void Polys::FixPolysUV(DynamicArray<int>& outFixed, DynamicArray<int>& outBad, st_FIXPOLYS& stats,
                       double tol) {
    outFixed.Reset();
    outBad.Reset();
    stats = st_FIXPOLYS();
    for (int j = 0; j < pols.Count(); ++j) {
        if (!pols[j])
            continue;
        bool changed = false;
        if (MergePolyPointsUV(j, tol) > 0) {
            ++stats.merged;
            changed = true;
        }
        if (FixPolygonCracksUV(j) > 0) {
            ++stats.cracks;
            changed = true;
        }
        bool degenerate = false;
        if (FixDegeneratePolyUV(j, degenerate)) {
            ++stats.rotated;
            changed = true;
        }
        if (degenerate)
            ++stats.degenerate;
        const int c = pols[j]->Count();
        if (c < 3) {
            ++(c == 0 ? stats.noCorner : (c == 1 ? stats.oneCorner : stats.twoCorners));
            outBad.Add(j, 16);
        } else if (degenerate) {
            outBad.Add(j, 16);
        } else if (changed) {
            outFixed.Add(j, 16);
        }
    }
}

int Polys::FixPOlygons() {
    DynamicArray<int> gone;
    for (int j = 0; j < pols.Count(); ++j)
        if (pols[j] && pols[j]->Count() < 3)
            gone.Add(j, 16);
    if (gone.Count() == 0)
        return 0;
    SetPolNull(gone);
    ShrinkNull();
    return gone.Count();
}
