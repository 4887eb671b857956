// Records of the mesh offset: shared edges from picks, the shared polygons'
// loops and corner angles, and the linking of an edge to its polygons.

#include <cmath>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/round/RoundCorn.h"
#include "geometry/offset/round/RoundEdg.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "view/HndParam.h"

// Point ids decide when the first one is not negative: 4, 4, 4 is degenerate, while 4, 7 is not
// even if both lie at one place. With a negative first id, positions are compared. A segment that
// passes has at least two points.
bool SMeshIsSegDegenerate(const BaseSeg<double>& s) {
    const int n = s.Count();
    if (n < 2)
        return true;
    for (int i = 1; i < n; ++i) {
        if (s.Pnt(0) >= 0 ? s.Pnt(i) != s.Pnt(0) : !(s.PC(i).CalcCp() == s.PC(0).CalcCp()))
            return false;
    }
    return true;
}

namespace {

// Every control point at one place though on different points: a picked
// edge of zero length, which has no direction to offset or round along.
bool SMeshIsSegPointLike(const BaseSeg<double>& s) {
    // PC(0) needs a control point; AllocFromSegs calls this only after SMeshIsSegDegenerate has
    // turned away segments with fewer than two.
    const Vec3<double> a = s.PC(0).CalcCp();
    for (int i = 1; i < s.Count(); ++i)
        if (!(s.PC(i).CalcCp() == a))
            return false;
    return true;
}

}  // namespace

// ---- SPnt

SPnt::SPnt(const SPol& p, IhPntI at) : self(kThisLink, this), pos(at) {
    pol = p;
}

SPnt::~SPnt() {
    self.ReleaseFromRef();
}

const BaseSeg<double>* SPnt::Seg() const {
    const SPol* p = pol.Get();
    return p != nullptr ? p->SegAt(pos) : nullptr;
}

// A record owns the edge leaving its corner, already turned to the loop's direction by
// AllocSPolSPnt, so the first point is the corner itself. A missing or empty segment gives -1.
int SPnt::MeshPnt() const {
    const BaseSeg<double>* s = Seg();
    return s != nullptr && s->Count() > 0 ? s->Pnt(0) : -1;
}

bool SPnt::IsPicked() const {
    const SEdg* e = edge.Get();
    return e != nullptr && e->picked != 0;
}

SPnt* SPnt::OtherEnd() const {
    const SEdg* e = edge.Get();
    if (e == nullptr)
        return nullptr;
    // AllocSpolSEdg sets side to 0 for the point held in pntS and 1 for pntE. The result is null
    // while only one polygon has claimed the edge.
    if (side == 0)
        return e->pntE.Get();
    if (side == 1)
        return e->pntS.Get();
    return nullptr;
}

// ---- SPol

SPol::SPol(Surf& s, int index) : self(kThisLink, this), surf(&s), surfI(index) {}

SPol::~SPol() {
    self.ReleaseFromRef();
}

SPnt* SPol::PntAt(const IhPntI& at) const {
    if (at.loop < 0 || at.loop >= pnts.Count() || pnts[at.loop] == nullptr)
        return nullptr;
    const Container<SPnt>& l = *pnts[at.loop];
    return at.index >= 0 && at.index < l.Count() ? l[at.index] : nullptr;
}

const BaseSeg<double>* SPol::SegAt(const IhPntI& at) const {
    if (at.loop < 0 || at.loop >= segs.Count() || segs[at.loop] == nullptr)
        return nullptr;
    const Container<BaseSeg<double>>& l = *segs[at.loop];
    return at.index >= 0 && at.index < l.Count() ? l[at.index] : nullptr;
}

// With skip set, corners whose leaving edge is degenerate are stepped over: from index 3 in a loop
// of 4, k starts at 0 and moves to 1 if edge 0 is collapsed. The count stops after one turn even
// if all edges are degenerate.
SPnt* SPol::NextSPnt(const IhPntI& at, bool skip) const {
    if (PntAt(at) == nullptr)
        return nullptr;
    const int m = pnts[at.loop]->Count();
    int k = (at.index + 1) % m;
    for (int n = 0; skip && n < m; ++n) {
        const BaseSeg<double>* s = (*segs[at.loop])[k];
        if (s == nullptr || !SMeshIsSegDegenerate(*s))
            break;
        k = (k + 1) % m;
    }
    return (*pnts[at.loop])[k];
}

