// Corner rounds of the older mesh round (see RoundCorn.h).

#include "geometry/offset/round/RoundCorn.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

// Below this a handle value rounds nothing.
constexpr double kRoundCornMin = 1e-10;

// The edge's round when the edge is rounded: picked, with a cut record, a
// value above the minimum and a round.
RoundEdg* RoundCornRoundOf(const SEdg& e) {
    if (e.picked == 0 || e.leg.IsNull() || e.Value() <= kRoundCornMin)
        return nullptr;
    return e.round.GetM();
}

// The number of distinct shared points on p's ring round its vertex
// (following next until a point repeats or the ring breaks), which bounds
// every walk round it: a ring that does not return to p is walked once.
int RoundCornRingCount(const SPnt& p) {
    std::set<const SPnt*> seen;
    for (const SPnt* c = &p; c != nullptr && seen.insert(c).second;)
        c = c->next.Get();
    return int(seen.size());
}

// The target point of source point s; -1 when it has none.
int RoundCornTarget(Remap<double>& remap, int s) {
    DynamicArray<int> one;
    one.Add(s, 1);
    return s >= 0 && remap.RemapPntLegacy(one) ? one[0] : -1;
}

// The normal of a closed face curve by its control points (Newell's sum),
// not normalised; zero when flat or empty.
Vec3<double> RoundCornNormal(const NurbsCurve<double>& c) {
    std::vector<Vec3<double>> q;
    for (int i = 0; i < c.SegCount(); ++i)
        if (const BaseSeg<double>* s = c.SegAt(i))
            for (int k = 0; k + 1 < s->Count(); ++k)
                q.push_back(s->PC(k).CalcCp());
    Vec3<double> n;
    for (size_t i = 0; i < q.size(); ++i) {
        const Vec3<double>&a = q[i], &b = q[(i + 1) % q.size()];
        n = n + Vec3<double>((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// The ends of two rounds meeting at a vertex: m the point they share, c1
// and c2 their far ends (of s1, of s2); fromM when s1 runs from m. False
// when they share no single point.
bool RoundCornSharedEnd(const BaseSeg<double>& s1, const BaseSeg<double>& s2, int& m, int& c1, int& c2,
                        bool& fromM) {
    const int a1 = s1.Pnt(0), b1 = s1.Pnt(s1.Count() - 1);
    const int a2 = s2.Pnt(0), b2 = s2.Pnt(s2.Count() - 1);
    if (a1 < 0 || b1 < 0 || a2 < 0 || b2 < 0)
        return false;
    if (a1 == a2 || a1 == b2)
        m = a1, c1 = b1, c2 = a1 == a2 ? b2 : a2;
    else if (b1 == a2 || b1 == b2)
        m = b1, c1 = a1, c2 = b1 == a2 ? b2 : a2;
    else
        return false;
    fromM = a1 == m;
    return c1 != c2 && c1 != m && c2 != m;
}

}  // namespace

RoundCorn::RoundCorn(Remap<double>& remap, SPnt& p, double /*tol*/, int /*count*/)
    : self(kThisLink, this), pnt(&p) {
    p.corn = *this;
    DynamicArray<SEdg*> ring;
    p.ExportInnerEdgsAcw(ring, RoundCornRingCount(p));
    for (SEdg* e : ring) {
        SPnt* q = e->SPntMP(p);
        if (q != nullptr && q->corn.IsNull())
            q->corn = *this;
    }
    const int n = ring.Count();
    DynamicArray<int> rounded;
    for (int i = 0; i < n; ++i)
        if (RoundCornRoundOf(*ring[i]) != nullptr)
            rounded.Add(i, 4);
    if (n == 2 && rounded.Count() == 1) {
        RoundEdg& r = *ring[rounded[0]]->round;
        if (r.IsNSeg(p))
            PatchEdgEnd(remap, r, p);
        return;
    }
    if (n == 4) {
        Corner4(remap, ring, rounded);
        return;
    }
    if (n != 3)
        return;
    if (rounded.Count() == 3) {
        // From the smallest value round: the ends of h and h + 1 reversed and
        // of h + 2; straight ends make the flat triangle.
        int h = 0;
        for (int i = 1; i < 3; ++i)
            if (ring[i]->Value() < ring[h]->Value())
                h = i;
        const RoundEdg* r[3] = {ring[h]->round.Get(), ring[(h + 1) % 3]->round.Get(),
                                ring[(h + 2) % 3]->round.Get()};
        const BaseSeg<double>* s[3];
        bool straight = true;
        for (int i = 0; i < 3; ++i) {
            s[i] = r[i]->IsNSeg(p) ? r[i]->SegAt(p) : nullptr;
            if (s[i] == nullptr)
                return;
            straight = straight && s[i]->Count() == 2;
        }
        if (!straight) {
            PatchCorner(remap.target, *s[0], *s[1], *s[2]);
            return;
        }
        // w = s[0] reversed, j = s[1] reversed: w's first and last, j's first.
        // A ruled chamfer patch's end runs the other way from a flat face's
        // and the patch is wound the other way too: keep its sense, and
        // take j's end that w does not hold.
        const bool patchEnd = r[0]->patches.Count() > 0 || r[0]->faces.Count() == 0;
        const int a = s[0]->Pnt(patchEnd ? 0 : 1), b = s[0]->Pnt(patchEnd ? 1 : 0);
        int c = s[1]->Pnt(1);
        if (c == a || c == b)
            c = s[1]->Pnt(0);
        DynamicArray<int> idx;
        for (int i : {a, b, c})
            idx.Add(i, 3);
        if (a >= 0 && b >= 0 && c >= 0 && a != b && c != a && c != b)
            faces.Add(new NurbsCurve<double>(remap.target, idx, true), 1);
        return;
    }
    if (rounded.Count() == 2) {
        // In a ring of three two rounds are always neighbours.
        JoinTwo(remap, *ring[rounded[0]]->round, *ring[rounded[1]]->round);
        return;
    }
    if (rounded.Count() != 1)
        return;
    // One round: the polygon after it round the vertex takes its end into
    // its corner, else the end is capped.
    SEdg& m = *ring[rounded[0]];
    RoundEdg& r = *m.round;
    const BaseSeg<double>* end = r.IsNSeg(p) ? r.SegAt(p) : nullptr;
    if (end == nullptr)
        return;
    const SPnt* at = m.SPntMP(p);
    const SPnt* after = at != nullptr ? at->next.Get() : nullptr;
    SPol* pol = after != nullptr ? after->pol.Get() : nullptr;
    const int had = faces.Count();
    if (pol != nullptr && !pol->opol.IsNull() && pol->opol->RoundCorner(remap, faces, p.MeshPnt(), *end)) {
        // A patch gives its corner as a curve round its own edges, in the
        // sense of the round's end segment (a chamfer's runs the other way
        // from a fillet's): wind it against the edge's inward tangent.
        BRay3<double> tan;
        if (r.CalcAlignTan(tan, p))
            for (int i = had; i < faces.Count(); ++i)
                if (faces[i] != nullptr && RoundCornNormal(*faces[i]).Dot(tan.d) > 0)
                    faces[i]->Reverse();
        return;
    }
    PatchEdgEnd(remap, r, p);
}

// The patch of four boundaries w = a reversed, a side collapsed to j's end,
// k = c and j = b reversed, on the rounds' own points along its edges.
void RoundCorn::PatchCorner(Points<double>& target, const BaseSeg<double>& a, const BaseSeg<double>& b,
                            const BaseSeg<double>& c) {
    std::unique_ptr<NurbsSegment<double>> w(NurbsSegment<double>::CloneNSeg(a));
    std::unique_ptr<NurbsSegment<double>> j(NurbsSegment<double>::CloneNSeg(b));
    std::unique_ptr<NurbsSegment<double>> k(NurbsSegment<double>::CloneNSeg(c));
    if (!w || !j || !k || w->Count() < 2 || j->Count() < 2 || k->Count() < 2)
        return;
    w->Reverse();
    j->Reverse();
    std::unique_ptr<BaseSeg<double>> one(j->CloneSingular(j->PC(j->Count() - 1)));
    std::unique_ptr<NurbsSegment<double>> deg(one ? NurbsSegment<double>::CloneNSeg(*one) : nullptr);
    if (!deg)
        return;
    auto patch = std::make_unique<NurbsSurface<double>>(&target);
    if (!patch->PatchLegacy(*w, *deg, *k, *j, nullptr))
        return;
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(0), *w, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(1), *j, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(2), *deg, true);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(3), *k, true);
    patch->RefreshNoPnt(target);
    patches.Add(patch.release(), 1);
}

// Two rounds at a vertex of three edges: their ends share the point on the
// face between them. Where the faces meet at other than right angles their
// far ends sit at different cuts of the edge that is not rounded; the gap
// between the two ends and that edge's piece is filled (a flat triangle
// between straight ends, else a patch collapsed at the shared point).
void RoundCorn::JoinTwo(Remap<double>& remap, RoundEdg& r1, RoundEdg& r2) {
    const SPnt& p = *pnt;
    if (!r1.IsNSeg(p) || !r2.IsNSeg(p))
        return;
    const BaseSeg<double>* s1 = r1.SegAt(p);
    const BaseSeg<double>* s2 = r2.SegAt(p);
    if (s1 == nullptr || s2 == nullptr)
        return;
    const int a1 = s1->Pnt(0), b1 = s1->Pnt(s1->Count() - 1);
    const int a2 = s2->Pnt(0), b2 = s2->Pnt(s2->Count() - 1);
    if (a1 < 0 || b1 < 0 || a2 < 0 || b2 < 0)
        return;
    if ((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2)) {
        RoundEdg::Join(remap.target, r1, r2, p);
        return;
    }
    // m: the shared end; c1, c2: the far ends.
    int m, c1, c2;
    bool fromM;
    if (!RoundCornSharedEnd(*s1, *s2, m, c1, c2, fromM))
        return;
    if (s1->Count() == 2 && s2->Count() == 2) {
        // Wound like the faces beside it: the edge from m to c1 runs the
        // other way round than in r1's face.
        DynamicArray<int> idx;
        for (int i : {m, fromM ? c2 : c1, fromM ? c1 : c2})
            idx.Add(i, 3);
        faces.Add(new NurbsCurve<double>(remap.target, idx, true), 1);
        return;
    }
    if (s1->Count() != s2->Count())
        return;
    // The patch runs m, c1, c2 round: wound like the triangle, it starts
    // along the round whose end does not run from m.
    if (s1->Pnt(0) == m)
        PatchGap(remap.target, *s2, *s1, m, c2, c1);
    else
        PatchGap(remap.target, *s1, *s2, m, c1, c2);
}

// The patch between u0 (m to c1, from s1), u1 (m to c2, from s2), the side
// collapsed to m and the line c1 to c2.
void RoundCorn::PatchGap(Points<double>& target, const BaseSeg<double>& s1, const BaseSeg<double>& s2, int m,
                         int c1, int c2) {
    std::unique_ptr<NurbsSegment<double>> u0(NurbsSegment<double>::CloneNSeg(s1));
    std::unique_ptr<NurbsSegment<double>> u1(NurbsSegment<double>::CloneNSeg(s2));
    if (!u0 || !u1 || u0->Count() < 2 || u1->Count() < 2)
        return;
    if (u0->Pnt(0) != m)
        u0->Reverse();
    if (u1->Pnt(0) != m)
        u1->Reverse();
    LineSegment<double> line;
    line.AllocLine(target.Pos(c1), target.Pos(c2));
    line.PM(0).pnt = c1;
    line.PM(1).pnt = c2;
    std::unique_ptr<NurbsSegment<double>> side(NurbsSegment<double>::CloneNSeg(line));
    std::unique_ptr<BaseSeg<double>> one(line.CloneSingular(u0->PC(0)));
    std::unique_ptr<NurbsSegment<double>> deg(one ? NurbsSegment<double>::CloneNSeg(*one) : nullptr);
    if (!side || !deg)
        return;
    auto patch = std::make_unique<NurbsSurface<double>>(&target);
    if (!patch->PatchLegacy(*u0, *u1, *deg, *side, nullptr))
        return;
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(0), *u0, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(1), *side, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(2), *u1, true);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(3), *deg, true);
    patch->RefreshNoPnt(target);
    patches.Add(patch.release(), 1);
}

