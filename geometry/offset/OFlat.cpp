// The offset of a flat face with straight edges (see OPol.h): corners,
// cuts on the unmoved edges, the shrunk face and the strips; a face with
// curved edges goes to its face and side curves (OFlatFace.cpp).

#include <cmath>

#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/curve/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/offset/OPol.h"
#include "geometry/offset/OffsetSegLegacy.h"
#include "geometry/surface/FSurf.h"

namespace {

// Target index of source point s through the remap, else a new point at pos.
int OFlatTargetPnt(Remap<double>& remap, int s, const Vec3<double>& pos) {
    DynamicArray<int> one;
    one.Add(s, 1);
    if (s >= 0 && remap.RemapPntLegacy(one) && one[0] >= 0)
        return one[0];
    return remap.target.AddPoint(pos, 8);
}

// Consecutive repeats (the last against the first too) dropped; with ids
// (one per point: the identity of the piece starting there) kept in step,
// a repeat handing its identity to the point it repeats.
void OFlatDropRepeats(DynamicArray<int>& l, DynamicArray<int>* ids = nullptr) {
    DynamicArray<int> out, outIds;
    for (int i = 0; i < l.Count(); ++i) {
        const int id = ids != nullptr ? (*ids)[i] : -1;
        if (out.Count() == 0 || out[out.Count() - 1] != l[i]) {
            out.Add(l[i], l.Count());
            outIds.Add(id, l.Count());
        } else {
            outIds[outIds.Count() - 1] = id;
        }
    }
    while (out.Count() > 1 && out[0] == out[out.Count() - 1]) {
        out.Delete(out.Count() - 1);
        outIds.Delete(outIds.Count() - 1);
    }
    l.Reset();
    l.AddArray(out);
    if (ids != nullptr) {
        ids->Reset();
        ids->AddArray(outIds);
    }
}

}  // namespace

OFlat::OFlat(SPol& p, bool isOffset, double tol) : OPol(p), offset(isOffset) {
    hasFrame = p.surf != nullptr && p.surf->CalcCSys(frame);
    for (int l = 0; l < p.segs.Count(); ++l) {
        for (int k = 0; k < p.segs[l]->Count(); ++k) {
            const BaseSeg<double>* s = (*p.segs[l])[k];
            straight = straight && s->Count() == 2 && s->IsLSEG();
        }
    }
    if (hasFrame && !straight)
        AllocOSegs(tol);
    if (!hasFrame || !straight)
        return;
    // Left of an edge in the frame's own coordinates, where the loops run
    // anticlockwise with the face on their left.
    const Vec3<double>& I = frame.I;
    const Vec3<double>& J = frame.J;
    for (int l = 0; l < p.segs.Count(); ++l) {
        const Container<BaseSeg<double>>& segs = *p.segs[l];
        const int m = segs.Count();
        auto* wl = new DynamicArray<double>;
        auto* xl = new DynamicArray<Vec3<double>>;
        w.Add(wl, p.segs.Count());
        x.Add(xl, p.segs.Count());
        DynamicArray<Vec3<double>> nrm;
        nrm.ReAlloc(m);
        wl->ReAlloc(m);
        xl->ReAlloc(m);
        for (int k = 0; k < m; ++k) {
            Vec3<double> d;
            d.AllocNorm(segs[k]->PC(0).CalcCp(), segs[k]->PC(1).CalcCp());
            nrm[k] = J * d.Dot(I) - I * d.Dot(J);
            nrm[k].Normalize();
            (*wl)[k] = (*p.pnts[l])[k]->GetParamDEFER().dist;
        }
        for (int k = 0; k < m; ++k) {
            const int j = WrapIndex(k - 1, m);
            const Vec3<double> at = segs[k]->PC(0).CalcCp();
            const double wj = (*wl)[j], wk = (*wl)[k];
            // X - P = a u + b v with u.(X - P) = wj, v.(X - P) = wk.
            const Vec3<double>& u = nrm[j];
            const Vec3<double>& v = nrm[k];
            const double c = u.Dot(v), det = 1 - c * c;
            if (wj == 0 && wk == 0)
                (*xl)[k] = at;
            else if (det < 1e-12)
                (*xl)[k] = at + v * wk;
            else
                (*xl)[k] = at + u * ((wj - c * wk) / det) + v * ((wk - c * wj) / det);
        }
    }
}