SPnt* SPol::PrevSPnt(const IhPntI& at, bool skip) const {
    if (PntAt(at) == nullptr)
        return nullptr;
    const int m = pnts[at.loop]->Count();
    // The record before this corner owns the edge arriving here, which is what AllocSEdgACW and
    // PrevLoopSPntMP rely on.
    int k = WrapIndex(at.index - 1, m);
    for (int n = 0; skip && n < m; ++n) {
        const BaseSeg<double>* s = (*segs[at.loop])[k];
        if (s == nullptr || !SMeshIsSegDegenerate(*s))
            break;
        k = WrapIndex(k - 1, m);
    }
    return (*pnts[at.loop])[k];
}

// Builds parallel tables per loop: corner records, the directed edges leaving them, and a map from
// the surface's edge number to the index used here. One index k must mean the same corner in pnts
// and segs, as the walks use it for both.
void SPol::AllocSPolSPnt() {
    pnts.Reset();
    segs.Reset();
    edgPnt.Reset();
    if (surf == nullptr)
        return;
    const int nl = surf->IhCount();
    for (int l = 0; l < nl; ++l) {
        const Container<BaseSeg<double>>& src = (*surf)[l];
        const int m = src.Count();
        const int o = surf->CalcOrient(l);
        // The face lies on the left of every loop: the outline runs
        // anticlockwise, the holes clockwise.
        const bool rev = l == 0 ? o != 1 : o != 0;
        auto* pl = new Container<SPnt>;
        auto* sl = new Container<BaseSeg<double>>;
        auto* map = new DynamicArray<int>;
        pnts.Add(pl, nl);
        segs.Add(sl, nl);
        edgPnt.Add(map, nl);
        map->ReAlloc(m);
        for (int k = 0; k < m; ++k)
            (*map)[k] = -1;
        for (int k = 0; k < m; ++k) {
            // A reversed loop is read from its last edge and each edge is turned as well, so ends
            // still meet. With m = 4, source edge 0 lands at k = 3 and its map entry holds 3.
            const int e = rev ? m - 1 - k : k;
            // A missing edge gets a placeholder line, since dropping it would shift later edges
            // away from their corners.
            BaseSeg<double>* s = src[e] != nullptr ? src[e]->Clone() : nullptr;
            if (s == nullptr)
                s = new LineSegment<double>();
            if (rev)
                s->Reverse();
            s->id = k;
            sl->Add(s, m);
            (*map)[e] = k;
            pl->Add(new SPnt(*this, IhPntI{l, k}), m);
        }
    }
    CalcCornerAngles();
}

// The angle inside the face at each corner, from the tangents of the edges
// meeting there (the chords of curved edges misstate it): R between the
// leaving edge and the arriving one reversed, 2 pi - R where the loop turns
// right. The turn is read in the surface's frame, the one its orientation
// is measured in; every loop has the face on its left there, so holes take
// the same rule as the outline.
void SPol::CalcCornerAngles() {
    CSys<double> cs;
    if (surf == nullptr || !surf->CalcCSys(cs))
        return;
    for (int l = 0; l < pnts.Count(); ++l) {
        const Container<BaseSeg<double>>& sl = *segs[l];
        const int m = sl.Count();
        for (int k = 0; k < m; ++k) {
            SPnt* p = (*pnts[l])[k];
            p->angle = 0;
            const BaseSeg<double>* out = sl[k];
            const BaseSeg<double>* in = sl[WrapIndex(k - 1, m)];
            if (out->Count() < 2 || in->Count() < 2)
                continue;
            Vec3<double> toNext, toPrev;
            out->CalcTan(toNext, out->StartT());
            in->CalcTan(toPrev, in->EndT());
            toPrev = toPrev * -1.0;
            // A zero tangent falls back on the chord, taken in the same sense, away from the
            // corner.
            if (!toNext.Normalize())
                toNext.AllocNorm(out->PC(0).CalcCp(), out->PC(out->Count() - 1).CalcCp());
            if (!toPrev.Normalize())
                toPrev.AllocNorm(in->PC(in->Count() - 1).CalcCp(), in->PC(0).CalcCp());
            const double r = toNext.Angle(toPrev);
            if (r < 0)
                continue;
            const Vec2<double> a(toNext.Dot(cs.I), toNext.Dot(cs.J)), b(toPrev.Dot(cs.I), toPrev.Dot(cs.J));
            // At the origin corner of an anticlockwise square, a = (1, 0) and b = (0, 1) give
            // cross 1 and angle pi/2. Swapped, the cross is -1 and the corner is a notch of 3
            // pi/2.
            p->angle = a.Cross(b) >= 0 ? r : 2 * M_PI - r;
        }
    }
}

