// The wall depth probe and the mitring of window geometry at a wall edge.

#include "architecture/walls/WallDepthEdge.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/PlaneGeom.h"
#include "foundation/Sort.h"
#include "geometry/polys/Polys.h"
#include "geometry/volumes/CVolumes.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

// "DrillMode" values but "Off".
constexpr int kDrillWall = 1;
constexpr int kDrillUser = 2;

}  // namespace

WallDepthEdge::WallDepthEdge(CVolumes& vols, const CSys<double>& cs, const WindowObjOpt& opt,
                             const RectToolSize& size, double tol) {
    std::unique_ptr<CRay> own[9];
    CRay* rays[9];
    Vec3<double> I = cs.I, J = cs.J, K = cs.K;
    I.Normalize();
    J.Normalize();
    K.Normalize();
    const double X = DblOf(&size, RectToolSize::kX), Y = DblOf(&size, RectToolSize::kY);
    // Row by row from the bottom, left to right.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            Vec3<double> o;
            cs.CalcPntIjkToWorld(o, 0.5 * X * (c - 1), 0.5 * Y * (r - 1), 0.0);
            own[3 * r + c] = std::make_unique<CRay>(o, -K);
            rays[3 * r + c] = own[3 * r + c].get();
        }
    CSys<double> unit(I, J, K, cs.O);
    Probe(vols, unit, tol, rays);

    const int mode = IntOf(opt, WindowObjOpt::kDrillMode);
    if (mode == kDrillUser)
        depth = DblOf(&opt, WindowObjOpt::kDrillDepth);
    else if (mode != kDrillWall)
        depth = 0;

    if (!IsFront())
        return;
    // An edge face joined to the back face is a wall end; the back face of
    // another volume is no neighbour of any face of this one.
    const int other = backVol == frontVol ? backPol : -1;
    auto local = [&](const Vec3<double>& v) { return Vec3<double>(I.Dot(v), J.Dot(v), -K.Dot(v)); };
    Vec3<double> n;
    leftEnd = CRay::CalcEdgeNorm(n, vols, frontVol, frontPol, other, *rays[6], *rays[3], *rays[0]);
    if (leftEnd)
        leftNorm = local(n);
    rightEnd = CRay::CalcEdgeNorm(n, vols, frontVol, frontPol, other, *rays[2], *rays[5], *rays[8]);
    if (rightEnd)
        rightNorm = local(n);
}

int WallDepthEdge::CutSorted(CRay& ray, CVolumes& vols, double tol) {
    ray.CutRay(vols, tol);
    const int n = ray.cuts.Count();
    if (n >= 2)
        SortArray(ray.cuts.Data(), 0, n - 1);
    return n;
}

void WallDepthEdge::Probe(CVolumes& vols, const CSys<double>& cs, double tol, CRay* rays[9]) {
    double best = DBL_MAX;
    bool back = false;
    for (int q = 0; q < 9; ++q) {
        CRay& ray = *rays[q];
        const int n = CutSorted(ray, vols, tol);
        for (int h = 0; h < n; ++h) {
            const RayObjCut& c = ray.cuts[h];
            const double a = c.norm.Angle(cs.K);
            if (a < kFaceAngle && c.dist < tol) {
                frontVol = c.obj;
                frontPol = c.pol;
            } else if (std::fabs(a - std::numbers::pi) < kFaceAngle && c.dist > 0 && c.dist < best) {
                best = c.dist;
                backVol = c.obj;
                backPol = c.pol;
                back = true;
            }
        }
    }
    depth = back ? best : 0;
}

