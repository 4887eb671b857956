// Weights, welding, orientation and edge refinement of the NURBS surface
// element (extrusion: NSurfExtrude.cpp, tessellation: NSurfTess.cpp). Operations that rebind or move
// control points drop the surface's cached edge curves; the box and the
// other refreshes are the caller's.

#include <cmath>
#include <memory>
#include <numbers>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfMerge.h"
#include "view/GSurPick.h"

namespace {

using Sur = NurbsSurface<double>;

// Weight w on a control point keeping its position; a point without a
// position (weight 0) or a weight that is no number is refused.
bool SetWeight(PntPw4<double>& cp, double w) {
    if (cp.Weight() == 0.0 || !std::isfinite(w))
        return false;
    cp.ChangeWeight(w);
    return true;
}

// The box of a segment's control positions when its own is not set.
Box3<double> SegCpBox(const BaseSeg<double>& seg) {
    if (seg.box.set)
        return seg.box;
    Box3<double> b;
    for (int i = 0; i < seg.Count(); ++i)
        b += seg.PC(i).CalcCp();
    return b;
}

}  // namespace

void NSurf::ChangeWeight(const Pick& pick, double w) {
    Sur* s = surf.GetM();
    if (!s)
        return;
    PntPw4<double>* cp = nullptr;
    if (pick.IsGSurfPick()) {
        const auto* g = dynamic_cast<const GSurPick<double>*>(&pick);
        if (g && g->CpUIdx >= 0 && g->CpVIdx >= 0 && g->CpUIdx < s->CountU() && g->CpVIdx < s->CountV())
            cp = &s->NetM()[g->CpUIdx][g->CpVIdx];
    } else if (pick.IsSurfEdgI()) {
        // The edge's control point in the net itself: the cached edge curve
        // is a copy, and a weight set there alone is lost on the next refresh.
        const int e = pick.EdgI(), i = pick.EdgPntI();
        const int n = (e & 1) ? s->CountV() : s->CountU();
        if (e >= 0 && e <= 3 && i >= 0 && i < n) {
            const Vec2<int> at = GridAcwEdgPntI(s->net, e_AcwEdg4(e), i);
            cp = &s->NetM()[at.x][at.y];
        }
    }
    if (cp && SetWeight(*cp, w))
        DropEdgCache();
}

// ---- welding

bool NSurf::MergeSurfPoints(double tol) {
    Sur* s = surf.GetM();
    if (!s || !s->points)
        return false;
    const int n = Merge::GPwSelf(*s->points, s->NetM(), tol);
    if (n > 0)
        DropEdgCache();
    return n > 0;
}

bool NSurf::MergeSurfPointsBB(const Surf& other, double tol) {
    if (!surf.Get() || &other == this || !Box().IsBoxOverlap(other.Box(), tol))
        return false;
    if (other.IsNSurf()) {
        const auto* o = dynamic_cast<const NSurf*>(&other);
        return o && o->surf.Get() && MergeSurfPointsBB(*o->surf.Get(), tol);
    }
    bool any = false;
    for (int l = 0; l < other.IhCount(); ++l) {
        const Segs& segs = other[l];
        for (int e = 0; e < segs.Count(); ++e)
            if (segs[e])
                any = MergeSurfPointsBB(*segs[e], tol) || any;
    }
    return any;
}

bool NSurf::MergeSurfPointsBB(const Box3<double>& box, const DynamicArray<int>& pnts, double tol) {
    Sur* s = surf.GetM();
    if (!s || !s->points || !Box().IsBoxOverlap(box, tol))
        return false;
    const int n = Merge::DAiToGPw(*s->points, pnts, s->NetM(), tol);
    if (n > 0)
        DropEdgCache();
    return n > 0;
}