// An unmoved edge is cut where a corner slid along it: corner k by the
// offset of edge k - 1, corner k + 1 by that of edge k + 1, each cut made
// by the moved edge's point.
int OFlat::CutSharedEdges(double tol) {
    if (!hasFrame)
        return 0;
    if (!straight)
        return CutSharedEdgesFSur(tol);
    int made = 0;
    for (int l = 0; l < w.Count(); ++l) {
        const DynamicArray<double>& wl = *w[l];
        const int m = wl.Count();
        for (int k = 0; k < m; ++k) {
            SPnt* p = (*pol->pnts[l])[k];
            const BaseSeg<double>* s = p->Seg();
            if (wl[k] != 0 || p->edge.IsNull() || s == nullptr)
                continue;
            const Vec3<double> a = s->PC(0).CalcCp(), b = s->PC(1).CalcCp();
            const double len2 = (b - a).Dot(b - a);
            if (len2 == 0)
                continue;
            for (int end = 0; end < 2; ++end) {
                const int side = end == 0 ? WrapIndex(k - 1, m) : (k + 1) % m;
                if (wl[side] == 0)
                    continue;
                const double t = ((*x[l])[(k + end) % m] - a).Dot(b - a) / len2;
                if (!(t > 0 && t < 1))
                    continue;
                const OPolSrcObj src((*pol->pnts[l])[side]);
                if (!AddShaEdgUCut(t, src, *p, tol).IsNull())
                    ++made;
            }
        }
    }
    return made;
}

void OFlat::EdgeBoundary(DynamicArray<int>& out, Remap<double>& remap, int l, int k) const {
    out.Reset();
    const SPnt* p = (*pol->pnts[l])[k];
    const BaseSeg<double>* s = p->Seg();
    const SEdg* e = p->edge.Get();
    const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
    const int order = leg != nullptr ? leg->CheckOrder(*p) : -1;
    const int n = leg != nullptr ? leg->pieces.Count() : 0;
    if (order >= 0 && n > 0 && n == leg->cuts.Count() + 1) {
        for (int i = 0; i <= n; ++i) {
            const BaseSeg<double>* q =
                leg->pieces[order == 0 ? (i == 0 ? 0 : i - 1) : (i == 0 ? n - 1 : n - i)];
            const bool first = (order == 0) == (i == 0);
            out.Add(first ? q->Pnt(0) : q->Pnt(q->Count() - 1), n + 1);
        }
        bool ok = true;
        for (int v : out)
            ok = ok && v >= 0;
        if (ok)
            return;
        out.Reset();
    }
    out.Add(OFlatTargetPnt(remap, s->Pnt(0), s->PC(0).CalcCp()), 2);
    out.Add(OFlatTargetPnt(remap, s->Pnt(1), s->PC(1).CalcCp()), 2);
}

int OFlat::CutAt(int l, int k, int src) const {
    const SPnt* p = (*pol->pnts[l])[k];
    const SEdg* e = p->edge.Get();
    const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
    const BaseSeg<double>* s = p->Seg();
    if (leg == nullptr || s == nullptr || leg->pieces.Count() != leg->cuts.Count() + 1)
        return -1;
    const int i = leg->FindOrientedCutI(OPolSrcObj((*pol->pnts[l])[src]), s->Pnt(0), s->Pnt(1));
    return i < 0 ? -1 : i + 1;
}

