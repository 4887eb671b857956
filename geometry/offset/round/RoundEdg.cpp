// Edge rounds of the older mesh round (see RoundEdg.h).

#include "geometry/offset/round/RoundEdg.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/polys/Polys.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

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
        return AllocRail(r, sp, side, target) || AllocGridRail(r, sp, side, target);
    };
    if (!rail(railA, spotsA, 2) || !rail(railB, spotsB, 0))
        return;
    SplitFlatRail(target);
    AllocMissingRail(target);
    if (railA.Count() != railB.Count())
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

namespace {

// The oriented index of the cut src made on q's shared edge; -1 none.
int RoundEdgCutOn(const SPnt* q, const SPnt* src) {
    const SEdg* e = q != nullptr ? q->edge.Get() : nullptr;
    const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
    const BaseSeg<double>* qs = q != nullptr ? q->Seg() : nullptr;
    if (leg == nullptr || qs == nullptr || src == nullptr || qs->Count() < 2)
        return -1;
    return leg->FindOrientedCutI(OPolSrcObj(src), qs->Pnt(0), qs->Pnt(qs->Count() - 1));
}

// The unit tangent of s at t; zero when it has none.
Vec3<double> RoundEdgTan(const BaseSeg<double>* s, bool atEnd) {
    Vec3<double> d;
    if (s == nullptr || s->Count() < 2)
        return d;
    s->CalcTan(d, atEnd ? s->EndT() : s->StartT());
    if (!d.IsFinite() || !d.Normalize())
        return {};
    return d;
}

// The rail of p's edge on a flat face: the face curve's
// true offset of the edge, in the loop's direction, less the connection
// pieces before and after it that the neighbours' cuts say belong to the
// round (the rail's end then takes their far end, and the face curve closes
// up); with the tangents of the face pieces before and after it.
bool RoundEdgFaceRail(std::unique_ptr<BaseSeg<double>>& rail, Vec3<double>& tanBefore, Vec3<double>& tanAfter,
                      OFlat& flat, const SPnt& p, Points<double>& target) {
    using OSL = OffsetSegLegacy<double>;
    const IhPntI at = flat.LocateFSurSegI(OSL::kOffset, p.pos);
    if (at.loop < 0 || flat.faceCurs[at.loop] == nullptr)
        return false;
    Container<BaseSeg<double>>& segs = flat.faceCurs[at.loop]->SegM();
    const int m = segs.Count();
    BaseSeg<double>* r = segs[at.index];
    const BaseSeg<double>* ps = p.Seg();
    if (r == nullptr || ps == nullptr || ps->Count() < 2)
        return false;
    if (m < 2) {
        // A closed offset of a closed edge rounds all of it.
        if (r->Pnt(0) != r->Pnt(r->Count() - 1))
            return false;
        rail.reset(r->Clone());
        return rail != nullptr;
    }
    const SPol& pol = *p.pol;
    const SPnt* prev = pol.PrevSPnt(p.pos, true);
    const SPnt* next = pol.NextSPnt(p.pos, true);
    const int c3 = RoundEdgCutOn(prev, &p), c4 = RoundEdgCutOn(next, &p);
    const int c5 = prev != nullptr ? RoundEdgCutOn(prev, prev->prev.Get()) : -1;
    const int c6 = next != nullptr ? RoundEdgCutOn(next, next->next.Get()) : -1;
    int nb = c3 >= 0 && c5 > c3 ? c5 - c3 : 0;
    int na = c4 >= 0 && c6 > c4 ? c6 - c4 : 0;
    auto kindOf = [&](int i) {
        const BaseSeg<double>* q = segs[WrapIndex(i, m)];
        const int id = q != nullptr ? q->id : -1;
        return id >= 0 && id < flat.ids.Count() ? int(flat.ids[id].kind) : -1;
    };
    const int ri = at.index;
    // A step between two offsets beside the rail goes with the rail when
    // the rail reaches nearer the edge's end than the step does.
    const Vec3<double> v0 = ps->PC(0).CalcCp(), v1 = ps->PC(ps->Count() - 1).CalcCp();
    if (nb == 0 && m >= 3 && kindOf(ri - 1) == OSL::kStep && kindOf(ri - 2) == OSL::kOffset) {
        const BaseSeg<double>& q = *segs[WrapIndex(ri - 1, m)];
        if (r->PC(0).CalcCp().Dist(v0) < q.PC(0).CalcCp().Dist(v0))
            nb = 1;
    }
    if (na == 0 && m >= 3 && kindOf(ri + 1) == OSL::kStep && kindOf(ri + 2) == OSL::kOffset) {
        const BaseSeg<double>& q = *segs[(ri + 1) % m];
        if (r->PC(r->Count() - 1).CalcCp().Dist(v1) < q.PC(q.Count() - 1).CalcCp().Dist(v1))
            na = 1;
    }
    if (nb + na > 0 && nb + na < m - 1) {
        const BaseSeg<double>* first = segs[WrapIndex(ri - nb, m)];
        const BaseSeg<double>* last = segs[(ri + na) % m];
        if (first == nullptr || last == nullptr)
            return false;
        if (nb > 0)
            r->PM(0).pnt = first->Pnt(0);
        if (na > 0)
            r->PM(r->Count() - 1).pnt = last->Pnt(last->Count() - 1);
        r->RefreshP(target);
        DynamicArray<int> gone;
        for (int i = 1; i <= nb; ++i)
            gone.Add(WrapIndex(ri - i, m), nb + na);
        for (int i = 1; i <= na; ++i)
            gone.Add((ri + i) % m, nb + na);
        segs.Delete(gone);
    }
    const int n = segs.Count();
    int k = 0;
    while (k < n && segs[k] != r)
        ++k;
    if (k == n)
        return false;
    tanBefore = RoundEdgTan(segs[WrapIndex(k - 1, n)], true);
    tanAfter = RoundEdgTan(segs[(k + 1) % n], false);
    rail.reset(r->Clone());
    return rail != nullptr;
}

// The spots of a flat rail piece: its iso spots with K = n, and spots at
// its ends where it has none; J into the polygon. Null when it has none or
// a spot is not finite.
std::unique_ptr<Container<EdgSpot<double>>> RoundEdgFlatSpots(const BaseSeg<double>& line,
                                                              const Vec3<double>& n) {
    Container<EdgSpot<double>> iso;
    line.CalcEdgSpots(iso, n);
    if (iso.Count() == 0)
        return nullptr;
    // The iso spots, with spots at the rail's ends where they have none.
    auto list = std::make_unique<Container<EdgSpot<double>>>();
    const double t0 = line.StartT(), t1 = line.EndT();
    auto endSpot = [&](const EdgSpot<double>& near, double t) {
        EdgSpot<double>* sp = near.Clone();
        sp->t = t;
        line.CalcPnt(sp->pnt, t);
        Vec3<double> d;
        line.CalcTan(d, t);
        if (d.IsFinite() && d.Normalize())
            sp->i = d;
        return sp;
    };
    if (iso[0]->t > t0)
        list->Add(endSpot(*iso[0], t0), iso.Count() + 2);
    for (const EdgSpot<double>* sp : iso)
        list->Add(sp->Clone(), iso.Count() + 2);
    if (iso[iso.Count() - 1]->t < t1)
        list->Add(endSpot(*iso[iso.Count() - 1], t1), 1);
    for (EdgSpot<double>* sp : *list) {
        sp->TurnSideIntoPolygon();
        if (!sp->pnt.IsFinite())
            return nullptr;
    }
    return list;
}

// The parameter of s nearest q: the best of a coarse walk, refined by the
// perpendicular search round it where that converges.
double RoundEdgFootT(const BaseSeg<double>& s, const Vec3<double>& q) {
    constexpr int kSteps = 64;
    const double t0 = s.StartT(), t1 = s.EndT(), h = (t1 - t0) / kSteps;
    double best = t0, bestD = -1;
    for (int i = 0; i <= kSteps; ++i) {
        Vec3<double> p;
        s.CalcPnt(p, t0 + h * i);
        const double d = p.Dist(q);
        if (bestD < 0 || d < bestD)
            best = t0 + h * i, bestD = d;
    }
    BaseSeg<double>::CutT c;
    if (s.IteratePerpPnt(c, q, std::max(t0, best - h), std::min(t1, best + h)) && std::isfinite(c.t))
        return c.t;
    return best;
}

// The end spot's cross tangent and projection carried onto another spot.
void RoundEdgTakeEnd(EdgSpot<double>& to, const EdgSpot<double>& from) {
    to.hasTan = from.hasTan;
    to.tan = from.tan;
    to.projected = from.projected;
    to.proj = from.proj;
}

}  // namespace