// Claims one side of e for this polygon, after mapping edgeId from the surface's numbering to the
// loop's. A polygon whose directed edge runs with seg takes polA and pntS, one running against it
// polB and pntE. Neighbours that both keep their face on the left run opposite ways, so each finds
// its own slot. If the slot is taken, it returns false and changes nothing.
bool SPol::AllocSpolSEdg(SEdg& e, const IhPntI& edgeId, const BaseSeg<double>& seg) {
    if (edgeId.loop < 0 || edgeId.loop >= edgPnt.Count())
        return false;
    const DynamicArray<int>& map = *edgPnt[edgeId.loop];
    if (edgeId.index < 0 || edgeId.index >= map.Count() || map[edgeId.index] < 0)
        return false;
    const IhPntI at{edgeId.loop, map[edgeId.index]};
    SPnt* p = PntAt(at);
    const BaseSeg<double>* own = SegAt(at);
    if (p == nullptr || own == nullptr)
        return false;
    const int order = SegPntOrder(*own, seg);
    const bool palindrome = order == 0 && SegPntOrder(*own, *own) == 1;
    if (order == 0 && e.polA.IsNull() && e.pntS.IsNull()) {
        e.polA = *this;
        e.pntS = *p;
        p->side = 0;
        p->edge = e;
        return true;
    }
    if ((order == 1 || palindrome) && e.polB.IsNull() && e.pntE.IsNull()) {
        e.polB = *this;
        e.pntE = *p;
        p->side = 1;
        p->edge = e;
        return true;
    }
    return false;
}

bool SPol::CalculatePlane(BRay3<double>& out) const {
    if (surf == nullptr || !surf->CalcNorm(out.d))
        return false;
    if (surf->IhCount() < 1 || (*surf)[0].Count() < 1 || (*surf)[0][0] == nullptr ||
        (*surf)[0][0]->Count() < 1)
        return false;
    // The origin is the outline's first control point. A false return can leave out.d already
    // written, so use out only on true.
    out.o = (*surf)[0][0]->PC(0).CalcCp();
    return true;
}

// ---- SEdg

SEdg::SEdg(BaseSeg<double>* s, HndParam* p, bool isPicked) : self(kThisLink, this), picked(isPicked ? 1 : 0) {
    // The edge takes over both objects, so callers pass a fresh clone and a handle they no longer
    // hold.
    seg.MoveObj(s);
    param.MoveObj(p);
}

SEdg::SEdg(BaseSeg<double>* s) : self(kThisLink, this) {
    seg.MoveObj(s);
}

SEdg::~SEdg() {
    self.ReleaseFromRef();
}

// Either direction matches, which lets AllocFromSegs spot one edge picked from both of its
// polygons.
bool SEdg::IsEdgPnt(const BaseSeg<double>& s) const {
    return !seg.IsNull() && SegPntOrder(*seg, s) >= 0;
}

double SEdg::Value() const {
    return param.IsNull() ? 0.0 : param->value;
}

// ---- SMesh

int SMesh::PntCount() const {
    int n = 0;
    for (const SPol* p : spols) {
        if (p == nullptr)
            continue;
        for (const Container<SPnt>* l : p->pnts)
            n += l != nullptr ? l->Count() : 0;
    }
    return n;
}