void WallDepthEdge::BuildCorners(Polys& set, double width, int side) const {
    const bool left = side == 0;
    if (left ? !leftEnd : (side != 1 || !rightEnd))
        return;
    const Vec3<double>& nrm = left ? leftNorm : rightNorm;
    const double x0 = left ? -0.5 * width : 0.5 * width;
    const double ux = left ? 1.0 : -1.0;
    Vec2<double> dir(nrm.x, -nrm.z);
    const double len = dir.Length();
    dir = len > 1e-10 ? dir / len : Vec2<double>();

    const int count = set.pnts.Count();
    if (count == 0)
        return;
    // Per point: the mitre's inward distance at its depth, its own, whether
    // the mitre is met at all, and whether it moved.
    DynamicArray<double> mitre, inward;
    DynamicArray<bool> meets, moved;
    mitre.ReAlloc(count);
    inward.ReAlloc(count);
    meets.ReAlloc(count);
    moved.ReAlloc(count);
    DynamicArray<double> ahead;
    ahead.ReAlloc(count);
    const Vec2<double> c0(x0, 0), c1 = c0 + dir;
    for (int i = 0; i < count; ++i) {
        const Vec3<double>& p = set.pnts.Pos(i);
        const Vec2<double> a(p.x, -p.z), b(p.x + ux, -p.z);
        double t = 0, s = 0;
        meets[i] = plane_detail::SegParams(t, s, a, b, c0, c1) && std::isfinite(t);
        inward[i] = (p.x - x0) * ux;
        ahead[i] = meets[i] ? t : 0;
        mitre[i] = inward[i] + ahead[i];
        moved[i] = false;
    }
    // Points between the side and the mitre, and then every point no deeper
    // inward than the deepest moved, move with the mitre. The moved set only
    // grows with the deepest, so passes repeat until it stops growing.
    double f = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < count; ++i) {
            if (moved[i] || !meets[i] || !(ahead[i] >= 0 || inward[i] < f + kSideTol))
                continue;
            moved[i] = true;
            if (inward[i] > f) {
                f = inward[i];
                grew = true;
            }
        }
    }
    set.surfTopo.AllocIfMissing();
    const SurfTopo& topo = set.surfTopo;
    DynamicArray<Vec3<double>> target;
    target.ReAlloc(count);
    for (int i = 0; i < count; ++i) {
        const Vec3<double> old = set.pnts.Pos(i);
        target[i] = old;
        if (!moved[i])
            continue;
        const Vec3<double> shift(mitre[i] * ux, 0, 0);
        Vec3<double> pos = old + shift;
        // The edge at the point closest to the X axis keeps its direction.
        Vec3<double> edge;
        double bestAng = DBL_MAX;
        if (i < topo.pntEdgI.Count() && topo.pntEdgI[i])
            for (int k = 0; k < topo.pntEdgI[i]->Count(); ++k) {
                const int e = (*topo.pntEdgI[i])[k];
                const BaseSeg<double>* seg = e >= 0 && e < topo.edges.Count() ? topo.edges[e] : nullptr;
                if (!seg || seg->Count() < 2)
                    continue;
                Vec3<double> s, t;
                seg->CalcCp(s, 0);
                seg->CalcCp(t, seg->Count() - 1);
                const Vec3<double> d = t - s;
                const double l = d.Length();
                if (!(l > 1e-10))
                    continue;
                const double ang = std::acos(std::fmin(1.0, std::fabs(d.x) / l));
                if (ang < bestAng) {
                    bestAng = ang;
                    edge = d;
                }
            }
        if (bestAng != DBL_MAX && bestAng > kEdgeAngle) {
            const double eu = edge.x * ux;
            pos = std::fabs(eu) > 1e-10 ? old + edge * (shift.x * ux / eu) : old;
        }
        target[i] = pos;
    }
    for (int i = 0; i < count; ++i)
        set.pnts.PosM(i) = target[i];
    for (int i = 0; i < set.surfs.Count(); ++i)
        if (Surf* s = set.surfs[i]) {
            s->RefreshP_leg();
            s->RefreshBoxRecur();
        }
    for (int i = 0; i < set.pols.Count(); ++i)
        if (Pol* p = set.pols[i]) {
            p->Reset2D();
            p->SetBox();
        }
}
