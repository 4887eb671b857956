// A flat face (see OPol.h): the older segment offsets of its loops, the
// cuts their trimmed copies make on the shared edges, the face curve of each
// loop, the strips between the edges and their offsets, and the corners the
// rounds take.

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "foundation/VecNear.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/OPolSrcObj.h"
#include "geometry/offset/surfaces/OPol.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/ShaEdgLeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"

namespace {

using OFlatFaceSeg = BaseSeg<double>;
using OFlatFaceOSeg = OffsetSegLegacy<double>;

// Starting segments a loop's offset is tried from.
constexpr int kOFlatFaceStarts = 12;

bool OFlatFaceFinite(const OFlatFaceSeg& s) {
    for (int i = 0; i < s.Count(); ++i) {
        const Vec3<double> p = s.PC(i).CalcCp();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return s.Count() >= 2;
}

// Every control point within tol of the first: a piece without length.
bool OFlatFaceDegenerate(const OFlatFaceSeg& s, double tol) {
    if (s.Count() < 2)
        return true;
    const Vec3<double> a = s.PC(0).CalcCp();
    for (int i = 1; i < s.Count(); ++i)
        if (!IsNearEach(s.PC(i).CalcCp(), a, tol))
            return false;
    return true;
}

// The relative position of t in s's range (a line's range is [0, 1]).
double OFlatFaceRelT(const OFlatFaceSeg& s, double t) {
    if (s.IsLSEG())
        return t;
    const double d = s.EndT() - s.StartT();
    return d != 0 ? (t - s.StartT()) / d : 0;
}

// Index of the cut on leg that src made nearest to parameter t of p's loop
// edge (cuts of one place merge, so the record is found by its source);
// -1 when src made none.
int OFlatFaceCutI(const ShaEdgLeg& leg, const SPnt& p, const SPnt* src, double t) {
    const OFlatFaceSeg* ps = p.Seg();
    const int order = leg.CheckOrder(p);
    if (src == nullptr || ps == nullptr || order < 0)
        return -1;
    double u = OFlatFaceRelT(*ps, t);
    if (order == 1)
        u = 1 - u;
    const OPolSrcObj probe(src);
    int best = -1;
    double bestD = 0;
    for (int i = 0; i < leg.cuts.Count(); ++i) {
        bool held = false;
        for (const CutSrcObj* s : leg.cuts[i]->srcs)
            held = held || (s != nullptr && s->IsEqual(probe));
        const double d = std::fabs(leg.cuts[i]->t - u);
        if (held && (best < 0 || d < bestD)) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

// A closed curve of the segments (moved in) on table, or null (the
// segments deleted) when they do not follow on from each other round.
NurbsCurve<double>* OFlatFaceCurve(Points<double>& table, Container<OFlatFaceSeg>& segs) {
    const int n = segs.Count();
    bool ok = n > 0;
    for (int i = 0; ok && i < n; ++i) {
        const OFlatFaceSeg* a = segs[i];
        const OFlatFaceSeg* b = segs[(i + 1) % n];
        ok = a != nullptr && b != nullptr && a->Count() >= 2 && b->Count() >= 2 &&
             a->Pnt(a->Count() - 1) >= 0 && a->Pnt(a->Count() - 1) == b->Pnt(0);
    }
    if (!ok) {
        segs.Reset();
        return nullptr;
    }
    return new NurbsCurve<double>(table, segs, true);
}

}  // namespace

OFlat::~OFlat() = default;

void OFlat::ClearSides() {
    sideCurs.Reset();
}

int OFlat::AddId(int kind, int loop, int pos) {
    OPolFSurSegIdData d;
    d.kind = kind;
    d.loop = loop;
    d.pos = pos;
    ids.Add(d, ids.Count() + 16);
    return ids.Count() - 1;
}

void OFlat::AllocOSegs(double tol) {
    osegs.Reset();
    osegCuts.Reset();
    const int nl = pol->segs.Count();
    const double gap = 100 * tol + 1e-9;
    for (int l = 0; l < nl; ++l) {
        const Container<OFlatFaceSeg>& segs = *pol->segs[l];
        const Container<SPnt>& pts = *pol->pnts[l];
        auto* out = new Container<OFlatFaceOSeg>;
        osegs.Add(out, nl);
        auto* cuts = new DynamicArray<OFlatOSegCut>;
        osegCuts.Add(cuts, nl);
        if (segs.Count() != pts.Count())
            continue;
        // The loop runs with the face on its left in the frame: each point's
        // offset goes to that side, without a crossing parameter. An edge
        // without length (or a value that is no number) is copied.
        Container<NOffsetParam> params;
        for (int k = 0; k < pts.Count(); ++k) {
            auto* np = new NOffsetParam(pts[k]->GetParamDEFER());
            np->spare = 0;
            np->side = e_CwAcw_Acw;
            if (!std::isfinite(np->dist) || segs[k] == nullptr || OFlatFaceDegenerate(*segs[k], tol))
                np->dist = 0;
            params.Add(np, pts.Count());
        }
        // One closed chunk of finite segments, else the loop keeps its
        // edges: a face that cannot be offset stays whole rather than
        // leaving a hole beside its neighbours. The older offsets leave the
        // joint that closes a chain open where it needs a new piece, so the
        // chain is tried from other segments: first where two still edges
        // meet (their copies join as they are), then the next ones, a few
        // times at most.
        const int m = segs.Count();
        DynamicArray<int> starts;
        starts.Add(0, 8);
        for (int r = 1; r < m && starts.Count() < 5; ++r)
            if (params[r - 1]->dist == 0 && params[r]->dist == 0)
                starts.Add(r, 8);
        for (int r = 1; r < m && starts.Count() < kOFlatFaceStarts; ++r) {
            bool listed = false;
            for (int q : starts)
                listed = listed || q == r;
            if (!listed)
                starts.Add(r, 8);
        }
        Container<Container<OFlatFaceOSeg>> chunks;
        bool ok = false;
        for (int si = 0; si < starts.Count() && !ok; ++si) {
            const int r = starts[si];
            Container<OFlatFaceSeg> rot;
            Container<NOffsetParam> rp;
            for (int k = 0; k < m; ++k) {
                rot.Add(segs.items[(r + k) % m], m);
                rp.Add(new NOffsetParam(*params[(r + k) % m]), m);
            }
            chunks.Reset();
            OFlatFaceOSeg::OffsetNSegToOSegCS(true, chunks, rot, rp, true, &frame, tol);
            for (int k = 0; k < m; ++k)
                rot.items[k] = nullptr;
            ok = chunks.Count() == 1 && chunks[0]->Count() > 0;
            const int c = ok ? chunks[0]->Count() : 0;
            for (int k = 0; ok && k < c; ++k) {
                const OFlatFaceOSeg* a = (*chunks[0])[k];
                const OFlatFaceOSeg* b = (*chunks[0])[(k + 1) % c];
                ok = a != nullptr && b != nullptr && OFlatFaceFinite(*a) &&
                     IsNearEach(a->PC(a->Count() - 1).CalcCp(), b->PC(0).CalcCp(), gap);
            }
        }
        if (ok) {
            Container<OFlatFaceOSeg>& c = *chunks[0];
            for (int k = 0; k < c.Count(); ++k) {
                out->Add(c.items[k], c.Count());
                c.items[k] = nullptr;
            }
        } else {
            for (const OFlatFaceSeg* b : segs) {
                if (b == nullptr || b->Count() < 2)
                    continue;
                auto* s = new OFlatFaceOSeg(b, NOffsetParam());
                s->AllocBaseSegCS(&frame);
                out->Add(s, segs.Count());
            }
        }
        for (int k = 0; k < out->Count(); ++k)
            cuts->Add(OFlatOSegCut(), out->Count());
    }
}

// A copy trimmed at an end cuts its shared edge there, made by the shared
// point of the offset segment it meets.
int OFlat::CutSharedEdges(double tol) {
    int made = 0;
    for (int l = 0; l < osegs.Count(); ++l) {
        const Container<OFlatFaceOSeg>& os = *osegs[l];
        const int n = os.Count();
        for (int k = 0; k < n; ++k) {
            const OFlatFaceOSeg* o = os[k];
            SPnt* p = OSegSPolSPntMP(l, k);
            if (o == nullptr || o->kind != OFlatFaceOSeg::kCopy || p == nullptr || p->edge.IsNull())
                continue;
            const OFlatFaceSeg& b = *o->base;
            for (int end = 0; end < 2; ++end) {
                const double t = end == 0 ? o->StartT() : o->EndT();
                if (t == (end == 0 ? b.StartT() : b.EndT()))
                    continue;
                const SPnt* src = OSegSPolSPntMP(l, end == 0 ? WrapIndex(k - 1, n) : (k + 1) % n);
                if (src == nullptr || AddShaEdgUCut(t, OPolSrcObj(src), *p, tol).IsNull())
                    continue;
                OFlatOSegCut& c = (*osegCuts[l])[k];
                c.src[end] = src;
                c.t[end] = t;
                ++made;
            }
        }
    }
    return made;
}

bool OFlat::ExportCopyPieces(Container<BaseSeg<double>>& out, int j, int k, int part) {
    const SPnt* p = OSegSPolSPntMP(j, k);
    const ShaEdgLeg* leg = OSegShaEdg(j, k);
    if (p == nullptr || leg == nullptr || leg->CheckOrder(*p) < 0 ||
        leg->pieces.Count() != leg->cuts.Count() + 1)
        return false;
    const OFlatOSegCut& oc = (*osegCuts[j])[k];
    const int a = OFlatFaceCutI(*leg, *p, oc.src[0], oc.t[0]);
    const int b = OFlatFaceCutI(*leg, *p, oc.src[1], oc.t[1]);
    const UniCut<double>* ca = a >= 0 ? leg->cuts[a] : nullptr;
    const UniCut<double>* cb = b >= 0 ? leg->cuts[b] : nullptr;
    const int before = out.Count();
    if (part == 0) {
        if (ca != nullptr && cb != nullptr)
            leg->ExportMidPartsBaseChunks(out, ca, cb, *p);
        else if (ca != nullptr)
            leg->ExportEndPartBaseChunk(out, ca, *p);
        else if (cb != nullptr)
            leg->ExportStartPartBaseChunk(out, cb, *p);
        else
            leg->ExportAllBaseChunks(out, *p);
    } else if (part == 1 && cb != nullptr) {
        leg->ExportEndPartBaseChunk(out, cb, *p);
    } else if (part == 2 && ca != nullptr) {
        leg->ExportStartPartBaseChunk(out, ca, *p);
    }
    const int pos = OSegSPolSPntI(j, k);
    for (int i = before; i < out.Count(); ++i)
        out[i]->id = AddId(OffsetSegLegacy<double>::kCopy, j, pos);
    return true;
}

// Copies give the pieces of their shared edges between their cuts, every
// other offset segment its world copy; where two meet they share a point
// (a piece's own, else a new one).
bool OFlat::DivideToFSur(Remap<double>& remap, int j, double tol) {
    DynamicArray<int>& segOf = *faceSegOf[j];
    segOf.Reset();
    const Container<OFlatFaceOSeg>& os = *osegs[j];
    const int n = os.Count();
    Container<OFlatFaceSeg> segs;
    DynamicArray<int> world;
    for (int k = 0; k < n; ++k) {
        segOf.Add(-1, n);
        const OFlatFaceOSeg* o = os[k];
        if (o == nullptr || o->Count() < 2)
            continue;
        if (o->kind == OFlatFaceOSeg::kCopy) {
            const int before = segs.Count();
            if (ExportCopyPieces(segs, j, k, 0)) {
                for (int i = before; i < segs.Count(); ++i)
                    world.Add(0, n);
                continue;
            }
        }
        OFlatFaceSeg* w = o->CloneCsToWorld(frame, e_CloneP_NoPnt);
        if (w == nullptr || !OFlatFaceFinite(*w) || OFlatFaceDegenerate(*w, tol)) {
            delete w;
            continue;
        }
        for (int i = 0; i < w->Count(); ++i)
            w->PM(i).pnt = -1;
        w->id = AddId(o->kind, j, OSegSPolSPntI(j, k));
        segOf[k] = segs.Count();
        segs.Add(w, n);
        world.Add(1, n);
    }
    const int m = segs.Count();
    if (m == 0)
        return false;
    const double gap = 100 * tol + 1e-9;
    for (int i = 0; i < m; ++i) {
        PRef<double>& ea = segs[i]->PM(segs[i]->Count() - 1);
        PRef<double>& sb = segs[(i + 1) % m]->PM(0);
        if (!IsNearEach(ea.CalcCp(), sb.CalcCp(), gap))
            return false;
        if (ea.pnt >= 0 && sb.pnt >= 0)
            continue;
        const int at = ea.pnt >= 0 ? ea.pnt : (sb.pnt >= 0 ? sb.pnt : remap.target.AddPoint(ea.CalcCp(), m));
        ea.pnt = at;
        sb.pnt = at;
    }
    // The copies' inner points become points of the table too, so that the
    // rails built on them name every point.
    for (int i = 0; i < m; ++i)
        if (world[i] != 0) {
            segs[i]->RefreshNoPnt(remap.target);
            segs[i]->RefreshP(remap.target);
        }
    NurbsCurve<double>* c = OFlatFaceCurve(remap.target, segs);
    if (c == nullptr)
        return false;
    faceOf[j] = faceCurs.Count();
    faceCurs.Add(c, osegs.Count());
    return true;
}

bool OFlat::DivideToFSurSide(int j) {
    if (faceOf[j] < 0 || remapUsed == nullptr)
        return false;
    Points<double>& table = remapUsed->target;
    const NurbsCurve<double>& face = *faceCurs[faceOf[j]];
    const Container<OFlatFaceOSeg>& os = *osegs[j];
    const int n = os.Count();
    const Container<SPnt>& pts = *pol->pnts[j];
    const int np = pts.Count();
    // All pieces of the shared edge at loop position q.
    auto edgePieces = [&](Container<OFlatFaceSeg>& out, int q) {
        const SPnt* sp = pts[q];
        const SEdg* e = sp->edge.Get();
        const ShaEdgLeg* leg = e != nullptr ? e->leg.Get() : nullptr;
        const int before = out.Count();
        if (leg != nullptr && leg->CheckOrder(*sp) >= 0)
            leg->ExportAllBaseChunks(out, *sp);
        for (int i = before; i < out.Count(); ++i)
            out[i]->id = AddId(OffsetSegLegacy<double>::kCopy, j, q);
    };
    auto reversedFace = [&](Container<OFlatFaceSeg>& out, int fi) {
        const OFlatFaceSeg* f = face.SegAt(fi);
        OFlatFaceSeg* c = f != nullptr ? f->Clone() : nullptr;
        if (c == nullptr)
            return;
        c->Reverse();
        out.Add(c, n);
    };
    DynamicArray<OFlatRun> runs;
    LocateSidePolBoundaryBaseOsegI(runs, j);
    if (runs.Count() == 0) {
        // No copy: the whole loop moves and one ring lies between its edges
        // and the face curve, outer boundary first.
        bool copies = false, offsets = false;
        for (const OFlatFaceOSeg* o : os) {
            copies = copies || (o != nullptr && o->kind == OFlatFaceOSeg::kCopy);
            offsets = offsets || (o != nullptr && o->kind == OFlatFaceOSeg::kOffset);
        }
        if (copies || !offsets)
            return false;
        Container<OFlatFaceSeg> a, b;
        for (int q = 0; q < np; ++q)
            edgePieces(a, q);
        for (int i = face.SegCount() - 1; i >= 0; --i)
            reversedFace(b, i);
        NurbsCurve<double>* ca = OFlatFaceCurve(table, a);
        NurbsCurve<double>* cb = OFlatFaceCurve(table, b);
        if (ca == nullptr || cb == nullptr) {
            delete ca;
            delete cb;
            return false;
        }
        auto* side = new Container<NurbsCurve<double>>;
        side->Add(j == 0 ? ca : cb, 2);
        side->Add(j == 0 ? cb : ca, 2);
        sideCurs.Add(side, 4);
        return true;
    }
    bool all = true;
    for (const OFlatRun& r : runs) {
        const int pb = OSegSPolSPntI(j, r.before), pc = OSegSPolSPntI(j, r.after);
        // A run inside one edge has no edge part of its own to bound it.
        if (pb < 0 || pc < 0 || (pb == pc && r.before != r.after)) {
            all = false;
            continue;
        }
        Container<OFlatFaceSeg> segs;
        ExportCopyPieces(segs, j, r.before, 1);
        for (int q = (pb + 1) % np, s = 0; q != pc && s < np; q = (q + 1) % np, ++s)
            edgePieces(segs, q);
        ExportCopyPieces(segs, j, r.after, 2);
        for (int k = WrapIndex(r.after - 1, n), s = 0; k != r.before && s < n; k = WrapIndex(k - 1, n), ++s)
            if ((*faceSegOf[j])[k] >= 0)
                reversedFace(segs, (*faceSegOf[j])[k]);
        NurbsCurve<double>* c = OFlatFaceCurve(table, segs);
        if (c == nullptr) {
            all = false;
            continue;
        }
        auto* side = new Container<NurbsCurve<double>>;
        side->Add(c, 1);
        sideCurs.Add(side, 4);
    }
    return all;
}

// The face segment starting at the corner and the one before it give way
// to the corner segment when they run between its ends. Cuts carried onto
// the corner's edges from elsewhere (a round of another value beyond a
// patch) may split those edges between the corner and the segment's ends:
// the pieces of the polygon's own edges that lie between go too.
bool OFlat::RoundCornerFSur(int ti, const BaseSeg<double>& corner) {
    const int c0 = corner.Pnt(0), c1 = corner.Pnt(corner.Count() - 1);
    auto isEnd = [&](int pnt) { return pnt == c0 || pnt == c1; };
    for (NurbsCurve<double>* c : faceCurs) {
        if (c == nullptr)
            continue;
        Container<OFlatFaceSeg>& segs = c->SegM();
        const int m = segs.Count();
        auto edgePiece = [&](const OFlatFaceSeg* s) {
            return s != nullptr && s->id >= 0 && s->id < ids.Count() &&
                   ids[s->id].kind == OffsetSegLegacy<double>::kCopy;
        };
        for (int q = 0; m >= 3 && q < m; ++q) {
            const OFlatFaceSeg* found = segs[q];
            const OFlatFaceSeg* prev = segs[WrapIndex(q - 1, m)];
            if (found == nullptr || prev == nullptr || found->Pnt(0) != ti)
                continue;
            // Forward from the corner to one end, back to the other; at
            // least two segments are left.
            int after = 0, before = 1;
            while (after + before < m - 1 &&
                   !isEnd(segs[(q + after) % m]->Pnt(segs[(q + after) % m]->Count() - 1)) &&
                   edgePiece(segs[(q + after + 1) % m]))
                ++after;
            while (after + before < m - 1 && !isEnd(segs[WrapIndex(q - before, m)]->Pnt(0)) &&
                   edgePiece(segs[WrapIndex(q - before - 1, m)]))
                ++before;
            const OFlatFaceSeg* last = segs[(q + after) % m];
            const int from = segs[WrapIndex(q - before, m)]->Pnt(0), to = last->Pnt(last->Count() - 1);
            const bool fwd = from == c0 && to == c1;
            const bool rev = from == c1 && to == c0;
            if (!fwd && !rev)
                continue;
            OFlatFaceSeg* cp = corner.Clone();
            if (cp == nullptr)
                return false;
            if (rev)
                cp->Reverse();
            cp->id = found->id;
            // The corner takes the place of the first piece; the rest go.
            const int first = WrapIndex(q - before, m);
            segs.Replace(cp, first);
            DeleteContInterval(segs.items, segs.count, (first + 1) % m, (first + before + after) % m);
            return true;
        }
    }
    return false;
}

int OFlat::DrawFSur(Polys& out, const Vec3<double>* n) {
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
    // The face: the outline's curve, then the holes'; nothing without an
    // outline.
    if (faceOf.Count() > 0 && faceOf[0] >= 0) {
        auto* fs = new FSurf(out.pnts);
        for (int j = 0; j < faceOf.Count(); ++j) {
            const int ci = faceOf[j];
            NurbsCurve<double>* c = ci >= 0 && ci < faceCurs.Count() ? faceCurs.items[ci] : nullptr;
            if (c == nullptr)
                continue;
            faceCurs.items[ci] = nullptr;
            if (c->IsIhClosedLocked())
                fs->loops.Add(c, faceOf.Count());
            else
                delete c;
        }
        add(fs);
    }
    for (Container<NurbsCurve<double>>* side : sideCurs) {
        auto* fs = new FSurf(out.pnts);
        for (int i = 0; i < side->Count(); ++i) {
            NurbsCurve<double>* c = side->items[i];
            side->items[i] = nullptr;
            if (c != nullptr && c->IsIhClosedLocked())
                fs->loops.Add(c, side->Count());
            else
                delete c;
        }
        add(fs);
    }
    faceCurs.Reset();
    sideCurs.Reset();
    return added;
}
