// Edge rounds of the older mesh round (see RoundEdg.h).

#include "geometry/offset/RoundEdg.h"

#include <cmath>
#include <memory>
#include <utility>

#include "geometry/curve/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/offset/OPol.h"
#include "geometry/surface/FSurf.h"
#include "geometry/surface/NSurf.h"
#include "geometry/surface/NurbsSurface.h"

int DrawRoundPieces(Polys& out, Container<NurbsSurface<double>>& patches,
                    Container<NurbsCurve<double>>& faces, const Surf* src) {
    int added = 0;
    for (int i = 0; i < patches.Count(); ++i) {
        NurbsSurface<double>* s = patches.items[i];
        patches.items[i] = nullptr;
        if (s == nullptr)
            continue;
        auto* ns = new NSurf(out.pnts);
        ns->surf.MoveObj(s);
        if (src != nullptr)
            ns->SetElemSketchMat(-1, src->sketch, src->mat);
        out.surfs.Add(ns, out.surfs.Count() + 8);
        ++added;
    }
    patches.Reset();
    for (int i = 0; i < faces.Count(); ++i) {
        NurbsCurve<double>* c = faces.items[i];
        faces.items[i] = nullptr;
        if (c == nullptr)
            continue;
        auto* fs = new FSurf(out.pnts);
        fs->loops.Add(c, 1);
        if (src != nullptr)
            fs->SetElemSketchMat(-1, src->sketch, src->mat);
        if (!fs->IsValid()) {
            delete fs;
            continue;
        }
        out.surfs.Add(fs, out.surfs.Count() + 8);
        ++added;
    }
    faces.Reset();
    return added;
}

// Below this a handle value rounds nothing.
constexpr double kRoundEdgMin = 1e-10;

bool RoundEdgIsRounded(const SEdg* e) {
    return e != nullptr && e->picked != 0 && !e->leg.IsNull() && e->Value() > kRoundEdgMin;
}

