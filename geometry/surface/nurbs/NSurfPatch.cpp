// The NURBS surface element built as a patch over two, three or four
// boundary edges: the edges' copies chained end to end on the target table,
// turned into the four sides of a network patch (missing sides collapse to
// a point) and the patch built over them.

#include <cmath>
#include <memory>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/BEdge.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

using Seg = BaseSeg<double>;
using NSeg = NurbsSegment<double>;

// Ends meet by point index, else by position within 1e-10 per axis.
bool Meet(const PRef<double>& a, const PRef<double>& b) {
    if (a.PntI() >= 0 && a.PntI() == b.PntI())
        return true;
    const Vec3<double> p = a.CalcCp(), q = b.CalcCp();
    return std::fabs(p.x - q.x) < 1e-10 && std::fabs(p.y - q.y) < 1e-10 && std::fabs(p.z - q.z) < 1e-10;
}

const PRef<double>& First(const Seg& s) {
    return s.PC(0);
}
const PRef<double>& Last(const Seg& s) {
    return s.PC(s.Count() - 1);
}

// a's end to b's start, turning b (and a when it is the chain's first,
// which nothing before it holds in place); false when they do not meet.
bool Align(Seg& a, Seg& b, bool turnA) {
    for (int pass = 0; pass < 2; ++pass) {
        if (Meet(Last(a), First(b)))
            return true;
        if (Meet(Last(a), Last(b))) {
            b.Reverse();
            return true;
        }
        if (!turnA)
            return false;
        a.Reverse();
        turnA = false;
    }
    return false;
}

}  // namespace

bool NSurf::Patch(Remap<double>& remap, Container<BEdge>& edges) {
    const int n = edges.Count();
    if (n < 2 || n > 4)
        return false;
    Pnts& target = remap.target;
    Container<Seg> chain;
    for (int i = 0; i < n; ++i) {
        const BEdge* e = edges[i];
        if (!e || e->seg.IsNull())
            return false;
        NSeg* c = NSeg::CloneNSeg(*e->seg.Get());
        if (!c || c->Count() < 2) {
            delete c;
            return false;
        }
        chain.Add(c, n);
        if (e->clearPnt)
            c->ClearPnt();
        else
            c->RemapPLegacy(remap);
    }
    for (int i = 0; i + 1 < n; ++i)
        if (!Align(*chain[i], *chain[i + 1], i == 0))
            return false;
    for (int i = 0; i < n; ++i)
        Seg::Lock(*chain[i], *chain[(i + 1) % n]);
    Seg::RefreshNoPntCur(target, chain, true);
    for (int i = 0; i < n; ++i)
        Seg::Lock(*chain[i], *chain[(i + 1) % n]);

    // Sides 0 (v start), 1 (u end), 2 (v end), 3 (u start), sides 2 and 3
    // turned to run with the surface; side[k] of edge k.
    Container<Seg> us, vs;  // sides 0, 2 and sides 1, 3
    int sideOf[4] = {0, 1, 2, 3};
    Seg* c0 = chain[0];
    Seg* c1 = chain[1];
    Seg* c2 = n > 2 ? chain[2] : nullptr;
    Seg* c3 = n > 3 ? chain[3] : nullptr;
    Seg *s0 = nullptr, *s1 = nullptr, *s2 = nullptr, *s3 = nullptr;
    if (n == 4) {
        c2->Reverse();
        c3->Reverse();
        s0 = c0->Clone();
        s1 = c1->Clone();
        s2 = c2->Clone();
        s3 = c3->Clone();
    } else if (n == 3) {
        c2->Reverse();
        c0->PM(0).Weld(First(*c2));
        s0 = c0->Clone();
        s1 = c1->Clone();
        s2 = c2->Clone();
        s3 = c1->CloneSingular(First(*c2));
    } else {
        c1->Reverse();
        c0->PM(0).Weld(First(*c1));
        c0->PM(c0->Count() - 1).Weld(Last(*c1));
        s0 = c0->Clone();
        s1 = new NSeg(Last(*c1), Last(*c1));
        s2 = c1->Clone();
        s3 = new NSeg(First(*c1), First(*c1));
        sideOf[1] = 2;
    }
    us.Add(s0, 2);
    us.Add(s2, 2);
    vs.Add(s1, 2);
    vs.Add(s3, 2);
    if (!s0 || !s1 || !s2 || !s3)
        return false;
    Seg::UnifyKnots(us);
    Seg::UnifyKnots(vs);
    const auto* n0 = dynamic_cast<const NSeg*>(us[0]);
    const auto* n2 = dynamic_cast<const NSeg*>(us[1]);
    const auto* n1 = dynamic_cast<const NSeg*>(vs[0]);
    const auto* n3 = dynamic_cast<const NSeg*>(vs[1]);
    if (!n0 || !n1 || !n2 || !n3)
        return false;

    // Built aside: a patch that fails leaves the element as it was.
    std::unique_ptr<Sur> made(new Sur(&target));
    if (!made->PatchLegacy(*n0, *n2, *n3, *n1, nullptr))
        return false;
    surf.MoveObj(made.release());
    Sur& s = *surf.GetM();
    s.points = &target;
    s.RefreshNoPnt(target);
    s.RefreshBox();
    DropEdgCache();
    for (int i = 0; i < n && i < 4; ++i) {
        const Seg* g = EdgSegC(0, sideOf[i]);
        edges[i]->made.MoveObj(g ? g->Clone() : nullptr);
    }
    return true;
}