bool NSurf::MergeSurfPointsBB(const Seg& seg, double tol) {
    Sur* s = surf.GetM();
    if (!s || !s->points || !Box().IsBoxOverlap(SegCpBox(seg), tol))
        return false;
    const int n = Merge::SegToGPw(*s->points, seg, s->NetM(), tol);
    if (n > 0)
        DropEdgCache();
    return n > 0;
}

bool NSurf::MergeSurfPointsBB(const Sur& sur, double tol) {
    Sur* s = surf.GetM();
    if (!s || !s->points || &sur == s || !Box().IsBoxOverlap(sur.box, tol))
        return false;
    const int n = Merge::GPwToGPw(*s->points, sur.net, s->NetM(), tol);
    if (n > 0)
        DropEdgCache();
    return n > 0;
}

// ---- orientation and degenerate elements

void NSurf::AlignSurf(const Vec3<double>& dir) {
    Vec3<double> n;
    if (!CalcNorm(n))
        return;
    // A zero direction gives the angle -1 and never flips.
    if (n.Angle(dir) > std::numbers::pi / 2)
        FlipSurf();
}

bool NSurf::FixSingular(bool& remove) {
    const Sur* s = surf.Get();
    remove = !s || s->net.IsSingular();
    return remove;
}

bool NSurf::FixDegeneratedNorm(bool& bad) {
    bad = false;
    return false;
}

// ---- edge refinement

int NSurf::RefineEdge(Pnts& table, const Seg& seg, const IhPntI& edge) {
    Sur* s = surf.GetM();
    const int e = edge.index;
    if (!s || edge.loop != 0 || e < 0 || e > 3 || s->CountU() < 1 || s->CountV() < 1)
        return -1;
    static constexpr int kOpposite[4] = {2, 3, 0, 1};
    std::unique_ptr<NurbsSegment<double>> c(NurbsSegment<double>::CloneNSeg(seg));
    if (!c || c->Count() < 2)
        return -1;

    // Edges 0 and 2 are columns running in U, 1 and 3 rows running in V.
    const bool alongU = (e & 1) == 0;
    Interval lines;
    if (alongU)
        s->CalcPntUintr(lines);
    else
        s->CalcPntVintr(lines);
    if (lines.count < 1)
        return -1;
    const int line = e == 0 ? 0 : e == 1 ? s->CountU() - 1 : e == 2 ? s->CountV() - 1 : 0;
    auto lineCp = [&](const Sur& g, int i) -> const PntPw4<double>& {
        return alongU ? g.net[i][line] : g.net[line][i];
    };
    const int pf = lineCp(*s, lines.start).PntI();
    const int pl = lineCp(*s, lines.start + lines.count - 1).PntI();
    const int a = c->PC(0).PntI(), b = c->PC(c->Count() - 1).PntI();
    if (a == pf && b == pl) {
        // as it is
    } else if (a == pl && b == pf) {
        c->Reverse();
    } else {
        return -1;
    }

    // The surface is refined on a copy: a segment that is no refinement of
    // the edge (its line would not fit) leaves the element as it was.
    Sur work(*s);
    BKnot<double>& k = alongU ? work.KnotUM() : work.KnotVM();
    const BKnot<double>& ck = c->Knot();
    const int cp = ck.p, cn = ck.Count();
    if (cp < 0 || cn < 2 * cp + 2)
        return -1;
    k.ScaleParamRange(ck[cp], ck[cn - 1 - cp], alongU ? work.IsClosedU() : work.IsClosedV());
    if (alongU)
        work.RefineU(ck);
    else
        work.RefineV(ck);
    const int n = alongU ? work.CountU() : work.CountV();
    if (n != c->Count())
        return -1;
    for (int i = 0; i < n; ++i) {
        PntPw4<double>& dst = alongU ? work.NetM()[i][line] : work.NetM()[line][i];
        dst.ChangeP(c->PC(i));
    }
    *s = work;
    RefreshNoPnt(table);
    s->RefreshBox();
    DropEdgCache();
    return kOpposite[e];
}