namespace {

// Cross sections turning less than this (or nearly back on themselves) are
// not rounded: the faces are parallel.
constexpr double kRoundEdgMinSweep = 0.001;

bool RoundEdgFinite(const Vec3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The direction of the polygon edge that starts at q; zero without one.
Vec3<double> RoundEdgDir(const SPnt* q) {
    const BaseSeg<double>* s = q != nullptr ? q->Seg() : nullptr;
    if (s == nullptr || s->Count() < 2)
        return {};
    Vec3<double> d = s->PC(s->Count() - 1).CalcCp() - s->PC(0).CalcCp();
    d.Normalize();
    return d;
}

}  // namespace

RoundEdg::RoundEdg(SEdg& e, Points<double>& target, int roundMode, double /*tol*/, int /*count*/)
    : edge(&e), mode(roundMode) {
    const SPnt* a = e.pntS.Get();
    const SPnt* b = e.pntE.Get();
    if (mode < 0 || mode > 2 || a == nullptr || b == nullptr || a->pol.IsNull() || b->pol.IsNull())
        return;
    const Surf* sa = a->pol->surf;
    const Surf* sb = b->pol->surf;
    if (sa == nullptr || sb == nullptr)
        return;
    // Flat faces in one plane (or folded flat) have no edge to round; at a
    // NURBS face the sections' own turn decides (PatchEdg).
    if (sa->IsFSurf() && sb->IsFSurf()) {
        Vec3<double> na, nb;
        if (!sa->CalcNorm(na) || !sb->CalcNorm(nb))
            return;
        const double ang = na.Angle(nb);
        if (!(ang > kRoundEdgMinSweep && ang < M_PI - kRoundEdgMinSweep))
            return;
    }
    auto rail = [&](Container<Seg>& r, Spots& sp, int side) {
        return AllocRail(r, sp, side, target) || AllocGridRail(r, sp, side, target) ||
               AllocRingRail(r, sp, side, target);
    };
    if (!rail(railA, spotsA, 2) || !rail(railB, spotsB, 0) || railA.Count() != railB.Count())
        return;
    for (int i = 0; i < railA.Count(); ++i) {
        const Seg& ra = *railA[i];
        const Seg& rb = *railB[i];
        if (ra.Count() != rb.Count())
            continue;
        if (mode != 1) {
            PatchEdg(target, i);
            continue;
        }
        if (ra.Count() != 2) {
            // Curved rails: a ruled patch between them.
            DynamicGrid<int> idx;
            DynamicGrid<double> w;
            idx.Alloc(ra.Count(), 2);
            w.Alloc(ra.Count(), 2);
            for (int u = 0; u < ra.Count(); ++u) {
                idx.rows[u][0] = rb.Pnt(u);
                idx.rows[u][1] = ra.Pnt(u);
                w.rows[u][0] = rb.PC(u).Weight();
                w.rows[u][1] = ra.PC(u).Weight();
            }
            auto patch = std::make_unique<NurbsSurface<double>>(&target);
            if (patch->AllocGrid(idx, &w))
                patches.Add(patch.release(), 1);
            continue;
        }
        DynamicArray<int> idx;
        for (int k : {rb.Pnt(0), ra.Pnt(0), ra.Pnt(1), rb.Pnt(1)})
            idx.Add(k, 4);
        faces.Add(new NurbsCurve<double>(target, idx, true), 1);
    }
}

bool RoundEdg::AllocRail(Container<Seg>& rail, Spots& spots, int side, Points<double>& target) {
    const SPnt* p = side == 2 ? edge->pntS.Get() : edge->pntE.Get();
    const SPol* pol = p != nullptr ? p->pol.Get() : nullptr;
    const Seg* s = edge->seg.Get();
    if (pol == nullptr || pol->surf == nullptr || s == nullptr || s->Count() < 2)
        return false;
    const auto* flat = dynamic_cast<const OFlat*>(pol->opol.Get());
    int p0, p1;
    Vec3<double> n;
    if (flat == nullptr || !flat->OffsetLine(*p, p0, p1) || !pol->surf->CalcNorm(n))
        return false;
    if (side == 0)
        std::swap(p0, p1);
    const Vec3<double> e0 = s->PC(0).CalcCp(), e1 = s->PC(s->Count() - 1).CalcCp();
    const Vec3<double> q0 = target.Pos(p0), q1 = target.Pos(p1);
    // Zero-length edges and rails, and points that are not finite, give no
    // rail: nothing is built from them.
    if (!RoundEdgFinite(e0) || !RoundEdgFinite(e1) || !RoundEdgFinite(q0) || !RoundEdgFinite(q1) ||
        !(e0.Dist(e1) > 0) || !(q0.Dist(q1) > 0) || !RoundEdgFinite(n) || !n.Normalize())
        return false;
    auto line = std::make_unique<LineSegment<double>>();
    line->AllocLine(q0, q1);
    line->PM(0).pnt = p0;
    line->PM(1).pnt = p1;
    // K is the polygon normal with K x I pointing from the edge to the rail,
    // into what is left of the polygon.
    const Vec3<double> mid = (q0 + q1) * 0.5;
    Vec3<double> foot;
    mid.ProjEdge(foot, e0, e1);
    if (n.Cross(q1 - q0).Dot(mid - foot) < 0)
        n = n * -1.0;
    Container<EdgSpot<double>> iso;
    line->CalcEdgSpots(iso, n);
    if (iso.Count() == 0)
        return false;
    // The iso spots, with spots at the rail's ends where they have none (a
    // straight rail's frame is the same all along).
    auto list = std::make_unique<Container<EdgSpot<double>>>();
    const double t0 = line->StartT(), t1 = line->EndT();
    if (iso[0]->t > t0) {
        EdgSpot<double>* sp = iso[0]->Clone();
        sp->t = t0;
        sp->pnt = q0;
        list->Add(sp, iso.Count() + 2);
    }
    for (const EdgSpot<double>* sp : iso)
        list->Add(sp->Clone(), iso.Count() + 2);
    if (iso[iso.Count() - 1]->t < t1) {
        EdgSpot<double>* sp = iso[iso.Count() - 1]->Clone();
        sp->t = t1;
        sp->pnt = q1;
        list->Add(sp, 1);
    }
    for (EdgSpot<double>* sp : *list)
        sp->TurnSideIntoPolygon();
    // The polygon edges at the rail's ends: before the edge at its start,
    // after it at its end, in the polygon's own loop direction.
    const SPnt* before = pol->PrevSPnt(p->pos, true);
    const SPnt* after = pol->NextSPnt(p->pos, true);
    const SPnt* atEnd[2] = {side == 2 ? before : after, side == 2 ? after : before};
    for (int k = 0; k < 2; ++k) {
        EdgSpot<double>& sp = *(*list)[k == 0 ? 0 : list->Count() - 1];
        const Vec3<double> d = RoundEdgDir(atEnd[k]);
        if (!d.IsZero()) {
            sp.hasTan = true;
            sp.tan = k == 0 ? d : d * -1.0;
        }
        if (atEnd[k] == nullptr || !RoundEdgIsRounded(atEnd[k]->edge.Get()))
            continue;
        BRay3<double> t;
        s->CalcTan(t, k == 0 ? s->StartT() : s->EndT());
        if (k == 1)
            t.d = t.d * -1.0;
        const double dd = t.d.Dot(t.d);
        sp.projected = true;
        sp.proj = dd > 0 ? (sp.pnt - t.o).Dot(t.d) / dd : 0.0;
    }
    rail.Add(line.release(), 1);
    spots.Add(list.release(), 1);
    return true;
}

// A rational quadratic across at each end spot pair: from rail B through the
// middle of the projected points to rail A, weighted as the circular arc of
// that turn; along the rails it is linear.
int RoundEdg::PatchEdg(Points<double>& target, int i) {
    if (i < 0 || i >= railA.Count() || i >= railB.Count() || i >= spotsA.Count() || i >= spotsB.Count())
        return -1;
    const Seg& ra = *railA[i];
    const Seg& rb = *railB[i];
    const Container<EdgSpot<double>>& sa = *spotsA[i];
    const Container<EdgSpot<double>>& sb = *spotsB[i];
    const int n = ra.Count();
    if (n < 2 || rb.Count() != n || sa.Count() < 2 || sb.Count() < 2)
        return -1;
    // The sections at the rails' end spots; inner control points of curved
    // rails take the middle point's offset from rail A and the section's
    // weight interpolated between the ends (exact where the offset is the
    // same at both ends, as on a cylinder's rim).
    const EdgSpot<double>* endA[2] = {sa[0], sa[sa.Count() - 1]};
    const EdgSpot<double>* endB[2] = {sb[0], sb[sb.Count() - 1]};
    Vec3<double> mids[2];
    double wts[2];
    for (int u = 0; u < 2; ++u) {
        Vec3<double> pa, pb;
        EdgSpot<double>::CalcProjPoints(pa, pb, *endB[u], *endA[u]);
        mids[u] = (pa + pb) * 0.5;
        const int c = u == 0 ? 0 : n - 1;
        const Vec3<double> l1 = rb.PC(c).CalcCp() - mids[u], l2 = ra.PC(c).CalcCp() - mids[u];
        if (!RoundEdgFinite(mids[u]) || !(l1.Length() > 0) || !(l2.Length() > 0))
            return -1;
        const double sweep = M_PI - l1.Angle(l2);
        if (!(sweep > kRoundEdgMinSweep && sweep < M_PI - kRoundEdgMinSweep))
            return -1;
        wts[u] = std::cos(sweep / 2);
    }
    DynamicGrid<int> idx;
    DynamicGrid<double> w;
    idx.Alloc(n, 3);
    w.Alloc(n, 3);
    const Vec3<double> off[2] = {mids[0] - ra.PC(0).CalcCp(), mids[1] - ra.PC(n - 1).CalcCp()};
    for (int u = 0; u < n; ++u) {
        const double f = double(u) / (n - 1);
        const Vec3<double> mid =
            u == 0 ? mids[0] : (u == n - 1 ? mids[1] : ra.PC(u).CalcCp() + off[0] * (1 - f) + off[1] * f);
        if (!RoundEdgFinite(mid))
            return -1;
        const double wa = ra.PC(u).Weight(), wb = rb.PC(u).Weight();
        const int row[3] = {rb.Pnt(u), target.AddPoint(mid, 2), ra.Pnt(u)};
        const double wr[3] = {wb, wa * (wts[0] * (1 - f) + wts[1] * f), wa};
        for (int v = 0; v < 3; ++v) {
            idx.rows[u][v] = row[v];
            w.rows[u][v] = wr[v];
        }
    }
    auto patch = std::make_unique<NurbsSurface<double>>(&target);
    if (!patch->AllocGrid(idx, &w))
        return -1;
    patches.Add(patch.release(), 1);
    return patches.Count() - 1;
}

RoundEdg::~RoundEdg() = default;

bool RoundEdg::AtStart(const SPnt& p) const {
    const SPnt* s = edge->pntS.Get();
    const SPnt* e = edge->pntE.Get();
    const int m = p.MeshPnt();
    if (s != nullptr && s->MeshPnt() == m)
        return true;
    return !(e != nullptr && e->MeshPnt() == m);
}

bool RoundEdg::IsNSeg(const SPnt& p) const {
    const Seg* s = SegAt(p);
    return s != nullptr && s->Count() >= 2 && s->Pnt(0) != s->Pnt(s->Count() - 1);
}

// Patches: edge 3 of the first at the edge's start, else edge 1 of the last;
// flat faces: segment 0 of the first, else segment 2 of the last.
const BaseSeg<double>* RoundEdg::SegAt(const SPnt& p) const {
    const bool start = AtStart(p);
    if (patches.Count() > 0) {
        const NurbsSurface<double>* s = start ? patches[0] : patches[patches.Count() - 1];
        SObject<Seg>& end = ends[start ? 0 : 1];
        if (s != nullptr && end.IsNull())
            end.MoveObj(s->CalcGridEdg(e_AcwEdg4(start ? 3 : 1)));
        return end.Get();
    }
    if (faces.Count() == 0)
        return nullptr;
    const NurbsCurve<double>* f = start ? faces[0] : faces[faces.Count() - 1];
    return f != nullptr ? f->SegAt(start ? 0 : 2) : nullptr;
}

bool RoundEdg::CalcAlignTan(BRay3<double>& out, const SPnt& p) const {
    const ShaEdgLeg* leg = edge->leg.Get();
    if (leg == nullptr || leg->seg.IsNull() || leg->seg->Count() < 2)
        return false;
    const BaseSeg<double>& s = *leg->seg;
    const int m = p.MeshPnt();
    if (m >= 0 && m == s.Pnt(0)) {
        s.CalcTan(out, s.StartT());
        return true;
    }
    if (m >= 0 && m == s.Pnt(s.Count() - 1)) {
        s.CalcTan(out, s.EndT());
        out.d = out.d * -1.0;
        return true;
    }
    return false;
}

void RoundEdg::Join(Points<double>& target, RoundEdg& r1, RoundEdg& r2, const SPnt& p) {
    if (r1.patches.Count() == 0 || r2.patches.Count() == 0)
        return;
    const bool s1 = r1.AtStart(p), s2 = r2.AtStart(p);
    NurbsSurface<double>* a = s1 ? r1.patches[0] : r1.patches[r1.patches.Count() - 1];
    NurbsSurface<double>* b = s2 ? r2.patches[0] : r2.patches[r2.patches.Count() - 1];
    if (a == nullptr || b == nullptr || a == b)
        return;
    const auto ea = e_AcwEdg4(s1 ? 3 : 1), eb = e_AcwEdg4(s2 ? 3 : 1);
    // The two end sections run between the same two rail points; merge them
    // in the sense their first points agree.
    std::unique_ptr<Seg> ca(a->CalcGridEdg(ea)), cb(b->CalcGridEdg(eb));
    if (!ca || !cb || ca->Count() != cb->Count() || ca->Count() < 2)
        return;
    const bool reversed = ca->Pnt(0) != cb->Pnt(0);
    NurbsSurface<double>::ConnectSurfToSurfLegacy(target, *a, ea, *b, eb, reversed);
    r1.ends[s1 ? 0 : 1].ResetObj();
    r2.ends[s2 ? 0 : 1].ResetObj();
}

int RoundEdg::Draw(Polys& out) {
    const SPol* a = edge->polA.Get();
    return DrawRoundPieces(out, patches, faces, a != nullptr ? a->surf : nullptr);
}