// Four edges: four rounds close with a flat quadrilateral (straight ends)
// or a patch of the four ends; two rounds join; one or three build nothing.
void RoundCorn::Corner4(Remap<double>& remap, const DynamicArray<SEdg*>& ring,
                        const DynamicArray<int>& rounded) {
    const SPnt& p = *pnt;
    if (rounded.Count() == 2) {
        RoundEdg& r1 = *ring[rounded[0]]->round;
        RoundEdg& r2 = *ring[rounded[1]]->round;
        const int had = faces.Count() + patches.Count();
        JoinTwo(remap, r1, r2);
        if (faces.Count() + patches.Count() > had)
            CloseApex(remap, r1, r2);
        return;
    }
    if (rounded.Count() != 4)
        return;
    const BaseSeg<double>* s[4];
    bool straight = true;
    for (int i = 0; i < 4; ++i) {
        const RoundEdg* r = ring[i]->round.Get();
        s[i] = r != nullptr && r->IsNSeg(p) ? r->SegAt(p) : nullptr;
        if (s[i] == nullptr)
            return;
        straight = straight && s[i]->Count() == 2;
    }
    if (!straight) {
        PatchCorner4(remap.target, s);
        return;
    }
    // v = s[0] reversed, k = s[2]: v's first and last, k's last and first.
    DynamicArray<int> idx;
    for (int i : {s[0]->Pnt(1), s[0]->Pnt(0), s[2]->Pnt(1), s[2]->Pnt(0)})
        idx.Add(i, 4);
    for (int i = 0; i < 4; ++i)
        if (idx[i] < 0 || idx[i] == idx[(i + 1) % 4])
            return;
    faces.Add(new NurbsCurve<double>(remap.target, idx, true), 1);
}

