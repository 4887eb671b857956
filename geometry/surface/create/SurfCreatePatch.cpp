// Patches from four edge chains: one flat piece for a flat region, else
// strips across the pair of chains that faces two single segments, each strip
// a network patch or, where it alone is flat, a flat loop.

#include <memory>
#include <utility>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfCreate.h"

namespace {

using Seg = BaseSeg<double>;
using NSeg = NurbsSegment<double>;
using Sur = NurbsSurface<double>;
using Pts = VectorArray<Vec3<double>, double>;
using SegPtr = std::unique_ptr<NSeg>;

// A rational side keeps its weights even with two control points: the
// patch is built on homogeneous points, and a side whose corner weights do
// not match its neighbours' bends the patch's other edges off their chains.
SegPtr RationalCopy(const Seg* s) {
    if (!s)
        return nullptr;
    return SegPtr(s->IsNSEG() ? static_cast<NSeg*>(s->Clone()) : NSeg::CloneNSeg(*s));
}

// ---- the whole region flat

// Clones of every segment in loop order; segments singular within tol are
// dropped and their neighbours joined where they stood.
void MakeRegionLoop(SurfSegs& loop, const Edg4<SurfSegs>& chains, double tol) {
    bool gap = false, headGap = false;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < chains[c].Count(); ++k) {
            const Seg& s = *chains[c][k];
            if (s.IsSingularP(tol)) {
                (loop.Count() > 0 ? gap : headGap) = true;
                continue;
            }
            Seg* copy = s.Clone();
            if (gap && !Seg::IsLock(*loop.Last(), *copy))
                Seg::Lock(*loop.Last(), *copy);
            gap = false;
            loop.Add(copy, 4);
        }
    // A singular segment at either end stood at the closing joint.
    if ((gap || headGap) && loop.Count() > 1 && !Seg::IsLock(*loop.Last(), *loop[0]))
        Seg::Lock(*loop.Last(), *loop[0]);
    for (int k = 0; k < loop.Count(); ++k)
        loop[k]->RefreshBox();
}

// ---- strips

// Sides B and T (and L and R) of a patch on one knot vector: the shapes are
// kept, knots are added where the two differ.
bool MakeCompatible(SegPtr& a, SegPtr& b) {
    if (a->Degree() == b->Degree() && a->Knot().IsEqualKnot(b->Knot()))
        return true;
    SurfSegs two;
    two.Add(a.release(), 2);
    two.Add(b.release(), 2);
    Seg::UnifyKnots(two);
    a = RationalCopy(two[0]);
    b = RationalCopy(two[1]);
    return a && b && a->Count() == b->Count() && a->Knot().IsEqualKnot(b->Knot());
}

// A side collapsed onto point at of a segment, over knots.
SegPtr SingularSide(const Seg& on, int at, const BKnot<double>& knots) {
    return SegPtr(new NSeg(on.PC(at), knots, -1));
}

// The patch is blended on homogeneous points, so two sides meeting at a
// corner must give it one weight. A straight or collapsed side keeps its
// shape under any weights and takes the other side's weight there.
void MatchCornerWeights(NSeg& b, NSeg& r, NSeg& t, NSeg& l) {
    struct End {
        NSeg* s;
        bool last;
    };
    const End corners[4][2] = {{{&b, false}, {&l, false}},
                               {{&b, true}, {&r, false}},
                               {{&t, true}, {&r, true}},
                               {{&t, false}, {&l, true}}};
    auto flexible = [](const NSeg& s) { return s.Count() == 2 || s.IsSingularP(0); };
    auto at = [](const End& e) { return e.last ? e.s->Count() - 1 : 0; };
    for (const auto& c : corners) {
        const End &x = c[0], &y = c[1];
        if (flexible(*x.s) && !flexible(*y.s))
            x.s->ChangeWeight(at(x), y.s->Weight(at(y)));
        else if (flexible(*y.s))
            y.s->ChangeWeight(at(y), x.s->Weight(at(x)));
    }
}

// The network patch of one strip; null when the sides cannot be patched.
// t and l still run the loop's way (T backwards, L downwards).
Sur* PatchStrip(Points<double>& table, SegPtr b, SegPtr r, SegPtr t, SegPtr l) {
    if (t)
        t->Reverse();
    if (l)
        l->Reverse();
    if (!t) {
        const Seg& on = l ? *l : *r;
        t = SingularSide(on, on.Count() - 1, b->Knot());
    }
    if (!b)
        b = SingularSide(l ? *l : *r, 0, t->Knot());
    if (!l)
        l = SingularSide(*t, 0, r->Knot());
    MatchCornerWeights(*b, *r, *t, *l);
    if (!MakeCompatible(b, t) || !MakeCompatible(l, r))
        return nullptr;
    std::unique_ptr<Sur> s(new Sur(&table));
    if (!s->PatchLegacy(*b, *t, *l, *r, nullptr))
        return nullptr;
    s->RefreshNoPnt(table);
    s->RefreshBox();
    return s.release();
}

