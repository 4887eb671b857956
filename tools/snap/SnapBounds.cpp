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

// Axis views: items by their own bounds, nodes by the plain test on their
// box (which passes every box inside).
struct AxisBoundQuery {
    SnapNearTest near;
    const DynamicArray<SnapBound>& bounds;
    bool Hits(const double*, const double*, int tag) const { return near(bounds[tag]); }
    bool Prunes(const double lo[3], const double hi[3]) const { return !near.NearCorners(lo, hi); }
};

// 3D views: an item is near when its sphere comes within the radius t of
// the cursor's line, t growing with the distance from the camera. Every
// sphere below a node lies in the node's box (the tree holds each item by
// its box joined with its sphere's), so a line that misses that box grown
// by the largest t in it misses them all; a node is dropped only then, by
// more than rounding. A NaN never drops one. An item's own tree box is
// tested so before its bound is read (the bounds lie in curve order, apart
// from the tree's).
struct PerspBoundQuery {
    SnapNearTest near;
    const DynamicArray<SnapBound>& bounds;
    Vec3<double> o, d, cam, da;  // da: the direction's absolute values
    double thresh = 0, te = 0, mag = 0, dd = 0;
    bool grows = false;  // the radius grows with the distance from the camera

    PerspBoundQuery(const BEvent& ev, int pix, const DynamicArray<SnapBound>& b)
        : near(ev, pix), bounds(b), o(ev.EventRay().o), d(ev.EventRay().d), cam(ev.CamPnt()) {
        thresh = double(pix) * ev.ScrPixSizeUnits();
        const double e = (cam - o).Length();
        grows = e > 0;
        te = grows ? thresh / e : 0;
        mag = MaxAbs(o) + MaxAbs(cam);
        da = Vec3<double>(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));
        dd = d.Dot(d);
    }
    static double MaxAbs(const Vec3<double>& a) {
        return std::max(std::max(std::fabs(a.x), std::fabs(a.y)), std::fabs(a.z));
    }
    bool Hits(const double lo[3], const double hi[3], int tag) const {
        return MayHit(lo, hi) && near(bounds[tag]);
    }
    // An item's tree box is the cube round its sphere, to rounding: the
    // sphere's test on the cube's centre and half side, loosened by more
    // than that rounding and the test's own, keeps every item it keeps.
    bool MayHit(const double lo[3], const double hi[3]) const {
        const Vec3<double> a(lo[0], lo[1], lo[2]), b(hi[0], hi[1], hi[2]);
        const Vec3<double> c = (a + b) * 0.5;
        const double rad = std::max(std::max(b.x - a.x, b.y - a.y), b.z - a.z) * 0.5;
        const Vec3<double> w = c - o;
        const Vec3<double> off = dd > 0 ? w - d * (w.Dot(d) / dd) : w;
        const double off2 = off.Dot(off);
        // A line through the sphere needs no radius (nor its root); NaN
        // keeps the item.
        if (!(off2 > rad * rad))
            return true;
        const double s = 1e-9 * rad + 64 * 2.2204460492503131e-16 * (mag + MaxAbs(c) + rad);
        const double t = grows ? te * ((c - cam).Length() + s) : thresh;
        const double reach = rad + std::fabs(t) * (1 + 1e-9) + 2 * s;
        return !(off2 > reach * reach);
    }
    bool Prunes(const double lo[3], const double hi[3]) const {
        const Vec3<double> a(lo[0], lo[1], lo[2]), b(hi[0], hi[1], hi[2]);
        const Vec3<double> c = (a + b) * 0.5, h = (b - a) * 0.5;
        const Vec3<double> u = c - o;
        // A ray without direction is its origin.
        if (dd == 0)
            return Margin(c, h) <
                   std::max(std::max(std::fabs(u.x) - h.x, std::fabs(u.y) - h.y), std::fabs(u.z) - h.z);
        // The line against the box grown by the margin: apart along d x e_i
        // for some axis by more than the margin times the axis' weight.
        const double e0 = std::fabs(d.y * u.z - d.z * u.y) - (da.z * h.y + da.y * h.z);
        const double e1 = std::fabs(d.z * u.x - d.x * u.z) - (da.z * h.x + da.x * h.z);
        const double e2 = std::fabs(d.x * u.y - d.y * u.x) - (da.y * h.x + da.x * h.y);
        // The margin is never negative: a line that meets the box itself
        // keeps it without the margin's root.
        if (!(e0 > 0 || e1 > 0 || e2 > 0))
            return false;
        const double m = Margin(c, h);
        return e0 > m * (da.y + da.z) || e1 > m * (da.x + da.z) || e2 > m * (da.x + da.y);
    }
    // The largest radius over the box (the half sizes' sum bounds its half
    // diagonal) with the slack for rounding; NaN for corners that are not
    // numbers, which then prune nothing.
    double Margin(const Vec3<double>& c, const Vec3<double>& h) const {
        const double r = h.x + h.y + h.z;
        const double t = grows ? te * ((c - cam).Length() + r) : thresh;
        return std::fabs(t) * (1 + 1e-9) + 1e-9 * r + 64 * 2.2204460492503131e-16 * (mag + MaxAbs(c));
    }
};

}  // namespace