bool RoundEdg::AllocRail(Container<Seg>& rail, Spots& spots, int side, Points<double>& target) {
    const SPnt* p = side == 2 ? edge->pntS.Get() : edge->pntE.Get();
    const SPol* pol = p != nullptr ? p->pol.Get() : nullptr;
    const Seg* s = edge->seg.Get();
    if (pol == nullptr || pol->surf == nullptr || s == nullptr || s->Count() < 2)
        return false;
    auto* flat = dynamic_cast<OFlat*>(pol->opol.GetM());
    const Vec3<double> e0 = s->PC(0).CalcCp(), e1 = s->PC(s->Count() - 1).CalcCp();
    // Zero-length edges and rails, and points that are not finite, give no
    // rail: nothing is built from them.
    if (flat == nullptr || !e0.IsFinite() || !e1.IsFinite() || !(e0.Dist(e1) > 0))
        return false;
    const SPnt* before = pol->PrevSPnt(p->pos, true);
    const SPnt* after = pol->NextSPnt(p->pos, true);
    // The rail in the loop's direction, K with K x I from the edge into what
    // is left of the polygon, and the boundary's directions before and
    // after it.
    std::unique_ptr<Seg> line;
    Vec3<double> tanBefore, tanAfter;
    if (!RoundEdgFaceRail(line, tanBefore, tanAfter, *flat, *p, target))
        return false;
    // The offsets went to the left in the frame's plane: the loops run
    // anticlockwise round I x J (K may point the other way).
    Vec3<double> n = flat->frame.I.Cross(flat->frame.J);
    if (!n.IsFinite() || !n.Normalize())
        return false;
    for (int k = 0; k < line->Count(); ++k)
        if (line->Pnt(k) < 0 || !line->PC(k).CalcCp().IsFinite())
            return false;
    if (SMeshIsSegDegenerate(*line))
        return false;
    // Both rails run in the edge's direction.
    if (side == 0) {
        line->Reverse();
        n = n * -1.0;
    }
    std::unique_ptr<Container<EdgSpot<double>>> list = RoundEdgFlatSpots(*line, n);
    if (!list)
        return false;
    // The cross tangents at the rail's ends: the boundary arriving at its
    // start, leaving its end, in the polygon's own loop direction.
    const SPnt* atEnd[2] = {side == 2 ? before : after, side == 2 ? after : before};
    const Vec3<double> tans[2] = {side == 2 ? tanBefore : tanAfter, side == 2 ? tanAfter : tanBefore};
    for (int k = 0; k < 2; ++k) {
        EdgSpot<double>& sp = *(*list)[k == 0 ? 0 : list->Count() - 1];
        const Vec3<double>& d = tans[k];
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
        if (!mids[u].IsFinite() || !(l1.Length() > 0) || !(l2.Length() > 0))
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
        if (!mid.IsFinite())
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

bool RoundEdg::SplitFlatRail(Points<double>& target) {
    using OSL = OffsetSegLegacy<double>;
    const SPnt* ends[2] = {edge->pntS.Get(), edge->pntE.Get()};
    OFlat* flats[2] = {nullptr, nullptr};
    bool grids[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        const SPol* pol = ends[k] != nullptr ? ends[k]->pol.Get() : nullptr;
        if (pol == nullptr || pol->opol.IsNull())
            continue;
        flats[k] = dynamic_cast<OFlat*>(pol->opol.GetM());
        grids[k] = dynamic_cast<const ONurb*>(pol->opol.Get()) != nullptr;
    }
    // f: the flat side (0 rail A, 1 rail B).
    const int f = flats[0] != nullptr && grids[1] ? 0 : flats[1] != nullptr && grids[0] ? 1 : -1;
    if (f < 0)
        return false;
    Container<Seg>& fr = f == 0 ? railA : railB;
    Spots& fs = f == 0 ? spotsA : spotsB;
    const Container<Seg>& gr = f == 0 ? railB : railA;
    if (fr.Count() != 1 || fs.Count() != 1 || fs[0] == nullptr || fs[0]->Count() < 2 || gr.Count() < 2)
        return false;
    OFlat& flat = *flats[f];
    const IhPntI at = flat.LocateFSurSegI(OSL::kOffset, ends[f]->pos);
    if (at.loop < 0 || flat.faceCurs[at.loop] == nullptr)
        return false;
    Container<Seg>& segs = flat.faceCurs[at.loop]->SegM();
    Seg* r = segs[at.index];
    const Seg& rail = *fr[0];
    // The rail is r's copy, reversed on rail B.
    if (r == nullptr || r->Count() < 2 || rail.Count() != r->Count() ||
        r->Pnt(0) != rail.Pnt(f == 0 ? 0 : rail.Count() - 1) ||
        r->Pnt(r->Count() - 1) != rail.Pnt(f == 0 ? rail.Count() - 1 : 0))
        return false;
    // The feet of the patch rail's joints on r, in r's direction.
    const double t0 = r->StartT(), t1 = r->EndT();
    std::vector<double> ts;
    for (int j = 0; j + 1 < gr.Count(); ++j) {
        const Seg* g = gr[j];
        if (g == nullptr || g->Count() < 2)
            return false;
        const double t = RoundEdgFootT(*r, g->PC(g->Count() - 1).CalcCp());
        if (!std::isfinite(t))
            return false;
        ts.push_back(t);
    }
    if (f == 1)
        std::reverse(ts.begin(), ts.end());
    const double margin = (t1 - t0) * 1e-6;
    for (size_t j = 0; j < ts.size(); ++j)
        if (!(ts[j] > (j == 0 ? t0 : ts[j - 1]) + margin) || !(ts[j] < t1 - margin))
            return false;
    // r's pieces between the feet, and their spots in the edge's direction
    // (positions only): nothing enters the point table until all are made.
    Vec3<double> n = flat.frame.I.Cross(flat.frame.J);
    if (!n.IsFinite() || !n.Normalize())
        return false;
    if (f == 1)
        n = n * -1.0;
    const int m = int(ts.size()) + 1;
    Container<Seg> pieces;
    Spots lists;
    for (int j = 0; j < m; ++j) {
        const double a = j == 0 ? t0 : ts[j - 1], b = j < m - 1 ? ts[j] : t1;
        Seg* q = r->CloneCrop(a, b, nullptr, nullptr, 0.0);
        if (q == nullptr)
            return false;
        pieces.Add(q, m);
        if (q->Count() != r->Count() || SMeshIsSegDegenerate(*q))
            return false;
    }
    for (int j = 0; j < m; ++j) {
        std::unique_ptr<Seg> q(pieces[f == 0 ? j : m - 1 - j]->Clone());
        if (!q)
            return false;
        if (f == 1)
            q->Reverse();
        std::unique_ptr<Container<EdgSpot<double>>> list = RoundEdgFlatSpots(*q, n);
        if (!list)
            return false;
        lists.Add(list.release(), m);
    }
    // The pieces on r's own end points; each joint one new point both
    // neighbours use. The rail pieces are their copies in the edge's
    // direction.
    int from = r->Pnt(0);
    for (int j = 0; j < m; ++j) {
        Seg* q = pieces[j];
        q->ClearPnt();
        q->PM(0).pnt = from;
        if (j == m - 1)
            q->PM(q->Count() - 1).pnt = r->Pnt(r->Count() - 1);
        q->RefreshNoPnt(target);
        q->RefreshP(target);
        q->id = r->id;
        from = q->Pnt(q->Count() - 1);
    }
    Container<Seg> rails;
    for (int j = 0; j < m; ++j) {
        Seg* q = pieces[f == 0 ? j : m - 1 - j]->Clone();
        if (q == nullptr)
            return false;
        if (f == 1)
            q->Reverse();
        rails.Add(q, m);
    }
    // The rail's own end spots keep their cross tangents and projections.
    const Container<EdgSpot<double>>& old = *fs[0];
    RoundEdgTakeEnd(*(*lists[0])[0], *old[0]);
    Container<EdgSpot<double>>& lastList = *lists[m - 1];
    RoundEdgTakeEnd(*lastList[lastList.Count() - 1], *old[old.Count() - 1]);
    // The face curve takes the pieces in r's place.
    DynamicArray<int> gone;
    gone.Add(at.index, 1);
    segs.Delete(gone);
    InsertCont(segs, pieces, at.index);
    gone[0] = 0;
    fr.Delete(gone);
    fs.Delete(gone);
    InsertCont(fr, rails, 0);
    InsertCont(fs, lists, 0);
    return true;
}