// Two neighbouring rounds of a vertex of four edges, once their gap is
// filled: the faces beyond them are cut back along the unrounded edges to
// the rounds' far ends, while the face between those edges keeps the vertex.
// The triangle of the vertex and the far ends closes the mesh there, wound
// against the gap piece's side from one far end to the other.
void RoundCorn::CloseApex(Remap<double>& remap, const RoundEdg& r1, const RoundEdg& r2) {
    const SPnt& p = *pnt;
    const BaseSeg<double>* s1 = r1.SegAt(p);
    const BaseSeg<double>* s2 = r2.SegAt(p);
    int m, c1, c2;
    bool fromM;
    if (s1 == nullptr || s2 == nullptr || !RoundCornSharedEnd(*s1, *s2, m, c1, c2, fromM))
        return;
    const int v = RoundCornTarget(remap, p.MeshPnt());
    if (v < 0 || v == m || v == c1 || v == c2)
        return;
    // A gap patch's outline runs the same way as the gap triangle's would,
    // but a patch faces the other way round it.
    const bool flip = (s1->Count() == 2 && s2->Count() == 2) != fromM;
    DynamicArray<int> idx;
    for (int i : {v, flip ? c2 : c1, flip ? c1 : c2})
        idx.Add(i, 3);
    faces.Add(new NurbsCurve<double>(remap.target, idx, true), 1);
}