Box3<double> SnapBounds::TreeBox(const Box3<double>& b) {
    const SnapBound s = SnapBound::Of(b);
    Box3<double> t = b;
    for (int k = 0; k < 3; ++k) {
        t.min[k] = std::min(t.min[k], s.cent[k] - s.rad);
        t.max[k] = std::max(t.max[k], s.cent[k] + s.rad);
    }
    return t;
}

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
    return SnapNearTest(ev, pix)(*this);
}

SnapNearTest::SnapNearTest(const BEvent& ev, int pix) : m_axis(IsPAxisView(ev.axis)) {
    if (m_axis) {
        m_m = double(pix) * ev.ScrPixSizeUnits();
        m_at = ev.snapOutLeg;
        m_h = s_xpaxis[ev.axis];
        m_v = s_ypaxis[ev.axis];
        return;
    }
    // BEvent::CalcSnapThreshPersp, its parts taken once.
    m_ray = ev.EventRay();
    m_cam = ev.CamPnt();
    m_thresh = pix * ev.ScrPixSizeUnits();
    m_camDist = (m_cam - m_ray.o).Length();
}

bool SnapNearTest::NearCorners(const double lo[3], const double hi[3]) const {
    const Vec3<double>& e = m_at;
    const int h = m_h, v = m_v;
    const double m = m_m;
    return lo[h] <= e[h] + 2 * m && hi[h] >= e[h] - 2 * m && lo[v] <= e[v] + 2 * m && hi[v] >= e[v] - 2 * m;
}

bool SnapNearTest::operator()(const SnapBound& b) const {
    if (!b.set)
        return false;
    if (!m_axis) {
        const double t = m_camDist > 0 ? m_thresh * (m_cam - b.cent).Length() / m_camDist : m_thresh;
        return t >= m_ray.Dist(b.cent) - b.rad;
    }
    const Vec3<double>& e = m_at;
    const int h = m_h, v = m_v;
    const double m = m_m;
    return b.lo[h] <= e[h] + 2 * m && b.hi[h] >= e[h] - 2 * m && b.lo[v] <= e[v] + 2 * m &&
           b.hi[v] >= e[v] - 2 * m;
}

int SnapBounds::SegTotal(const GObjGeom& g) {
    int n = 0;
    for (int i = 0; i < g.curs.CurCount(); ++i)
        if (const Cur* c = g.curs.CurAt(i))
            n += c->SegCount();
    return n;
}

bool SnapBounds::IsFor(const GObjGeom& g, unsigned stamp) const {
    return m_geom == &g && m_stamp == stamp && m_curRev == g.curs.Rev() && m_curCount == g.curs.CurCount() &&
           m_polCount == g.polys.pols.Count() && m_surfCount == g.polys.surfs.Count();
}

void SnapBounds::Build(const GObjGeom& g, unsigned stamp) {
    m_geom = &g;
    m_stamp = stamp;
    m_curRev = g.curs.Rev();
    m_curCount = g.curs.CurCount();
    m_polCount = g.polys.pols.Count();
    m_surfCount = g.polys.surfs.Count();
    m_segCount = SegTotal(g);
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
                segTree.Add(TreeBox(sb), segs.Count());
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
            polTree.Add(TreeBox(f->box), i);
    }
    polTree.Build();

    for (int i = 0; i < m_surfCount; ++i) {
        const Surf* s = g.polys.surfs[i];
        const bool use = s && s->Box().set;
        surfs.Add(SnapBound::Of(use ? s->Box() : none), kBoundGrowth);
        if (use)
            surfTree.Add(TreeBox(s->Box()), i);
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

void SnapBounds::Find(DynamicArray<int>& out, const NearBoxes& tree, const DynamicArray<SnapBound>& bounds,
                      const BEvent& ev, int pix) const {
    out.Reset();
    if (IsPAxisView(ev.axis))
        tree.FindBy(out, AxisBoundQuery{SnapNearTest(ev, pix), bounds});
    else
        tree.FindBy(out, PerspBoundQuery(ev, pix, bounds));
    std::sort(out.begin(), out.end());
}

void SnapBounds::FindSegs(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, segTree, segs, ev, pix);
}

void SnapBounds::FindPols(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, polTree, pols, ev, pix);
}

void SnapBounds::FindSurfs(DynamicArray<int>& out, const BEvent& ev, int pix) const {
    Find(out, surfTree, surfs, ev, pix);
}