bool OFlat::Divide(Remap<double>& remap, double tol) {
    remapUsed = &remap;
    faceLoops.Reset();
    faceLoopIds.Reset();
    sides.Reset();
    corners.Reset();
    faceCurs.Reset();
    sideCurs.Reset();
    faceOf.Reset();
    faceSegOf.Reset();
    ids.Reset();
    if (!hasFrame)
        return false;
    if (!straight) {
        for (int j = 0; j < osegs.Count(); ++j) {
            faceOf.Add(-1, osegs.Count());
            faceSegOf.Add(new DynamicArray<int>, osegs.Count());
        }
        for (int j = 0; j < osegs.Count(); ++j)
            DivideToFSur(remap, j, tol);
        for (int j = 0; j < osegs.Count(); ++j)
            DivideToFSurSide(j);
        return faceOf.Count() > 0 && faceOf[0] >= 0;
    }
    DynamicArray<int> b, c;
    for (int l = 0; l < w.Count(); ++l) {
        const DynamicArray<double>& wl = *w[l];
        const int m = wl.Count();
        if (m < 3) {
            corners.Add(new DynamicArray<int>, w.Count());
            continue;
        }
        // The target point of every corner: a cut point where it slid along
        // an unmoved edge, so that the neighbour across shares it.
        auto* xip = new DynamicArray<int>;
        corners.Add(xip, w.Count());
        DynamicArray<int>& xi = *xip;
        for (int k = 0; k < m; ++k) {
            const int j = WrapIndex(k - 1, m);
            const BaseSeg<double>* s = (*pol->segs[l])[k];
            int at = -1;
            if (wl[j] == 0 && wl[k] == 0) {
                at = OFlatTargetPnt(remap, s->Pnt(0), s->PC(0).CalcCp());
            } else if (wl[k] == 0 || wl[j] == 0) {
                const int edge = wl[k] == 0 ? k : j;
                const int cut = CutAt(l, edge, wl[k] == 0 ? j : k);
                if (cut > 0) {
                    EdgeBoundary(b, remap, l, edge);
                    at = b[cut];
                }
            }
            if (at < 0)
                at = remap.target.AddPoint((*x[l])[k], m);
            xi.Add(at, m);
        }
        // The face: the offset line of a moved edge, else the edge's points
        // between its corners.
        // Each face point starts a piece of edge k: its offset line (kind
        // 0) or a piece of the edge itself (kind 1).
        auto* face = new DynamicArray<int>;
        auto* faceIds = new DynamicArray<int>;
        faceLoops.Add(face, w.Count());
        faceLoopIds.Add(faceIds, w.Count());
        for (int k = 0; k < m; ++k) {
            const int j = WrapIndex(k - 1, m), n = (k + 1) % m;
            if (wl[k] != 0) {
                face->Add(xi[k], m);
                faceIds->Add(AddId(0, l, k), m);
                continue;
            }
            EdgeBoundary(b, remap, l, k);
            const int i0 = wl[j] != 0 ? CutAt(l, k, j) : 0;
            const int i1 = wl[n] != 0 ? CutAt(l, k, n) : b.Count() - 1;
            if (i0 < 0 || i1 < 0) {
                face->Add(xi[k], m);
                faceIds->Add(AddId(1, l, k), m);
                continue;
            }
            for (int i = i0; i < i1; ++i) {
                face->Add(b[i], m);
                faceIds->Add(AddId(1, l, k), m);
            }
        }
        OFlatDropRepeats(*face, faceIds);
        // A strip per moved edge: the edge, along the next edge to the next
        // corner, the offset line back, along the previous edge home.
        for (int k = 0; k < m; ++k) {
            if (wl[k] == 0)
                continue;
            const int j = WrapIndex(k - 1, m), n = (k + 1) % m;
            auto* strip = new DynamicArray<int>;
            sides.Add(strip, m);
            EdgeBoundary(b, remap, l, k);
            strip->AddArray(b);
            const int cn = wl[n] == 0 ? CutAt(l, n, k) : -1;
            if (cn > 0) {
                EdgeBoundary(c, remap, l, n);
                for (int i = 1; i <= cn; ++i)
                    strip->Add(c[i], m);
            } else {
                strip->Add(xi[n], m);
            }
            const int cj = wl[j] == 0 ? CutAt(l, j, k) : -1;
            if (cj > 0) {
                EdgeBoundary(c, remap, l, j);
                for (int i = cj; i + 1 < c.Count(); ++i)
                    strip->Add(c[i], m);
            } else {
                strip->Add(xi[k], m);
            }
            OFlatDropRepeats(*strip);
        }
    }
    return faceLoops.Count() > 0;
}

bool OFlat::OffsetLine(const SPnt& p, int& a, int& b) const {
    const int l = p.pos.loop, k = p.pos.index;
    if (p.pol.Get() != pol || l < 0 || l >= corners.Count() || l >= w.Count())
        return false;
    const DynamicArray<int>& xi = *corners[l];
    const int m = xi.Count();
    if (k < 0 || k >= m || (*w[l])[k] == 0)
        return false;
    a = xi[k];
    b = xi[(k + 1) % m];
    return true;
}