// The patch of the four ends v = s0 reversed, k = s2, j = s3, w = s1
// reversed, on the rounds' own points along its edges.
void RoundCorn::PatchCorner4(Points<double>& target, const BaseSeg<double>* const s[4]) {
    std::unique_ptr<NurbsSegment<double>> c[4];
    for (int i = 0; i < 4; ++i) {
        c[i].reset(NurbsSegment<double>::CloneNSeg(*s[i]));
        if (!c[i] || c[i]->Count() < 2)
            return;
    }
    NurbsSegment<double>&v = *c[0], &w = *c[1], &k = *c[2], &j = *c[3];
    v.Reverse();
    w.Reverse();
    auto patch = std::make_unique<NurbsSurface<double>>(&target);
    if (!patch->PatchLegacy(v, k, j, w, nullptr))
        return;
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(0), v, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(1), w, false);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(2), k, true);
    patch->ConnectSegToSurfLegacy(target, e_AcwEdg4(3), j, true);
    patch->RefreshNoPnt(target);
    patches.Add(patch.release(), 1);
}

RoundCorn::~RoundCorn() {
    self.ReleaseFromRef();
}

// The triangle of r's end at p and the vertex, facing along the edge.
int RoundCorn::PatchEdgEnd(Remap<double>& remap, RoundEdg& r, SPnt& /*p*/) {
    const BaseSeg<double>* s = r.SegAt(*pnt);
    const int v = RoundCornTarget(remap, pnt->MeshPnt());
    const int m = s != nullptr ? s->Count() : 0;
    if (m < 2 || v < 0 || s->Pnt(0) < 0 || s->Pnt(m - 1) < 0 || s->Pnt(0) == v || s->Pnt(m - 1) == v)
        return -1;
    const Points<double>& t = remap.target;
    const Vec3<double> a = t.Pos(s->Pnt(0)), b = t.Pos(s->Pnt(m - 1)), c = t.Pos(v);
    const Vec3<double> n = (b - a).Cross(c - b);
    BRay3<double> tan;
    const bool turn = r.CalcAlignTan(tan, *pnt) && n.Dot(tan.d) < 0;
    if (m != 2) {
        // A curved end (a fillet's arc at a patch face): the end and two
        // lines through the vertex, wound as the triangle would be.
        Container<BaseSeg<double>> chain;
        BaseSeg<double>* end = s->Clone();
        if (turn)
            end->Reverse();
        const int e0 = end->Pnt(0), e1 = end->Pnt(m - 1);
        chain.Add(end, 3);
        for (auto [from, to] : {std::pair<int, int>{e1, v}, std::pair<int, int>{v, e0}}) {
            auto* line = new LineSegment<double>();
            line->AllocLine(t.Pos(from), t.Pos(to));
            line->PM(0).pnt = from;
            line->PM(1).pnt = to;
            chain.Add(line, 3);
        }
        faces.Add(new NurbsCurve<double>(remap.target, chain, true), faces.Count() + 1);
        return faces.Count() - 1;
    }
    DynamicArray<int> idx;
    idx.Add(turn ? v : s->Pnt(0), 3);
    idx.Add(s->Pnt(1), 3);
    idx.Add(turn ? s->Pnt(0) : v, 3);
    faces.Add(new NurbsCurve<double>(remap.target, idx, true), faces.Count() + 1);
    return faces.Count() - 1;
}

int RoundCorn::Draw(Polys& out) {
    const SPol* p = pnt->pol.Get();
    return DrawRoundPieces(out, patches, faces, p != nullptr ? p->surf : nullptr);
}
