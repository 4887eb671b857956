// A flat face with curved edges whose loops each move all round or not at
// all: the older segment offsets give each moving loop's offset contour,
// which bounds the face and, with the loop's own shared-edge pieces, the
// ring strip between them.

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/offset/OPol.h"
#include "geometry/offset/OffsetSegLegacy.h"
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
    for (int l = 0; l < pol->segs.Count(); ++l) {
        const Container<BaseSeg<double>>& segs = *pol->segs[l];
        const Container<SPnt>& pts = *pol->pnts[l];
        auto* out = new Container<BaseSeg<double>>;
        ring.Add(out, pol->segs.Count());
        int moving = 0;
        for (SPnt* q : pts)
            moving += q->GetParamDEFER().dist != 0;
        if (moving == 0)
            continue;
        if (moving != pts.Count() || segs.Count() != pts.Count())
            return;
        // The loop runs with the face on its left in the frame: each
        // point's offset goes to that side.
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
            BaseSeg<double>* w = o != nullptr ? o->CloneCsToWorld(frame, e_CloneP_NoPnt) : nullptr;
            if (w == nullptr || !OFlatRingFinite(*w)) {
                delete w;
                return;
            }
            out->Add(w, chunks[0]->Count());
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
    auto* face = new FSurf(out.pnts);
    for (int l = 0; l < nl; ++l)
        OFlatRingLoop(*face, *ringFace[l], false, nl);
    add(face);
    ringFace.Reset();
    ringEdge.Reset();
    return added;
}