bool OFlat::RoundCorner(Remap<double>& remap, Container<NurbsCurve<double>>& /*curves*/, int i,
                        const BaseSeg<double>& corner) {
    if (corner.Count() < 2)
        return false;
    DynamicArray<int> one;
    one.Add(i, 1);
    if (i < 0 || !remap.RemapPntLegacy(one) || one[0] < 0)
        return false;
    if (!straight)
        return RoundCornerFSur(one[0], corner);
    const int ti = one[0], c0 = corner.Pnt(0), c1 = corner.Pnt(corner.Count() - 1);
    for (DynamicArray<int>* l : faceLoops) {
        const int m = l->Count();
        for (int q = 0; m > 3 && q < m; ++q) {
            if ((*l)[q] != ti)
                continue;
            const int prev = (*l)[WrapIndex(q - 1, m)], next = (*l)[(q + 1) % m];
            if (!((prev == c0 && next == c1) || (prev == c1 && next == c0)))
                continue;
            l->Delete(q);
            // The corner segment takes the place of the pieces before and
            // after the corner: it keeps the identity of the one before.
            for (int f = 0; f < faceLoops.Count() && f < faceLoopIds.Count(); ++f)
                if (faceLoops[f] == l && faceLoopIds[f]->Count() == m)
                    faceLoopIds[f]->Delete(q);
            // A curved corner is kept to bound the face from prev to next.
            if (corner.Count() > 2 || !corner.IsLSEG()) {
                BaseSeg<double>* a = corner.Clone();
                if (a != nullptr && prev != c0)
                    a->Reverse();
                if (a != nullptr)
                    arcs.Add(a, 4);
            }
            return true;
        }
    }
    return false;
}

// The loop through the listed target points, straight between them except
// where a curved corner runs from one to the next.
void OFlat::AddLoop(FSurf& fs, const DynamicArray<int>& idx) const {
    bool curved = false;
    for (const BaseSeg<double>* a : arcs)
        curved = curved || a != nullptr;
    if (!curved) {
        fs.AllocPolygon(idx);
        return;
    }
    const int m = idx.Count();
    NurbsCurve<double>* c = fs.AddEmptyCurM(1);
    for (int k = 0; k < m; ++k) {
        const int a = idx[k], b = idx[(k + 1) % m];
        BaseSeg<double>* seg = nullptr;
        for (const BaseSeg<double>* arc : arcs)
            if (seg == nullptr && arc != nullptr && arc->Pnt(0) == a && arc->Pnt(arc->Count() - 1) == b)
                seg = arc->Clone();
        if (seg == nullptr)
            seg = new LineSegment<double>(*fs.pnts, a, b);
        c->MoveSegBB(seg, m);
    }
    c->RefreshClosed();
}

int OFlat::DrawExclude(Polys& out) {
    if (remapUsed == nullptr || pol->surf == nullptr)
        return 0;
    Vec3<double> n;
    const bool hasN = pol->surf->CalcNorm(n);
    int added = 0;
    auto add = [&](Surf* f) {
        if (f == nullptr)
            return;
        if (!f->IsValid()) {
            delete f;
            return;
        }
        if (hasN)
            f->AlignSurf(n);
        out.surfs.Add(f, out.surfs.Count() + 8);
        ++added;
    };
    auto flat = [&](const DynamicArray<int>* const* loops, int count) -> Surf* {
        auto* fs = new FSurf(out.pnts);
        for (int i = 0; i < count; ++i)
            if (loops[i]->Count() >= 3)
                AddLoop(*fs, *loops[i]);
        fs->SetElemSketchMat(-1, pol->surf->sketch, pol->surf->mat);
        return fs;
    };
    if (!straight) {
        added += DrawFSur(out, hasN ? &n : nullptr);
    } else if (faceLoops.Count() > 0 && faceLoops[0]->Count() >= 3) {
        add(flat(faceLoops.items, faceLoops.Count()));
    }
    for (int i = 0; i < sides.Count(); ++i)
        if (sides[i]->Count() >= 3)
            add(flat(sides.items + i, 1));
    faceLoops.Reset();
    faceLoopIds.Reset();
    sides.Reset();
    corners.Reset();
    arcs.Reset();
    remapUsed = nullptr;
    return added;
}
