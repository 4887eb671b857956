// A flat face with curved edges: the older segment offsets give each moving
// loop's contour, which bounds the face; a loop moving all round gets one
// ring strip between its shared-edge pieces and the contour, a loop moving in
// part one strip per run of moved edges between the untrimmed copies of the
// still ones.

#include <cmath>
#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/offset/OPol.h"
#include "geometry/offset/OffsetSegLegacy.h"
#include "foundation/ArrayHelpers.h"
#include "geometry/surface/FSurf.h"

namespace {

// Every segment finite and of more than one point.
bool OFlatRingFinite(const BaseSeg<double>& s) {
    if (s.Count() < 2)
        return false;
    for (int i = 0; i < s.Count(); ++i) {
        const Vec3<double> p = s.PC(i).CalcCp();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// The segments of one loop moved onto a new curve of fs.
void OFlatRingLoop(FSurf& fs, Container<BaseSeg<double>>& segs, bool reversed, int loops) {
    NurbsCurve<double>* c = fs.AddEmptyCurM(loops);
    const int n = segs.Count();
    for (int i = 0; i < n; ++i) {
        const int k = reversed ? n - 1 - i : i;
        BaseSeg<double>* s = segs.items[k];
        segs.items[k] = nullptr;
        if (s == nullptr)
            continue;
        if (reversed)
            s->Reverse();
        c->MoveSegBB(s, n);
    }
    c->RefreshClosed();
}

// Clones of a loop's segments.
void OFlatRingClone(Container<BaseSeg<double>>& out, const Container<BaseSeg<double>>& in) {
    out.Reset();
    for (const BaseSeg<double>* s : in)
        out.Add(s->Clone(), in.Count());
}

}  // namespace

void OFlat::AllocRing(double tol) {
    ringOk = false;
    ring.Reset();
    ringIds.Reset();
    for (int l = 0; l < pol->segs.Count(); ++l) {
        const Container<BaseSeg<double>>& segs = *pol->segs[l];
        const Container<SPnt>& pts = *pol->pnts[l];
        auto* out = new Container<BaseSeg<double>>;
        auto* ids = new DynamicArray<int>;
        ring.Add(out, pol->segs.Count());
        ringIds.Add(ids, pol->segs.Count());
        int moving = 0;
        for (SPnt* q : pts)
            moving += q->GetParamDEFER().dist != 0;
        if (moving == 0)
            continue;
        if (segs.Count() != pts.Count())
            return;
        // The loop runs with the face on its left in the frame: each
        // point's offset goes to that side; a still point's copies its edge.
        Container<NOffsetParam> params;
        for (SPnt* q : pts) {
            auto* np = new NOffsetParam(q->GetParamDEFER());
            np->spare = 0;
            np->side = e_CwAcw_Acw;
            params.Add(np, pts.Count());
        }
        Container<Container<OffsetSegLegacy<double>>> chunks;
        OffsetSegLegacy<double>::OffsetNSegToOSegCS(true, chunks, segs, params, true, &frame, tol);
        if (chunks.Count() != 1 || chunks[0]->Count() == 0)
            return;
        for (const OffsetSegLegacy<double>* o : *chunks[0]) {
            if (o == nullptr)
                return;
            int pos = -1;
            for (int k = 0; k < segs.Count() && pos < 0; ++k)
                if (segs[k] == o->base)
                    pos = k;
            // A copy the offsets trimmed would cut its shared edge: not
            // built here.
            if (o->kind == OffsetSegLegacy<double>::kCopy) {
                const BaseSeg<double>* bs = o->base;
                const double span = bs != nullptr ? std::fabs(bs->EndT() - bs->StartT()) : 0;
                if (pos < 0 || std::fabs(o->StartT() - bs->StartT()) > 1e-9 * span ||
                    std::fabs(o->EndT() - bs->EndT()) > 1e-9 * span)
                    return;
            }
            BaseSeg<double>* w = o->CloneCsToWorld(frame, e_CloneP_NoPnt);
            if (w == nullptr || !OFlatRingFinite(*w)) {
                delete w;
                return;
            }
            out->Add(w, chunks[0]->Count());
            ids->Add(int(o->kind), 2 * chunks[0]->Count());
            ids->Add(pos, 2 * chunks[0]->Count());
        }
        // The contour must close on itself.
        const BaseSeg<double>& a = *(*out)[0];
        const BaseSeg<double>& z = *(*out)[out->Count() - 1];
        if (a.PC(0).CalcCp().Dist(z.PC(z.Count() - 1).CalcCp()) > 1e3 * tol + 1e-9)
            return;
    }
    ringOk = true;
}

bool OFlat::DivideRing(Remap<double>& remap) {
    ringFace.Reset();
    ringEdge.Reset();
    ringRuns.Reset();
    const int nl = ring.Count();
    for (int l = 0; l < nl; ++l) {
        auto* face = new Container<BaseSeg<double>>;
        auto* edge = new Container<BaseSeg<double>>;
        ringFace.Add(face, nl);
        ringEdge.Add(edge, nl);
        // The loop's own boundary: the pieces of its shared edges, on which
        // the neighbours' cuts are corners.
        for (const SPnt* q : *pol->pnts[l]) {
            const SEdg* e = q->edge.Get();
            const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
            const int before = edge->Count();
            if (leg != nullptr && leg->CheckOrder(*q) >= 0)
                leg->ExportAllBaseChunks(*edge, *q);
            if (edge->Count() == before)
                return false;
        }
        const Container<BaseSeg<double>>& off = *ring[l];
        if (off.Count() == 0) {
            OFlatRingClone(*face, *edge);
            edge->Reset();
            continue;
        }
        const DynamicArray<int>& ids = *ringIds[l];
        bool copies = false;
        for (int k = 0; k < off.Count(); ++k)
            copies = copies || ids[2 * k] == OffsetSegLegacy<double>::kCopy;
        if (copies) {
            edge->Reset();
            if (!DivideRuns(remap, l, *face))
                return false;
            continue;
        }
        // The offset contour on new target points, ends shared in turn.
        const int m = off.Count();
        DynamicArray<int> ends;
        for (int k = 0; k < m; ++k)
            ends.Add(remap.target.AddPoint(off[k]->PC(0).CalcCp(), m), m);
        for (int k = 0; k < m; ++k) {
            BaseSeg<double>* c = off[k]->Clone();
            const int n = c->Count();
            c->PM(0).pnt = ends[k];
            c->PM(n - 1).pnt = ends[(k + 1) % m];
            c->RefreshNoPnt(remap.target);
            c->RefreshP(remap.target);
            face->Add(c, m);
        }
    }
    return true;
}

// A loop moving in part: its untrimmed copies give their shared edges'
// pieces, the rest of the contour joins them on new points (or theirs where
// they meet), and each run of moved edges between two copies becomes a strip:
// the moved edges' pieces and the run's contour back.
bool OFlat::DivideRuns(Remap<double>& remap, int l, Container<BaseSeg<double>>& face) {
    const Container<BaseSeg<double>>& off = *ring[l];
    const DynamicArray<int>& ids = *ringIds[l];
    const Container<SPnt>& pts = *pol->pnts[l];
    const int m = off.Count(), np = pts.Count();
    DynamicArray<int> from;  // per contribution: its contour segment, -1 for edge pieces
    DynamicArray<int> base;  // per contribution: the base position of a copy's pieces
    for (int k = 0; k < m; ++k) {
        const int kind = ids[2 * k], pos = ids[2 * k + 1];
        if (kind == OffsetSegLegacy<double>::kCopy) {
            const SPnt* q = pts[pos];
            const SEdg* e = q->edge.Get();
            const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
            const int before = face.Count();
            if (leg != nullptr && leg->CheckOrder(*q) >= 0)
                leg->ExportAllBaseChunks(face, *q);
            if (face.Count() == before)
                return false;
            for (int i = before; i < face.Count(); ++i) {
                from.Add(-1, m);
                base.Add(pos, m);
            }
            continue;
        }
        face.Add(off[k]->Clone(), m);
        from.Add(k, m);
        base.Add(-1, m);
    }
    // Where two pieces meet they share a point: a piece's own, else a new
    // one; the ends must lie together.
    const int nc = face.Count();
    for (int i = 0; i < nc; ++i) {
        BaseSeg<double>& a = *face[i];
        BaseSeg<double>& b = *face[(i + 1) % nc];
        PRef<double>& ea = a.PM(a.Count() - 1);
        PRef<double>& sb = b.PM(0);
        if (ea.CalcCp().Dist(sb.CalcCp()) > 1e-6)
            return false;
        if (ea.pnt >= 0 && sb.pnt >= 0)
            continue;
        const int at = ea.pnt >= 0 ? ea.pnt : (sb.pnt >= 0 ? sb.pnt : remap.target.AddPoint(ea.CalcCp(), nc));
        ea.pnt = at;
        sb.pnt = at;
    }
    for (int i = 0; i < nc; ++i)
        if (from[i] >= 0) {
            face[i]->RefreshNoPnt(remap.target);
            face[i]->RefreshP(remap.target);
        }
    // Runs of contour between copies' pieces.
    int start = -1;
    for (int i = 0; i < nc && start < 0; ++i)
        if (from[i] < 0)
            start = i;
    if (start < 0)
        return false;
    for (int s = 0; s < nc;) {
        const int i = (start + s) % nc;
        if (from[i] < 0) {
            ++s;
            continue;
        }
        int len = 0;
        while (s + len < nc && from[(start + s + len) % nc] >= 0)
            ++len;
        const int pb = base[WrapIndex(i - 1, nc)], pc = base[(start + s + len) % nc];
        auto* strip = new Container<BaseSeg<double>>;
        ringRuns.Add(strip, 4);
        // The moved edges strictly between the two copies.
        for (int k = (pb + 1) % np; k != pc; k = (k + 1) % np) {
            const SPnt* q = pts[k];
            const SEdg* e = q->edge.Get();
            const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
            if (leg == nullptr || leg->CheckOrder(*q) < 0)
                return false;
            leg->ExportAllBaseChunks(*strip, *q);
        }
        for (int r = len - 1; r >= 0; --r) {
            BaseSeg<double>* c = face[(start + s + r) % nc]->Clone();
            c->Reverse();
            strip->Add(c, len + 4);
        }
        s += len;
    }
    return true;
}

int OFlat::DrawRing(Polys& out, const Vec3<double>* n) {
    int added = 0;
    auto add = [&](FSurf* f) {
        f->SetElemSketchMat(-1, pol->surf->sketch, pol->surf->mat);
        if (!f->IsValid()) {
            delete f;
            return;
        }
        if (n != nullptr)
            f->AlignSurf(*n);
        out.surfs.Add(f, out.surfs.Count() + 8);
        ++added;
    };
    const int nl = ringFace.Count();
    // A ring strip per moving loop: the edge pieces and the offset contour
    // back, the outer of the two first.
    for (int l = 0; l < nl; ++l) {
        if (ringEdge[l]->Count() == 0)
            continue;
        auto* strip = new FSurf(out.pnts);
        Container<BaseSeg<double>> back;
        OFlatRingClone(back, *ringFace[l]);
        if (l == 0) {
            OFlatRingLoop(*strip, *ringEdge[l], false, 2);
            OFlatRingLoop(*strip, back, true, 2);
        } else {
            OFlatRingLoop(*strip, back, true, 2);
            OFlatRingLoop(*strip, *ringEdge[l], false, 2);
        }
        add(strip);
    }
    for (Container<BaseSeg<double>>* run : ringRuns) {
        auto* strip = new FSurf(out.pnts);
        OFlatRingLoop(*strip, *run, false, 1);
        add(strip);
    }
    auto* face = new FSurf(out.pnts);
    for (int l = 0; l < nl; ++l)
        OFlatRingLoop(*face, *ringFace[l], false, nl);
    add(face);
    ringFace.Reset();
    ringEdge.Reset();
    ringRuns.Reset();
    return added;
}
