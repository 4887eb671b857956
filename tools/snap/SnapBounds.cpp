#include "tools/snap/SnapBounds.h"

#include <algorithm>
#include <cmath>

#include "geometry/curve/segments/SegBox.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"

namespace {

constexpr int kBoundGrowth = 1024;

// A tree item's bounds: its corners as they were added.
SnapBound ItemBound(const double lo[3], const double hi[3]) {
    Box3<double> b;
    b.min = Vec3<double>(lo[0], lo[1], lo[2]);
    b.max = Vec3<double>(hi[0], hi[1], hi[2]);
    b.set = true;
    return SnapBound::Of(b);
}

// Axis views: the plain test on the node's box; it passes every box that
// lies inside a passing one.
struct AxisBoundQuery {
    const BEvent& ev;
    int pix;
    bool Hits(const double lo[3], const double hi[3]) const { return ItemBound(lo, hi).IsNear(ev, pix); }
    bool Prunes(const double lo[3], const double hi[3]) const { return !Hits(lo, hi); }
};

// 3D views: an item's centre lies within R of the node's centre C and its
// radius is at most R (R the half diagonal of the node's box); the distance
// to the ray and the threshold change by at most R and k R (k the
// threshold's growth with the distance from the camera). A node is dropped
// only when even the nearest such item would fail, with a margin for
// rounding; a NaN never drops one.
struct PerspBoundQuery {
    const BEvent& ev;
    int pix;
    double k;
    bool Hits(const double lo[3], const double hi[3]) const { return ItemBound(lo, hi).IsNear(ev, pix); }
    bool Prunes(const double lo[3], const double hi[3]) const {
        const Vec3<double> a(lo[0], lo[1], lo[2]), b(hi[0], hi[1], hi[2]);
        const Vec3<double> c = (a + b) * 0.5;
        const double r = (b - a).Length() * 0.5;
        const double d = ev.EventRay().Dist(c);
        const double t = ev.CalcSnapThreshPersp(pix, c);
        const double reach = t + 2 * r + k * r;
        return d - reach > 1e-9 * (d + reach);
    }
};

}  // namespace

SnapBound SnapBound::Of(const Box3<double>& b) {
    SnapBound s;
    s.lo = b.min;
    s.hi = b.max;
    s.cent = b.Center();
    s.rad = (b.max - b.min).Length() * 0.5;
    s.set = b.set;
    return s;
}

bool SnapBound::IsNear(const BEvent& ev, int pix) const {
    if (!set)
        return false;
    if (!IsPAxisView(ev.axis)) {
        const double t = ev.CalcSnapThreshPersp(pix, cent);
        return t >= ev.EventRay().Dist(cent) - rad;
    }
    const double m = double(pix) * ev.ScrPixSizeUnits();
    const Vec3<double>& e = ev.snapOutLeg;
    const int h = s_xpaxis[ev.axis], v = s_ypaxis[ev.axis];
    return lo[h] <= e[h] + 2 * m && hi[h] >= e[h] - 2 * m && lo[v] <= e[v] + 2 * m && hi[v] >= e[v] - 2 * m;
}

int SnapBounds::SegTotal(const GObjGeom& g) {
    int n = 0;
    for (int i = 0; i < g.curs.CurCount(); ++i)
        if (const Cur* c = g.curs.CurAt(i))
            n += c->SegCount();
    return n;
}

int SnapBounds::EdgTotal(const GObjGeom& g) {
    int n = 0;
    for (int i = 0; i < g.polys.surfs.Count(); ++i)
        if (const Surf* s = g.polys.surfs[i])
            for (int l = 0; l < s->IhCount(); ++l)
                n += s->EdgCount(l);
    return n;
}

bool SnapBounds::IsFor(const GObjGeom& g, unsigned stamp) const {
    return m_geom == &g && m_stamp == stamp && m_curCount == g.curs.CurCount() &&
           m_polCount == g.polys.pols.Count() && m_surfCount == g.polys.surfs.Count() &&
           m_segCount == SegTotal(g) && m_edgCount == EdgTotal(g);
}