SEdg* SMesh::AddEdg(SEdg* e) {
    sedgs.Add(e, sedgs.Count() + 8);
    return e;
}

void SMesh::AllocFromEdges(DynamicArray<int>& out, Container<HndParam>& picks) {
    Container<BaseSeg<double>> segs;
    for (int i = 0; i < picks.Count(); ++i) {
        const HndParam* h = picks[i];
        const GeomPick<double>* pick = h != nullptr ? h->pick.Get() : nullptr;
        BaseSeg<double>* s = nullptr;
        // Curve picks and anything but a surface or polygon edge are skipped.
        if (pick != nullptr && !pick->IsCurPick() && (pick->IsSurfEdgI() || pick->IsPolEdgI()))
            s = polys->ClonePickEdgSeg(*pick);
        // A skipped pick still adds its null, so that entry i keeps belonging to picks[i] when
        // AllocFromSegs takes the handle.
        segs.Add(s, picks.Count());
    }
    AllocFromSegs(out, segs, picks);
}

void SMesh::AllocFromSegs(DynamicArray<int>& out, Container<BaseSeg<double>>& segs,
                          Container<HndParam>& picks) {
    spols.Reset();
    sedgs.Reset();
    SurfTopo& topo = polys->surfTopo;
    if (topo.pntSurfI.Count() != polys->pnts.Count() || topo.EdgCount() == 0) {
        topo.Reset();
        topo.AllocPntSurfI();
        topo.AllocEdges();
    }
    surfToSPol.ReAlloc(polys->surfs.Count());
    for (int i = 0; i < surfToSPol.Count(); ++i)
        surfToSPol[i] = -1;

    for (int i = 0; i < segs.Count(); ++i) {
        const BaseSeg<double>* s = segs[i];
        if (s == nullptr || SMeshIsSegDegenerate(*s) || SMeshIsSegPointLike(*s))
            continue;
        bool present = false;
        for (const SEdg* e : sedgs)
            present = present || (e != nullptr && e->IsEdgPnt(*s));
        if (present)
            continue;
        HndParam* h = nullptr;
        if (i < picks.Count()) {
            // The handle moves to the edge, and nulling the slot keeps picks from owning it too.
            // Handles of skipped or repeated segments stay in picks.
            h = picks.items[i];
            picks.items[i] = nullptr;
        }
        SEdg* e = AddEdg(new SEdg(s->Clone(), h, true));
        e->CreateIncidSPolys(spols, surfToSPol, *polys);
        e->IniSPol(spols, surfToSPol, *polys);
    }

    // Every loop edge of a shared polygon that no edge has reached yet.
    for (int k = 0; k < spols.Count(); ++k) {
        SPol* p = spols[k];
        for (int l = 0; l < p->pnts.Count(); ++l) {
            for (int j = 0; j < p->pnts[l]->Count(); ++j) {
                const SPnt* q = (*p->pnts[l])[j];
                if (!q->edge.IsNull())
                    continue;
                const BaseSeg<double>* s = (*p->segs[l])[j];
                SEdg* e = AddEdg(new SEdg(s->Clone()));
                // A degenerate edge gets a record but is not linked to its corner here; NextSPnt
                // and PrevSPnt can step over it.
                if (!SMeshIsSegDegenerate(*s))
                    e->IniSPol(spols, surfToSPol, *polys);
            }
        }
    }

    // One more than the number of corner records, so a ring of distinct points closes before the
    // cap is reached.
    const int cap = PntCount() + 1;
    // Linking waits until all edges are set up, as the walks cross between polygons through
    // OtherEnd. Starting again at a linked corner does no harm, because Connect refuses a link
    // that is taken.
    for (SEdg* e : sedgs) {
        if (SPnt* p = e->pntS.Get())
            p->AllocSEdgACW(cap);
        if (SPnt* p = e->pntE.Get())
            p->AllocSEdgACW(cap);
    }

    for (const SPol* p : spols)
        out.Add(p->surfI, spols.Count());
}