struct StripSides {
    const SurfSegs* bottom = nullptr;
    const SurfSegs* top = nullptr;
    const Seg* open = nullptr;
    const Seg* close = nullptr;
};

// The strip direction: across chains 0 and 2 when 1 and 3 are single
// segments, else across 1 and 3 when 0 and 2 are; false for neither.
bool FindStripSides(StripSides& s, const Edg4<SurfSegs>& chains) {
    if (chains[1].Count() == 1 && chains[3].Count() == 1) {
        s = {&chains[0], &chains[2], chains[3][0], chains[1][0]};
        return true;
    }
    if (chains[0].Count() == 1 && chains[2].Count() == 1) {
        s = {&chains[1], &chains[3], chains[0][0], chains[2][0]};
        return true;
    }
    return false;
}

void MakeStrips(Container<PatchPiece>& out, Points<double>& table, const StripSides& sides, double tol) {
    const int nb = sides.bottom->Count(), nt = sides.top->Count();
    const int n = nb > nt ? nb : nt;
    if ((nb != nt && nb != 0 && nt != 0) || n < 1)
        return;
    SegPtr prevR;
    for (int i = 0; i < n; ++i) {
        SegPtr b = nb ? RationalCopy((*sides.bottom)[i]) : nullptr;
        SegPtr t = nt ? RationalCopy((*sides.top)[n - 1 - i]) : nullptr;
        SegPtr l;
        if (i == 0) {
            l = RationalCopy(sides.open);
        } else if ((l = std::move(prevR))) {
            l->Reverse();
        }
        if (!l || (nb && !b) || (nt && !t))
            return;
        SegPtr r;
        if (i == n - 1) {
            r = RationalCopy(sides.close);
        } else {
            // From the bottom joint to the top joint (L's ends where a chain
            // is empty).
            const Seg& from = b ? *b : *l;
            const Seg& to = t ? *t : *l;
            r.reset(new NSeg(from.PC(from.Count() - 1), to.PC(0)));
            r->RefreshNoPnt(table);
        }
        if (!r)
            return;
        if (i + 1 < n)
            prevR = RationalCopy(r.get());

        Pts pts;
        for (const NSeg* s : {b.get(), r.get(), t.get(), l.get()})
            if (s)
                s->ExportChainCp(pts, true);
        const int flat = pts.IsFlatness(tol);
        if (flat == 1) {
            if (Sur* s = PatchStrip(table, std::move(b), std::move(r), std::move(t), std::move(l))) {
                auto* piece = new PatchPiece;
                piece->sur.MoveObj(s);
                out.Add(piece, n);
            }
        } else if (flat == 0) {
            auto* piece = new PatchPiece;
            for (SegPtr* s : {&b, &r, &t, &l})
                if (*s && !(*s)->IsSingularP(tol))
                    piece->loop.Add(s->release(), 4);
            out.Add(piece, n);
        }
    }
}

}  // namespace

void CalcPatchPieces(Container<PatchPiece>& out, Points<double>& table, const Edg4<SurfSegs>& chains,
                     double tol) {
    Pts pts;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < chains[c].Count(); ++k)
            if (!chains[c][k])
                return;
        if (chains[c].Count() > 0)
            Seg::ExportChainCp(pts, chains[c], false);
    }
    if (pts.IsFlatness(tol) == 0) {
        auto* piece = new PatchPiece;
        piece->region = true;
        MakeRegionLoop(piece->loop, chains, tol);
        out.Add(piece, 1);
        return;
    }
    StripSides sides;
    if (FindStripSides(sides, chains))
        MakeStrips(out, table, sides, tol);
}

void Surf::CreatePatch(Container<Surf>& out, Pnts& table, DynamicArray<int>& idx, const Edg4<Segs>& chains,
                       double tol) {
    Container<PatchPiece> pieces;
    CalcPatchPieces(pieces, table, chains, tol);
    const int n = pieces.Count();
    for (int i = 0; i < n; ++i) {
        PatchPiece& p = *pieces[i];
        std::unique_ptr<Surf> e;
        if (p.sur.Get()) {
            auto* ns = new NSurf(table);
            e.reset(ns);
            ns->surf.MoveObj(p.sur.ExcludeObj());
        } else {
            auto* fs = new FSurf(table);
            e.reset(fs);
            // Flat strips get the closed-state refresh the flat region gets,
            // so every loop made here answers the same.
            NurbsCurve<double>* loop = fs->AddEmptyCurM(1);
            loop->MoveSegsBB(p.loop, false);
            loop->RefreshClosed();
        }
        out.Add(e.release(), n);
        idx.Add(out.Count() - 1, n);
    }
}