void SnapBounds::Build(const GObjGeom& g, unsigned stamp) {
    m_geom = &g;
    m_stamp = stamp;
    m_curCount = g.curs.CurCount();
    m_polCount = g.polys.pols.Count();
    m_surfCount = g.polys.surfs.Count();
    m_segCount = SegTotal(g);
    m_edgCount = EdgTotal(g);
    segs.Reset();
    segCur.Reset();
    curFirst.Reset();
    curSegs.Reset();
    pols.Reset();
    surfs.Reset();
    edgs.Reset();
    edgReal.Reset();
    loopFirst.Reset();
    surfLoop.Reset();
    segTree = NearBoxes();
    polTree = NearBoxes();
    surfTree = NearBoxes();
    Box3<double> none;
    none.set = false;

    segs.ReAllocMem(m_segCount);
    segCur.ReAllocMem(m_segCount);
    for (int i = 0; i < m_curCount; ++i) {
        curFirst.Add(segs.Count(), kBoundGrowth);
        const Cur* c = g.curs.CurAt(i);
        const int n = c ? c->SegCount() : 0;
        // The box of all the curve's boxes, as the filter takes it.
        Box3<double> cb;
        cb.SetInverted();
        for (int j = 0; j < n; ++j) {
            const BaseSeg<double>* s = c->SegAt(j);
            const Box3<double> sb = s ? SegBox(*s) : none;
            if (sb.set) {
                cb.AddBoxFast(sb);
                segTree.Add(sb, segs.Count());
            }
            segCur.Add(i, kBoundGrowth);
            segs.Add(SnapBound::Of(sb), kBoundGrowth);
        }
        curSegs.Add(SnapBound::Of(cb), kBoundGrowth);
    }
    curFirst.Add(segs.Count(), kBoundGrowth);
    segTree.Build();

    for (int i = 0; i < m_polCount; ++i) {
        const Pol* f = g.polys.pols[i];
        const bool use = f && f->Count() > 0 && f->box.set;
        pols.Add(SnapBound::Of(use ? f->box : none), kBoundGrowth);
        if (use)
            polTree.Add(f->box, i);
    }
    polTree.Build();

    for (int i = 0; i < m_surfCount; ++i) {
        const Surf* s = g.polys.surfs[i];
        const bool use = s && s->Box().set;
        surfs.Add(SnapBound::Of(use ? s->Box() : none), kBoundGrowth);
        if (use)
            surfTree.Add(s->Box(), i);
        surfLoop.Add(loopFirst.Count(), kBoundGrowth);
        for (int l = 0; s && l < s->IhCount(); ++l) {
            loopFirst.Add(edgs.Count(), kBoundGrowth);
            for (int e = 0; e < s->EdgCount(l); ++e) {
                const BaseSeg<double>* seg = (*s)[l][e];
                const bool real = seg && s->IsEdgOuterNotSing(l, e);
                edgs.Add(SnapBound::Of(real ? SegBox(*seg) : none), kBoundGrowth);
                edgReal.Add(real ? 1 : 0, kBoundGrowth);
            }
        }
    }
    surfTree.Build();
}

void SnapBounds::Find(DynamicArray<int>& out, const NearBoxes& tree, const BEvent& ev, int pix) const {
    out.Reset();
    if (IsPAxisView(ev.axis)) {
        tree.FindBy(out, AxisBoundQuery{ev, pix});
    } else {
        const double e = (ev.CamPnt() - ev.EventRay().o).Length();
        const double thresh = double(pix) * ev.ScrPixSizeUnits();
        // Without a depth to scale by the threshold is the same everywhere.
        const double k = e > 0 ? thresh / e : 0.0;
        tree.FindBy(out, PerspBoundQuery{ev, pix, std::isfinite(k) ? std::fabs(k) : HUGE_VAL});
    }
    std::sort(out.begin(), out.end());
}

void SnapBounds::FindSegs(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, segTree, ev, pix);
}

void SnapBounds::FindPols(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, polTree, ev, pix);
}

void SnapBounds::FindSurfs(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, surfTree, ev, pix);
}
